#pragma once
// The painter behind the generated sprites: shapes as signed distances (negative inside, in
// pixels), filled with anti-aliased edges one over the other into premultiplied pixels.

#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/gl/Sprites.h"

namespace vantle::paint {

constexpr float kPi = 3.14159265f;

using Distance = std::function<float(glm::vec2)>;   // signed, in pixels; negative inside
using Shade = std::function<glm::vec4(glm::vec2)>;  // straight-alpha colour at a point

Distance Disc(glm::vec2 center, float radius);
Distance RoundedBox(glm::vec2 center, glm::vec2 half, float radius);
Distance Ring(glm::vec2 center, float radius, float thickness);
Distance Capsule(glm::vec2 a, glm::vec2 b, float radius);
// A stroke of a circle around `center`, centred on the direction `facing` (radians, 0 = +x)
// and spanning `halfAngle` to either side, with round ends.
Distance Arc(glm::vec2 center, float radius, float facing, float halfAngle, float thickness);
// A closed polygon given counter-clockwise or clockwise.
Distance Polygon(std::vector<glm::vec2> v);
Distance Star(glm::vec2 center, float outer, float inner, int points);
Distance Intersect(Distance a, Distance b);
Distance Offset(Distance d, glm::vec2 by);
Shade Flat(glm::vec4 color);
// Straight colour blended from `bottom` at y0 to `top` at y1.
Shade Vertical(glm::vec4 bottom, glm::vec4 top, float y0, float y1);

// Premultiplied pixels, painted with anti-aliased shapes, one over the other.
class Painter {
 public:
  explicit Painter(int size) : Painter(size, size) {}
  // A picture drawn in a `frame`-unit square, painted on `size` x `size` pixels: the same
  // shapes, finer or coarser, with edges still one pixel soft.
  Painter(int size, int frame)
      : size_(size),
        scale_(static_cast<float>(size) / static_cast<float>(frame)),
        pixels_(static_cast<size_t>(size * size), glm::vec4(0)) {}

  // `softness` widens the edge beyond the pixel of ordinary anti-aliasing (in frame units).
  void Fill(const Distance& shape, const Shade& shade, float softness = 1);
  void Fill(const Distance& shape, glm::vec4 color, float softness = 1) {
    Fill(shape, Flat(color), softness);
  }
  // Clears what lies inside `shape`: cut-outs and gaps.
  void Erase(const Distance& shape);
  SpriteImage Finish(int border) const;

 private:
  template <typename F>
  void Each(F&& paint) {
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x)
        paint(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) / scale_,
              pixels_[static_cast<size_t>(y * size_ + x)]);
  }

  int size_;
  float scale_;  // pixels per frame unit
  std::vector<glm::vec4> pixels_;
};

constexpr glm::vec4 kWhite(1);
constexpr glm::vec4 Gray(float value) { return {value, value, value, 1}; }

// A picture by its sprite id.
struct NamedPicture {
  const char* id;
  SpriteImage (*make)();
};

// The picture of `id` among `pictures`, or nothing.
template <size_t N>
std::optional<SpriteImage> Paint(const NamedPicture (&pictures)[N], const std::string& id) {
  for (const NamedPicture& picture : pictures)
    if (id == picture.id) return picture.make();
  return std::nullopt;
}

// The ids of `pictures`, in their order.
template <size_t N>
void AppendIds(const NamedPicture (&pictures)[N], std::vector<std::string>& ids) {
  for (const NamedPicture& picture : pictures) ids.emplace_back(picture.id);
}

// A line through a 128-pixel picture from bottom-left to top-right, cut clear around its
// edge: the "switched off" mark.
void StrikeThrough(Painter& paint);

}  // namespace vantle::paint
