// The edge markers of rivals out of view, on the shipped level 1 in play.
#include <gtest/gtest.h>

#include <cmath>

#include "flow/GameFixture.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/TeamColors.h"
#include "platform/interface/Canvas.h"
#include "ui/RivalMarkers.h"

namespace vantle::testing {
namespace {

// Tests the markers at two levels. The in-play cases move a rival, and once its building, far from
// the player, let a frame pass so the markers are placed anew, and read back the marker objects
// that are active. The last case calls Place() directly with screen points and a plain rectangle,
// where exact positions can be worked out by hand. Each Shown is a copy, so a list read earlier
// keeps its values after the markers move.
struct Shown {
  glm::vec2 center;  // screen pixels
  Color color;       // the emblem's
};

// Hidden markers stay in the tree as inactive children, so they are skipped here. The emblem must
// be a marker's first child, or the colour would be read from another image.
std::vector<Shown> ShownMarkers(RivalMarkers& markers) {
  std::vector<Shown> shown;
  for (Transform* child : markers.transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    const Image* emblem = child->children().front()->gameObject().GetComponent<Image>();
    shown.push_back(
        {child->gameObject().GetComponent<RectTransform>()->screenRect().center(), emblem->color});
  }
  return shown;
}

struct Markers : GameFixture {
  RivalMarkers* markers = nullptr;
  EnemyAI* rival = nullptr;
  Markers() {
    StartPlay();
    // Markers depend on where the camera sees a target, so a camera still in motion would shift
    // the positions under test.
    Step(180);  // the camera settles on the level's framing
    markers = FindFirst<RivalMarkers>();
    rival = AiManager::Instance().enemyAis.front().Get();
  }
  // Puts the rival at `world`, standing.
  void MoveRival(glm::vec3 world) {
    // An enabled agent could steer the rival away from the given position during the Step.
    rival->agent->SetEnabled(false);
    rival->transform().SetPosition(world);
    Step();
  }
};

TEST(RivalMarkers, OneShowsAtTheRightEdgeInTheRivalsColourForARivalOffToTheRight) {
  Markers f;
  ASSERT_TRUE(f.markers && f.rival);
  const float width = static_cast<float>(f.engine.screen().width);
  const float scale = f.markers->GetComponentInParent<Canvas>()->scaleFactor();
  // The centre of a marker resting at the right edge: margin and half the size are canvas units
  // and scale turns them into pixels. A width of 540, margin 10, size 100 and scale 0.5 would give
  // 540 - 60 * 0.5 = 510.
  const float edge = width - (f.markers->margin + f.markers->size * 0.5f) * scale;
  // Reads the markers anew on each call, so the same check serves before and after the move.
  const auto atRightEdge = [&] {
    std::vector<Shown> found;
    for (const Shown& marker : ShownMarkers(*f.markers))
      if (std::abs(marker.center.x - edge) < 1) found.push_back(marker);
    return found;
  };
  EXPECT_TRUE(atRightEdge().empty()) << "level 1 has nothing of the rival's off to the right";

  f.MoveRival(MyPlayer::instance->transform().position() + glm::vec3(200, 0, 0));
  const auto shown = atRightEdge();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].color, ColorEntry(TeamColors().TextConfig, f.rival->currentColor));

  f.rival->Lose();
  f.Step();
  EXPECT_TRUE(ShownMarkers(*f.markers).empty()) << "a beaten rival, its buildings included";
}

TEST(RivalMarkers, ARivalByItsOwnBuildingOutOfViewGetsOneMarker) {
  Markers f;
  const glm::vec3 far = MyPlayer::instance->transform().position() + glm::vec3(200, 0, 0);
  Building* home = nullptr;
  // Entries can be empty, so each is tested before its colour is read; the last match is kept.
  for (const Ref<Building>& entry : AiManager::Instance().buildings)
    if (entry.Get() && entry->currentColor == f.rival->currentColor) home = entry.Get();
  ASSERT_NE(home, nullptr) << "the rival starts with a building";
  // Placed 3 units from the rival's spot, so two targets fall almost together on the edge. It
  // moves first because MoveRival() runs the frame that places the markers.
  home->transform().SetPosition(far + glm::vec3(0, 0, 3));
  f.MoveRival(far);
  EXPECT_EQ(ShownMarkers(*f.markers).size(), 1u);
}

TEST(RivalMarkers, NoneShowsOutsidePlay) {
  Markers f;
  f.MoveRival(MyPlayer::instance->transform().position() + glm::vec3(-200, 0, 0));
  // Makes sure a marker is up during play, so that its absence later is due to the failed level.
  ASSERT_FALSE(ShownMarkers(*f.markers).empty());
  f.Controller().Fail();
  f.Step(120);
  // A marker's own activeSelf stays set when a parent is switched off, so a hidden parent counts
  // as the second way of showing none.
  EXPECT_TRUE(ShownMarkers(*f.markers).empty() || !f.markers->gameObject().activeInHierarchy());
}

TEST(RivalMarkers, PlacesOnTheEdgeTowardsTheTarget) {
  // Used without an engine or an object: for this case Place() needs just its arguments and the
  // three sizes set below.
  RivalMarkers markers;
  markers.size = 100;
  markers.margin = 0;
  markers.topMargin = 100;
  const Rect area{{0, 0}, {1000, 2100}};  // one pixel a unit; the band 50..950 by 50..1950
  struct Case {
    const char* what;
    glm::vec3 screen;
    bool shown;
    glm::vec2 position;
  };
  // Positions lie where the line from the band's centre, (500, 1000), to the target leaves the
  // band. For "above and left" the line runs (-1000, 2000); the left side is met first, at 450 /
  // 1000 = 0.45 of it, giving x = 50 and y = 1000 + 900 = 1900. A negative depth reverses the
  // line, so a point seen on the left yields a marker on the right.
  const Case cases[] = {
      {"in view", {300, 700, 10}, false, {}},
      {"under the chips at the top", {500, 2050, 10}, true, {500, 1950}},
      {"right", {3000, 1000, 10}, true, {950, 1000}},
      {"above and left", {-500, 3000, 10}, true, {50, 1900}},
      {"below", {500, -4000, 10}, true, {500, 50}},
      {"behind, seen mirrored on the left", {-2000, 1000, -10}, true, {950, 1000}},
  };
  for (const Case& c : cases) {
    RivalMarkers::Placement placement;
    ASSERT_EQ(markers.Place(c.screen, area, 1, placement), c.shown) << c.what;
    if (!c.shown) continue;
    EXPECT_NEAR(placement.position.x, c.position.x, 0.5f) << c.what;
    EXPECT_NEAR(placement.position.y, c.position.y, 0.5f) << c.what;
    EXPECT_NEAR(glm::length(placement.direction), 1, 1e-5f) << c.what;
  }
}

}  // namespace
}  // namespace vantle::testing
