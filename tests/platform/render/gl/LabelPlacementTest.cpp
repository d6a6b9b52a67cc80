// World labels placed round the interface: hidden under a visible element, faded and gone
// under a full-screen overlay and back after it, slid inside the screen at its edges, drawn
// far to near.
#include <gtest/gtest.h>

#include "GlFixture.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/interface/Image.h"
#include "platform/interface/TextLabel.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/LabelPlacement.h"
#include "platform/render/gl/SceneLabels.h"

namespace vantle::testing {
namespace {

// Each test builds labels and interface elements in the engine, passes the labels through Placed
// and checks which survive, where and in what order. The camera stands 10 m from the origin, so at
// z = 0 one metre is about 960 / 11.5 = 83 pixels.
class LabelPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gl.ready()) GTEST_SKIP() << "no offscreen GL context";
    font = FontAtlas::LoadDefault();
    ASSERT_TRUE(font);
    GameObject& eye = gl.engine.CreateObject("Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 0, -10});  // looking along +z at the origin
    camera = &eye.AddComponent<Camera>();
    canvas = &gl.engine.CreateObject("Canvas").AddComponent<Canvas>();
    canvas->referenceResolution = {540, 960};  // canvas units are screen pixels
  }

  WorldLabel Label(glm::vec3 at, const std::string& text = "12") {
    GameObject& object = gl.engine.CreateObject("Label " + text);
    object.transform().SetPosition(at);
    TextLabel& label = object.AddComponent<TextLabel>();
    label.text = text;
    label.fontSize = 60;
    return {&label, at, 1};
  }
  // An element of the canvas at `min`..`max` screen pixels.
  GameObject& Element(glm::vec2 min, glm::vec2 max, float alpha = 0.4f) {
    GameObject& object = gl.engine.CreateObject("Element");
    object.transform().SetParent(&canvas->transform(), false);
    RectTransform& layout = object.AddComponent<RectTransform>();
    // With anchors and pivot all in the bottom-left corner, the anchored position is the element's
    // lower corner and sizeDelta its plain size: {200, 440} to {340, 520} gives 140 by 80.
    layout.anchorMin = layout.anchorMax = layout.pivot = {0, 0};
    layout.anchoredPosition = min;
    layout.sizeDelta = max - min;
    object.AddComponent<Image>().color = Color(0, 0, 0, alpha);
    return object;
  }
  // Takes the list by value, so a test can place the same labels again. The cover is gathered anew
  // on each call, which lets a change to an element or group count at once.
  std::vector<WorldLabel> Placed(std::vector<WorldLabel> labels) {
    PlaceWorldLabels(*font, *camera, gl.engine.screen().size(), InterfaceCover::Of(gl.engine), labels);
    return labels;
  }
  // Finds the pixels per world unit at the label's depth by projecting a point one unit above it,
  // then scales the measured extent by that.
  Rect ScreenRect(const WorldLabel& label) {
    const glm::vec3 at = camera->WorldToScreenPoint(label.position);
    const float pixels = glm::distance(
        glm::vec2(camera->WorldToScreenPoint(label.position + glm::vec3(0, 1, 0))), glm::vec2(at));
    const LabelExtent extent = MeasureWorldLabel(*font, *label.label);
    return {glm::vec2(at) + extent.min * pixels, glm::vec2(at) + extent.max * pixels};
  }

  GlFixture gl;
  // Declared after `gl`, so it is destroyed before it.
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
  // The second chip starts 10 pixels right of and 5 above the label's centre, so it is caught only
  // if the label's whole rectangle is tested. The last differs from the first in alpha alone.
  const Case cases[] = {
      {"a translucent chip over it", {200, 440}, {340, 520}, 0.4f, false},
      {"a chip over one corner of it", {280, 485}, {400, 600}, 0.4f, false},
      {"a chip beside it", {400, 440}, {520, 520}, 0.4f, true},
      {"a chip faded out over it", {200, 440}, {340, 520}, 0.05f, true},
  };
  for (const Case& c : cases) {
    GameObject& chip = Element(c.min, c.max, c.alpha);
    EXPECT_EQ(Placed({Label({0, 0, 0})}).size(), c.drawn ? 1u : 0u) << c.what;
    // Switching the chip off shows that the label returns, and keeps this chip from covering the
    // label of the next case.
    chip.SetActive(false);
    EXPECT_EQ(Placed({Label({0, 0, 0})}).size(), 1u) << c.what << ", gone";
  }
}

TEST_F(LabelPlacement, AnOverlayFadesTheLabelsOutAndTheyComeBackWhenItGoes) {
  GameObject& overlay = gl.engine.CreateObject("Overlay");
  overlay.transform().SetParent(&canvas->transform(), false);
  CanvasGroup& group = overlay.AddComponent<CanvasGroup>();
  // The overlay has no image or rectangle of its own, so whatever hides the labels comes from this
  // flag and the group's alpha.
  group.hidesWorldLabels = true;
  const std::vector<WorldLabel> labels = {Label({0, 0, 0}), Label({-2, 2, 0}, "7")};

  group.alpha = 1;
  EXPECT_TRUE(Placed(labels).empty()) << "an overlay showing";
  // Labels keep what the overlay leaves: 1 - 0.25 = 0.75.
  group.alpha = 0.25f;
  const auto fading = Placed(labels);
  ASSERT_EQ(fading.size(), 2u);
  EXPECT_FLOAT_EQ(fading[0].alpha, 0.75f) << "fading in";
  group.hidesWorldLabels = false;
  group.alpha = 1;
  EXPECT_EQ(Placed(labels).size(), 2u) << "a plain group hides nothing";
  // The flag is set again at full alpha, so the inactive object is the one thing left that can
  // bring the labels back.
  group.hidesWorldLabels = true;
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
    // The anchors lie on the screen but close to its edge: x = 3.2 is 266 pixels right of the
    // middle, at 536 of 540, so the text would overhang.
    const auto placed = Placed({Label(at, "123")});
    ASSERT_EQ(placed.size(), 1u) << at.x << "," << at.y;
    const Rect rect = ScreenRect(placed[0]);
    EXPECT_GE(rect.min.x, margin - 0.5f);
    EXPECT_LE(rect.max.x, screen.x - margin + 0.5f);
    EXPECT_GE(rect.min.y, margin - 0.5f);
    EXPECT_LE(rect.max.y, screen.y - margin + 0.5f);
    EXPECT_NEAR(placed[0].position.z, 0, 1e-3f) << "slid along the screen, not in depth";
  }
  EXPECT_TRUE(Placed({Label({8, 0, 0})}).empty()) << "wholly off the screen";
  EXPECT_TRUE(Placed({Label({0, 0, -20})}).empty()) << "behind the camera";
}

TEST_F(LabelPlacement, LabelsAreOrderedFarToNear) {
  // Passed near first, 10 m from the camera against 30 m, so the expected order can't come from
  // the input.
  const auto placed = Placed({Label({0, 0, 0}, "near"), Label({0, 1, 20}, "far")});
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].label->text, "far");
}

}  // namespace
}  // namespace vantle::testing
