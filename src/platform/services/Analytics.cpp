/*
 * Keeps progression events in memory in the order they arrive, passes each to the store if one is
 * set, and logs it. Recording does not depend on Initialize, which only sets a flag and logs once.
 */
#include "platform/services/Analytics.h"

#include "platform/objects/Log.h"
#include "platform/store/EventStore.h"

namespace vantle {

const char* ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  // Reached only by a value outside the three enumerators.
  return "unknown";
}

void AnalyticsService::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  Log::Info("Analytics initialised");
}

void AnalyticsService::NewProgressionEvent(ProgressionStatus status, const std::string& progression) {
  events_.push_back({status, progression});
  if (store_) store_->Append("progression", ToString(status), progression);
  Log::Info("Analytics: progression {} '{}'", ToString(status), progression);
}

}  // namespace vantle
