/*
 * Asks the ad manager every frame whether a video is ready and switches between two icons; having
 * no ad manager counts as not ready.
 */
#include "ui/RewardVideoButton.h"

#include "services/AdManager.h"

namespace vantle {

void RewardVideoButton::OnUpdate() {
  const AdManager* ads = AdManager::TryInstance();
  const bool ready = ads && ads->HasRewardedVideo();
  if (GameObject* watch = watchAdIcon.Get()) watch->SetActive(ready);
  if (GameObject* loading = loadingAdIcon.Get()) loading->SetActive(!ready);
}

}  // namespace vantle
