// The shipped campaign: every level of the play order loads and holds what its kind needs to
// be played to an end, so a generated level that cannot be won never ships.
#include <gtest/gtest.h>

#include <set>

#include <glm/geometric.hpp>

#include "flow/GameFixture.h"
#include "flow/RunLevel.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/MyPlayer.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/objects/Transform.h"

namespace vantle::testing {
namespace {

// Half the side of a building's trigger volume: a leader this close acts on it.
constexpr float kReach = 3.3f;

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// A battle: the player's leader, at least one rival, and every building within reach of the
// player's leader over the baked navigation mesh (obstacles never wall one in).
void CheckBattle(const std::string& scene) {
  const AiManager* registry = AiManager::TryInstance();
  ASSERT_NE(registry, nullptr) << scene;
  const MyPlayer* player = MyPlayer::instance.Get();
  ASSERT_NE(player, nullptr) << scene;
  EXPECT_FALSE(registry->enemyAis.empty()) << scene;
  EXPECT_EQ(player->enemyAis.size(), registry->enemyAis.size()) << scene << ": the player fights every rival";
  EXPECT_GE(registry->buildings.size(), registry->enemyAis.size() + 1) << scene;
  NavigationSystem& navigation = Engine::Current().Service<NavigationSystem>();
  const glm::vec3 from = player->transform().position();
  for (const Ref<Building>& entry : registry->buildings) {
    const glm::vec3 at = entry->transform().position();
    const std::vector<glm::vec3> way = navigation.CalculatePath(player->gameObject().scene(), from, at);
    ASSERT_FALSE(way.empty()) << scene << ": no way from the player to " << entry->gameObject().name();
    EXPECT_LT(Flat(way.back(), at), kReach)
        << scene << ": " << entry->gameObject().name() << " cannot be reached";
  }
}

// A run: the player's leader on a track that was built, ending in finish steps.
void CheckRun(const std::string& scene) {
  const RunLevel* run = FindFirst<RunLevel>();
  ASSERT_NE(run, nullptr) << scene;
  EXPECT_NE(MyPlayer::instance.Get(), nullptr) << scene;
  ASSERT_NE(run->creator(), nullptr) << scene;
  EXPECT_FALSE(run->creator()->Chunks().empty()) << scene;
  EXPECT_FALSE(run->steps().empty()) << scene << ": no finish";
}

TEST(Campaign, EveryLevelOfThePlayOrderLoadsWithWhatItsKindNeeds) {
  GameFixture game;
  game.ReachMenu();
  LevelManager& levels = LevelManager::Instance();
  const std::vector<std::string> order = levels.levels;
  EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), order.size())
      << "a level is listed twice";
  for (size_t place = 0; place < order.size(); ++place) {
    const std::string& scene = order[place];
    levels.persistentLevel.SetValue(static_cast<int32_t>(place));
    levels.DeleteOldLevel();
    levels.CreateNewLevel();
    game.Step(2);
    ASSERT_EQ(game.ActiveScene(), scene);
    if (scene.rfind("Level-", 0) == 0)
      CheckBattle(scene);
    else if (scene.rfind("Run-", 0) == 0)
      CheckRun(scene);
    else
      ADD_FAILURE() << scene << " is neither a battle (Level-N) nor a run (Run-N)";
  }
}

}  // namespace
}  // namespace vantle::testing
