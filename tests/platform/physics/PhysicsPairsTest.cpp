// The pairs the physics world makes, against a brute force over every two colliders: scenes of
// moving and static spheres, solid and trigger, on layers that exclude one another, while
// colliders flip between trigger and solid, change layers, freeze, leave, come back and are
// made (moving the world's records in memory). Positions and radii sit on a grid of binary
// fractions, so the exact distance tests agree with the model's to the bit, touching included.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <tuple>

#include "Recorder.h"
#include "platform/physics/Physics.h"

namespace vantle::testing {
namespace {

class Probe final : public Component {
 public:
  Probe(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnTriggerEnter(Collider& other) override { journal_->push_back(label_ + ".Enter:" + other.name()); }
  void OnTriggerStay(Collider& other) override { journal_->push_back(label_ + ".Stay:" + other.name()); }

 private:
  Journal* journal_;
  std::string label_;
};

constexpr float kGrid = 0.25f;
constexpr int kHalfCells = 16;  // the field is 8 m square
const int kLayers[] = {0, 8, 9};
const uint32_t kExcludes[] = {0, 1u << 8, (1u << 8) | (1u << 9), 1u << 0};

// What a scene holds and what is done to it between steps.
struct SceneCase {
  const char* name;
  int colliders;  // at the start
  int triggerPercent, staticPercent, selfExcludingPercent, mixedLayerPercent;
  bool flipsFlags, joinsAndLeaves, freezes;
};
void PrintTo(const SceneCase& row, std::ostream* out) { *out << row.name; }

// One collider as the model sees it: where and how the world filed it.
struct Entry {
  GameObject* object;
  SphereCollider* collider;
  std::string name;
  bool inWorld = true;
  bool gone = false;  // destroyed
  int epoch = 0;      // counts its filings: a new one starts its overlaps over
  bool trigger = false, isStatic = false;
  int layer = 0;
  uint32_t exclude = 0;
  glm::vec3 at{0};
};

using PairKey = std::tuple<int, int, int, int>;  // two entries and their epochs

struct Scene {
  Journal journal;
  Engine engine;
  SceneCase setup;
  std::mt19937 random;
  std::vector<Entry> entries;
  std::set<PairKey> overlapping;  // at the last step
  std::vector<std::unique_ptr<char[]>> clutter;
  bool clutters;  // allocates between colliders, so records land elsewhere in memory

  Scene(const SceneCase& row, bool clutter) : setup(row), random(97), clutters(clutter) {
    engine.clock().fixedDeltaTime = 1e6f;  // frames only tidy up; the test runs each step
    for (int i = 0; i < row.colliders; ++i) Make();
  }

  int Roll(int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); }
  bool Percent(int p) { return Roll(100) < p; }
  float Cell() { return kGrid * static_cast<float>(Roll(2 * kHalfCells + 1) - kHalfCells); }

  void Make() {
    if (clutters) clutter.push_back(std::make_unique<char[]>(16 + 997 * entries.size() % 4096));
    const std::string name = "C" + std::to_string(entries.size());
    GameObject& object = engine.CreateObject(name);
    object.transform().SetPosition({Cell(), 0, Cell()});
    int layer = 0;
    uint32_t exclude = 0;
    if (Percent(setup.selfExcludingPercent)) {
      layer = 8;
      exclude = 1u << 8;
    } else if (Percent(setup.mixedLayerPercent)) {
      layer = kLayers[Roll(3)];
      exclude = kExcludes[Roll(4)];
    }
    object.SetLayer(layer);
    object.AddComponent<Probe>(&journal, name);
    SphereCollider shape;
    shape.radius = kGrid * static_cast<float>(1 + Roll(4));
    shape.isTrigger = Percent(setup.triggerPercent);
    shape.isStatic = Percent(setup.staticPercent);
    shape.excludeLayers = exclude;
    // Half join as configured, half join plain and are configured after (taking effect at the
    // next step).
    SphereCollider* sphere = nullptr;
    if (Percent(50)) {
      sphere = &object.AddComponent<SphereCollider>(shape);
    } else {
      sphere = &object.AddComponent<SphereCollider>();
      sphere->radius = shape.radius;
      sphere->isTrigger = shape.isTrigger;
      sphere->isStatic = shape.isStatic;
      sphere->excludeLayers = shape.excludeLayers;
    }
    entries.push_back({&object, sphere, name});
    Refile(entries.back());
  }

  // The flags the collider has now, as the world files them on joining or at a step.
  static void Refile(Entry& e) {
    ++e.epoch;
    e.trigger = e.collider->isTrigger;
    e.isStatic = e.collider->isStatic;
    e.layer = e.object->layer();
    e.exclude = e.collider->excludeLayers;
    e.at = e.object->transform().position();
  }

