#pragma once
// A seedable random generator that gives the same sequence for the same seed on every
// compiler and standard library, so replays and tests agree across builds. It is
// xoshiro128** (Blackman and Vigna) with its state filled by splitmix64 from the seed;
// the float and range conversions are our own instead of std:: distributions, whose
// results differ between standard libraries. Not for anything secret.

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace vantle {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 1) { Seed(seed); }

  // Restarts the sequence that `seed` gives.
  void Seed(uint64_t seed);

  // The next raw 32 bits.
  uint32_t Next();
  // In [0, 1], both ends included.
  float Value();
  // Between `min` and `max`, both included; `min` may be above `max`.
  float Range(float min, float max);
  // In [min, maxExclusive), without modulo bias; `min` when maxExclusive <= min.
  int Range(int min, int maxExclusive);

  // Uniform over the disc and the ball of radius 1, and over the sphere's surface.
  glm::vec2 InsideUnitCircle();
  glm::vec3 InsideUnitSphere();
  glm::vec3 OnUnitSphere();

 private:
  std::array<uint32_t, 4> state_{};
};

}  // namespace vantle
