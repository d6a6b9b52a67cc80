// A whole frame of a crowded battle of the shipped game: its biggest kind of field, Level-14
// (44 x 68 m, the player and three rivals, twelve buildings, rocks), once play has started,
// filled to 2,000 soldiers made from the level's soldier template as its buildings make them:
// a disc of followers round each leader, the rest neutral over the field. Each frame is
// stepped as the game steps it (the autoplay bot at the stick, not timed) and drawn at
// 540 x 960 offscreen, scene and interface, GPU work included. Goal: the whole frame under
// 16 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "FrameTiming.h"
#include "ShippedGame.h"
#include "app/OffscreenContext.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/Soldier.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/InterfaceRenderer.h"
#include "platform/render/gl/SceneRenderer.h"

namespace {

using namespace vantle;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 540, kHeight = 960;
// The play order's first field of the largest size with the most leaders: 2,000 soldiers
// stand there over a metre apart, where the first level's 28 x 46 m would pack them shoulder
// to shoulder round only two leaders.
constexpr const char* kLevel = "Level-14";
constexpr int kSoldiers = 2000;
constexpr int kFollowersPerLeader = 150;
constexpr float kFollowerSpacing = 0.6f;  // how close a gathered army stands
constexpr uint64_t kSeed = 7;
constexpr int kWarmUpFrames = 60;  // the crowd settles, buffers grow to the frame's size
constexpr int kFrames = 300;
constexpr double kStartBound = 60;  // simulated seconds for the menu to hand over to play

double Microseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

// Where `level` stands in the play order, which only the live world scene knows.
std::optional<int32_t> PlayOrderIndex(const std::string& level) {
  ShippedGame game;
  if (!game.Start(0, kSeed).empty()) return std::nullopt;
  while (!ShippedGame::PlayOrder() && game.time() < kStartBound) game.Frame(false);
  const std::vector<std::string>* order = ShippedGame::PlayOrder();
  if (!order) return std::nullopt;
  const auto found = std::find(order->begin(), order->end(), level);
  if (found == order->end()) return std::nullopt;
  return static_cast<int32_t>(found - order->begin());
}

// Makes soldiers in the level as its buildings do: a copy of the building's template, moved
// into the level's scene, on the navigation mesh.
class SoldierMaker {
 public:
  SoldierMaker(Engine& engine, const Building& building)
      : navigation_(engine.Service<NavigationSystem>()),
        level_(building.gameObject().scene()),
        prefab_(building.soldierPrefab.Get()) {}

  bool ready() const { return prefab_ != nullptr; }

  // The mesh point at `at`, or nothing where the field is blocked (buildings, rocks, edges).
  std::optional<glm::vec3> OnMesh(const glm::vec3& at) {
    const std::optional<glm::vec3> point = navigation_.SamplePosition(level_, at, 0.1f);
    if (!point || glm::distance(glm::vec2(point->x, point->z), glm::vec2(at.x, at.z)) > 0.05f)
      return std::nullopt;
    return point;
  }

  Soldier& Make(const glm::vec3& at) {
    const glm::quat facing = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    GameObject& copy = Instantiate(prefab_->gameObject(), at, facing);
    if (copy.scene() != level_) Scenes().MoveGameObjectToScene(copy, level_);
    return *copy.GetComponent<Soldier>();
  }

 private:
  NavigationSystem& navigation_;
  Scene level_;
  const Soldier* prefab_;
};

// A gathered army: `count` followers on a sunflower disc round the leader.
void GatherArmy(SoldierMaker& maker, Player& leader, int count) {
  const glm::vec3 centre = leader.transform().position();
  int made = 0;
  for (int i = 1; made < count && i < 4 * count; ++i) {
    const float radius = kFollowerSpacing * std::sqrt(static_cast<float>(i));
    const float angle = 2.39996323f * static_cast<float>(i);
    const auto at = maker.OnMesh(centre + radius * glm::vec3(std::cos(angle), 0, std::sin(angle)));
    if (!at) continue;
    maker.Make(*at).SetPlayer(leader);
    ++made;
  }
}

// `count` neutral soldiers on a grid over the field, as close as it takes to hold them all.
int ScatterNeutrals(SoldierMaker& maker, const NavMeshSurface& field, int count) {
  const glm::vec3 middle = field.transform().position() + field.center;
  const float width = field.size.x, depth = field.size.z;
  std::vector<glm::vec3> spots;
  for (float spacing = std::sqrt(width * depth / static_cast<float>(count)); spacing > 0.5f;
       spacing *= 0.9f) {
    spots.clear();
    for (float x = spacing / 2 - width / 2; x < width / 2; x += spacing)
      for (float z = spacing / 2 - depth / 2; z < depth / 2; z += spacing)
        if (const auto at = maker.OnMesh(middle + glm::vec3(x, 0, z))) spots.push_back(*at);
    if (static_cast<int>(spots.size()) >= count) break;
  }
  const int made = std::min(count, static_cast<int>(spots.size()));
  // Every k-th spot, so the neutrals spread over the whole field rather than its first rows.
  for (int i = 0; i < made; ++i)
    maker.Make(spots[static_cast<size_t>(i) * spots.size() / static_cast<size_t>(made)]);
  return made;
}

// Fills the level being played to kSoldiers; an empty string when it did.
std::string FillBattle(Engine& engine) {
  AiManager* registry = AiManager::TryInstance();
  const Building* building = FindFirst<Building>();
  const NavMeshSurface* field = FindFirst<NavMeshSurface>();
  MyPlayer* player = MyPlayer::instance.Get();
  if (!registry || !building || !field || !player) return "the level has no army, building, field or player";
  SoldierMaker maker(engine, *building);
  if (!maker.ready()) return "the level's buildings have no soldier template";
  std::vector<Player*> leaders{player};
  for (const Ref<EnemyAI>& rival : registry->enemyAis)
    if (EnemyAI* found = rival.Get()) leaders.push_back(found);
  for (Player* leader : leaders) GatherArmy(maker, *leader, kFollowersPerLeader);
  const int missing = kSoldiers - static_cast<int>(registry->soldiers.size());
  if (ScatterNeutrals(maker, *field, missing) < missing) return "the field cannot hold the soldiers";
  return {};
}

// The game's two renderers, as the app makes them; they must go while the context is current.
struct Drawing {
  InterfaceRenderer interface;
  std::unique_ptr<SceneRenderer> scene;

