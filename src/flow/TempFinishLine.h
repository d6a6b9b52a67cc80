#pragma once
// TempFinishLine: plays its effect, then after two seconds of real time starts the game over
// from the first scene of the build, whatever became of the level in between.

#include "core/SceneSingleton.h"
#include "platform/render/ParticleSystem.h"

namespace vantle {

class TempFinishLine : public SceneSingleton<TempFinishLine> {
 public:
  static constexpr int RestartDelayMs = 2000;

  template <typename V>
  void Fields(V& v) {
    v("ps", ps);
  }

  void Finish();

  Ref<ParticleSystem> ps;
};

}  // namespace vantle
