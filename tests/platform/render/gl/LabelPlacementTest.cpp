// World labels placed round the interface and each other: hidden under a visible element
// or moved clear of its margin, faded and gone under a full-screen overlay and back after it,
// slid inside the screen at its edges, never over one another (the higher priority keeps its
// spot), drawn far to near; and the same placement measured without a GL context.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "GlFixture.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/interface/Image.h"
#include "platform/interface/TextLabel.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/LabelPlacement.h"
#include "platform/render/gl/SceneLabels.h"

namespace vantle::testing {
namespace {

// Checks label placement through real engine objects and compares the results as rects in screen
// pixels. Label builds a scene object and a WorldLabel pointing at it, Placed runs a list of these
// through PlaceWorldLabels with the fixture's font, camera and interface, and the tests read back
// what was kept, where and in what order. Home and Alone give the spot a label takes with no other
// label listed, which the other cases measure against. The last test starts from the scene itself,
// through PlaceSceneLabels. Each test has its own engine, so objects made in one do not reach the
// next.
bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The clear space between two rects that do not overlap (0 when they touch or overlap).
float Clearance(const Rect& a, const Rect& b) {
  // Each axis holds its signed gap, negative where the rects share that axis, and the larger one
  // counts, not the diagonal. With (0,0)-(10,10) and (13,14)-(20,20) the gaps are 3 and 4, so the
  // result is 4, not 5. Being clear along one axis is enough.
  const glm::vec2 apart = glm::max(a.min - b.max, b.min - a.max);
  return std::max(0.0f, std::max(apart.x, apart.y));
}

std::string Text(const Rect& rect) {
  return "(" + std::to_string(rect.min.x) + "," + std::to_string(rect.min.y) + ")-(" +
         std::to_string(rect.max.x) + "," + std::to_string(rect.max.y) + ")";
}

// The camera and the canvas belong to objects in the engine and are only borrowed here. Objects a
// test makes stay in its engine, but PlaceWorldLabels sees just the labels it is handed, so
// earlier ones do not disturb a later call.
class LabelPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp and keeps the test body from running, so no test meets the null
    // camera, canvas or font left behind.
    if (!gl.ready()) GTEST_SKIP() << "no offscreen GL context";
    font = FontAtlas::LoadDefault();
    ASSERT_TRUE(font);
    GameObject& eye = gl.engine.CreateObject("Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 0, -10});  // looking along +z at the origin
    camera = &eye.AddComponent<Camera>();
    canvas = &gl.engine.CreateObject("Canvas").AddComponent<Canvas>();
    // This equals the fixture's default screen of 540 by 960, so a chip's layout numbers can be
    // compared directly with placed screen rects.
    canvas->referenceResolution = {540, 960};  // canvas units are screen pixels
  }

