/*
 * Looks up the player component of whatever enters, through one tag-checked helper, and discards
 * the result, so an entry changes no state here.
 */
#include "flow/LevelTriggers.h"

#include "flow/VantlePlayer.h"
#include "platform/physics/Collider.h"

namespace vantle {

namespace {

VantlePlayer* PlayerOf(const Collider& other) {
  return other.CompareTag("Player") ? other.GetComponent<VantlePlayer>() : nullptr;
}

}  // namespace

void VictoryTrigger::OnTriggerEnter(Collider& other) { (void)PlayerOf(other); }

void FailTrigger::OnTriggerEnter(Collider& other) { (void)PlayerOf(other); }

}  // namespace vantle
