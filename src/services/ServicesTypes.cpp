/*
 * Makes the service components known to the engine by name.
 */
#include "services/ServicesTypes.h"

#include "platform/content/Registration.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/FacebookManager.h"
#include "services/GAInit.h"

namespace vantle {

void RegisterServicesTypes() {
  Register<GAInit>("GAInit");
  Register<AnalyticsManager>("AnalyticsManager");
  Register<FacebookManager>("FacebookManager");
  // AdManager passes "LoadRewardedAd" and "LoadInterstitial" to Invoke for its retries, so keep
  // these strings equal to the ones used there.
  Register<AdManager>("AdManager")
      .Operation("LoadRewardedAd", &AdManager::LoadRewardedAd)
      .Operation("LoadInterstitial", &AdManager::LoadInterstitial)
      .Operation("GetReward", &AdManager::GetReward)
      .Operation("Fail", &AdManager::Fail);
}

}  // namespace vantle
