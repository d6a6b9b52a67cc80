// The level's framing: the rig frames the field of the level it plays, and at the start the
// leader stands above the lower third of the screen, clear of a thumb on the stick, on
// every screen shape.
#include <gtest/gtest.h>

#include <string>

#include "flow/GameFixture.h"
#include "gameplay/CameraFollow.h"
#include "gameplay/CameraFraming.h"
#include "gameplay/MyPlayer.h"
#include "platform/render/Camera.h"
#include "platform/store/Preferences.h"

namespace vantle::testing {
namespace {

TEST(CameraFraming, EveryShippedBattleStartsWithItsLeaderClearOfTheThumb) {
  struct Shape {
    int width, height;
  };
  const Shape shapes[] = {{540, 960}, {1080, 2340}, {768, 1024}, {1280, 720}, {844, 390}};
  for (const int stored : {0, 4}) {  // levels 1 and 4
    for (const Shape& shape : shapes) {
      SCOPED_TRACE("level counter " + std::to_string(stored) + " at " + std::to_string(shape.width) + "x" +
                   std::to_string(shape.height));
      GameFixture f;
      f.engine.screen().width = shape.width;
      f.engine.screen().height = shape.height;
      Preferences::SetInt("Level", stored);
      f.StartPlay();
      f.Step(180);  // the rig settles
      const CameraFraming* framing = FindFirst<CameraFraming>();
      ASSERT_TRUE(framing && FindFirst<CameraFollow>());
      EXPECT_TRUE(framing->field().valid());
      const glm::vec3 seen = Camera::main()->WorldToViewportPoint(MyPlayer::instance->transform().position());
      EXPECT_GT(seen.x, 0.3f);
      EXPECT_LT(seen.x, 0.7f);
      EXPECT_GT(seen.y, 0.36f);
      EXPECT_LT(seen.y, 0.67f);
    }
  }
}

// A window turned from upright to landscape is framed again on the very next frame: the view
// tilts further down and its corners still see the field.
TEST(CameraFraming, AResizedScreenIsFramedAgainOnTheNextFrame) {
  GameFixture f;
  f.StartPlay();
  f.Step(60);
  const float upright = Camera::main()->transform().eulerAngles().x;
  const FieldRect field = FindFirst<CameraFraming>()->field();
  f.engine.screen().width = 844;
  f.engine.screen().height = 390;
  f.Step();
  const Camera& camera = *Camera::main();
  EXPECT_GT(camera.transform().eulerAngles().x, upright + 10);
  for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
    const Ray ray = camera.ViewportPointToRay(corner);
    ASSERT_LT(ray.direction.y, 0);
    const glm::vec3 at = ray.GetPoint(-ray.origin.y / ray.direction.y);
    EXPECT_GE(at.x, field.min.x);
    EXPECT_LE(at.x, field.max.x);
    EXPECT_GE(at.z, field.min.y);
    EXPECT_LE(at.z, field.max.y);
  }
}

}  // namespace
}  // namespace vantle::testing
