/*
 * Calls the registration functions of the engine and of the game's folders in one fixed sequence
 * and keeps no state of its own, so another folder's types are registered here only once its
 * function joins the list.
 */
#include "app/Content.h"

#include "carrying/CarryingTypes.h"
#include "core/CoreTypes.h"
#include "economy/EconomyTypes.h"
#include "effects/AudioEffectsTypes.h"
#include "effects/EffectsTypes.h"
#include "feedback/FeedbackTypes.h"
#include "flow/FlowTypes.h"
#include "gameplay/GameplayTypes.h"
#include "platform/EngineRegistration.h"
#include "services/ServicesTypes.h"
#include "ui/UiTypes.h"

namespace vantle {

void RegisterTypes() {
  RegisterEngineTypes();
  RegisterCoreTypes();
  RegisterFlowTypes();
  RegisterServicesTypes();
  RegisterEffectsTypes();
  RegisterEconomyTypes();
  RegisterAudioEffectsTypes();
  RegisterFeedbackTypes();
  RegisterUiTypes();
  RegisterGameplayTypes();
  RegisterCarryingTypes();
}

}  // namespace vantle
