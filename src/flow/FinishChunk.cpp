#include "flow/FinishChunk.h"

#include "flow/GameManager.h"
#include "flow/VantlePlayer.h"
#include "platform/physics/Collider.h"

namespace vantle {

void FinishChunk::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (VantlePlayer* player = other.GetComponentInParent<VantlePlayer>()) player->Victory();
  // A piece without its effect still finishes the level.
  if (ParticleSystem* confetti = ConfettiFx.Get()) confetti->Play();
  GameManager::Instance().Victory();
}

}  // namespace vantle
