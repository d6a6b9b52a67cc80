#pragma once
// FinishLine: a row of multiplier steps built before its first frame from one template step
// (its child, the first of endLevelSteps) and the table of step configurations, laid edge to
// edge along its local x axis from x = 2. The first step reached sets activateMultiplier for
// good: a level has one finish.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "core/SceneSingleton.h"
#include "flow/EndLevelStep.h"

namespace vantle {

class FinishLine : public SceneSingleton<FinishLine> {
 public:
  static constexpr float RowStart = 2;  // local x where the first step begins

  template <typename V>
  void Fields(V& v) {
    v("endLevelSteps", endLevelSteps);
    v("count", count);
    v("endLevelConfigs", endLevelConfigs);
    v("lastLocalPosition", lastLocalPosition);
    v("activateMultiplier", activateMultiplier);
  }

  void OnStart() override;
  // Lays the steps out again from endLevelConfigs; steps without a configuration stay as
  // they are.
  void Setup();

  std::vector<Ref<EndLevelStep>> endLevelSteps;  // configured: the template first; then the built row
  int32_t count = 10;                            // steps built [0, 100]
  std::vector<EndLevelConfig> endLevelConfigs;   // one per step, in row order
  glm::vec3 lastLocalPosition{0};                // ends at the far end of the row
  bool activateMultiplier = false;               // a step was reached

 private:
  void Build();
};

}  // namespace vantle
