// One layout for every screen shape: on upright phones, a tablet, a desktop window and a
// phone on its side, each screen's parts lie inside the screen's safe area (clear of a
// notch) and apart from each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScreenPreview.h"
#include "flow/GameFixture.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/RectTransform.h"

namespace vantle::testing {
namespace {

struct Shape {
  int width, height;
  Engine::Screen::Insets safe;  // pixels
};
const Shape kShapes[] = {
    {540, 960},
    {1080, 2340},
    {768, 1024},
    {1280, 720},
    {844, 390},
    {1170, 2532, {0, 0, 141, 102}},   // a phone with a notch, upright
    {2532, 1170, {141, 141, 0, 63}},  // and on its side
};

struct Screen {
  const char* name;                // as --show-screen takes it
  std::vector<const char*> parts;  // under the screens' root; each apart from the others
};

const Screen kScreens[] = {
    {"menu",
     {"Menu Screen/Content/Title Panel", "Menu Screen/Content/Stick Hint", "Menu Screen/Content/Hint Panel",
      "Menu Screen/Content/Settings/Settings Button", "Menu Screen/Content/Upgrades Button", "Coin Counter"}},
    {"ingame",
     {"InGame Screen/Content/Level Panel", "InGame Screen/Content/Settings Button",
      "InGame Screen/Content/Progress", "Coin Counter"}},
    {"victory",
     {"Victory Screen/Content/Title", "Victory Screen/Content/Subtitle", "Victory Screen/Content/Reward",
      "Victory Screen/Content/Claim Button", "Victory Screen/Content/No Thanks Button", "Coin Counter"}},
    {"failed",
     {"Failed Screen/Content/Title", "Failed Screen/Content/Subtitle", "Failed Screen/Content/Retry Button"}},
    {"ingame-settings", {"Popups/Settings Popup/Content/Card"}},
    {"menu-upgrades", {"Menu Screen/Content/Upgrades/Card"}},
};

bool Apart(const Rect& a, const Rect& b) {
  return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
}
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}

TEST(ScreenLayout, EveryScreensPartsLieInsideTheScreenAndApartOnEveryShape) {
  for (const Screen& screen : kScreens) {
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(shape.width) + "x" +
                   std::to_string(shape.height) +
                   (shape.safe.top + shape.safe.left > 0 ? " with a notch" : ""));
      GameFixture game;
      game.engine.screen().width = shape.width;
      game.engine.screen().height = shape.height;
      game.engine.screen().safeInsets = shape.safe;
      game.ReachMenu();
      ASSERT_TRUE(game.StepUntil([&] { return PreviewScreen(screen.name); }));
      game.Step(60);  // fades and slides end
      const Canvas& canvas = *game.Controller().GetComponent<Canvas>();
      const float scale = canvas.scaleFactor();
      Rect whole = canvas.rect();
      whole.min += glm::vec2(shape.safe.left, shape.safe.bottom) / scale;
      whole.max -= glm::vec2(shape.safe.right, shape.safe.top) / scale;
      std::vector<Rect> rects;
      for (const char* path : screen.parts) {
        const Transform* part = game.Controller().transform().Find(path);
        ASSERT_NE(part, nullptr) << path;
        rects.push_back(part->gameObject().GetComponent<RectTransform>()->canvasRect());
        EXPECT_TRUE(Inside(rects.back(), whole)) << path;
      }
      for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
          EXPECT_TRUE(Apart(rects[i], rects[j])) << screen.parts[i] << " and " << screen.parts[j];
    }
  }
}

}  // namespace
}  // namespace vantle::testing
