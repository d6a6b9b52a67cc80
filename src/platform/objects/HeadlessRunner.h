#pragma once
// Steps an engine with a fixed frame time, so every run is deterministic.

#include "platform/objects/Engine.h"

namespace vantle {

class HeadlessRunner {
 public:
  explicit HeadlessRunner(Engine& engine, double frameSeconds = 1.0 / 60.0)
      : engine_(engine), frameSeconds_(frameSeconds) {}

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(frameSeconds_);
  }
  // Steps until `seconds` of frame time have passed (rounded to whole frames).
  void RunFor(double seconds) { Step(static_cast<int>(seconds / frameSeconds_ + 0.5)); }
  double frameSeconds() const { return frameSeconds_; }

 private:
  Engine& engine_;
  double frameSeconds_;
};

}  // namespace vantle