  // The returned WorldLabel points at the component, so the object must stay in the engine as long
  // as the copy is used.
  WorldLabel Label(glm::vec3 at, const std::string& text = "12", int priority = 0) {
    GameObject& object = gl.engine.CreateObject("Label " + text);
    object.transform().SetPosition(at);
    TextLabel& label = object.AddComponent<TextLabel>();
    label.text = text;
    label.fontSize = 60;
    label.priority = priority;
    WorldLabel world;
    world.label = &label;
    world.position = at;
    return world;
  }
  // A square emblem of `size` world units standing `offset` from the label.
  static WorldLabel WithEmblem(WorldLabel label, glm::vec3 offset, float size = 0.6f) {
    label.hasEmblem = true;
    // The matrix scales first and moves second, so the offset stays in world units whatever the
    // size. The label comes in by value, so the caller's own copy keeps no emblem.
    label.emblem =
        glm::scale(glm::translate(glm::mat4(1), label.position + offset), glm::vec3(size, size, 1));
    return label;
  }
  // An element of the canvas at `min`..`max` screen pixels.
  GameObject& Element(glm::vec2 min, glm::vec2 max, float alpha = 0.4f) {
    GameObject& object = gl.engine.CreateObject("Element");
    object.transform().SetParent(&canvas->transform(), false);
    RectTransform& layout = object.AddComponent<RectTransform>();
    // With anchors and pivot all at the lower left corner, the position is simply that corner and
    // sizeDelta the full size: (200,440) to (340,520) becomes a 140 by 80 element at (200,440).
    layout.anchorMin = layout.anchorMax = layout.pivot = {0, 0};
    layout.anchoredPosition = min;
    layout.sizeDelta = max - min;
    object.AddComponent<Image>().color = Color(0, 0, 0, alpha);
    return object;
  }
  // The list is taken by value because placement drops, moves and reorders its entries, while
  // callers go on using their originals. The interface cover is gathered anew on each call, so an
  // element switched on or off counts at once, with no engine frame between.
  std::vector<WorldLabel> Placed(std::vector<WorldLabel> labels) {
    PlaceWorldLabels(*font, *camera, gl.engine.screen().size(), InterfaceCover::Of(gl.engine), labels);
    return labels;
  }
  // Where the label shows with nothing else about, if anywhere.
  std::optional<Rect> Home(const WorldLabel& label) {
    // Only other labels are left out: interface elements active at the time still count. A test
    // that wants the undisturbed spot must ask before it adds a chip.
    const auto placed = Placed({label});
    if (placed.empty()) return std::nullopt;
    return placed[0].screen;
  }
  Rect Alone(const WorldLabel& label) {
    const std::optional<Rect> home = Home(label);
    // An ASSERT cannot be used in a function that returns a value, so a missing label is recorded
    // as a failure and the test goes on with a default rect.
    EXPECT_TRUE(home);
    return home.value_or(Rect{});
  }
  // The placed copy of `label`, if it was placed.
  static const WorldLabel* Find(const std::vector<WorldLabel>& placed, const WorldLabel& label) {
    // Copies are matched by their component, since placement may have changed both position and
    // order. The result points into `placed`, so that vector must outlive it.
    for (const WorldLabel& one : placed)
      if (one.label == label.label) return &one;
    return nullptr;
  }
  // Works out the text's rect from the world position alone, as a check on the rect placement
  // reports; an emblem is not included. The scale is the screen distance covered by one world unit
  // upward at the label's depth: at 10 m about 11.5 m fill 960 pixels, so some 83 pixels a unit.
  Rect ScreenRect(const WorldLabel& label) {
    const glm::vec3 at = camera->WorldToScreenPoint(label.position);
    const float pixels = glm::distance(
        glm::vec2(camera->WorldToScreenPoint(label.position + glm::vec3(0, 1, 0))), glm::vec2(at));
    const LabelExtent extent = MeasureWorldLabel(*font, *label.label);
    return {glm::vec2(at) + extent.min * pixels, glm::vec2(at) + extent.max * pixels};
  }
  // Margins and gaps are given as fractions of the screen's height: 0.01 would be 9.6 pixels on
  // the 960 pixel screen.
  float Pixels(float fraction) const { return fraction * gl.engine.screen().size().y; }

