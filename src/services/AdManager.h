#pragma once
// AdManager: the game's one contact point for advertising. No ad network is attached: every
// network hook is an empty entry point and nothing is ever sent or requested. Rewarded videos
// exist only in editor mode, where the rewarded-video popup stands in for the video; on a
// device none is ever available and a request only logs "ShowRewardedVideo".
//
// A rewarded video: ShowRewardedVideo(target, reward) keeps the reward in RewardAction and
// queues the popup; the popup's Success calls GetReward (the cool-down restarts at 3 s and the
// reward runs once), its close drops whatever reward is left.

#include <string>

#include "core/SafeEvent.h"
#include "core/SceneSingleton.h"
#include "platform/objects/Log.h"

namespace vantle {

class AdManager : public SceneSingleton<AdManager> {
 public:
  static constexpr float kRewardCoolDown = 3;  // seconds of game time after each payout
  static constexpr float kRetryDelay = 3;      // seconds before a failed load is tried again

  template <typename V>
  void Fields(V& v) {
    v("adTime", adTime);
    v("loadingRewardedVideo", loadingRewardedVideo);
    v("noVideosOnEditor", noVideosOnEditor);
  }

  void OnStart() override { currentAdTime = adTime; }
  // The cool-down runs down by game time, without a lower bound.
  void OnUpdate() override;

  // True in editor mode once the cool-down has run out; never on a device.
  bool HasRewardedVideo() const;
  // Queues the rewarded-video popup with `reward` waiting for its success (editor mode only).
  template <typename C>
  void ShowRewardedVideo(C& target, void (C::*reward)()) {
    Log::Info("ShowRewardedVideo");
    if (!Engine::Current().isEditor()) return;
    Log::Info("TestingPopup with function {}", TypeRegistry::NameOf(typeid(C)));
    RewardAction.Register(target, reward);
    QueueVideoPopup();
  }
  // Restarts the cool-down, runs every waiting reward once, then forgets them.
  void GetReward();
  // Forgets every waiting reward without running it.
  void Fail() { RewardAction.UnregisterAll(); }

  // ---- ad-network entry points: nothing calls them; no network is attached ----
  void InitializeRewardedAds() {}
  void LoadRewardedAd() {}
  void OnRewardedAdLoadedEvent(const std::string&) {}
  void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
  void OnRewardedAdFailedToDisplayEvent(const std::string&, int) {}
  void OnRewardedAdDisplayedEvent(const std::string&) {}
  void OnRewardedAdClickedEvent(const std::string&) {}
  void OnRewardedAdDismissedEvent(const std::string&) {}
  void InitializeBannerAds() {}
  void InitializeInterstitialAds() { RearmInterstitial(); }
  void LoadInterstitial() { RearmInterstitial(); }
  void OnInterstitialLoadedEvent(const std::string&) {}
  void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
  void InterstitialFailedToDisplayEvent(const std::string&, int) { RearmInterstitial(); }
  void OnInterstitialDismissedEvent(const std::string&) { RearmInterstitial(); }
  void TryShowInterstitial() {}

  SafeEvent<> RewardAction;
  float adTime = 60;               // interstitial interval setting; nothing shows interstitials
  float loadingRewardedVideo = 3;  // cool-down before a rewarded video is offered, seconds
  float currentAdTime = 60;        // the interstitial countdown; nothing counts it down
  bool canShowAd = false;          // interstitial ready; nothing sets it
  bool noVideosOnEditor = false;   // declared for the scenes; not consulted

 private:
  void RearmInterstitial();
  void QueueVideoPopup();
};

}  // namespace vantle
