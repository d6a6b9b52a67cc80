/*
 * Offers a rewarded video in editor mode once a cool-down has run out, pays the waiting reward,
 * and asks for another load after a failed one.
 */
#include "services/AdManager.h"

#include "platform/objects/Clock.h"
#include "ui/PopupManager.h"
#include "ui/RewardedVideoPopup.h"

namespace vantle {

void AdManager::OnUpdate() { loadingRewardedVideo -= Time::deltaTime(); }

bool AdManager::HasRewardedVideo() const { return Engine::Current().isEditor() && loadingRewardedVideo <= 0; }

void AdManager::GetReward() {
  // Set before the reward runs, so HasRewardedVideo already answers false to code called from it.
  loadingRewardedVideo = kRewardCoolDown;
  RewardAction.Call();
  RewardAction.UnregisterAll();
}

void AdManager::OnRewardedAdFailedEvent(const std::string&, int) {
  Invoke(*this, "LoadRewardedAd", kRetryDelay);
}

void AdManager::OnInterstitialFailedEvent(const std::string&, int) {
  Invoke(*this, "LoadInterstitial", kRetryDelay);
}

void AdManager::RearmInterstitial() {
  // Both fields change together: the countdown starts again from the configured interval and
  // readiness is withdrawn.
  currentAdTime = adTime;
  canShowAd = false;
}

void AdManager::QueueVideoPopup() {
  RewardedVideoPopup* popup = RewardedVideoPopup::instance.Get();
  PopupManager* manager = PopupManager::instance.Get();
  if (!popup || !manager) {
    Log::Error("ShowRewardedVideo: no rewarded-video popup or popup manager in the scene");
    Fail();  // a reward that can never be earned must not wait for the next video
    return;
  }
  manager->AddPopupToQueue(*popup);
}

}  // namespace vantle
