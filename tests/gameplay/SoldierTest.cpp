// A soldier's life outside its sequences: registry and colours, recruiting by contact,
// following, and what its destruction shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ArmyFixture.h"
#include "platform/navigation/Navigation.h"
#include "platform/objects/Log.h"

namespace vantle::testing {
namespace {

// No frame is stepped here: registration in creation order, the body material, the hidden mark and
// the idle state must all be in place when MakeSoldier returns.
TEST(SoldierLife, RegistersColoursItselfAndHidesItsMarkAtCreation) {
  ArmyWorld w;
  Soldier& first = w.MakeSoldier({0, 0, 0});
  Soldier& second = w.MakeSoldier({2, 0, 0}, Colors::RED);
  ASSERT_EQ(w.registry->soldiers.size(), 2u);
  EXPECT_EQ(w.registry->soldiers[0].Get(), &first);
  EXPECT_EQ(w.registry->soldiers[1].Get(), &second);
  EXPECT_EQ(first.renderer->sharedMaterial(), w.BodyMaterial(Colors::NEUTRAL));
  EXPECT_EQ(second.renderer->sharedMaterial(), w.BodyMaterial(Colors::RED));
  EXPECT_FALSE(first.exclamation->gameObject().activeSelf());
  EXPECT_EQ(first.currentSoldierState, Soldier::SoldierState::IDLE);
}

TEST(SoldierLife, EachDestructionLeavesTheRegistryAndExplodesInItsTextColour) {
  ArmyWorld w;
  Soldier& blue = w.MakeSoldier({1, 0, 0}, Colors::BLUE);
  Soldier& keep = w.MakeSoldier({2, 0, 0});
  Soldier& yellow = w.MakeSoldier({3, 0, 5}, Colors::YELLOW);
  // Yellow goes first although blue was registered earlier, so the bursts checked below must
  // follow the order of destruction, not that of the registry.
  Destroy(yellow.gameObject());
  Destroy(blue.gameObject());
  w.Step();
  ASSERT_EQ(w.registry->soldiers.size(), 1u);
  EXPECT_EQ(w.registry->soldiers[0].Get(), &keep);
  const auto bursts = w.Explosions();
  ASSERT_EQ(bursts.size(), 2u);
  EXPECT_EQ(bursts[0].color, w.TextColor(Colors::YELLOW));
  EXPECT_EQ(bursts[0].position, glm::vec3(3, 0, 5));
  EXPECT_EQ(bursts[1].color, w.TextColor(Colors::BLUE));
}

TEST(SoldierLife, SoldiersGoingWithTheirLevelLeaveTheRegistryWithoutExploding) {
  ArmyWorld w;
  // The scene is built empty; its soldiers are made by the test once it is loaded.
  w.engine.scenes().AddToBuild("Level", [](Scene) {});
  w.engine.scenes().LoadSceneAsync("Level", LoadSceneMode::Additive);
  w.Step();
  const Scene level = w.engine.scenes().GetSceneByName("Level");
  // New objects go to the active scene, so this must come before the soldiers are made; otherwise
  // they would not belong to the level and would outlive its unloading.
  ASSERT_TRUE(w.engine.scenes().SetActiveScene(level));
  w.MakeSoldier({0, 0, 0}, Colors::RED);
  w.MakeSoldier({1, 0, 0});
  w.Step();
  Scenes().UnloadSceneAsync(level);
  w.Step();
  EXPECT_TRUE(w.registry->soldiers.empty());
  EXPECT_TRUE(w.Explosions().empty());
}

// A leader walks up to a soldier; the physics step reports the contact.
struct Contact {
  const char* what;
  Colors soldierColor;
  bool alreadyFollowing;  // the soldier is already in another leader's army
  const char* tag;
  bool leaderBeaten;  // Lose has switched the leader off
  bool joins;
};

TEST(Recruiting, ANeutralSoldierJoinsTheFirstLeaderThatTouchesItOnce) {
  for (const Contact& c :
       {Contact{"neutral", Colors::NEUTRAL, false, "Player", false, true},
        Contact{"stationed of another team", Colors::RED, false, "Player", false, false},
        Contact{"another leader's follower", Colors::NEUTRAL, true, "Player", false, false},
        Contact{"touched by an untagged object", Colors::NEUTRAL, false, "Untagged", false, false},
        Contact{"touched by a beaten leader", Colors::NEUTRAL, false, "Player", true, false}}) {
    SCOPED_TRACE(c.what);
    ArmyWorld w;
    // Stands 20 units off, so it cannot touch the soldier itself and takes part only in the case
    // where the soldier already follows it.
    Player& owner = w.MakeLeader({0, 0, -20}, Colors::GREEN);
    Soldier& soldier = w.MakeSoldier({5, 0, 0}, c.soldierColor);
    if (c.alreadyFollowing) soldier.SetPlayer(owner);
    Player& leader = w.MakeLeader({0, 0, 0}, Colors::BLUE);
    leader.gameObject().SetTag(c.tag);
    if (c.leaderBeaten) leader.SetEnabled(false);
    auto& joined = leader.gameObject().AddComponent<EventCounter>();
    leader.onGetSoldier.Register(joined, &EventCounter::Note);
    // Read after the possible SetPlayer call, so for the follower it is the colour it has in its
    // first army, which the touch must leave alone.
    const Colors before = soldier.currentColor;

    // One frame passes with the leader 5 units away, so the move to 0.3 units from the soldier
    // begins a new contact.
    w.Step();
    leader.transform().SetPosition({5, 0, 0.3f});
    // Over five frames of lasting contact the soldier must still join only once, so the event
    // counter has to read exactly 1.
    w.Step(5);  // the contact goes on: entered once, stays after

    EXPECT_EQ(joined.calls, c.joins ? 1 : 0);
    EXPECT_EQ(leader.soldiers.size(), c.joins ? 1u : 0u);
    EXPECT_EQ(soldier.currentColor, c.joins ? Colors::BLUE : before);
    if (!c.joins) continue;
    EXPECT_EQ(leader.soldiers[0].Get(), &soldier);
    EXPECT_EQ(soldier.currentLeader.Get(), &leader);
    EXPECT_EQ(soldier.following.Get(), &leader.gameObject());
    EXPECT_EQ(soldier.currentSoldierState, Soldier::SoldierState::FOLLOW);
    EXPECT_EQ(soldier.agent->avoidancePriority, Soldier::FollowerPriority);
    EXPECT_EQ(soldier.renderer->sharedMaterial(), w.BodyMaterial(Colors::BLUE));
  }
}

// Recruit has already made the soldier a follower. The refused call must leave its leader and
// colour, the second leader's list and the event all untouched, not just some of them.
TEST(Recruiting, SetPlayerOnASoldierThatIsNotIdleChangesNothing) {
  ArmyWorld w;
  Player& first = w.MakeLeader({0, 0, 0}, Colors::BLUE);
  Player& second = w.MakeLeader({0, 0, 9}, Colors::RED);
  Soldier& soldier = w.Recruit(first, {1, 0, 0});
  auto& joined = second.gameObject().AddComponent<EventCounter>();
  second.onGetSoldier.Register(joined, &EventCounter::Note);
  soldier.SetPlayer(second);
  EXPECT_EQ(soldier.currentLeader.Get(), &first);
  EXPECT_EQ(soldier.currentColor, Colors::BLUE);
  EXPECT_TRUE(second.soldiers.empty());
  EXPECT_EQ(joined.calls, 0);
}

TEST(Following, AFollowerWalksAfterItsLeaderAndShowsItsSpeed) {
  ArmyWorld w;
  w.MakeGround(40);
  Player& leader = w.MakeLeader({0, 0, 0}, Colors::BLUE);
  Soldier& soldier = w.Recruit(leader, {2, 0, 0});
  w.Step();
  // Puts the leader about 11.7 units from the soldier, since the offset is 10 by 6, so it has to
  // walk to get within 1.5.
  leader.transform().SetPosition({-8, 0, 6});
  float fastest = 0;
  for (int i = 0; i < 240; ++i) {
    w.Step();
    // The peak is kept because the soldier may already have slowed down beside its leader when the
    // loop ends.
    fastest = std::max(fastest, soldier.animator->GetFloat("Velocity"));
  }
  EXPECT_LT(glm::distance(soldier.transform().position(), leader.transform().position()), 1.5f);
  EXPECT_GT(fastest, 1.0f);
}

// An army round a leader that stands still settles: every follower stops inside the ring
// the army packs into and leaves the crowd, rather than pushing for ever; all walk on when
// the leader moves off.
TEST(Following, FollowersOfAStandingLeaderSettleOutOfTheCrowdAndWalkOnWhenItMoves) {
  ArmyWorld w;
  w.MakeGround(60);
  Player& leader = w.MakeLeader({0, 0, 0}, Colors::BLUE);
  constexpr int kArmy = 16;
  for (int i = 0; i < kArmy; ++i)
    w.Recruit(leader, {4 * std::cos(i * 0.4f) + 0.1f * i, 0, 4 * std::sin(i * 0.4f) + 3});
  // The area a packed crowd covers grows with its size, so the radius grows with the square root:
  // 0.35 times 4 gives 1.4 for 16 soldiers. The limits below are then 1.9 at the first stop and
  // 2.4 after the walk.
  const float ring = 0.35f * std::sqrt(static_cast<float>(kArmy));  // the template stops at 0
  // A settled follower has its navigation agent switched off, so counting enabled agents tells how
  // many are still walking or pushing.
  auto inCrowd = [&] {
    return std::count_if(leader.soldiers.begin(), leader.soldiers.end(),
                         [](const Ref<Soldier>& s) { return s->agent->enabled(); });
  };
  auto farthest = [&] {
    float most = 0;
    for (const Ref<Soldier>& s : leader.soldiers)
      most = std::max(most, glm::distance(s->transform().position(), leader.transform().position()));
    return most;
  };
  w.Step(300);
  EXPECT_EQ(inCrowd(), 0);
  EXPECT_LT(farthest(), ring + 0.5f);

  leader.transform().SetPosition({-10, 0, 8});
  // Long enough for each follower to notice the move and switch its agent back on, yet too short
  // for any to have settled again about 12.8 units away.
  w.Step(30);
  EXPECT_EQ(inCrowd(), kArmy);  // walking after it
  w.Step(300);
  EXPECT_LT(farthest(), ring + 1);
}

TEST(Following, AFollowerWhoseLeaderIsGoneKeepsStillAndAStateOutOfRangeThrows) {
  ArmyWorld w;
  Player& leader = w.MakeLeader({0, 0, 0}, Colors::BLUE);
  Soldier& soldier = w.Recruit(leader, {2, 0, 0});
  Destroy(leader.gameObject());
  w.Step();
  // Begins after the frame in which the leader goes, so the errors counted are those of the three
  // frames the soldier spends without it.
  LogCapture log;
  w.Step(3);
  EXPECT_EQ(log.ErrorCount(), 0);

  soldier.currentSoldierState = static_cast<Soldier::SoldierState>(4);
  // Called directly rather than through a frame, so the exception reaches this check straight from
  // the soldier.
  EXPECT_THROW(soldier.OnUpdate(), std::out_of_range);
}

}  // namespace
}  // namespace vantle::testing
