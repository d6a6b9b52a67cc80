#pragma once
// GAInit: starts the analytics service before its first frame.

#include "platform/Analytics.h"
#include "platform/Engine.h"

namespace vantle {

class GAInit : public Component {
 public:
  void OnStart() override { Engine::Current().Service<AnalyticsService>().Initialize(); }
};

}  // namespace vantle
