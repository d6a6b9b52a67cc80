/*
 * Draws the interface's icons and team emblems in code, out of discs, capsules, boxes and polygons
 * placed in a square 128 units wide with y up. An id leads through a table to a function that
 * makes its own Painter, fills and erases shapes and returns the finished image, so pictures share
 * no state. Order matters inside each picture, since a later fill covers what lies below it and an
 * erase cuts only what is already there. Emblems have a second table of bare shapes, through which
 * the same drawing can be made at another size.
 */
#include "platform/render/gl/Painter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

namespace vantle {

namespace {

using namespace paint;

SpriteImage Gear() {
  Painter paint(128);
  const glm::vec2 c(64, 64);
  for (int i = 0; i < 8; ++i) {
    const float angle = static_cast<float>(i) * kPi / 4;
    const glm::vec2 out(std::cos(angle), std::sin(angle));
    // Each tooth starts 36 units out, inside the disc of radius 38, so no gap shows at its root.
    // For i = 2 it runs from (64, 100) to (64, 112), and its round end reaches y 122.
    paint.Fill(Capsule(c + out * 36.0f, c + out * 48.0f, 10), kWhite);
  }
  paint.Fill(Disc(c, 38), kWhite);
  // Cut last: the disc would fill the hole again.
  paint.Erase(Disc(c, 15));
  return paint.Finish(0);
}

SpriteImage Cross() {
  Painter paint(128);
  paint.Fill(Capsule({36, 36}, {92, 92}, 9), kWhite);
  paint.Fill(Capsule({36, 92}, {92, 36}, 9), kWhite);
  return paint.Finish(0);
}

// Paints into the caller's canvas without finishing it, so waves or a strike can still be added.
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

// Two beamed eighth notes: the music.
void Notes(Painter& paint) {
  paint.Fill(Disc({40, 34}, 13), kWhite);
  paint.Fill(Disc({88, 44}, 13), kWhite);
  // The stem spans y 34 to 102: it starts at the height of the note head's centre and ends within
  // the beam.
  paint.Fill(RoundedBox({50, 68}, {3.5f, 34}, 2), kWhite);
  paint.Fill(RoundedBox({98, 78}, {3.5f, 34}, 2), kWhite);
  paint.Fill(Polygon({{47, 92}, {101, 104}, {101, 116}, {47, 104}}), kWhite);
}

// A ball trailing speed lines: motion as the game plays it.
void MovingBall(Painter& paint) {
  paint.Fill(Disc({84, 64}, 22), kWhite);
  paint.Fill(Capsule({22, 64}, {48, 64}, 5), kWhite);
  paint.Fill(Capsule({30, 86}, {54, 86}, 5), kWhite);
  paint.Fill(Capsule({30, 42}, {54, 42}, 5), kWhite);
}

// A switch's icon: its figure, struck through when the switch is off.
template <void (*Draw)(Painter&), bool Off>
SpriteImage SwitchIcon() {
  Painter paint(128);
  Draw(paint);
  // Follows the figure, which would otherwise be painted over the strike.
  if (Off) StrikeThrough(paint);
  return paint.Finish(0);
}

SpriteImage Bolt() {
  Painter paint(128);
  paint.Fill(Polygon({{74, 120}, {30, 60}, {60, 60}, {50, 8}, {98, 72}, {68, 72}}), kWhite);
  return paint.Finish(0);
}

SpriteImage TentWithPlus() {
  Painter paint(128);
  paint.Fill(Polygon({{10, 18}, {56, 92}, {102, 18}}), kWhite);
  // The doorway shares the tent's base line, y 18, so the cut is open at the bottom.
  paint.Erase(Polygon({{44, 18}, {56, 44}, {68, 18}}));
  paint.Fill(Capsule({104, 84}, {104, 120}, 7), kWhite);
  paint.Fill(Capsule({86, 102}, {122, 102}, 7), kWhite);
  return paint.Finish(0);
}

// Offsets and radii all take `scale`, so a smaller figure keeps its proportions around `at`.
void Figure(Painter& paint, glm::vec2 at, float scale) {
  paint.Fill(Disc(at + glm::vec2(0, 30) * scale, 13 * scale), kWhite);
  paint.Fill(RoundedBox(at - glm::vec2(0, 4) * scale, glm::vec2(17, 18) * scale, 12 * scale), kWhite);
}

SpriteImage Army() {
  Painter paint(128);
  Figure(paint, {32, 46}, 0.8f);
  Figure(paint, {96, 46}, 0.8f);
  paint.Erase(RoundedBox({64, 50}, {28, 40}, 14));  // a gap around the one in front
  // Must follow the cut, which would erase it too. Its body covers x 47 to 81 of the cleared 36 to
  // 92, leaving 11 units bare on each side.
  Figure(paint, {64, 44}, 1.0f);
  return paint.Finish(0);
}

// The tip lies exactly at `to`. The shaft stops 14 units short, which keeps its round end of
// radius 8 within the head. `from` and `to` must differ, or there is no direction to normalize.
void Arrow(Painter& paint, glm::vec2 from, glm::vec2 to) {
  const glm::vec2 along = glm::normalize(to - from), across(-along.y, along.x);
  paint.Fill(Capsule(from, to - along * 14.0f, 8), kWhite);
  paint.Fill(Polygon({to, to - along * 30.0f + across * 24.0f, to - along * 30.0f - across * 24.0f}), kWhite);
}

SpriteImage Collect() {
  Painter paint(128);
  Arrow(paint, {64, 120}, {64, 44});
  paint.Fill(Capsule({18, 22}, {110, 22}, 7), kWhite);
  paint.Fill(Capsule({18, 22}, {18, 46}, 7), kWhite);
  paint.Fill(Capsule({110, 22}, {110, 46}, 7), kWhite);
  return paint.Finish(0);
}

SpriteImage Send() {
  Painter paint(128);
  Arrow(paint, {30, 24}, {104, 98});
  paint.Fill(Capsule({16, 16}, {44, 16}, 7), kWhite);
  return paint.Finish(0);
}

// The guard sits 22 units from `grip` towards `tip`, so the two must lie further apart than that.
void Blade(Painter& paint, glm::vec2 grip, glm::vec2 tip) {
  const glm::vec2 along = glm::normalize(tip - grip), across(-along.y, along.x);
  const glm::vec2 guard = grip + along * 22.0f;
  paint.Fill(Capsule(guard, tip, 7), kWhite);
  paint.Fill(Capsule(guard - across * 16.0f, guard + across * 16.0f, 5), kWhite);
  paint.Fill(Capsule(grip, guard, 5), kWhite);
}

SpriteImage CrossedBlades() {
  Painter paint(128);
  Blade(paint, {22, 22}, {108, 108});
  // The first blade mirrored about x 64: 22 becomes 106 and 108 becomes 20.
  Blade(paint, {106, 22}, {20, 108});
  return paint.Finish(0);
}

// A hand pointing up with its index finger, white inside a dark outline so that it reads over
// light and dark alike; the fingertip is at (56, 123).
SpriteImage PointingHand() {
  Painter paint(128);
  const std::vector<Distance> parts = {
      Capsule({56, 70}, {56, 112}, 11),                                    // the index finger
      RoundedBox({68, 44}, {30, 27}, 14),                                  // the palm
      Capsule({76, 64}, {76, 56}, 10),                                     // the folded fingers
      Capsule({92, 60}, {92, 52}, 9),     Capsule({42, 48}, {24, 66}, 9),  // the thumb
      RoundedBox({70, 10}, {25, 10}, 4),                                   // the cuff
  };
  // Every outline goes down before any white, or one part's outline would cut across its
  // neighbour. Taking 5 from the distance grows a part by 5 units; the fingertip's outline thus
  // ends at y 128, the very top of the canvas.
  for (const Distance& part : parts)
    paint.Fill([part](glm::vec2 p) { return part(p) - 5; }, {0.16f, 0.18f, 0.24f, 1});
  for (const Distance& part : parts) paint.Fill(part, kWhite);
  paint.Fill(Capsule({40, 18}, {100, 18}, 2), Gray(0.7f));  // the cuff's seam
  return paint.Finish(0);
}

// The emblems: a light banner in a dark outline with one dark shape, to be tinted: the banner
// takes the team's colour and the shape stays dark on it. The shapes differ in outline
// (round, pointed, angular, crossed), so they tell apart without their colour.
constexpr glm::vec2 kEmblemCentre(64, 76);

// Coordinates stay in the 128-unit square whatever `size` is, so shapes need no scaling.
SpriteImage Emblem(const Distance& shape, int size = 128) {
  Painter paint(size, 128);
  const glm::vec4 dark(0.1f, 0.12f, 0.18f, 1);
  const Distance banner = Polygon({{18, 124}, {110, 124}, {110, 14}, {64, 34}, {18, 14}});
  paint.Fill(banner, dark);
  // Adding to the distance shrinks the shape: a point 4 units inside the banner goes from -4 to 2
  // and stays dark, which leaves a border 6 units wide.
  paint.Fill([banner](glm::vec2 p) { return banner(p) + 6; }, kWhite);
  paint.Fill(shape, dark);
  return paint.Finish(0);
}

// Only the ring and the star follow kEmblemCentre. The others have their coordinates written out
// and must be edited by hand if it moves.
Distance RingShape() { return Ring(kEmblemCentre, 24, 10); }
Distance StarShape() { return Star(kEmblemCentre, 38, 16, 5); }
Distance TriangleShape() { return Polygon({{64, 110}, {28, 48}, {100, 48}}); }
Distance DiamondShape() { return Polygon({{64, 112}, {94, 76}, {64, 40}, {34, 76}}); }

Distance PlusShape() {
  const Distance upright = Capsule({64, 46}, {64, 106}, 10), across = Capsule({34, 76}, {94, 76}, 10);
  // The smaller distance joins the two bars into one shape. They are captured by value because the
  // returned function outlives these locals.
  return [upright, across](glm::vec2 p) { return std::min(upright(p), across(p)); };
}

// These wrappers fix the size at its default, giving kIcons functions without parameters.
SpriteImage EmblemRing() { return Emblem(RingShape()); }
SpriteImage EmblemStar() { return Emblem(StarShape()); }
SpriteImage EmblemTriangle() { return Emblem(TriangleShape()); }
SpriteImage EmblemDiamond() { return Emblem(DiamondShape()); }
SpriteImage EmblemPlus() { return Emblem(PlusShape()); }

struct NamedShape {
  const char* id;
  Distance (*shape)();
};

// Ids here also stand in kIcons; a new emblem needs an entry in both to be found by GenerateEmblem
// and GenerateIcon alike.
constexpr NamedShape kEmblemShapes[] = {
    {"emblem-ring", RingShape},       {"emblem-star", StarShape}, {"emblem-triangle", TriangleShape},
    {"emblem-diamond", DiamondShape}, {"emblem-plus", PlusShape},
};

constexpr NamedPicture kIcons[] = {
    {"gear", Gear},
    {"close", Cross},
    {"sound-on", SoundOn},
    {"sound-off", SwitchIcon<Speaker, true>},
    {"music-on", SwitchIcon<Notes, false>},
    {"music-off", SwitchIcon<Notes, true>},
    {"motion-full", SwitchIcon<MovingBall, false>},
    {"motion-reduced", SwitchIcon<MovingBall, true>},
    {"upgrade-speed", Bolt},
    {"upgrade-production", TentWithPlus},
    {"upgrade-army", Army},
    {"hint-collect", Collect},
    {"hint-send", Send},
    {"hint-attack", CrossedBlades},
    {"hand", PointingHand},
    {"emblem-ring", EmblemRing},
    {"emblem-star", EmblemStar},
    {"emblem-triangle", EmblemTriangle},
    {"emblem-diamond", EmblemDiamond},
    {"emblem-plus", EmblemPlus},
};

}  // namespace

std::optional<SpriteImage> GenerateIcon(const std::string& id) { return Paint(kIcons, id); }

std::vector<std::string> IconIds() {
  std::vector<std::string> ids;
  AppendIds(kIcons, ids);
  return ids;
}

// Knows emblems only: another icon's id, such as "gear", gives nullopt.
std::optional<SpriteImage> GenerateEmblem(const std::string& id, int size) {
  for (const NamedShape& emblem : kEmblemShapes)
    if (id == emblem.id) return Emblem(emblem.shape(), size);
  return std::nullopt;
}

}  // namespace vantle
