#include "platform/PlatformTypes.h"

#include "platform/Material.h"
#include "platform/Registration.h"

namespace vantle {

void RegisterPlatformTypes() {
  RegisterEnum<WrapMode>(
      "WrapMode", {{"Clamp", WrapMode::Clamp}, {"Loop", WrapMode::Loop}, {"PingPong", WrapMode::PingPong}});
  Register<Material>("Material");
}

}  // namespace vantle
