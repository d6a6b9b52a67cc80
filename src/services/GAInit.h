#pragma once
// GAInit: starts the analytics service before its first frame.

#include "platform/objects/Engine.h"
#include "platform/services/Analytics.h"

namespace vantle {

class GAInit : public Component {
 public:
  void OnStart() override { Engine::Current().Service<AnalyticsService>().Initialize(); }
};

}  // namespace vantle
