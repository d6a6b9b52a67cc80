#pragma once
// FinishChunk: the last piece of a level built from pieces. Every touch of the player's
// leader plays the confetti and ends the level in victory; like the army registry's win,
// nothing here guards against a second one.

#include "flow/Chunk.h"
#include "platform/render/ParticleSystem.h"

namespace vantle {

class FinishChunk : public Chunk {
 public:
  template <typename V>
  void Fields(V& v) {
    Chunk::Fields(v);
    v("ConfettiFx", ConfettiFx);
  }

  void OnTriggerEnter(Collider& other) override;

  Ref<ParticleSystem> ConfettiFx;
};

}  // namespace vantle
