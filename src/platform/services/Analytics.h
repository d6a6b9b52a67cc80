#pragma once
// The analytics service the game reports level progress to. This build keeps the events on
// the device: each is logged and kept in order (a network backend would send them), so the
// game and its tests see exactly what would go out.

#include <memory>
#include <string>
#include <vector>

#include "platform/objects/EngineService.h"

namespace vantle {

enum class ProgressionStatus { Start, Complete, Fail };

struct ProgressionEvent {
  ProgressionStatus status;
  std::string progression;  // the level, as the game names it
  friend bool operator==(const ProgressionEvent&, const ProgressionEvent&) = default;
};

class EventStore;

class AnalyticsService : public EngineService {
 public:
  explicit AnalyticsService(Engine&) {}
  // Where every event is also written as it goes out (the desktop's local client).
  void SetStore(std::shared_ptr<EventStore> store) { store_ = std::move(store); }

  void Initialize();
  bool initialized() const { return initialized_; }
  // Events sent before Initialize are kept too; a real backend would queue them.
  void NewProgressionEvent(ProgressionStatus status, const std::string& progression);
  const std::vector<ProgressionEvent>& events() const { return events_; }

 private:
  bool initialized_ = false;
  std::vector<ProgressionEvent> events_;
  std::shared_ptr<EventStore> store_;
};

const char* ToString(ProgressionStatus status);

}  // namespace vantle
