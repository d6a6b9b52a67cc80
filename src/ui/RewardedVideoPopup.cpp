/*
 * Settles the waiting reward, and drops its handlers on every close.
 */
#include "ui/RewardedVideoPopup.h"

#include "services/AdManager.h"

namespace vantle {

void RewardedVideoPopup::Close() {
  UiPopup::Close();
  if (AdManager* ads = AdManager::TryInstance()) ads->RewardAction.UnregisterAll();
}

void RewardedVideoPopup::Success() {
  // The reward has to come before Close, which unregisters the waiting handlers.
  if (AdManager* ads = AdManager::TryInstance()) ads->GetReward();
  Close();
}

}  // namespace vantle
