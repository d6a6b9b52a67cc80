/*
 * Builds the row in two passes over endLevelSteps: Build fills it with copies of the template,
 * then Setup styles and places each step that has a configuration at the same index.
 */
#include "flow/FinishLine.h"

#include <algorithm>

#include "platform/objects/Log.h"
#include "platform/objects/Transform.h"

namespace vantle {

void FinishLine::OnStart() {
  Build();
  Setup();
}

void FinishLine::Build() {
  EndLevelStep* step = endLevelSteps.empty() ? nullptr : endLevelSteps.front().Get();
  if (!step) {
    Log::Error("FinishLine '{}' has no template step; its row is not built", name());
    return;
  }
  GameObject& source = step->gameObject();
  for (int k = 1; k <= count; ++k) {
    GameObject& copy = Instantiate(source, glm::vec3(0), glm::quat(1, 0, 0, 0), &transform());
    // Provisional spacing (x = 3, 5, 7...); Setup replaces it where a configuration exists.
    copy.transform().SetLocalPosition({2.0f * k + 1, 0, 0});
    copy.transform().SetLocalRotation(source.transform().localRotation());
    endLevelSteps.emplace_back(copy.GetComponent<EndLevelStep>());
  }
  source.SetActive(false);
  // With the template gone, the first configuration goes to the first copy.
  endLevelSteps.erase(endLevelSteps.begin());
}

void FinishLine::Setup() {
  lastLocalPosition = {RowStart, 0, 0};
  const size_t laid = std::min(endLevelSteps.size(), endLevelConfigs.size());
  if (laid < endLevelSteps.size())
    Log::Error("FinishLine '{}' has {} steps but {} configurations; the rest stay unset", name(),
               endLevelSteps.size(), endLevelConfigs.size());
  for (size_t i = 0; i < laid; ++i) {
    const EndLevelConfig& config = endLevelConfigs[i];
    EndLevelStep& step = *endLevelSteps[i];
    const glm::vec3 half(config.scale / 2, 0, 0);
    // Half the width is added before placing and half after, so the position is the step's centre.
    // From x = 2, widths 2 and 4 give centres 3 and 6 and a row end of 8.
    lastLocalPosition += half;
    step.Setup(config.number, config.color);
    step.transform().SetLocalPosition(lastLocalPosition);
    step.transform().SetLocalScale({config.scale, 0.3f, 3});
    // Offsets the step's own stretch: the two x scales multiply to 3 at every width. The scale
    // must not be zero.
    step.multiplierText->transform().SetLocalScale({3 / config.scale, 1, 1});
    lastLocalPosition += half;
  }
}

}  // namespace vantle
