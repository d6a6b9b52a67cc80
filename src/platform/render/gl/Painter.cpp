/*
 * Builds small pictures from distance functions. Shapes and shades are closures that hold copies
 * of their parameters, so they can be combined and outlive the call that made them. Painter
 * evaluates them at each pixel's centre in frame units, turns distance into coverage and blends
 * the result into premultiplied floats; Finish converts these to bytes. Calls take effect in
 * order: an Erase cuts only what was painted before it.
 */
#include "platform/render/gl/Painter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace vantle::paint {

// ---- signed distances ----

Distance Disc(glm::vec2 center, float radius) {
  return [=](glm::vec2 p) { return glm::length(p - center) - radius; };
}

Distance RoundedBox(glm::vec2 center, glm::vec2 half, float radius) {
  return [=](glm::vec2 p) {
    // Measures to a box shrunk by the radius, then takes the radius off again, which rounds the
    // corners. For half 10 and radius 2 the centre gives -8 - 2 = -10.
    const glm::vec2 q = glm::abs(p - center) - half + radius;
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Distance Ring(glm::vec2 center, float radius, float thickness) {
  return [=](glm::vec2 p) { return std::abs(glm::length(p - center) - radius) - thickness * 0.5f; };
}

Distance Capsule(glm::vec2 a, glm::vec2 b, float radius) {
  return [=](glm::vec2 p) {
    const glm::vec2 pa = p - a, ba = b - a;
    // The nearest point on the segment, as a fraction from a to b; clamping makes the round ends.
    // The two points must differ, or this divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
  };
}

Distance Arc(glm::vec2 center, float radius, float facing, float halfAngle, float thickness) {
  const glm::vec2 sc(std::sin(halfAngle), std::cos(halfAngle));
  const float c = std::cos(kPi * 0.5f - facing), s = std::sin(kPi * 0.5f - facing);
  return [=](glm::vec2 p) {
    const glm::vec2 d = p - center;
    glm::vec2 q(c * d.x - s * d.y, s * d.x + c * d.y);  // `facing` turned onto +y
    q.x = std::abs(q.x);
    // Beyond the half angle the nearest part is the stroke's end point, within it the circle
    // itself. Mirroring x lets one end stand for both.
    const float onLine =
        sc.y * q.x > sc.x * q.y ? glm::length(q - sc * radius) : std::abs(glm::length(q) - radius);
    return onLine - thickness * 0.5f;
  };
}

Distance Polygon(std::vector<glm::vec2> v) {
  return [v = std::move(v)](glm::vec2 p) {
    // Holds the squared distance to the nearest edge, so one root at the end is enough. It starts
    // from the first corner, so the list must not be empty.
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const glm::vec2 e = v[j] - v[i], w = p - v[i];
      const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      // Flips for each edge crossed by a ray from p; an odd number of crossings means inside,
      // whichever way the corners run.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
  };
}

Distance Star(glm::vec2 center, float outer, float inner, int points) {
  std::vector<glm::vec2> corners;
  for (int i = 0; i < points * 2; ++i) {
    // Starts straight up and alternates outer and inner corners: 5 points give 10 corners, 36
    // degrees apart.
    const float angle = kPi * 0.5f + static_cast<float>(i) * kPi / static_cast<float>(points);
    corners.push_back(center + glm::vec2(std::cos(angle), std::sin(angle)) * (i % 2 ? inner : outer));
  }
  return Polygon(std::move(corners));
}

Distance Intersect(Distance a, Distance b) {
  return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}

Distance Offset(Distance d, glm::vec2 by) {
  return [=](glm::vec2 p) { return d(p - by); };
}

Shade Flat(glm::vec4 color) {
  return [=](glm::vec2) { return color; };
}

Shade Vertical(glm::vec4 bottom, glm::vec4 top, float y0, float y1) {
  return [=](glm::vec2 p) { return glm::mix(bottom, top, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// ---- painting ----

void Painter::Fill(const Distance& shape, const Shade& shade, float softness) {
  // Softness 1 gives a one-pixel edge at any scale; softness 3 at scale 2 gives 5 pixels.
  const float edge = 1 + (softness - 1) * scale_;  // pixels
  Each([&](glm::vec2 p, glm::vec4& pixel) {
    // Coverage is one half exactly on the outline and reaches 0 or 1 half an edge width to either
    // side.
    const float coverage = std::clamp(0.5f - shape(p) * scale_ / edge, 0.0f, 1.0f);
    if (coverage <= 0) return;
    glm::vec4 color = shade(p);
    color.a *= coverage;
    pixel = glm::vec4(glm::vec3(color) * color.a, color.a) + pixel * (1 - color.a);
  });
}

void Painter::Erase(const Distance& shape) {
  // Scales colour and alpha together, as premultiplied pixels require.
  Each([&](glm::vec2 p, glm::vec4& pixel) { pixel *= 1 - std::clamp(0.5f - shape(p) * scale_, 0.0f, 1.0f); });
}

SpriteImage Painter::Finish(int border) const {
  SpriteImage image{size_, size_, border, {}};
  image.rgba.reserve(pixels_.size() * 4);
  for (const glm::vec4& pixel : pixels_)
    for (int c = 0; c < 4; ++c)
      image.rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(pixel[c], 0.0f, 1.0f) * 255)));
  return image;
}

void StrikeThrough(Painter& paint) {
  // The wider capsule is erased first, leaving a clear gap of 5 units on each side of the line.
  paint.Erase(Capsule({26, 26}, {102, 102}, 10));
  paint.Fill(Capsule({26, 26}, {102, 102}, 5), kWhite);
}

}  // namespace vantle::paint
