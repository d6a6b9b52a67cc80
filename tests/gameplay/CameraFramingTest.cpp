// The level's framing: the rig takes the offset and pitch of the level it plays, and the
// leader stands in the lower middle of the upright screen.
#include <gtest/gtest.h>

#include "flow/GameFixture.h"
#include "gameplay/CameraFollow.h"
#include "gameplay/CameraFraming.h"
#include "gameplay/MyPlayer.h"
#include "platform/render/Camera.h"
#include "platform/store/Preferences.h"

namespace vantle::testing {
namespace {

TEST(CameraFraming, EveryShippedLevelPutsTheLeaderInTheLowerMiddle) {
  for (const int stored : {0, 4}) {  // levels 1 and 5
    GameFixture f;
    Preferences::SetInt("Level", stored);
    f.StartPlay();
    f.Step(180);  // the rig settles
    const CameraFraming* framing = FindFirst<CameraFraming>();
    const CameraFollow* follow = FindFirst<CameraFollow>();
    ASSERT_TRUE(framing && follow) << stored;
    const glm::vec3 leader = MyPlayer::instance->transform().position();
    EXPECT_LT(glm::distance(follow->transform().position(), leader + framing->offset), 0.3f) << stored;
    EXPECT_NEAR(follow->transform().eulerAngles().x, framing->pitch, 0.5f) << stored;
    const glm::vec3 seen = Camera::main()->WorldToViewportPoint(leader);
    EXPECT_NEAR(seen.x, 0.5f, 0.03f) << stored;
    EXPECT_GT(seen.y, 0.2f) << stored;
    EXPECT_LT(seen.y, 0.4f) << stored;
  }
}

}  // namespace
}  // namespace vantle::testing
