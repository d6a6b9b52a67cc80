#pragma once
// The master bus every voice goes through, which keeps the mix under -1 dBFS. However the
// voices line up, the mix's peak is at most the sum over them of the peak each has still to
// play times the gain it reaches the output with (its load); the bus scales the two groups of
// voices so that this sum stays within the budget: the music keeps its level up to its share
// of the budget, the effects share what the music leaves. A scale drops at once when a voice
// would overfill the budget and climbs back over kReleaseSeconds, so a burst ducks the effects
// around it rather than clipping, and they come back smoothly. Each voice's gain is its
// volume times its group's volume (the music switch) times its group's scale.

namespace vantle {

// The two groups of voices: the music has its own switch and share of the headroom.
enum class AudioBus { Effects, Music };

struct BusScales {
  float effects = 1;
  float music = 1;
};

class MasterBus {
 public:
  static constexpr float kCeiling = 0.891f;  // -1 dBFS
  // Kept below the ceiling for what the device adds: its resampler's overshoot and panning.
  static constexpr float kDeviceMargin = 0.92f;
  static constexpr float kBudget = kCeiling * kDeviceMargin;
  static constexpr float kMusicShare = 0.4f;  // of the budget, what the music may fill unscaled
  static constexpr float kReleaseSeconds = 0.3f;

  // The scales that fit `effectsLoad` and `musicLoad` (each the sum of its voices' loads at
  // scale 1) into the budget.
  static BusScales Target(float effectsLoad, float musicLoad);
  // Each scale drops to its target at once and climbs toward it by elapsed / kReleaseSeconds.
  void Follow(const BusScales& target, float elapsedSeconds);
  const BusScales& scales() const { return scales_; }

 private:
  BusScales scales_;
};

}  // namespace vantle
