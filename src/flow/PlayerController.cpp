/*
 * Settles on one player at creation, preferring one already in the scene to a copy of the template
 * placed at the origin, and can later put that player in the place of one a new scene brings.
 */
#include "flow/PlayerController.h"

#include "platform/objects/Engine.h"
#include "platform/objects/Log.h"
#include "platform/objects/Transform.h"

namespace vantle {

void PlayerController::OnCreate() {
  instance = Ref<PlayerController>(this);
  if (VantlePlayer* found = FindFirst<VantlePlayer>()) {
    currentVantlePlayer = Ref<VantlePlayer>(found);
    return;
  }
  const VantlePlayer* prefab = vantlePlayerPrefab.Get();
  if (!prefab) {
    Log::Error("No Player in the scene");
    return;
  }
  GameObject& made = Instantiate(prefab->gameObject(), glm::vec3(0), glm::quat(1, 0, 0, 0));
  currentVantlePlayer = Ref<VantlePlayer>(made.GetComponent<VantlePlayer>());
  DontDestroyOnLoad(gameObject());
  DontDestroyOnLoad(made);
}

void PlayerController::FindPlayerAndChangeIt() {
  VantlePlayer* found = FindFirst<VantlePlayer>();
  VantlePlayer* kept = currentVantlePlayer.Get();
  // When both are the same object, going on would destroy the kept player.
  if (!found || !kept || &found->gameObject() == &kept->gameObject()) return;
  // The pose is read before the found player is destroyed, so the kept one stands where the scene
  // placed its own.
  kept->transform().SetPositionAndRotation(found->transform().position(), found->transform().rotation());
  kept->gameObject().SetActive(true);
  Destroy(found->gameObject());
}

}  // namespace vantle
