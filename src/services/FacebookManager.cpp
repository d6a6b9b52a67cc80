/*
 * Brings up the social SDK with the manager, activates it at once or from the init callback, and
 * passes on completed levels.
 */
#include "services/FacebookManager.h"

#include "platform/services/Social.h"

namespace vantle {

namespace {
SocialService& Sdk() { return Engine::Current().Service<SocialService>(); }
}  // namespace

void FacebookManager::OnCreate() {
  Manager<FacebookManager>::OnCreate();
  if (Sdk().IsInitialized()) {
    Activate();
    return;
  }
  // The callbacks hold Refs: the manager may be gone by the time the SDK answers.
  Ref<FacebookManager> self(this);
  Sdk().Init(
      [self] {
        if (FacebookManager* manager = self.Get()) manager->InitCallback();
      },
      [self](bool isGameShown) {
        if (FacebookManager* manager = self.Get()) manager->OnHideUnity(isGameShown);
      });
}

void FacebookManager::InitCallback() {
  // Being called back does not prove success, so the SDK's state is asked again before activating.
  if (Sdk().IsInitialized())
    Activate();
  else
    Log::Error("Failed to Initialize the Facebook SDK");
}

void FacebookManager::Activate() {
  Sdk().ActivateApp();
  Sdk().SetAdvertiserTrackingEnabled(true);
}

// Showing the game sets the scale to 1 outright; a different scale in force before hiding is not
// restored.
void FacebookManager::OnHideUnity(bool isGameShown) { Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void FacebookManager::RegisterCompletion(int level) {
  if (!Sdk().IsInitialized()) return;
  Sdk().LogAppEvent("fb_mobile_level_achieved", {{"fb_level", level}});
}

}  // namespace vantle
