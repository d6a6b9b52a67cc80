/*
 * Paints the sprites in code and keeps them as textures. Each picture function layers shapes on a
 * square canvas, later ones over earlier ones, and finishes it with its 9-slice border.
 * GenerateSprite finds the function by id and falls back to the icons. SpriteSet::Get does this on
 * the first request and answers from its maps afterwards, while LoadNext goes through the full id
 * list by way of Get, so both share one cache.
 */
#include "platform/render/gl/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/objects/Log.h"

#include "platform/render/gl/Painter.h"

namespace vantle {

namespace {

using namespace paint;

// ---- the pictures ----

SpriteImage Panel() {
  // The border of 40 is wider than the corner radius of 32, so the round corners are never
  // stretched; a middle of 96 - 80 = 16 pixels is left to stretch.
  Painter paint(96);
  paint.Fill(RoundedBox({48, 48}, {48, 48}, 32), kWhite);
  return paint.Finish(40);
}

SpriteImage ButtonPicture() {
  Painter paint(96);
  constexpr float kLip = 9;  // the darker edge under the face, inside the bottom border
  paint.Fill(RoundedBox({48, 48}, {48, 48}, 32), Gray(0.62f));
  // The face covers heights 9 to 96, leaving the darker box visible only along the bottom as the
  // lip.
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
  // The same star is painted twice: the dark one 3 pixels lower goes first, so only its lower
  // edges show under the light one and the star looks raised.
  paint.Fill(Offset(Star(c, 29, 13, 5), {0, -3}), deep);
  paint.Fill(Star(c, 29, 13, 5), {1.0f, 0.91f, 0.45f, 1});
  paint.Fill(Intersect(Disc({46, 84}, 26), face), {1, 1, 1, 0.28f}, 10);
  return paint.Finish(0);
}

// The screen is cut out of the body, so whatever is behind the sprite shows through it. The erase
// has to follow the body's fill, and the dot sits below the screen, centred at height 33.
void Phone(Painter& paint) {
  paint.Fill(RoundedBox({64, 64}, {21, 38}, 9), kWhite);
  paint.Erase(RoundedBox({64, 67}, {14, 27}, 3));
  paint.Fill(Disc({64, 33}, 3.5f), kWhite);
}

SpriteImage VibrationOn() {
  Painter paint(128);
  Phone(paint);
  // Two arcs on each side: facing 0 is the right and kPi the left, with both radii beyond the
  // phone's half-width of 21.
  for (float facing : {0.0f, kPi})
    for (float radius : {32.0f, 45.0f}) paint.Fill(Arc({64, 64}, radius, facing, 0.55f, 6), kWhite);
  return paint.Finish(0);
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
  // The longer hand points up and the shorter one right, so the clock reads three.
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
    // The jump from head to tail falls on the left, where atan2 wraps; straight to the right the
    // turn is 0.5 and the alpha 0.56.
    const float turn = std::atan2(p.y - c.y, p.x - c.x) / (2 * kPi) + 0.5f;  // 0..1 round the ring
    return glm::vec4(1, 1, 1, 0.12f + 0.88f * turn);
  };
  paint.Fill(Ring(c, 50, 13), fading);
  return paint.Finish(0);
}

SpriteImage SoftCircle() {
  Painter paint(256);
  // The radius of 116 leaves 12 pixels to the picture's edge, room for the soft rim to fade
  // without being cut off.
  paint.Fill(Disc({128, 128}, 116), kWhite, 10);
  return paint.Finish(0);
}

SpriteImage ThinRing() {
  Painter paint(256);
  paint.Fill(Ring({128, 128}, 118, 12), kWhite);
  return paint.Finish(0);
}

// GenerateSprite and SpriteIds both read this table, so a new picture needs an entry here to be
// found and preloaded.
constexpr NamedPicture kPictures[] = {
    {"panel", Panel},
    {"button", ButtonPicture},
    {"coin", Coin},
    {"vibration-on", VibrationOn},
    {"vibration-off", VibrationOff},
    {"watch", Watch},
    {"loading", Loading},
    {"circle", SoftCircle},
    {"ring", ThinRing},
};

}  // namespace

// This table is searched first, so its pictures win over an icon with the same id.
std::optional<SpriteImage> GenerateSprite(const std::string& id) {
  if (std::optional<SpriteImage> picture = Paint(kPictures, id)) return picture;
  return GenerateIcon(id);
}

std::vector<std::string> SpriteIds() {
  std::vector<std::string> ids;
  AppendIds(kPictures, ids);
  const std::vector<std::string> icons = IconIds();
  ids.insert(ids.end(), icons.begin(), icons.end());
  return ids;
}

SpriteSet::SpriteSet() : white_(Upload(SpriteImage{1, 1, 0, {255, 255, 255, 255}})) {}

// The sprite copies the texture's name before the texture is moved into the entry. It does not own
// the texture, so the two are kept together.
SpriteSet::Entry SpriteSet::Upload(const SpriteImage& image) {
  GlTexture texture = UploadTexture(image.rgba.data(), image.width, image.height, GL_RGBA8, GL_RGBA);
  const Sprite sprite{texture.name(), {image.width, image.height}, static_cast<float>(image.border)};
  return {std::move(texture), sprite};
}

// Pictures that Get has already loaded are skipped within the same call. The index moves on before
// Get runs, so an id that cannot be painted is not tried again. The call that loads the last
// picture still returns true; the next one returns false.
bool SpriteSet::LoadNext() {
  if (!ids_) ids_ = SpriteIds();
  while (nextId_ < ids_->size()) {
    const std::string& id = (*ids_)[nextId_++];
    if (loaded_.count(id)) continue;
    Get(id);
    return true;
  }
  return false;
}

// The returned reference stays valid while the set lives, because later insertions into a std::map
// do not move its entries. Unknown ids are remembered, so a missing picture is not searched for on
// each draw.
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
