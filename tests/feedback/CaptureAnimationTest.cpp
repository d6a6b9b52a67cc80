// A building changing hands in the shipped game: its tent and state marker blend from the
// former owner's colours to the taker's while the tent and the emblem pop, whoever takes it,
// and it ends on the shared materials the building itself set.
#include <gtest/gtest.h>

#include <string>

#include "feedback/CaptureAnimation.h"
#include "flow/GameFixture.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/Soldier.h"
#include "gameplay/TeamColors.h"
#include "platform/render/Renderer.h"

namespace vantle::testing {
namespace {

float Distance(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(CaptureAnimation, EveryChangeOfOwnerBlendsTheColoursAndPopsTheTentAndFlagForAboutAThirdOfASecond) {
  for (const bool playerTakes : {true, false}) {
    SCOPED_TRACE(playerTakes ? "the player takes it" : "a rival takes it");
    GameFixture game;
    game.StartPlay();
    game.Step();
    const Colors taker = playerTakes ? MyPlayer::instance->currentColor : FindFirst<EnemyAI>()->currentColor;
    Building* building = nullptr;
    for (const Ref<Building>& entry : AiManager::Instance().buildings)
      if (entry->currentColor == Colors::NEUTRAL) building = entry.Get();
    ASSERT_NE(building, nullptr);
    const CaptureAnimation& animation = *building->gameObject().GetComponent<CaptureAnimation>();
    Renderer& tent = *building->renderer;
    Renderer& marker = *building->state;
    Transform& flag = *animation.emblem;
    const glm::vec3 tentRest = tent.transform().localScale(), flagRest = flag.localScale();
    const ColorConfiguration& colors = TeamColors();
    const Color from = ColorEntry(colors.ColorsConfigTent, Colors::NEUTRAL)->GetColor("_BaseColor");
    const Color to = ColorEntry(colors.ColorsConfigTent, taker)->GetColor("_BaseColor");
    const Color markerTo = ColorEntry(colors.StateColorsConfig, taker)->GetColor("_BaseColor");

    Soldier& soldier = *AiManager::Instance().soldiers.front();
    const Colors own = soldier.currentColor;
    soldier.currentColor = taker;
    while (building->currentColor != taker) building->ConquerBuilding(soldier);
    soldier.currentColor = own;
    // Taken at once, shown as it was.
    EXPECT_TRUE(animation.IsPlaying());
    EXPECT_EQ(tent.material().GetColor("_BaseColor"), from);

    float lastGap = Distance(from, to);
    float tentBiggest = 0, flagBiggest = 0;
    int frames = 0;
    bool halfWay = false;
    while (animation.IsPlaying() && frames < 60) {
      game.Step();
      ++frames;
      if (!animation.IsPlaying()) break;
      const float gap = Distance(tent.material().GetColor("_BaseColor"), to);
      EXPECT_LE(gap, lastGap + 1e-6f) << frames;
      if (gap < 0.75f * Distance(from, to) && gap > 0.25f * Distance(from, to)) halfWay = true;
      lastGap = gap;
      tentBiggest = std::max(tentBiggest, tent.transform().localScale().x / tentRest.x);
      flagBiggest = std::max(flagBiggest, flag.localScale().x / flagRest.x);
    }
    EXPECT_GE(frames, 16);  // about 0.3 s at 60 frames a second
    EXPECT_LE(frames, 20);
    EXPECT_TRUE(halfWay);  // a blend, not a swap
    EXPECT_GT(tentBiggest, 1.1f);
    EXPECT_GT(flagBiggest, 1.3f);
    // Ends on the shared materials, at rest.
    EXPECT_FALSE(tent.HasOwnMaterial());
    EXPECT_EQ(tent.sharedMaterial(), ColorEntry(colors.ColorsConfigTent, taker));
    EXPECT_FALSE(marker.HasOwnMaterial());
    EXPECT_EQ(marker.sharedMaterial()->GetColor("_BaseColor"), markerTo);
    EXPECT_EQ(tent.transform().localScale(), tentRest);
    EXPECT_EQ(flag.localScale(), flagRest);
  }
}

}  // namespace
}  // namespace vantle::testing