  static bool Meet(const Entry& a, const Entry& b) {
    const auto bit = [](int layer) { return 1u << layer; };
    return (a.trigger || b.trigger) && !(a.isStatic && b.isStatic) && !(a.exclude & bit(b.layer)) &&
           !(b.exclude & bit(a.layer));
  }
  static bool Overlap(const Entry& a, const Entry& b) {
    const glm::vec3 d = a.at - b.at;
    const float reach = a.collider->radius + b.collider->radius;
    return glm::dot(d, d) <= reach * reach;
  }

  // The step as the world should take it, and the calls it should make.
  Calls Expect() {
    for (Entry& e : entries) {
      if (!e.inWorld || e.isStatic) continue;
      const bool changed = e.collider->isTrigger != e.trigger || e.collider->isStatic ||
                           e.object->layer() != e.layer || e.collider->excludeLayers != e.exclude;
      if (changed)
        Refile(e);
      else
        e.at = e.object->transform().position();
    }
    Calls calls;
    std::set<PairKey> now;
    for (size_t i = 0; i < entries.size(); ++i)
      for (size_t j = i + 1; j < entries.size(); ++j) {
        const Entry& a = entries[i];
        const Entry& b = entries[j];
        if (!a.inWorld || !b.inWorld || !Meet(a, b) || !Overlap(a, b)) continue;
        const PairKey key{static_cast<int>(i), a.epoch, static_cast<int>(j), b.epoch};
        now.insert(key);
        const bool entered = !overlapping.count(key);
        for (const auto& [x, y] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
          if (!x->trigger) continue;
          if (entered) calls.push_back(x->name + ".Enter:" + y->name);
          calls.push_back(x->name + ".Stay:" + y->name);
        }
      }
    overlapping = std::move(now);
    return calls;
  }

  Entry& Pick() { return entries[static_cast<size_t>(Roll(static_cast<int>(entries.size())))]; }

  void Move() {
    for (Entry& e : entries) {
      if (e.gone || e.collider->isStatic) continue;
      glm::vec3 at = e.object->transform().position();
      if (Percent(5)) {
        at = {Cell(), 0, Cell()};  // far beyond its filed box
      } else {
        at.x = std::clamp(at.x + kGrid * static_cast<float>(Roll(3) - 1), -4.0f, 4.0f);
        at.z = std::clamp(at.z + kGrid * static_cast<float>(Roll(3) - 1), -4.0f, 4.0f);
      }
      e.object->transform().SetPosition(at);
    }
  }

  // Changes between steps; static colliders keep what they joined with, as the world does.
  void Change() {
    for (int n = 0; n < 3; ++n) {
      Entry& e = Pick();
      if (e.gone) continue;
      const bool moving = !e.collider->isStatic;
      switch (Roll(8)) {
        case 0:
          if (setup.flipsFlags && moving) e.collider->isTrigger = !e.collider->isTrigger;
          break;
        case 1:
          if (setup.flipsFlags && moving) e.object->SetLayer(kLayers[Roll(3)]);
          break;
        case 2:
          if (setup.flipsFlags && moving) e.collider->excludeLayers = kExcludes[Roll(4)];
          break;
        case 3:
          if (setup.freezes && moving) e.collider->isStatic = true;
          break;
        case 4:
          if (!setup.joinsAndLeaves) break;
          e.inWorld = !e.inWorld;
          e.collider->SetEnabled(e.inWorld);
          if (e.inWorld) Refile(e);
          break;
        case 5:
          if (!setup.joinsAndLeaves || !e.inWorld) break;
          e.inWorld = false;
          e.gone = true;
          Destroy(*e.object);
          break;
        default:
          if (setup.joinsAndLeaves) Make();
      }
    }
  }

  // One step: the calls it made, after checking them against the model.
  Calls StepAndCheck(int step) {
    Move();
    if (step > 0) Change();
    Calls expected = Expect();
    journal.clear();
    engine.Service<PhysicsWorld>().Step();
    Calls heard = journal;
    const auto isStay = [](const std::string& call) { return call.find(".Stay:") != std::string::npos; };
    const auto firstStay = std::find_if(heard.begin(), heard.end(), isStay);
    EXPECT_TRUE(std::all_of(firstStay, heard.end(), isStay)) << "step " << step;
    Calls sorted = heard;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected) << "step " << step;
    CheckQueries(step);
    engine.Frame(1.0 / 60.0);  // destroyed objects leave
    return heard;
  }

