#include "platform/objects/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace vantle {

namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Sorted by time, one key per time (the last given), no keys with unorderable times.
std::vector<Keyframe> Normalized(std::vector<Keyframe> keys) {
  std::erase_if(keys, [](const Keyframe& key) { return !std::isfinite(key.time); });
  // Stable, so that among equal times the input order decides which key wins.
  std::stable_sort(keys.begin(), keys.end(), EarlierThan);
  std::vector<Keyframe> unique;
  unique.reserve(keys.size());
  for (const Keyframe& key : keys) {
    if (!unique.empty() && unique.back().time == key.time) {
      unique.back() = key;
    } else {
      unique.push_back(key);
    }
  }
  return unique;
}

// Maps an offset from the curve's start into [0, range].
float Wrapped(float offset, float range, WrapMode mode) {
  switch (mode) {
    case WrapMode::Clamp:
      return std::clamp(offset, 0.0f, range);
    case WrapMode::Loop: {
      float phase = std::fmod(offset, range);
      return phase < 0 ? phase + range : phase;
    }
    case WrapMode::PingPong: {
      float period = 2 * range;
      float phase = std::fmod(offset, period);
      if (phase < 0) phase += period;
      return phase > range ? period - phase : phase;
    }
  }
  return offset;
}

float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) {
    return time < k1.time ? k0.value : k1.value;
  }
  float dt = k1.time - k0.time;
  float s = (time - k0.time) / dt;
  float r = 1 - s;
  // Factored basis: exactly (1, 0, 0, 0) at s = 0 and (0, 0, 1, 0) at s = 1, so keys are hit exactly.
  float h00 = (1 + 2 * s) * r * r;
  float h10 = s * r * r;
  float h01 = s * s * (3 - 2 * s);
  float h11 = s * s * (s - 1);
  return h00 * k0.value + h10 * (k0.outTangent * dt) + h01 * k1.value + h11 * (k1.inTangent * dt);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(Normalized(std::move(keys))) {}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times collapse into one key; a 0/0 or infinite tangent kept there would turn up
  // (as a NaN or a step) once another key is added.
  float slope = timeEnd == timeStart ? 0 : (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

float AnimationCurve::WrapTime(float time) const {
  float start = keys_.front().time;
  float end = keys_.back().time;
  if (time >= start && time <= end) return time;
  WrapMode mode = time < start ? preWrapMode : postWrapMode;
  // Rounding in start + offset may land a hair outside the keys.
  return std::clamp(start + Wrapped(time - start, end - start, mode), start, end);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // Times are distinct, so from two keys on the range is positive and wrapping is safe.
  if (keys_.size() == 1) return keys_.front().value;
  float t = WrapTime(time);
  auto after = std::upper_bound(keys_.begin(), keys_.end(), t,
                                [](float value, const Keyframe& key) { return value < key.time; });
  // The last key's own time (or a NaN time) belongs to the last segment.
  std::ptrdiff_t i1 = std::clamp<std::ptrdiff_t>(after - keys_.begin(), 1, length() - 1);
  return Hermite(keys_[i1 - 1], keys_[i1], t);
}

void AnimationCurve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time)) return;
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierThan);
  if (at != keys_.end() && at->time == key.time) {
    *at = key;
  } else {
    keys_.insert(at, key);
  }
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) { keys_ = Normalized(std::move(keys)); }

}  // namespace vantle
