/*
 * Places and starts a particle effect, and resets an animator by writing each parameter's own
 * default through the setter for its type.
 */
#include "core/ExtensionMethods.h"

#include "platform/motion/Animator.h"
#include "platform/objects/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace vantle::ExtensionMethods {

ParticleSystem& PlayAtPosition(ParticleSystem& effect, const glm::vec3& position) {
  // Moved before Play, so the effect starts at the new place and not where it last stood.
  effect.transform().SetPosition(position);
  effect.Play();
  return effect;
}

void ResetParameters(Animator& animator) {
  // An Int parameter whose default is 3, for example, goes back to 3 through SetInteger, whatever
  // it held.
  for (const AnimatorParameter& parameter : animator.parameters()) {
    switch (parameter.type) {
      case AnimatorParameterType::Float:
        animator.SetFloat(parameter.name, parameter.defaultFloat);
        break;
      case AnimatorParameterType::Int:
        animator.SetInteger(parameter.name, parameter.defaultInt);
        break;
      case AnimatorParameterType::Bool:
        animator.SetBool(parameter.name, parameter.defaultBool);
        break;
      case AnimatorParameterType::Trigger:
        break;
    }
  }
}

}  // namespace vantle::ExtensionMethods
