#pragma once
// The social network's SDK as the game sees it. This build has no network behind it: the
// SDK "initialises" on the main loop in the frame after Init (or fails, when told to, for
// tests), and app events are logged and kept in order.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/EngineService.h"

namespace vantle {

struct AppEvent {
  std::string name;
  std::map<std::string, int> parameters;
  friend bool operator==(const AppEvent&, const AppEvent&) = default;
};

class EventStore;

class SocialService : public EngineService {
 public:
  explicit SocialService(Engine&) {}
  // Where every app event is also written as it goes out (the desktop's local client).
  void SetStore(std::shared_ptr<EventStore> store) { store_ = std::move(store); }

  bool IsInitialized() const { return initialized_; }
  // Starts initialising; `onInit` runs on the main loop when it has ended (successfully or
  // not: ask IsInitialized). `onHideUnity(isGameShown)` runs when the SDK covers or uncovers
  // the game.
  void Init(std::function<void()> onInit, std::function<void(bool)> onHideUnity);
  void ActivateApp();
  void SetAdvertiserTrackingEnabled(bool enabled);
  void LogAppEvent(const std::string& name, const std::map<std::string, int>& parameters);

  // What a test or a tool can see and steer.
  void SetInitWillFail(bool fail) { initWillFail_ = fail; }
  // Covers (false) or uncovers (true) the game, as the SDK's own screens would.
  void SimulateGameShown(bool shown);
  const std::vector<AppEvent>& events() const { return events_; }
  int activations() const { return activations_; }
  bool advertiserTracking() const { return advertiserTracking_; }

 private:
  bool initialized_ = false;
  bool initWillFail_ = false;
  bool advertiserTracking_ = false;
  int activations_ = 0;
  std::function<void(bool)> onHideUnity_;
  std::shared_ptr<EventStore> store_;
  std::vector<AppEvent> events_;
};

}  // namespace vantle
