#include "services/ServicesTypes.h"

#include "platform/content/Registration.h"
#include "services/AnalyticsManager.h"
#include "services/FacebookManager.h"
#include "services/GAInit.h"

namespace vantle {

void RegisterServicesTypes() {
  Register<GAInit>("GAInit");
  Register<AnalyticsManager>("AnalyticsManager");
  Register<FacebookManager>("FacebookManager");
}

}  // namespace vantle