  // Queries find every collider where the step placed it, solid movers included.
  void CheckQueries(int step) {
    for (int q = 0; q < 4; ++q) {
      const glm::vec3 center{Cell(), 0, Cell()};
      const float radius = kGrid * static_cast<float>(Roll(5));
      const uint32_t mask = q == 0 ? Physics::kAllLayers : 1u << kLayers[Roll(3)];
      std::vector<std::string> expected, found;
      std::optional<std::pair<float, std::string>> nearest;  // highest cap under a downward ray
      bool tie = false;
      for (const Entry& e : entries) {
        if (!e.inWorld || !(mask & (1u << e.layer))) continue;
        const glm::vec3 d = e.at - center;
        const float r = e.collider->radius;
        if (glm::dot(d, d) <= (radius + r) * (radius + r)) expected.push_back(e.name);
        const float cap = r * r - (d.x * d.x + d.z * d.z);
        if (cap < 0) continue;
        tie = tie || (nearest && nearest->first == cap);
        if (!nearest || cap > nearest->first) nearest = {cap, e.name};
      }
      for (Collider* collider : Physics::OverlapSphere(center, radius, mask))
        found.push_back(collider->name());
      std::sort(expected.begin(), expected.end());
      std::sort(found.begin(), found.end());
      EXPECT_EQ(found, expected) << "step " << step;
      const auto hit = Physics::Raycast(center + glm::vec3(0, 10, 0), {0, -1, 0}, 20, mask);
      if (nearest && (tie || nearest->first == 0)) continue;  // grazing or level: either may come first
      ASSERT_EQ(hit.has_value(), nearest.has_value()) << "step " << step;
      if (hit) EXPECT_EQ(hit->collider->name(), nearest->second) << "step " << step;
    }
  }

  std::vector<Calls> Run(int steps) {
    std::vector<Calls> all;
    for (int step = 0; step < steps; ++step) all.push_back(StepAndCheck(step));
    return all;
  }
};

constexpr int kSteps = 60;

class WorldPairs : public ::testing::TestWithParam<SceneCase> {};

TEST_P(WorldPairs, EveryStepCallsExactlyWhatTheBruteForceFinds) {
  Scene scene(GetParam(), false);
  scene.Run(kSteps);
}

TEST_P(WorldPairs, TheSameWorkGivesTheSameCallsInTheSameOrderWhereverTheRecordsLie) {
  const auto run = [](bool clutter) { return Scene(GetParam(), clutter).Run(kSteps); };
  const std::vector<Calls> plain = run(false);
  const std::vector<Calls> cluttered = run(true);
  ASSERT_EQ(plain.size(), cluttered.size());
  for (size_t step = 0; step < plain.size(); ++step)
    EXPECT_EQ(plain[step], cluttered[step]) << "step " << step;
}

const SceneCase kScenes[] = {
    // name, colliders, trigger %, static %, self-excluding %, mixed layers %, flips, joins, freezes
    {"SolidMoversAmongTriggers", 60, 25, 0, 0, 0, false, false, false},
    {"SolidMoversThroughStaticTriggers", 60, 15, 30, 0, 0, false, false, false},
    {"TriggersAmongStaticSolids", 60, 40, 40, 0, 0, false, false, false},
    {"SoldiersWithSolidsAndTriggers", 70, 40, 15, 40, 0, false, false, false},
    {"MixedLayersAndExcludes", 60, 40, 20, 10, 60, false, false, false},
    {"FlagsLayersAndExcludesChange", 60, 40, 15, 20, 40, true, false, false},
    {"CollidersLeaveReturnAndAreMade", 40, 40, 15, 20, 30, false, true, false},
    {"MoversFreeze", 50, 40, 0, 20, 20, false, false, true},
    {"EverythingAtOnce", 50, 40, 15, 20, 30, true, true, true},
};

INSTANTIATE_TEST_SUITE_P(Physics, WorldPairs, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// Crowds with no trigger in them: however packed and whatever their layers, the world never
// holds a pair of two of them.
TEST(PhysicsPairs, SolidsNeverPairWithEachOther) {
  struct Crowd {
    const char* name;
    int staticPercent, selfExcludingPercent, mixedLayerPercent;
  };
  const Crowd crowds[] = {
      {"MovingOnOneLayer", 0, 0, 0},
      {"MovingAndStatic", 40, 0, 0},
      {"SelfExcluding", 0, 100, 0},
      {"MixedLayers", 20, 20, 60},
  };
  for (const Crowd& crowd : crowds) {
    SCOPED_TRACE(crowd.name);
    const SceneCase row{
        crowd.name, 150,  0,    crowd.staticPercent, crowd.selfExcludingPercent, crowd.mixedLayerPercent,
        false,      true, false};
    Scene scene(row, false);
    for (int step = 0; step < 20; ++step) {
      EXPECT_TRUE(scene.StepAndCheck(step).empty());
      EXPECT_EQ(scene.engine.Service<PhysicsWorld>().lastStep().candidatePairs, 0);
    }
  }
}

}  // namespace
}  // namespace vantle::testing
