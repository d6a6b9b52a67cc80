#include "app/Content.h"

#include "platform/PlatformTypes.h"

namespace vantle {

void RegisterTypes() { RegisterPlatformTypes(); }

}  // namespace vantle
