#include "platform/render/gl/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/objects/Log.h"

namespace vantle {

namespace {

constexpr float kPi = 3.14159265f;

using Distance = std::function<float(glm::vec2)>;   // signed, in pixels; negative inside
using Shade = std::function<glm::vec4(glm::vec2)>;  // straight-alpha colour at a point

// ---- signed distances ----

Distance Disc(glm::vec2 center, float radius) {
  return [=](glm::vec2 p) { return glm::length(p - center) - radius; };
}

Distance RoundedBox(glm::vec2 center, glm::vec2 half, float radius) {
  return [=](glm::vec2 p) {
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
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
  };
}

// A stroke of a circle around `center`, centred on the direction `facing` (radians, 0 = +x)
// and spanning `halfAngle` to either side, with round ends.
Distance Arc(glm::vec2 center, float radius, float facing, float halfAngle, float thickness) {
  const glm::vec2 sc(std::sin(halfAngle), std::cos(halfAngle));
  const float c = std::cos(kPi * 0.5f - facing), s = std::sin(kPi * 0.5f - facing);
  return [=](glm::vec2 p) {
    const glm::vec2 d = p - center;
    glm::vec2 q(c * d.x - s * d.y, s * d.x + c * d.y);  // `facing` turned onto +y
    q.x = std::abs(q.x);
    const float onLine =
        sc.y * q.x > sc.x * q.y ? glm::length(q - sc * radius) : std::abs(glm::length(q) - radius);
    return onLine - thickness * 0.5f;
  };
}

// A closed polygon given counter-clockwise or clockwise.
Distance Polygon(std::vector<glm::vec2> v) {
  return [v = std::move(v)](glm::vec2 p) {
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const glm::vec2 e = v[j] - v[i], w = p - v[i];
      const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
  };
}

Distance Star(glm::vec2 center, float outer, float inner, int points) {
  std::vector<glm::vec2> corners;
  for (int i = 0; i < points * 2; ++i) {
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

// Straight colour blended from `bottom` at y0 to `top` at y1.
Shade Vertical(glm::vec4 bottom, glm::vec4 top, float y0, float y1) {
  return [=](glm::vec2 p) { return glm::mix(bottom, top, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// ---- painting ----

// Premultiplied pixels, painted with anti-aliased shapes, one over the other.
class Painter {
 public:
  explicit Painter(int size) : size_(size), pixels_(static_cast<size_t>(size * size), glm::vec4(0)) {}

  // `softness` widens the edge beyond the pixel of ordinary anti-aliasing.
  void Fill(const Distance& shape, const Shade& shade, float softness = 1) {
    Each([&](glm::vec2 p, glm::vec4& pixel) {
      const float coverage = std::clamp(0.5f - shape(p) / softness, 0.0f, 1.0f);
      if (coverage <= 0) return;
      glm::vec4 color = shade(p);
      color.a *= coverage;
      pixel = glm::vec4(glm::vec3(color) * color.a, color.a) + pixel * (1 - color.a);
    });
  }
  void Fill(const Distance& shape, glm::vec4 color, float softness = 1) {
    Fill(shape, Flat(color), softness);
  }
  // Clears what lies inside `shape`: cut-outs and gaps.
  void Erase(const Distance& shape) {
    Each([&](glm::vec2 p, glm::vec4& pixel) { pixel *= 1 - std::clamp(0.5f - shape(p), 0.0f, 1.0f); });
  }

  SpriteImage Finish(int border) const {
    SpriteImage image{size_, size_, border, {}};
    image.rgba.reserve(pixels_.size() * 4);
    for (const glm::vec4& pixel : pixels_)
      for (int c = 0; c < 4; ++c)
        image.rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(pixel[c], 0.0f, 1.0f) * 255)));
    return image;
  }

 private:
  template <typename F>
  void Each(F&& paint) {
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x)
        paint(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f),
              pixels_[static_cast<size_t>(y * size_ + x)]);
  }

  int size_;
  std::vector<glm::vec4> pixels_;
};

constexpr glm::vec4 kWhite(1);
constexpr glm::vec4 Gray(float value) { return {value, value, value, 1}; }

// ---- the pictures ----

SpriteImage Panel() {
  Painter paint(96);
  paint.Fill(RoundedBox({48, 48}, {48, 48}, 32), kWhite);
  return paint.Finish(40);
}

SpriteImage ButtonPicture() {
  Painter paint(96);
  constexpr float kLip = 9;  // the darker edge under the face, inside the bottom border
  paint.Fill(RoundedBox({48, 48}, {48, 48}, 32), Gray(0.62f));
  paint.Fill(RoundedBox({48, 48 + kLip * 0.5f}, {48, 48 - kLip * 0.5f}, 32),
             Vertical(Gray(0.86f), kWhite, kLip, 70));
  return paint.Finish(40);
}

SpriteImage Coin() {
  Painter paint(128);
  const glm::vec2 c(64, 64);
  const glm::vec4 rim(0.78f, 0.47f, 0.04f, 1), deep(0.86f, 0.55f, 0.06f, 1);
  paint.Fill(Disc(c, 62), rim);
  const Distance face = Disc(c, 53);
  paint.Fill(face, Vertical({0.99f, 0.70f, 0.10f, 1}, {1.0f, 0.87f, 0.32f, 1}, 12, 116));
  paint.Fill(Ring(c, 45, 3), deep);
  paint.Fill(Offset(Star(c, 29, 13, 5), {0, -3}), deep);
  paint.Fill(Star(c, 29, 13, 5), {1.0f, 0.91f, 0.45f, 1});
  paint.Fill(Intersect(Disc({46, 84}, 26), face), {1, 1, 1, 0.28f}, 10);
  return paint.Finish(0);
}

void Phone(Painter& paint) {
  paint.Fill(RoundedBox({64, 64}, {21, 38}, 9), kWhite);
  paint.Erase(RoundedBox({64, 67}, {14, 27}, 3));
  paint.Fill(Disc({64, 33}, 3.5f), kWhite);
}

SpriteImage VibrationOn() {
  Painter paint(128);
  Phone(paint);
  for (float facing : {0.0f, kPi})
    for (float radius : {32.0f, 45.0f}) paint.Fill(Arc({64, 64}, radius, facing, 0.55f, 6), kWhite);
  return paint.Finish(0);
}

// A line through the picture from bottom-left to top-right, cut clear around its edge: the
// "switched off" mark of the setting icons.
void StrikeThrough(Painter& paint) {
  paint.Erase(Capsule({26, 26}, {102, 102}, 10));
  paint.Fill(Capsule({26, 26}, {102, 102}, 5), kWhite);
}

SpriteImage VibrationOff() {
  Painter paint(128);
  Phone(paint);
  StrikeThrough(paint);
  return paint.Finish(0);
}

SpriteImage Watch() {
  Painter paint(128);
  const glm::vec2 c(64, 58);
  paint.Fill(RoundedBox({64, 118}, {10, 6}, 2), kWhite);
  paint.Fill(Ring(c, 47, 11), kWhite);
  paint.Fill(Capsule(c, c + glm::vec2(0, 30), 4.5f), kWhite);
  paint.Fill(Capsule(c, c + glm::vec2(22, 0), 4.5f), kWhite);
  paint.Fill(Disc(c, 7), kWhite);
  return paint.Finish(0);
}

SpriteImage Loading() {
  Painter paint(128);
  const glm::vec2 c(64, 64);
  // Faint at the tail, solid at the head, so a turning ring shows its direction.
  const Shade fading = [c](glm::vec2 p) {
    const float turn = std::atan2(p.y - c.y, p.x - c.x) / (2 * kPi) + 0.5f;  // 0..1 round the ring
    return glm::vec4(1, 1, 1, 0.12f + 0.88f * turn);
  };
  paint.Fill(Ring(c, 50, 13), fading);
  return paint.Finish(0);
}

SpriteImage SoftCircle() {
  Painter paint(256);
  paint.Fill(Disc({128, 128}, 116), kWhite, 10);
  return paint.Finish(0);
}

SpriteImage ThinRing() {
  Painter paint(256);
  paint.Fill(Ring({128, 128}, 118, 12), kWhite);
  return paint.Finish(0);
}

SpriteImage Gear() {
  Painter paint(128);
  const glm::vec2 c(64, 64);
  for (int i = 0; i < 8; ++i) {
    const float angle = static_cast<float>(i) * kPi / 4;
    const glm::vec2 out(std::cos(angle), std::sin(angle));
    paint.Fill(Capsule(c + out * 36.0f, c + out * 48.0f, 10), kWhite);
  }
  paint.Fill(Disc(c, 38), kWhite);
  paint.Erase(Disc(c, 15));
  return paint.Finish(0);
}

SpriteImage Cross() {
  Painter paint(128);
  paint.Fill(Capsule({36, 36}, {92, 92}, 9), kWhite);
  paint.Fill(Capsule({36, 92}, {92, 36}, 9), kWhite);
  return paint.Finish(0);
}

void Speaker(Painter& paint) {
  paint.Fill(RoundedBox({34, 64}, {12, 16}, 3), kWhite);
  paint.Fill(Polygon({{40, 48}, {66, 26}, {66, 102}, {40, 80}}), kWhite);
}

SpriteImage SoundOn() {
  Painter paint(128);
  Speaker(paint);
  for (float radius : {22.0f, 36.0f}) paint.Fill(Arc({70, 64}, radius, 0, 0.8f, 7), kWhite);
  return paint.Finish(0);
}

SpriteImage SoundOff() {
  Painter paint(128);
  Speaker(paint);
  StrikeThrough(paint);
  return paint.Finish(0);
}

// A ball trailing speed lines: motion as the game plays it.
void MovingBall(Painter& paint) {
  paint.Fill(Disc({84, 64}, 22), kWhite);
  paint.Fill(Capsule({22, 64}, {48, 64}, 5), kWhite);
  paint.Fill(Capsule({30, 86}, {54, 86}, 5), kWhite);
  paint.Fill(Capsule({30, 42}, {54, 42}, 5), kWhite);
}

SpriteImage MotionFull() {
  Painter paint(128);
  MovingBall(paint);
  return paint.Finish(0);
}

SpriteImage MotionReduced() {
  Painter paint(128);
  MovingBall(paint);
  StrikeThrough(paint);
  return paint.Finish(0);
}

struct Named {
  const char* id;
  SpriteImage (*make)();
};

constexpr Named kPictures[] = {
    {"panel", Panel},
    {"button", ButtonPicture},
    {"coin", Coin},
    {"vibration-on", VibrationOn},
    {"vibration-off", VibrationOff},
    {"watch", Watch},
    {"loading", Loading},
    {"circle", SoftCircle},
    {"ring", ThinRing},
    {"gear", Gear},
    {"close", Cross},
    {"sound-on", SoundOn},
    {"sound-off", SoundOff},
    {"motion-full", MotionFull},
    {"motion-reduced", MotionReduced},
};

}  // namespace

std::optional<SpriteImage> GenerateSprite(const std::string& id) {
  for (const Named& picture : kPictures)
    if (id == picture.id) return picture.make();
  return std::nullopt;
}

SpriteSet::SpriteSet() : white_(Upload(SpriteImage{1, 1, 0, {255, 255, 255, 255}})) {}

SpriteSet::Entry SpriteSet::Upload(const SpriteImage& image) {
  GlTexture texture = UploadTexture(image.rgba.data(), image.width, image.height, GL_RGBA8, GL_RGBA);
  const Sprite sprite{texture.name(), {image.width, image.height}, static_cast<float>(image.border)};
  return {std::move(texture), sprite};
}

const Sprite& SpriteSet::Get(const std::string& id) {
  if (id.empty()) return White();
  if (auto found = loaded_.find(id); found != loaded_.end()) return found->second.sprite;
  if (unknown_.count(id)) return White();
  std::optional<SpriteImage> image = GenerateSprite(id);
  if (!image) {
    unknown_.insert(id);
    Log::Error("No sprite '{}'; drawing a plain rectangle", id);
    return White();
  }
  return loaded_.emplace(id, Upload(*image)).first->second.sprite;
}

}  // namespace vantle
