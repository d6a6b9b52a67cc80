/*
 * Fits the two summed loads into the budget, music first, then moves the kept scales toward the
 * result.
 */
#include "platform/audio/MasterBus.h"

#include <algorithm>
#include <cmath>

namespace vantle {

namespace {
float Fit(float room, float load) { return load > room ? std::max(room, 0.0f) / load : 1.0f; }
}  // namespace

BusScales MasterBus::Target(float effectsLoad, float musicLoad) {
  BusScales target;
  target.music = Fit(kBudget * kMusicShare, musicLoad);
  // A music load of 0.5 is scaled to about 0.66 and fills 0.328, leaving the effects about 0.492.
  target.effects = Fit(kBudget - musicLoad * target.music, effectsLoad);
  return target;
}

void MasterBus::Follow(const BusScales& target, float elapsedSeconds) {
  const float climb = std::isfinite(elapsedSeconds) ? std::max(elapsedSeconds, 0.0f) / kReleaseSeconds : 0.0f;
  const auto follow = [climb](float& scale, float wanted) { scale = std::min(wanted, scale + climb); };
  follow(scales_.effects, target.effects);
  follow(scales_.music, target.music);
}

}  // namespace vantle
