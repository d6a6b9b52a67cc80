#pragma once
// An RGBA colour with float channels, 0..1 for ordinary colours (HDR values above 1 allowed).

#include <glm/vec4.hpp>

namespace vantle {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1)
      : r(red), g(green), b(blue), a(alpha) {}

  glm::vec4 ToVec4() const { return {r, g, b, a}; }
  static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
  friend bool operator==(const Color&, const Color&) = default;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Channel-wise blend; t is not clamped.
inline Color Lerp(const Color& from, const Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace vantle
