/*
 * Stands in for a social SDK on the device: Init answers through a timed sequence, and app events
 * go to memory, the optional store and the log.
 */
#include "platform/services/Social.h"

#include <nlohmann/json.hpp>

#include "platform/objects/Engine.h"
#include "platform/store/EventStore.h"

namespace vantle {

namespace {

// The SDK answers from the main loop, never inside the call that started it.
Sequence AnswerLater(std::function<void()> answer) {
  co_await WaitMs(1);
  answer();
}

}  // namespace

void SocialService::Init(std::function<void()> onInit, std::function<void(bool)> onHideUnity) {
  onHideUnity_ = std::move(onHideUnity);
  StartTimedSequence(AnswerLater([this, onInit = std::move(onInit)] {
    // The failure flag is read when the answer runs, not when Init is called. The result is stored
    // before onInit, so the callback can already query it.
    initialized_ = !initWillFail_;
    if (onInit) onInit();
  }));
}

void SocialService::ActivateApp() { ++activations_; }

void SocialService::SetAdvertiserTrackingEnabled(bool enabled) { advertiserTracking_ = enabled; }

void SocialService::LogAppEvent(const std::string& name, const std::map<std::string, int>& parameters) {
  events_.push_back({name, parameters});
  // The store gets the parameters as JSON, such as {"level":3}, while the log shows level=3.
  if (store_) store_->Append("app", name, nlohmann::json(parameters).dump());
  std::string shown;
  for (const auto& [key, value] : parameters) shown += " " + key + "=" + std::to_string(value);
  Log::Info("Social event '{}'{}", name, shown);
}

// Does nothing while no callback is set; Init sets it at once, before its delayed answer.
void SocialService::SimulateGameShown(bool shown) {
  if (onHideUnity_) onHideUnity_(shown);
}

}  // namespace vantle
