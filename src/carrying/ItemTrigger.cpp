/*
 * Starts a brick's flight when a tagged, enabled leader enters the volume. The checks run in
 * order, and the first that fails ends the call with the brick untouched.
 */
#include "carrying/ItemTrigger.h"

#include "carrying/Backpack.h"
#include "carrying/Brick.h"
#include "gameplay/MyPlayer.h"
#include "platform/physics/Collider.h"

namespace vantle {

Backpack* BackpackOf(const Player& leader) {
  const std::vector<Backpack*> found = leader.GetComponentsInChildren<Backpack>();
  return found.empty() ? nullptr : found.front();
}

// A beaten leader (its component switched off) picks nothing up.
void ItemTrigger::OnTriggerEnter(Collider& other) {
  Brick* loose = brick.Get();
  if (!loose || loose->collected || !other.CompareTag("Player")) return;
  MyPlayer* leader = other.GetComponent<MyPlayer>();
  if (!leader || !leader->isActiveAndEnabled()) return;
  Backpack* backpack = BackpackOf(*leader);
  // Asked before the flight starts, so a refused brick stays uncollected and a later entry can
  // still take it.
  if (!backpack || !backpack->HasRoom()) return;
  loose->SendToBackpack(*backpack, nullptr);
}

}  // namespace vantle
