#include "platform/objects/RandomGenerator.h"

#include <algorithm>
#include <cmath>

namespace vantle {

namespace {

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

uint32_t RotateLeft(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Spelled out so the rounding does not depend on how glm was configured (SIMD or not).
float LengthSquared(glm::vec2 v) { return v.x * v.x + v.y * v.y; }
float LengthSquared(glm::vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
  // splitmix64 is a bijection of its counter, so two consecutive outputs are never both
  // zero and xoshiro never gets the all-zero state it cannot leave.
  uint64_t first = SplitMix64(seed);
  uint64_t second = SplitMix64(seed);
  state_ = {static_cast<uint32_t>(first), static_cast<uint32_t>(first >> 32), static_cast<uint32_t>(second),
            static_cast<uint32_t>(second >> 32)};
}

uint32_t RandomGenerator::Next() {
  uint32_t result = RotateLeft(state_[1] * 5, 7) * 9;
  uint32_t shifted = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= shifted;
  state_[3] = RotateLeft(state_[3], 11);
  return result;
}

float RandomGenerator::Value() {
  // 24 bits fit a float exactly, and a true division by 2^24 - 1 reaches 1 itself, which
  // multiplying by a rounded reciprocal would not promise.
  return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) {
  // This form hits both ends exactly and cannot overflow; the clamp catches rounding.
  float t = Value();
  float value = min * (1.0f - t) + max * t;
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

int RandomGenerator::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  // Draws below `threshold` would make the low values more likely; drop them.
  uint32_t threshold = (0u - span) % span;
  uint32_t draw = Next();
  while (draw < threshold) draw = Next();
  return static_cast<int>(static_cast<int64_t>(min) + draw % span);
}

glm::vec2 RandomGenerator::InsideUnitCircle() {
  glm::vec2 point;
  do {
    point = {Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
  } while (LengthSquared(point) > 1.0f);
  return point;
}

glm::vec3 RandomGenerator::InsideUnitSphere() {
  glm::vec3 point;
  do {
    point = {Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
  } while (LengthSquared(point) > 1.0f);
  return point;
}

glm::vec3 RandomGenerator::OnUnitSphere() {
  // Points near the centre have no reliable direction; draw again.
  glm::vec3 point;
  float lengthsq = 0.0f;
  do {
    point = InsideUnitSphere();
    lengthsq = LengthSquared(point);
  } while (lengthsq < 1e-4f);
  return point / std::sqrt(lengthsq);
}

}  // namespace vantle