  Drawing() {
    if (!interface.ready()) return;
    scene = std::make_unique<SceneRenderer>(interface.font());
    while (interface.sprites().LoadNext()) {
    }
  }
  bool ready() const { return scene != nullptr; }

  void Draw(Engine& engine) {
    glViewport(0, 0, kWidth, kHeight);
    scene->Draw(engine, kWidth, kHeight);
    interface.Draw(engine, kWidth, kHeight);
    glFinish();
  }
};

struct FrameSamples {
  std::vector<double> sim, draw, whole;

  static double Mean(const std::vector<double>& samples) {
    double sum = 0;
    for (const double sample : samples) sum += sample;
    return sum / static_cast<double>(std::max<size_t>(samples.size(), 1));
  }
  void Report(benchmark::State& state) const {
    state.counters["sim_us"] = Mean(sim);
    state.counters["draw_us"] = Mean(draw);
    state.counters["us_per_frame"] = Mean(whole);
    state.counters["p99_us"] = Percentile(whole, 0.99);
  }
};

void MeasureBattle(benchmark::State& state, Engine& engine, Drawing& drawing) {
  Autoplay bot;  // the person at the stick: their thinking is no part of the frame
  const auto frame = [&](FrameSamples* samples) {
    Input::BeginFrame();
    bot.Step();
    const Clock::time_point begin = Clock::now();
    engine.Frame(ShippedGame::FrameSeconds);
    const Clock::time_point stepped = Clock::now();
    drawing.Draw(engine);
    const Clock::time_point drawn = Clock::now();
    if (!samples) return;
    samples->sim.push_back(Microseconds(begin, stepped));
    samples->draw.push_back(Microseconds(stepped, drawn));
    samples->whole.push_back(Microseconds(begin, drawn));
    state.SetIterationTime(Microseconds(begin, drawn) / 1e6);
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame(nullptr);
  const size_t soldiersAtStart = AiManager::Instance().soldiers.size();
  FrameSamples samples;
  for (auto _ : state) frame(&samples);
  samples.Report(state);
  state.counters["soldiers_at_start"] = static_cast<double>(soldiersAtStart);
  state.counters["soldiers_at_end"] = static_cast<double>(AiManager::Instance().soldiers.size());
  state.counters["draw_calls"] = drawing.scene->stats().drawCalls;
  state.counters["instances"] = drawing.scene->stats().instances;
  state.counters["triangles"] = drawing.scene->stats().triangles;
}

void BM_BattleFrame(benchmark::State& state) {
  OffscreenContext context(kWidth, kHeight);
  if (!context.ready()) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  const std::optional<int32_t> level = PlayOrderIndex(kLevel);
  if (!level) {
    state.SkipWithError((std::string("the play order has no ") + kLevel).c_str());
    return;
  }
  ShippedGame game;
  if (const std::string problem = game.Start(*level, kSeed); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  Engine& engine = Engine::Current();
  engine.screen().width = kWidth;
  engine.screen().height = kHeight;
  while (!ShippedGame::Playing() && game.time() < kStartBound) game.Frame(false);
  if (!ShippedGame::Playing()) {
    state.SkipWithError("play never started");
    return;
  }
  if (const std::string problem = FillBattle(engine); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  try {
    Drawing drawing;
    if (!drawing.ready()) {
      state.SkipWithError("the interface renderer could not be made");
      return;
    }
    MeasureBattle(state, engine, drawing);
  } catch (const std::exception& error) {  // a shader the driver refuses
    state.SkipWithError(error.what());
  }
}
BENCHMARK(BM_BattleFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
