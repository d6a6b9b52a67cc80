#pragma once
// A keyframed curve of one float over time, evaluated as piecewise cubic Hermite segments the
// way curve editors draw them. Tangents are slopes (value per time unit), so moving a key in
// time keeps the shape of its neighbourhood.

#include <vector>

namespace vantle {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope (dvalue/dtime) arriving at this key
  float outTangent = 0;  // slope leaving this key
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// What the curve does before its first key (pre) and after its last key (post).
enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Sorts by time; of keys with equal time the last one given wins. Keys whose time is not
  // finite cannot be placed on the curve and are dropped.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // No keys: 0. An infinite tangent on either side of a segment makes it a step.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  // Inserted in time order; replaces a key at the same time.
  void AddKey(const Keyframe& key);
  void SetKeys(std::vector<Keyframe> keys);

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  float WrapTime(float time) const;

  std::vector<Keyframe> keys_;
};

}  // namespace vantle
