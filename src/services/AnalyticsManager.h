#pragma once
// AnalyticsManager: turns the start, completion and failure of a level into analytics
// progression events named by the level counter (from 0), and forwards completions to the
// social network first.

#include "core/Manager.h"

namespace vantle {

class AnalyticsManager : public Manager<AnalyticsManager> {
 public:
  void RegisterStart(int level);
  void RegisterFail(int level);
  void RegisterCompletion(int level);
};

}  // namespace vantle
