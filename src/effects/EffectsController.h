#pragma once
// EffectsController: the scene's particle bursts. Reveal effects come from a fixed set,
// reused in turn; explosions share one effect, moved and recoloured before each burst.

#include <vector>

#include <glm/vec3.hpp>

#include "core/SceneSingleton.h"
#include "platform/objects/Color.h"
#include "platform/render/ParticleSystem.h"

namespace vantle {

class EffectsController : public SceneSingleton<EffectsController> {
 public:
  static constexpr int ExplosionParticles = 30;

  template <typename V>
  void Fields(V& v) {
    v("confettiFxs", confettiFxs);
    v("ps", ps);
  }

  // Plays the first idle reveal effect at `position`, or the first one when all are busy.
  // std::out_of_range when the scene gave none.
  void PlayRevealFx(const glm::vec3& position);
  // Emits a burst of ExplosionParticles particles of colour `c` at `position`.
  void PlayExplosion(const glm::vec3& position, const Color& c);

  std::vector<Ref<ParticleSystem>> confettiFxs;  // the reveal effects, in the order they are tried
  Ref<ParticleSystem> ps;                        // the explosion effect

 private:
  ParticleSystem& ChooseRevealFx() const;
};

}  // namespace vantle
