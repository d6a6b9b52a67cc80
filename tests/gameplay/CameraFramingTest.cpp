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

}  // namespace
}  // namespace vantle::testing