  // Declared first and so destroyed last: the font atlas below goes while the GL context still
  // exists.
  GlFixture gl;
  std::unique_ptr<FontAtlas> font;
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(LabelPlacement, ALabelUnderAVisibleElementIsNotDrawnAndOneBesideItIs) {
  // The label at the origin stands in the middle of the screen, (270, 480).
  struct Case {
    const char* what;
    glm::vec2 min, max;
    float alpha;
    bool drawn;
  };
  const Case cases[] = {
      {"a translucent chip over it", {200, 440}, {340, 520}, 0.4f, false},
      {"a chip over one corner of it", {280, 485}, {400, 600}, 0.4f, false},
      {"a chip beside it", {400, 440}, {520, 520}, 0.4f, true},
      {"a chip faded out over it", {200, 440}, {340, 520}, 0.05f, true},
  };
  // Each chip is switched off before the next case, which also shows that the label returns once
  // nothing covers it. The first and last cases differ only in alpha, 0.4 against 0.05, so it is
  // the fading that stops the chip from counting.
  for (const Case& c : cases) {
    GameObject& chip = Element(c.min, c.max, c.alpha);
    EXPECT_EQ(Placed({Label({0, 0, 0})}).size(), c.drawn ? 1u : 0u) << c.what;
    chip.SetActive(false);
    EXPECT_EQ(Placed({Label({0, 0, 0})}).size(), 1u) << c.what << ", gone";
  }
}

TEST_F(LabelPlacement, ALabelNearAChipKeepsTheMarginOrHides) {
  const WorldLabel probe = Label({0, 0, 0}, "88");
  // Measured before any chip exists, as the cases below build their chips from this rect.
  const Rect home = Alone(probe);
  const float margin = Pixels(kCoverMargin);
  const float height = home.size().y;
  struct Case {
    const char* what;
    glm::vec2 min, max;  // the chip
    bool drawn;
    bool moved;
  };
  // Used as masks to mix corners: home.max * x + home.min * y is the lower right corner. For a
  // home of (240,460)-(300,500) that is (300,460), from which a chip is pushed right by a part of
  // the margin.
  const glm::vec2 x(1, 0), y(0, 1);
  const Case cases[] = {
      {"a chip just past the margin, right", home.max * x + home.min * y + x * (margin + 2),
       home.max + glm::vec2(80, 0), true, false},
      {"a chip within the margin, right", home.max * x + home.min * y + x * (margin * 0.5f),
       home.max + glm::vec2(80, 0), true, true},
      {"a chip touching it from above", home.min * x + home.max * y - y * 2.0f, home.max + glm::vec2(0, 60),
       true, true},
      {"a chip over half of it, from below", home.min - glm::vec2(0, 60), home.max - y * (height * 0.5f),
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& chip = Element(c.min, c.max);
    const Rect chipRect{c.min, c.max};
    const auto placed = Placed({probe});
    ASSERT_EQ(placed.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      const Rect rect = placed[0].screen;
      EXPECT_FALSE(Overlap(rect, chipRect)) << Text(rect);
      EXPECT_GE(Clearance(rect, chipRect), margin - 0.05f) << Text(rect);
      // Compared exactly, without slack: a label that already keeps the margin must not shift even
      // by a fraction of a pixel.
      EXPECT_EQ(rect != home, c.moved) << Text(rect) << " from " << Text(home);
      EXPECT_LE(glm::distance(rect.min, home.min), height * kCoverDodge + 0.05f) << "a cheap move";
    }
    chip.SetActive(false);
  }
}

// The first of each pair must stay exactly at home while the second gives way, whichever order
// they are listed in. In the third case the priorities tie and depth decides: z -2 is 8 m from the
// camera, z 0 is 10 m.
TEST_F(LabelPlacement, LabelsAtOneSpotEndApartWithTheFirstOneUnmoved) {
  struct Case {
    const char* what;
    glm::vec3 first, second;  // where they stand; the first keeps its spot
    int firstPriority, secondPriority;
    glm::vec3 emblem{0};  // beside the second, when not 0
    bool firstListedSecond = false;
  };
  const Case cases[] = {
      {"same spot, higher first", {0, 0, 0}, {0, 0, 0}, 20, 10},
      {"same spot, higher listed last", {0, 0, 0}, {0, 0, 0}, 40, 20, {}, true},
      {"half over, same priority: the nearer keeps it", {0, 0, -2}, {0.3f, 0.3f, 0}, 0, 0, {}, true},
      {"the second's emblem over the first", {-0.9f, 0, 0}, {0.4f, 0, 0}, 30, 20, {-0.9f, 0, 0}},
      {"a little apart, the lower above", {0, 0, 0}, {0.2f, 0.35f, 0}, 20, 10},
  };
  const float gap = Pixels(kLabelGap);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WorldLabel first = Label(c.first, "123", c.firstPriority);
    WorldLabel second = Label(c.second, "45", c.secondPriority);
    // An offset of zero stands for no emblem. In the fourth case the emblem is centred at x 0.4 -
    // 0.9 = -0.5 and 0.6 wide, so it spans -0.8 to -0.2 and reaches towards the first label at
    // -0.9.
    if (c.emblem != glm::vec3(0)) second = WithEmblem(second, c.emblem);
    const Rect firstHome = Alone(first), secondHome = Alone(second);
    // Without this a change of font or size could leave the pair apart from the start, and the
    // checks below would pass without any dodging.
    ASSERT_TRUE(Overlap(firstHome, secondHome)) << "they start over one another";
    const auto placed = c.firstListedSecond ? Placed({second, first}) : Placed({first, second});
    const WorldLabel* kept = Find(placed, first);
    const WorldLabel* moved = Find(placed, second);
    ASSERT_TRUE(kept && moved);
    EXPECT_EQ(kept->screen, firstHome) << "unmoved";
    EXPECT_FALSE(Overlap(kept->screen, moved->screen))
        << Text(kept->screen) << " and " << Text(moved->screen);
    EXPECT_GE(Clearance(kept->screen, moved->screen), gap - 0.05f);
    const float height = secondHome.size().y;
    EXPECT_LE(glm::distance(moved->screen.min, secondHome.min), kDodgeReach * height + 0.05f);
    if (c.first == c.second) EXPECT_GT(moved->screen.min.y, kept->screen.max.y) << "stacked up";
    // The camera looks straight along z, so an unchanged z means an unchanged depth and the text
    // keeps its size on screen.
    EXPECT_NEAR(moved->position.z, c.second.z, 1e-3f) << "moved along the screen, not in depth";
  }
}

TEST_F(LabelPlacement, ACrowdOfLabelsNeverOverlapsAnotherOrTheInterface) {
  // A fixed seed gives the same crowd on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-1.5f, 1.5f), depth(-3, 6);
  const GameObject& chip = Element({0, 400}, {200, 460});
  std::vector<WorldLabel> crowd;
  crowd.push_back(Label({0.2f, 0.1f, 0}, "99", 40));
  for (int i = 0; i < 40; ++i) {
    WorldLabel label =
        Label({spread(random), spread(random), depth(random)}, std::to_string(i * 7), i % 4 * 10);
    crowd.push_back(i % 3 ? label : WithEmblem(label, {-0.7f, 0, 0}));
  }
  const Rect leader = Alone(crowd[0]);
  const auto placed = Placed(crowd);
  const glm::vec2 screen = gl.engine.screen().size();
  const float edge = Pixels(kEdgeMargin) - 0.05f;
  const Rect chipRect{{0, 400}, {200, 460}};
  ASSERT_TRUE(chip.activeSelf());
  ASSERT_TRUE(Find(placed, crowd[0]));
  EXPECT_EQ(Find(placed, crowd[0])->screen, leader) << "the first in priority keeps its spot";
  for (size_t i = 0; i < placed.size(); ++i) {
    const Rect& rect = placed[i].screen;
    EXPECT_TRUE(rect.min.x >= edge && rect.min.y >= edge && rect.max.x <= screen.x - edge &&
                rect.max.y <= screen.y - edge)
        << placed[i].label->text << " " << Text(rect);
    EXPECT_GE(Clearance(rect, chipRect), Pixels(kCoverMargin) - 0.05f)
        << placed[i].label->text << " " << Text(rect);
    for (size_t j = i + 1; j < placed.size(); ++j)
      EXPECT_FALSE(Overlap(rect, placed[j].screen)) << placed[i].label->text << " " << Text(rect) << " over "
                                                    << placed[j].label->text << " " << Text(placed[j].screen);
    if (i > 0)
      EXPECT_GE(camera->WorldToScreenPoint(placed[i - 1].position).z,
                camera->WorldToScreenPoint(placed[i].position).z - 1e-3f)
          << "far to near";
  }
  // One left out had no room: its own spot is taken by one drawn (or under the chip).
  const float gap = Pixels(kLabelGap);
  for (const WorldLabel& label : crowd) {
    if (Find(placed, label)) continue;
    const std::optional<Rect> home = Home(label);
    // With no place even when alone, the label was not crowded out, so there is no rival to look
    // for.
    if (!home) continue;
    const bool taken = std::any_of(placed.begin(), placed.end(), [&](const WorldLabel& other) {
      // The home rect is widened by the gap on all sides, because a neighbour that is merely too
      // close takes the spot as surely as one on top of it.
      return Overlap(Rect{home->min - gap, home->max + gap}, other.screen);
    });
    EXPECT_TRUE(taken) << label.label->text << " left out at a free spot " << Text(*home);
  }
}

TEST_F(LabelPlacement, AnOverlayFadesTheLabelsOutAndTheyComeBackWhenItGoes) {
  GameObject& overlay = gl.engine.CreateObject("Overlay");
  overlay.transform().SetParent(&canvas->transform(), false);
  CanvasGroup& group = overlay.AddComponent<CanvasGroup>();
  group.hidesWorldLabels = true;
  const std::vector<WorldLabel> labels = {Label({0, 0, 0}), Label({-2, 2, 0}, "7")};

  group.alpha = 1;
  EXPECT_TRUE(Placed(labels).empty()) << "an overlay showing";
  group.alpha = 0.25f;
  const auto fading = Placed(labels);
  ASSERT_EQ(fading.size(), 2u);
  // Labels show by what the overlay leaves: 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(fading[0].alpha, 0.75f) << "fading in";
  group.hidesWorldLabels = false;
  group.alpha = 1;
  EXPECT_EQ(Placed(labels).size(), 2u) << "a plain group hides nothing";
  group.hidesWorldLabels = true;
  // The group still has alpha 1 and its flag set, so only its being inactive can bring the labels
  // back.
  overlay.SetActive(false);
  const auto after = Placed(labels);
  ASSERT_EQ(after.size(), 2u) << "the overlay gone";
  EXPECT_FLOAT_EQ(after[0].alpha, 1);
}

TEST_F(LabelPlacement, ALabelAtTheEdgeIsSlidInsideAndOneWhollyOffOrBehindIsDropped) {
  const glm::vec2 screen = gl.engine.screen().size();
  const float margin = kEdgeMargin * screen.y;
  // The view at 10 m is 2 tan(30°) 10 = 11.5 m high and 6.5 m wide.
  for (const glm::vec3 at : {glm::vec3(3.2f, 0, 0), glm::vec3(-3.2f, 5.7f, 0), glm::vec3(0, -5.7f, 0)}) {
    for (const bool emblem : {false, true}) {
      SCOPED_TRACE(emblem ? "with an emblem" : "alone");
      const WorldLabel label = Label(at, "123");
      const auto placed = Placed({emblem ? WithEmblem(label, {-0.8f, 0.1f, 0}) : label});
      ASSERT_EQ(placed.size(), 1u) << at.x << "," << at.y;
      const Rect rect = placed[0].screen;
      EXPECT_GE(rect.min.x, margin - 0.5f);
      EXPECT_LE(rect.max.x, screen.x - margin + 0.5f);
      EXPECT_GE(rect.min.y, margin - 0.5f);
      EXPECT_LE(rect.max.y, screen.y - margin + 0.5f);
      // Measured again from the moved world position, so a placement that shifted only the rect
      // and not the label would fail here.
      const Rect line = ScreenRect(placed[0]);
      EXPECT_TRUE(line.min.x >= rect.min.x - 0.5f && line.min.y >= rect.min.y - 0.5f &&
                  line.max.x <= rect.max.x + 0.5f && line.max.y <= rect.max.y + 0.5f)
          << "the line moved with its rect: " << Text(line) << " in " << Text(rect);
      if (!emblem) EXPECT_LE(glm::distance(line.min, rect.min), 0.5f) << Text(line) << " is " << Text(rect);
      EXPECT_NEAR(placed[0].position.z, 0, 1e-3f) << "slid along the screen, not in depth";
    }
  }
  EXPECT_TRUE(Placed({Label({8, 0, 0})}).empty()) << "wholly off the screen";
  EXPECT_TRUE(Placed({Label({0, 0, -20})}).empty()) << "behind the camera";
}

TEST_F(LabelPlacement, LabelsAreOrderedFarToNear) {
  // Listed near first, at 10 m and then 30 m, so keeping the input order would not pass.
  const auto placed = Placed({Label({0, 0, 0}, "near"), Label({0, 1, 20}, "far")});
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].label->text, "far");
}

