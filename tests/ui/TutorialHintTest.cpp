// The tutorial hand on the menu of the shipped world: shown until a level has been started,
// moving along its figure-eight unless reduce motion holds it still.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "flow/GameFixture.h"
#include "platform/interface/RectTransform.h"
#include "platform/store/Preferences.h"
#include "ui/TutorialHint.h"

namespace vantle::testing {
namespace {

constexpr const char* kHand = "Menu Screen/Content/Stick Hint/Tutorial/Hand";
constexpr const char* kMotionSwitch = "Menu Screen/Content/Settings/Panel/Motion Switch";

GameObject& Hand(GameFixture& game) { return game.Controller().transform().Find(kHand)->gameObject(); }
glm::vec2 HandAt(GameFixture& game) { return Hand(game).GetComponent<RectTransform>()->anchoredPosition; }
// The middle of the figure, where the stick's ring is centred.
bool AtTheMiddle(glm::vec2 at) { return glm::length(at) < 1e-3f; }

TEST(TutorialHint, ShowsOnTheFirstMenuUntilALevelHasBeenStarted) {
  struct Case {
    const char* what;
    const char* key;  // stored before the game starts; nullptr: a first run
    int value;
    bool shown;
  };
  const Case cases[] = {
      {"a first run", nullptr, 0, true},
      {"a level was started in an earlier run", TutorialHint::kDoneKey, 1, false},
      {"the counter is past the first level", "Level", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture game;
    if (c.key) Preferences::SetInt(c.key, c.value);
    game.ReachMenu();
    game.Step(5);
    EXPECT_EQ(Hand(game).activeInHierarchy(), c.shown);
  }
}

TEST(TutorialHint, MovesAlongItsFigureAndIsGoneOnceTheGameStarts) {
  GameFixture game;
  game.ReachMenu();
  game.Step();
  const glm::vec2 before = HandAt(game);
  game.Step(20);
  EXPECT_NE(HandAt(game), before);
  EXPECT_EQ(Preferences::GetInt(TutorialHint::kDoneKey), 0);

  game.PushStick();
  ASSERT_TRUE(game.Showing<InGameScreen>());
  EXPECT_EQ(Preferences::GetInt(TutorialHint::kDoneKey), 1);  // kept for the next run as well
  EXPECT_FALSE(Hand(game).activeSelf());
}

TEST(TutorialHint, WithReduceMotionTheHandRestsOnTheStickAndMovesAgainWhenItIsOff) {
  GameFixture game;
  Preferences::SetInt("ReduceMotion", 1);
  game.ReachMenu();
  game.Step(2);
  EXPECT_TRUE(AtTheMiddle(HandAt(game)));
  game.Step(40);
  EXPECT_TRUE(AtTheMiddle(HandAt(game)));

  game.Click(kMotionSwitch);  // the menu's settings panel: reduce motion off
  game.Step(20);
  EXPECT_FALSE(AtTheMiddle(HandAt(game)));
  game.Click(kMotionSwitch);
  game.Step();
  const glm::vec2 still = HandAt(game);
  game.Step(20);
  EXPECT_EQ(HandAt(game), still);
}

}  // namespace
}  // namespace vantle::testing
