// The shipped menu on screens of other shapes than the 9:16 it is laid out for: phones held
// upright are taller, a desktop window may be narrower still.
#include <gtest/gtest.h>

#include "flow/GameFixture.h"
#include "platform/interface/RectTransform.h"

namespace vantle::testing {
namespace {

TEST(ScreenShapes, TheClosedUpgradesPopupShowsNoEdgeUnderTheMenuOnTallerScreens) {
  struct Shape {
    int width, height;
  };
  const Shape shapes[] = {{540, 960}, {1080, 2340}, {1170, 2532}, {1440, 3200}, {300, 1000}};
  GameFixture game;
  game.ReachMenu();
  const RectTransform& popup = *game.Controller()
                                    .transform()
                                    .Find("Menu Screen/Content/Upgrades")
                                    ->gameObject()
                                    .GetComponent<RectTransform>();
  for (const Shape& shape : shapes) {
    game.engine.screen() = {shape.width, shape.height};
    game.Step();
    EXPECT_LE(popup.screenRect().max.y, 0.0f) << shape.width << "x" << shape.height;
  }
}

}  // namespace
}  // namespace vantle::testing