// The scene's labels as the renderer gathers them, measured with and without the texture.
TEST_F(LabelPlacement, TheSceneIsGatheredAsDrawnAndPlacedAlikeWithoutAGlContext) {
  const auto add = [&](const char* text, glm::vec3 at, int priority) -> TextLabel& {
    GameObject& object = gl.engine.CreateObject(text);
    object.transform().SetPosition(at);
    TextLabel& label = object.AddComponent<TextLabel>();
    label.text = text;
    label.fontSize = 70;
    label.priority = priority;
    return label;
  };
  TextLabel& leader = add("leader", {0, 0, 0}, 40);
  // Close enough to the leader to compete with it, with a lower priority, so the comparison
  // further down covers more than labels resting at home.
  TextLabel& castle = add("castle", {0.2f, 0.1f, 1}, 20);
  TextLabel& hint = add("hint", {0, -2.5f, 0}, 10);
  GameObject& icon = gl.engine.CreateObject("Icon");
  icon.transform().SetPosition({-1.3f, -2.5f, 0});
  SpriteRenderer& sprite = icon.AddComponent<SpriteRenderer>();
  sprite.size = {0.7f, 0.7f};
  // This link is what ties the icon to the hint, making the two one block for placement.
  sprite.beside = Ref<GameObject>(hint.gameObject());
  // From here on each label fails one condition for being gathered. All stand within the view, so
  // the screen's edge is not what leaves them out.
  add("disabled", {1, 1, 0}, 0).SetEnabled(false);
  add("", {1, 2, 0}, 0);
  add("inactive", {1, 3, 0}, 0).gameObject().SetActive(false);
  add("interface", {1, -1, 0}, 0).gameObject().AddComponent<RectTransform>();
  add("shrunk", {1, -2, 0}, 0).transform().SetLocalScale(glm::vec3(0));

  const auto drawn = PlaceSceneLabels(gl.engine, *font, *camera);
  std::vector<const TextLabel*> shown;
  for (const PlacedLabel& one : drawn) shown.push_back(one.label);
  // Both lists are sorted by address because the drawing order runs by depth; only which labels
  // are there matters here.
  std::sort(shown.begin(), shown.end());
  std::vector<const TextLabel*> expected = {&leader, &castle, &hint};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(shown, expected) << "enabled, with text, active, in the world, at a scale above 0";
  for (const PlacedLabel& one : drawn) {
    if (one.label != &hint) continue;
    // The icon's centre less half its 0.7 width: -1.3 - 0.35 = -1.65, about pixel 133. The text
    // alone would begin further right.
    const float iconLeft = camera->WorldToScreenPoint({-1.3f - 0.35f, -2.5f, 0}).x;
    EXPECT_NEAR(one.screen.min.x, iconLeft, 1) << "its icon is part of its rect";
  }

  const std::unique_ptr<FontAtlas> metrics = FontAtlas::LoadDefaultMetrics();
  ASSERT_TRUE(metrics);
  EXPECT_EQ(metrics->texture(), 0u) << "nothing uploaded";
  const auto measured = PlaceSceneLabels(gl.engine, *metrics, *camera);
  ASSERT_EQ(measured.size(), drawn.size());
  // Order, rects and alpha must match exactly, with no tolerance, so both atlases have to yield
  // the same text measures.
  for (size_t i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE(drawn[i].label->text);
    EXPECT_EQ(measured[i].label, drawn[i].label);
    EXPECT_EQ(measured[i].screen, drawn[i].screen);
    EXPECT_EQ(measured[i].alpha, drawn[i].alpha);
  }
}

}  // namespace
}  // namespace vantle::testing
