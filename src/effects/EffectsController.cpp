#include "effects/EffectsController.h"

#include <stdexcept>

#include "core/ExtensionMethods.h"
#include "platform/objects/Transform.h"

namespace vantle {

void EffectsController::PlayRevealFx(const glm::vec3& position) {
  ExtensionMethods::PlayAtPosition(ChooseRevealFx(), position);
}

ParticleSystem& EffectsController::ChooseRevealFx() const {
  ParticleSystem* first = nullptr;
  for (const Ref<ParticleSystem>& effect : confettiFxs) {
    ParticleSystem* live = effect.Get();  // a destroyed effect is passed over
    if (!live) continue;
    if (!live->isPlaying()) return *live;
    if (!first) first = live;
  }
  if (!first) throw std::out_of_range("EffectsController has no reveal effect");
  return *first;
}

void EffectsController::PlayExplosion(const glm::vec3& position, const Color& c) {
  ParticleSystem& effect = *ps;
  effect.transform().SetPosition(position);
  effect.startColor = c;
  // A burst of its own, whatever the effect's emission rate or whether it is playing.
  effect.Emit(ExplosionParticles);
}

}  // namespace vantle
