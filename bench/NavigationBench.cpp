// Frame cost of navigation: armies of followers that renew their destination to their
// leader every frame, while the leaders walk circles over a 60 m ground with obstacles. Past
// 2,000 agents the ground is that field repeated side by side, each with its own armies of the
// same size, so that a larger count packs no more agents into an army or onto a square metre
// and the cost per agent compares across the counts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FrameTiming.h"
#include "platform/navigation/Navigation.h"
#include "platform/objects/Engine.h"

namespace {

using namespace vantle;

// Walks a circle: picks the next point ahead once the last one is close.
class CircleWalker final : public Component {
 public:
  glm::vec3 center{0};
  float radius = 5;
  float angle = 0;
  void OnUpdate() override {
    NavMeshAgent& agent = *GetComponent<NavMeshAgent>();
    if (agent.hasPath() && agent.remainingDistance() > 2) return;
    angle += 0.6f;
    agent.SetDestination(center + radius * glm::vec3(std::cos(angle), 0, std::sin(angle)));
  }
};

// Holds its own agent, as the game's soldiers do, so that the frame measured is the crowd's.
class Follower final : public Component {
 public:
  Ref<NavMeshAgent> leader;
  Ref<NavMeshAgent> self;
  void OnUpdate() override {
    NavMeshAgent* target = leader.Get();
    NavMeshAgent* walker = self.Get();
    if (target && walker) walker->SetDestination(target->transform().position());
  }
};

constexpr int kLeadersPerField = 8;
constexpr int kAgentsPerField = 2000;
constexpr float kField = 60;  // metres

// Fields along each side of a square ground for `count` agents: one up to 2,000 agents.
int FieldsPerSide(int count) {
  return std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<double>(count) / kAgentsPerField))));
}

// The centre of each field of the ground.
std::vector<glm::vec3> FieldCentres(int perSide) {
  std::vector<glm::vec3> centres;
  const float first = -0.5f * kField * static_cast<float>(perSide - 1);
  for (int row = 0; row < perSide; ++row)
    for (int column = 0; column < perSide; ++column)
      centres.emplace_back(first + kField * static_cast<float>(column), 0,
                           first + kField * static_cast<float>(row));
  return centres;
}

void BuildArena(const std::vector<glm::vec3>& fields) {
  GameObject& ground = CreateObject("Ground");
  const float side = kField * std::sqrt(static_cast<float>(fields.size()));
  ground.AddComponent<NavMeshSurface>().size = {side, 0, side};
  for (const glm::vec3& field : fields) {
    for (const glm::vec3 at : {glm::vec3(0, 0, 0), glm::vec3(12, 0, -6), glm::vec3(-10, 0, 9)}) {
      GameObject& box = CreateObject("Obstacle");
      box.transform().SetPosition(field + at);
      NavMeshObstacle& obstacle = box.AddComponent<NavMeshObstacle>();
      obstacle.center = {0, 1, 0};
      obstacle.size = {3, 2, 3};
    }
  }
}

// On the mesh point nearest to `position`, so nobody starts inside an obstacle.
NavMeshAgent& Spawn(const glm::vec3& position) {
  GameObject& object = CreateObject("Agent");
  const auto onMesh =
      Engine::Current().Service<NavigationSystem>().SamplePosition(object.scene(), position, 30);
  object.transform().SetPosition(onMesh.value_or(position));
  return object.AddComponent<NavMeshAgent>();
}

// `count` agents in all: kLeadersPerField leaders in each field, and followers standing in
// rings around them, dealt out in turn.
void BuildArmies(const std::vector<glm::vec3>& fields, int count) {
  std::vector<NavMeshAgent*> leaders;
  for (const glm::vec3& field : fields) {
    for (int i = 0; i < kLeadersPerField; ++i) {
      const float heading = 6.2831853f * static_cast<float>(i) / kLeadersPerField;
      const glm::vec3 home = field + 15.0f * glm::vec3(std::cos(heading), 0, std::sin(heading));
      NavMeshAgent& leader = Spawn(home + glm::vec3(5, 0, 0));
      leader.avoidancePriority = 0;
      leader.speed = 3;
      leader.gameObject().AddComponent<CircleWalker>().center = home;
      leaders.push_back(&leader);
    }
  }
  const int armies = static_cast<int>(leaders.size());
  for (int k = 0; k < count - armies; ++k) {
    NavMeshAgent& leader = *leaders[static_cast<size_t>(k % armies)];
    const int j = k / armies;
    const float ring = 1.0f + 0.55f * std::sqrt(static_cast<float>(j));
    const float around = 2.4f * static_cast<float>(j);
    NavMeshAgent& soldier =
        Spawn(leader.transform().position() + ring * glm::vec3(std::cos(around), 0, std::sin(around)));
    soldier.radius = 0.4f;
    soldier.speed = 4;
    soldier.stoppingDistance = 1.5f;
    soldier.avoidance = NavAvoidance::Separation;
    Follower& follower = soldier.gameObject().AddComponent<Follower>();
    follower.leader = leader;
    follower.self = soldier;
  }
}

// One whole frame: the crowd step, the priority passes, every agent's transform and every
// follower's renewed destination.
void BM_FrameOfFollowingArmies(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  Engine engine;
  RegisterNavigationTypes();
  const std::vector<glm::vec3> fields = FieldCentres(FieldsPerSide(count));
  BuildArena(fields);
  BuildArmies(fields, count);
  for (int i = 0; i < 180; ++i) engine.Frame(1.0 / 60);  // first searches done, armies formed
  const double perFrame = MeanFrameMicroseconds(state, engine);
  state.counters["us_per_frame"] = perFrame;
  state.counters["us_per_agent"] = perFrame / count;
}
// A fixed number of frames: the armies wander, and the frames measured must be the same ones.
BENCHMARK(BM_FrameOfFollowingArmies)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
