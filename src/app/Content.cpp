#include "app/Content.h"

#include "core/CoreTypes.h"
#include "flow/FlowTypes.h"
#include "platform/PlatformTypes.h"

namespace vantle {

void RegisterTypes() {
  RegisterPlatformTypes();
  RegisterCoreTypes();
  RegisterFlowTypes();
}

}  // namespace vantle
