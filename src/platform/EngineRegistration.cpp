/*
 * Calls the registration function of each engine area in turn: rendering, interface, motion,
 * navigation, physics and audio. It registers no type itself, so a new area needs its own call
 * here.
 */
#include "platform/EngineRegistration.h"

#include "platform/audio/AudioRegistration.h"
#include "platform/interface/InterfaceRegistration.h"
#include "platform/motion/MotionRegistration.h"
#include "platform/navigation/NavigationRegistration.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/render/RenderRegistration.h"

namespace vantle {

void RegisterEngineTypes() {
  RegisterRenderTypes();
  RegisterInterfaceTypes();
  RegisterMotionTypes();
  RegisterNavigationTypes();
  RegisterPhysicsTypes();
  RegisterAudioTypes();
}

}  // namespace vantle
