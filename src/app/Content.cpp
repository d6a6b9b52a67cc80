#include "app/Content.h"

#include "core/CoreTypes.h"
#include "economy/EconomyTypes.h"
#include "effects/AudioEffectsTypes.h"
#include "effects/EffectsTypes.h"
#include "flow/FlowTypes.h"
#include "gameplay/GameplayTypes.h"
#include "platform/AudioTypes.h"
#include "platform/OnScreenStick.h"
#include "platform/PlatformTypes.h"
#include "services/ServicesTypes.h"
#include "ui/UiTypes.h"

namespace vantle {

void RegisterTypes() {
  RegisterPlatformTypes();
  RegisterCoreTypes();
  RegisterFlowTypes();
  RegisterServicesTypes();
  RegisterEffectsTypes();
  RegisterEconomyTypes();
  RegisterAudioTypes();
  RegisterAudioEffectsTypes();
  RegisterStickTypes();
  RegisterUiTypes();
  RegisterGameplayTypes();
}

}  // namespace vantle
