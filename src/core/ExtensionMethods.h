#pragma once
// Small operations on engine components.

#include <glm/vec3.hpp>

namespace vantle {

class Animator;
class ParticleSystem;

namespace ExtensionMethods {

// Moves the effect to `position` (world), starts it, and gives it back.
ParticleSystem& PlayAtPosition(ParticleSystem& effect, const glm::vec3& position);
// Puts every float, bool and int parameter back to its default; triggers stay as they are.
void ResetParameters(Animator& animator);

}  // namespace ExtensionMethods
}  // namespace vantle
