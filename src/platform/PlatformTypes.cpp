/*
 * Registers the wrap modes and the material itself, then hands over to the rendering, interface,
 * motion, navigation and physics registrations. Audio types are not among them, so they need their
 * own call.
 */
#include "platform/PlatformTypes.h"

#include "platform/InterfaceTypes.h"
#include "platform/Material.h"
#include "platform/MotionTypes.h"
#include "platform/NavigationTypes.h"
#include "platform/Physics.h"
#include "platform/Registration.h"
#include "platform/RenderingTypes.h"

namespace vantle {

void RegisterPlatformTypes() {
  RegisterEnum<WrapMode>(
      "WrapMode", {{"Clamp", WrapMode::Clamp}, {"Loop", WrapMode::Loop}, {"PingPong", WrapMode::PingPong}});
  Register<Material>("Material");
  RegisterRenderingTypes();
  RegisterInterfaceTypes();
  RegisterMotionTypes();
  RegisterNavigationTypes();
  RegisterPhysicsTypes();
}

}  // namespace vantle
