/*
 * Reports level progress to the analytics service with the level number as text, so level 7 goes
 * out as "7".
 */
#include "services/AnalyticsManager.h"

#include "flow/LevelManager.h"
#include "platform/services/Analytics.h"
#include "services/FacebookManager.h"

namespace vantle {

namespace {
void Send(ProgressionStatus status, int level) {
  Engine::Current().Service<AnalyticsService>().NewProgressionEvent(status, std::to_string(level));
}
}  // namespace

void AnalyticsManager::RegisterStart(int level) { Send(ProgressionStatus::Start, level); }

void AnalyticsManager::RegisterFail(int level) { Send(ProgressionStatus::Fail, level); }

void AnalyticsManager::RegisterCompletion(int level) {
  // This level comes from LevelManager, not from the argument, so both reports agree only while
  // the two are equal.
  FacebookManager::Instance().RegisterCompletion(LevelManager::Instance().Level());
  Send(ProgressionStatus::Complete, level);
}

}  // namespace vantle
