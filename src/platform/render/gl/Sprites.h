#pragma once
// Sprites: the game's pictures, drawn by code rather than loaded from files, and their GL
// textures. Every picture is white or coloured on transparent, meant to be tinted.
//
// Ids and what they show:
//   "panel"          a white rounded rectangle, 96 x 96, corner radius 32; border 40
//   "button"         a rounded rectangle shaded from top to bottom, with a darker lip along its
//                    bottom edge (a pressable look), 96 x 96; border 40
//   "coin"           a gold disc with a rim and an embossed star (already coloured), 128 x 128
//   "vibration-on"   a phone between vibration waves, 128 x 128
//   "vibration-off"  the phone crossed out, 128 x 128
//   "watch"          a clock face with hands, 128 x 128
//   "loading"        a ring fading along its way round, 128 x 128
//   "circle"         a disc with a soft edge (the stick's knob), 256 x 256
//   "ring"           a thin ring (the stick's rim), 256 x 256
//
// The border is the width in sprite pixels of the edge strips that a 9-slice draw keeps
// unstretched (corners at their size, edges stretched along one axis, the middle along
// both); 0 means the picture is stretched as a whole.

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/render/gl/GlObjects.h"

namespace vantle {

// A generated picture: RGBA8 with premultiplied alpha (so that filtering never darkens an
// edge), rows from the bottom up (row 0 is the picture's bottom, as GL and screen pixels
// count).
struct SpriteImage {
  int width = 0;
  int height = 0;
  int border = 0;  // see above
  std::vector<std::uint8_t> rgba;
};

// The picture for `id`, or nothing when no picture has that id.
std::optional<SpriteImage> GenerateSprite(const std::string& id);
// The icons among them (Icons.cpp), each 128 x 128, white on transparent:
//   "gear", "close"                     settings and close buttons
//   "sound-on", "sound-off"             a speaker with waves, struck through
//   "music-on", "music-off"             two beamed notes, struck through
//   "motion-full", "motion-reduced"     a ball trailing speed lines, struck through
//   "upgrade-speed"                     a lightning bolt
//   "upgrade-production"                a tent with a plus
//   "upgrade-army"                      three figures
//   "hint-collect", "hint-send"         an arrow down into a tray, an arrow up and away
//   "hint-attack"                       two crossed blades
//   "hand"                              a hand pointing up, white in a dark outline (already
//                                       coloured); the fingertip at (56, 123)
//   "emblem-ring", "emblem-star",       a white banner in a dark outline with one dark shape
//   "emblem-triangle", "emblem-diamond",  (a ring, a five-pointed star, a triangle, a diamond,
//   "emblem-plus"                         a plus), to be tinted
std::optional<SpriteImage> GenerateIcon(const std::string& id);
// Every id GenerateSprite paints, icons last; IconIds the icons alone.
std::vector<std::string> SpriteIds();
std::vector<std::string> IconIds();
// An "emblem-..." icon painted at `size` pixels square rather than 128, as pictures larger
// than a sprite want (the application's icon); nothing for any other id.
std::optional<SpriteImage> GenerateEmblem(const std::string& id, int size);

// A sprite as drawing needs it.
struct Sprite {
  GLuint texture = 0;  // RGBA, premultiplied alpha
  glm::vec2 size{1};   // pixels of the picture
  float border = 0;    // 9-slice border in picture pixels
};

// The pictures as GL textures, each generated and uploaded the first time it is asked for.
// Needs a current GL context, also when it is destroyed.
class SpriteSet {
 public:
  SpriteSet();
  SpriteSet(const SpriteSet&) = delete;
  SpriteSet& operator=(const SpriteSet&) = delete;

  // The sprite `id`. An empty id gives the plain white pixel; so does an unknown one, with
  // one logged error per id.
  const Sprite& Get(const std::string& id);
  const Sprite& White() const { return white_.sprite; }
  // Generates and uploads the next picture of SpriteIds() not loaded yet, so a loading
  // screen can prepare them one a frame before they are first drawn; false once all are.
  bool LoadNext();

 private:
  struct Entry {
    GlTexture texture;
    Sprite sprite;
  };
  static Entry Upload(const SpriteImage& image);

  Entry white_;
  std::map<std::string, Entry, std::less<>> loaded_;
  std::set<std::string, std::less<>> unknown_;   // already logged
  std::optional<std::vector<std::string>> ids_;  // LoadNext's list, made on its first call
  size_t nextId_ = 0;
};

}  // namespace vantle
