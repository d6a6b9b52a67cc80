// Interface: layout maths and the pointer-over test.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "InterfaceFixture.h"

namespace vantle::testing {
namespace {

// ---- layout ----

struct LayoutCase {
  const char* name;
  // Anchors are fractions of the parent's size and the pivot is a fraction of the element's own.
  // The position and the size are in the parent's units.
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect parent;
  Rect expected;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class InterfaceLayout : public ::testing::TestWithParam<LayoutCase> {};

// RectIn works from the fields and the given parent rect alone, so a RectTransform without an
// object or a canvas is enough here.
TEST_P(InterfaceLayout, PlacesTheRectInItsParent) {
  const LayoutCase& c = GetParam();
  RectTransform layout;
  layout.anchorMin = c.anchorMin;
  layout.anchorMax = c.anchorMax;
  layout.pivot = c.pivot;
  layout.anchoredPosition = c.anchoredPosition;
  layout.sizeDelta = c.sizeDelta;
  EXPECT_TRUE(Near(layout.RectIn(c.parent), c.expected));
}

// The y axis points up: an anchor of y = 1 is the top edge, at 2000.
const Rect kParent = Box(0, 0, 1000, 2000);
const glm::vec2 kCenter{0.5f}, kZero{0}, kOne{1};

// The size is the anchor box plus sizeDelta, and the pivot is the point of the rect that
// anchoredPosition places. StretchWithMargins: 1000 - 40 = 960 and 2000 - 60 = 1940, centred on
// (500, 1000), which puts the corner at (20, 30). TopBarStretchedAcross: the anchors have no
// height, so 200 comes from sizeDelta alone, and with the pivot at the top edge the bar hangs from
// 2000 down to 1800.
const LayoutCase kLayouts[] = {
    {"PointAnchorCentred", kCenter, kCenter, kCenter, kZero, {100, 50}, kParent, Box(450, 975, 100, 50)},
    {"PointAnchorOffset",
     kCenter,
     kCenter,
     kCenter,
     {-100, 200},
     {100, 50},
     kParent,
     Box(350, 1175, 100, 50)},
    {"PivotAtTheCornerMovesTheRect",
     kCenter,
     kCenter,
     kZero,
     kZero,
     {100, 50},
     kParent,
     Box(500, 1000, 100, 50)},
    {"BottomLeftCorner", kZero, kZero, kZero, {10, 20}, {100, 50}, kParent, Box(10, 20, 100, 50)},
    {"TopRightCornerInset", kOne, kOne, kOne, {-10, -10}, {100, 100}, kParent, Box(890, 1890, 100, 100)},
    {"StretchFillsTheParent", kZero, kOne, kCenter, kZero, kZero, kParent, kParent},
    {"StretchWithMargins", kZero, kOne, kCenter, kZero, {-40, -60}, kParent, Box(20, 30, 960, 1940)},
    {"StretchShiftedByAnchoredPosition",
     kZero,
     kOne,
     kCenter,
     {5, -5},
     kZero,
     kParent,
     Box(5, -5, 1000, 2000)},
    {"TopBarStretchedAcross", {0, 1}, {1, 1}, {0.5f, 1}, kZero, {0, 200}, kParent, Box(0, 1800, 1000, 200)},
    {"RightHalfOfAnOffsetParent",
     {0.5f, 0},
     kOne,
     kCenter,
     kZero,
     kZero,
     Box(100, 200, 200, 200),
     Box(200, 200, 100, 200)},
    {"PointAnchorInAnOffsetParent",
     kZero,
     kZero,
     kZero,
     {10, 10},
     {20, 20},
     Box(100, 200, 200, 200),
     Box(110, 210, 20, 20)},
};

INSTANTIATE_TEST_SUITE_P(Interface, InterfaceLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
  const char* name;
  glm::vec2 screen;
  // 0 follows the width ratio alone, 1 the height ratio alone.
  float match;
  // Pixels per canvas unit.
  float scale;
  Rect panel;  // on screen, in pixels
  Rect badge;
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class InterfaceScale : public ::testing::TestWithParam<ScaleCase> {};

// A panel inset 50 units on every side, a 200x100 badge at its top-left corner 10 units in,
// and an icon below a plain (layout-less) grouping object filling the badge.
TEST_P(InterfaceScale, NestedRectsFollowTheCanvasScale) {
  const ScaleCase& c = GetParam();
  InterfaceFixture f;
  f.engine.screen().width = static_cast<int>(c.screen.x);
  f.engine.screen().height = static_cast<int>(c.screen.y);
  GameObject& canvas = f.MakeCanvas("Canvas");
  canvas.GetComponent<Canvas>()->matchWidthOrHeight = c.match;
  canvas.AddComponent<RectTransform>().sizeDelta = {1, 1};  // covers the canvas whatever it says
  GameObject& panel = f.Element(canvas, "Panel", {});
  auto* panelLayout = panel.GetComponent<RectTransform>();
  // Only anchorMax is moved. With anchorMin left at the bottom-left corner, the anchors now span
  // the whole parent.
  panelLayout->anchorMax = kOne;
  panelLayout->pivot = kCenter;
  // With the pivot in the centre, 100 units less on each axis leave 50 on either side.
  panelLayout->sizeDelta = {-100, -100};
  GameObject& badge = f.Element(panel, "Badge", {});
  auto* badgeLayout = badge.GetComponent<RectTransform>();
  // Anchors and pivot share the top-left corner, so the offset (10, -10) moves the badge right and
  // down, into the panel.
  badgeLayout->anchorMin = badgeLayout->anchorMax = badgeLayout->pivot = {0, 1};
  badgeLayout->anchoredPosition = {10, -10};
  badgeLayout->sizeDelta = {200, 100};
  GameObject& group = CreateObject("Group");
  // Group has no RectTransform. The icon below it has to take its parent rect from the nearest
  // ancestor that has one, the badge.
  group.transform().SetParent(&badge.transform(), false);
  GameObject& icon = f.Element(group, "Icon", {});
  icon.GetComponent<RectTransform>()->anchorMax = kOne;
  icon.GetComponent<RectTransform>()->sizeDelta = kZero;

  EXPECT_NEAR(canvas.GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-5f);
  EXPECT_TRUE(Near(canvas.GetComponent<RectTransform>()->screenRect(), Box(0, 0, c.screen.x, c.screen.y)));
  EXPECT_TRUE(Near(panelLayout->screenRect(), c.panel));
  EXPECT_TRUE(Near(badgeLayout->screenRect(), c.badge));
  // canvasRect is the same rect in canvas units, so dividing the pixels by the scale must give it
  // back.
  EXPECT_TRUE(Near(badgeLayout->canvasRect(), c.badge.Scaled(1 / c.scale)));
  EXPECT_TRUE(Near(icon.GetComponent<RectTransform>()->screenRect(), c.badge));
}

// HalfSizeScreen traced: the panel is 1080 - 100 = 980 by 1820 units, or 490 by 910 pixels. The
// badge starts at 50 + 10 = 60 units, or 30 pixels, and its lower edge lies at 1870 - 10 - 100 =
// 1760 units, or 880 pixels. Matched by height, the square screen is 1080 / 0.5625 = 1920 units
// wide, so the panel is 1820 units, or 1023.75 pixels, both ways.
const ScaleCase kScales[] = {
    // The reference resolution halved: everything at half size.
    {"HalfSizeScreen", {540, 960}, 0, 0.5f, Box(25, 25, 490, 910), Box(30, 880, 100, 50)},
    // A square screen matched by width: scale 1, the canvas only 1080 units high.
    {"SquareScreenByWidth", {1080, 1080}, 0, 1, Box(50, 50, 980, 980), Box(60, 920, 200, 100)},
    // The same matched by height: 1080 / 1920 pixels per unit.
    {"SquareScreenByHeight",
     {1080, 1080},
     1,
     0.5625f,
     Box(28.125f, 28.125f, 1023.75f, 1023.75f),
     Box(33.75f, 990, 112.5f, 56.25f)},
};

INSTANTIATE_TEST_SUITE_P(Interface, InterfaceScale, ::testing::ValuesIn(kScales),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Interface, CanvasScaleBlendsWidthAndHeightRatiosInLogSpace) {
  Canvas canvas;  // 1080x1920
  canvas.matchWidthOrHeight = 0.5f;
  // The ratios are 2 and 0.5. Their logarithms cancel out and give 1, where a plain average would
  // give 1.25.
  EXPECT_NEAR(canvas.ScaleFactorFor({2160, 960}), 1, 1e-5f);  // twice as wide, half as high
  EXPECT_NEAR(canvas.ScaleFactorFor({1080, 3840}), std::sqrt(2.0f), 1e-5f);
  // A screen without width has no usable ratio. The scale falls back to 1, so that code dividing
  // by it does not divide by zero.
  EXPECT_EQ(canvas.ScaleFactorFor({0, 960}), 1);
  canvas.matchWidthOrHeight = 7;  // taken as 1
  EXPECT_NEAR(canvas.ScaleFactorFor({2160, 960}), 0.5f, 1e-5f);
}

TEST(Interface, CanvasScaleDropsSoTheCanvasSpansItsMinimumSize) {
  struct Case {
    glm::vec2 screen;
    float scale;
  };
  // The scale is the blend, but at most width / 1080 and height / 1400. For 1280x720 the blend is
  // about 0.67 and the height allows only 720 / 1400, about 0.51. For 768x1024 the limits are
  // about 0.71 and 0.73, so the blend of about 0.62 stands.
  const Case cases[] = {
      {{540, 960}, 0.5f},            // upright 9:16: the blend, the floor not reached
      {{1080, 2340}, 1.0f},          // taller: the width floor (the blend is 1.10)
      {{1280, 720}, 720.0f / 1400},  // landscape: the height floor
      {{844, 390}, 390.0f / 1400},   // a phone on its side
      {{768, 1024}, std::sqrt(768.0f / 1080 * 1024.0f / 1920)},  // 3:4: the blend
  };
  Canvas canvas;  // 1080x1920
  canvas.matchWidthOrHeight = 0.5f;
  canvas.minimumSize = {1080, 1400};
  for (const Case& c : cases) {
    EXPECT_NEAR(canvas.ScaleFactorFor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
    // Screen size over scale is the canvas size in units, which may not fall below the minimum on
    // either axis. The 0.1 allows for rounding.
    const glm::vec2 units = c.screen / canvas.ScaleFactorFor(c.screen);
    EXPECT_GE(units.x, 1080 - 0.1f);
    EXPECT_GE(units.y, 1400 - 0.1f);
  }
}

// A panel anchored to the top-right corner and a full-screen backdrop on a 1080x1920 screen
// with a notch: the panel laid out inside the safe area clears it, the backdrop does not.
TEST(Interface, AnElementInsideTheSafeAreaClearsTheScreensInsetsAndABackdropCoversThem) {
  InterfaceFixture f;
  // The panel sits in the top-right corner, so of these only 30, taken from the right, and 120,
  // taken from the top, show in the results.
  f.engine.screen().safeInsets = {10, 30, 120, 40};
  GameObject& canvas = f.MakeCanvas("Canvas");
  canvas.GetComponent<Canvas>()->referenceResolution = {540, 960};  // two pixels a unit
  RectTransform& panel = *f.Element(canvas, "Panel", Box(0, 0, 0, 0)).GetComponent<RectTransform>();
  panel.anchorMin = panel.anchorMax = panel.pivot = {1, 1};
  panel.sizeDelta = {100, 50};
  panel.insideSafeArea = true;
  // The panel's 100x50 units are 200x100 pixels, but the insets are already in pixels and are not
  // doubled. This puts the corner at (850, 1700).
  EXPECT_TRUE(Near(panel.screenRect(), Box(1080 - 30 - 200, 1920 - 120 - 100, 200, 100)));
  RectTransform& backdrop = *f.Element(canvas, "Backdrop", Box(0, 0, 0, 0)).GetComponent<RectTransform>();
  backdrop.anchorMin = {0, 0};
  backdrop.anchorMax = {1, 1};
  backdrop.sizeDelta = {0, 0};
  EXPECT_TRUE(Near(backdrop.screenRect(), Box(0, 0, 1080, 1920)));
  // A child of the safe panel is laid out in the panel as usual.
  RectTransform& inner =
      *f.Element(panel.gameObject(), "Inner", Box(0, 0, 0, 0)).GetComponent<RectTransform>();
  inner.anchorMin = inner.anchorMax = inner.pivot = {0, 0};
  inner.sizeDelta = {10, 10};
  // Inner starts exactly at the panel's corner: the insets have moved the panel once and must not
  // be applied again to its children.
  EXPECT_TRUE(Near(inner.screenRect(), Box(850, 1700, 20, 20)));
}

// ---- pointer over a control ----

// Each case changes one thing of: canvas > Holder (whole screen) > Panel, an Image at
// (100, 100) 100x100; the pointer is at (150, 150).
struct OverCase {
  const char* name;
  // Runs before the pointer arrives, so the answer has to come from the changed scene.
  std::function<void(GameObject& canvas, GameObject& holder, GameObject& panel)> change;
  bool over;
};

void PrintTo(const OverCase& c, std::ostream* out) { *out << c.name; }

class InterfacePointerOver : public ::testing::TestWithParam<OverCase> {};

TEST_P(InterfacePointerOver, CountsOnlyElementsThatReceiveRays) {
  // Pointer -1 counts by merely moving over the control, while pointer 0 is a touch and has to be
  // down.
  for (int pointer : {-1, 0}) {
    InterfaceFixture f;
    GameObject& canvas = f.MakeCanvas("Canvas");
    GameObject& holder = f.Element(canvas, "Holder", Box(0, 0, 1080, 1920));
    GameObject& panel = f.ImageAt(holder, "Panel", Box(100, 100, 100, 100));
    GetParam().change(canvas, holder, panel);
    Input::BeginFrame();
    EXPECT_FALSE(Interface::IsPointerOverControl(pointer)) << "before the pointer arrives";
    // The events go straight to Input, without HandlePointer: the pointer-over test needs no more
    // than the position recorded there.
    if (pointer == -1) Input::OnPointerMove(-1, {150, 150});
    if (pointer == 0) Input::OnPointerDown(0, {150, 150});
    EXPECT_EQ(Interface::IsPointerOverControl(pointer), GetParam().over) << "pointer " << pointer;
  }
}

using G = GameObject;
// The first row leaves the scene alone and must be over, so that the rows expecting false owe it
// to their one change. The flags of a group differ here: blocksRaycasts = false lets the pointer
// through to whatever is behind, while interactable = false only stops clicks and the panel still
// catches the pointer.
const OverCase kOverCases[] = {
    {"Image", [](G&, G&, G&) {}, true},
    {"ImageEndsBeforeThePointer",
     [](G&, G&, G& panel) {
       // The panel now runs from 100 to 150, and the pointer at exactly 150 is outside, as the
       // upper edges do not belong to a rect.
       panel.GetComponent<RectTransform>()->sizeDelta = {50, 50};
     },
     false},
    {"ButtonWithoutImage",
     [](G&, G&, G& panel) {
       // Only the Image is destroyed and the object stays. The Button must receive the pointer by
       // itself, without a graphic.
       Destroy(*panel.GetComponent<Image>());
       panel.AddComponent<Button>();
     },
     true},
    {"NotARaycastTarget", [](G&, G&, G& panel) { panel.GetComponent<Image>()->raycastTarget = false; },
     false},
    {"DisabledImage", [](G&, G&, G& panel) { panel.GetComponent<Image>()->SetEnabled(false); }, false},
    {"InactiveImage", [](G&, G&, G& panel) { panel.SetActive(false); }, false},
    {"InactiveParent", [](G&, G& holder, G&) { holder.SetActive(false); }, false},
    {"DestroyedImage", [](G&, G&, G& panel) { Destroy(panel); }, false},
    {"GroupNotBlockingRaycasts",
     [](G&, G& holder, G&) { holder.AddComponent<CanvasGroup>().blocksRaycasts = false; }, false},
    {"GroupOnTheCanvasNotBlockingRaycasts",
     [](G& canvas, G&, G&) { canvas.AddComponent<CanvasGroup>().blocksRaycasts = false; }, false},
    {"DisabledGroupNotBlockingRaycasts",
     [](G&, G& holder, G&) {
       auto& group = holder.AddComponent<CanvasGroup>();
       group.blocksRaycasts = false;
       // While disabled, the group is passed over, and its blocksRaycasts = false has no effect.
       group.SetEnabled(false);
     },
     true},
    {"NonInteractableGroupStillCatchesThePointer",
     [](G&, G& holder, G&) { holder.AddComponent<CanvasGroup>().interactable = false; }, true},
    {"OutsideEveryCanvas", [](G&, G& holder, G&) { holder.transform().SetParent(nullptr, false); }, false},
    {"DisabledCanvas", [](G& canvas, G&, G&) { canvas.GetComponent<Canvas>()->SetEnabled(false); }, false},
};

INSTANTIATE_TEST_SUITE_P(Interface, InterfacePointerOver, ::testing::ValuesIn(kOverCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Interface, ATouchCountsUntilTheFrameAfterItEnds) {
  InterfaceFixture f;
  f.ImageAt(f.MakeCanvas("Canvas"), "Panel", Box(100, 100, 100, 100));
  Input::BeginFrame();
  Interface::HandlePointer(PointerPhase::Down, 0, {150, 150});
  EXPECT_TRUE(Interface::IsPointerOverControl(0));
  // Each pointer is asked about separately, and pointer 1 never went down.
  EXPECT_FALSE(Interface::IsPointerOverControl(1));
  // The panel ends at x = 200, so at 300 the touch is still down but no longer over it.
  Interface::HandlePointer(PointerPhase::Move, 0, {300, 150});
  EXPECT_FALSE(Interface::IsPointerOverControl(0));
  // The release also carries a position, which brings the touch back over the panel. It counts
  // although the touch has ended.
  Interface::HandlePointer(PointerPhase::Up, 0, {150, 150});
  EXPECT_TRUE(Interface::IsPointerOverControl(0));  // a game may ask on release
  // The next frame drops the ended touch, so its last position over the panel no longer matters.
  Input::BeginFrame();
  EXPECT_FALSE(Interface::IsPointerOverControl(0));
}

// ---- clicks ----

}  // namespace
}  // namespace vantle::testing
