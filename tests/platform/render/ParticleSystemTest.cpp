// Particle systems: emission, cycles, motion in world space and deterministic randomness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <vector>

#include "platform/objects/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace vantle::testing {
namespace {

// Every run advances in steps of this fixed size, so a time such as 0.9 s is exactly 54 frames and
// results don't depend on the machine's speed.
constexpr double kFrame = 1.0 / 60;

struct ParticleFixture {
  Engine engine;

  // The fixed seed makes the tests that count or look for random outcomes, such as the colour
  // counts and cone directions, give the same result on every run.
  ParticleFixture() { engine.random().Seed(7); }

  // A system set up before it wakes, so playOnAwake sees the settings.
  ParticleSystem& Make(const std::function<void(ParticleSystem&)>& setUp, glm::vec3 position = {0, 0, 0}) {
    GameObject& object = engine.CreateObject("Effect");
    object.SetActive(false);
    object.transform().SetPosition(position);
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    setUp(system);
    object.SetActive(true);
    return system;
  }
  // A system that only emits when told to.
  ParticleSystem& MakeIdle(const std::function<void(ParticleSystem&)>& setUp = [](ParticleSystem&) {}) {
    // Capturing setUp by reference is fine because Make calls the lambda before it returns.
    // playOnAwake is cleared first, so setUp could still turn it back on.
    return Make([&](ParticleSystem& system) {
      system.playOnAwake = false;
      setUp(system);
    });
  }
  void RunFor(double seconds) {
    // Rounding matters because seconds / kFrame can land just under a whole number, and plain
    // truncation would then drop a frame.
    for (int frames = static_cast<int>(std::lround(seconds / kFrame)); frames > 0; --frames)
      engine.Frame(kFrame);
  }
};

TEST(ParticleSystem, EmittedParticlesTakeTheStartValuesAndGoAfterTheirLifetime) {
  ParticleFixture f;
  const Color orange(1, 0.5f, 0, 1);
  ParticleSystem& system = f.MakeIdle([&](ParticleSystem& s) {
    s.startColor = orange;
    s.startLifetime = 1;
    s.startSpeed = 3;
    s.startSize = 0.2f;
  });
  EXPECT_FALSE(system.isPlaying());
  // Emit is called without Play, so the system has live particles but no running emission cycle.
  // That is the state in which isPlaying is true and isEmitting is false.
  system.Emit(30);
  ASSERT_EQ(system.particles().size(), 30u);
  EXPECT_TRUE(system.isPlaying()) << "alive particles count as playing";
  EXPECT_FALSE(system.isEmitting());
  for (const Particle& particle : system.particles()) {
    EXPECT_EQ(particle.color, orange);
    EXPECT_FLOAT_EQ(particle.size, 0.2f);
    EXPECT_NEAR(glm::length(particle.velocity), 3, 1e-4f);
    EXPECT_FLOAT_EQ(particle.age, 0);
  }
  f.RunFor(0.9);
  EXPECT_EQ(system.particles().size(), 30u);
  EXPECT_NEAR(system.particles().front().age, 0.9f, 1e-4f);
  // Together with the 0.9 s before, this reaches 63 frames or 1.05 s, past the lifetime of 1 s.
  // Both checks keep clear of the exact lifetime, where float rounding would decide the result.
  f.RunFor(0.15);
  EXPECT_TRUE(system.particles().empty());
  EXPECT_FALSE(system.isPlaying());
}

TEST(ParticleSystem, ConfettiTakesEveryColourOfItsListAndNoOther) {
  ParticleFixture f;
  const std::vector<Color> colours = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
  ParticleSystem& system = f.MakeIdle([&](ParticleSystem& s) {
    // White is not in the list, so a particle that fell back to startColor would fail the lookup
    // below.
    s.startColor = Color::White();
    s.startColors = colours;
  });
  system.Emit(200);
  std::vector<int> seen(colours.size(), 0);
  for (const Particle& particle : system.particles()) {
    const auto found = std::find(colours.begin(), colours.end(), particle.color);
    // This has to be an ASSERT: if the colour is missing, found is the end iterator and the next
    // line would index one past the end of seen.
    ASSERT_NE(found, colours.end()) << "the start colour is not used while the list has colours";
    ++seen[found - colours.begin()];
  }
  // An even choice gives about 67 of 200 to each colour, with a standard deviation near 7, so 30
  // leaves wide room for chance yet catches a colour that is rarely picked.
  for (int count : seen) EXPECT_GT(count, 30) << "each colour about a third of the time";
}

TEST(ParticleSystem, EmissionStopsAtMaxParticles) {
  ParticleFixture f;
  ParticleSystem& system = f.MakeIdle([](ParticleSystem& s) { s.maxParticles = 10; });
  // The two calls ask for 14 in total, so the second has room for just 3 of its 7. The excess is
  // dropped without an error.
  system.Emit(7);
  system.Emit(7);
  EXPECT_EQ(system.particles().size(), 10u);
}

// The expected velocity is -9.81 times the modifier times one second, so 0.5 gives -4.905 and a
// negative modifier makes the particle rise.
struct Fall {
  float gravityModifier;
  float expectedVelocityY;  // after one second, from rest
};

class ParticleGravity : public ::testing::TestWithParam<Fall> {};

TEST_P(ParticleGravity, PullsDownInProportionToTheModifier) {
  ParticleFixture f;
  ParticleSystem& system = f.MakeIdle([](ParticleSystem& s) {
    // With no start speed, all velocity comes from gravity. The lifetime of 10 s keeps the
    // particle alive through the run, which front() below depends on.
    s.startSpeed = 0;
    s.startLifetime = 10;
    s.gravityModifier = GetParam().gravityModifier;
  });
  system.Emit(1);
  f.RunFor(1);
  const Particle& particle = system.particles().front();
  EXPECT_NEAR(particle.velocity.y, GetParam().expectedVelocityY, 1e-3f);
  // Fallen about g t² / 2 (the stepping is coarse, so loosely).
  EXPECT_NEAR(particle.position.y, GetParam().expectedVelocityY / 2, 0.15f);
  EXPECT_FLOAT_EQ(particle.position.x, 0);
}

INSTANTIATE_TEST_SUITE_P(ParticleSystem, ParticleGravity,
                         ::testing::Values(Fall{0, 0}, Fall{1, -9.81f}, Fall{0.5f, -4.905f},
                                           Fall{-1, 9.81f}));

TEST(ParticleSystem, ANarrowConeFliesAlongTheEmittersForwardInWorldSpace) {
  ParticleFixture f;
  ParticleSystem& system = f.MakeIdle([](ParticleSystem& s) {
    s.shape = ParticleShape::Cone;
    s.angle = 0;
    s.startSpeed = 2;
  });
  // The emitter is placed and turned after it was set up, so Emit must read the transform when
  // called. Starting at x = 1 and flying at speed 2 along +x for 0.5 s, the particles end at x =
  // 2.
  system.transform().SetPosition({1, 0, 0});
  system.transform().SetEulerAngles({0, 90, 0});  // forward is +x
  system.Emit(3);
  // If particles were stored relative to the emitter, this move would carry them along to about x
  // = -49.
  system.transform().SetPosition({-50, 0, 0});  // emitted particles stay where they are
  f.RunFor(0.5);
  for (const Particle& particle : system.particles())
    EXPECT_TRUE(glm::all(glm::epsilonEqual(particle.position, glm::vec3(2, 0, 0), 1e-4f)));
}

TEST(ParticleSystem, ShapesKeepToTheirAngleAndRadius) {
  ParticleFixture f;
  ParticleSystem& cone = f.MakeIdle([](ParticleSystem& s) {
    s.shape = ParticleShape::Cone;
    s.angle = 30;
    s.radius = 0.5f;
  });
  cone.transform().SetEulerAngles({-90, 0, 0});  // forward is up
  // With the emitter at the origin and its axis along +y, direction.y is the cosine of the angle
  // off the axis, and the length of a position is its distance from the base centre. No frame runs
  // before the checks, so positions are still the starting ones.
  cone.Emit(200);
  bool spread = false;
  for (const Particle& particle : cone.particles()) {
    const glm::vec3 direction = glm::normalize(particle.velocity);
    EXPECT_GE(direction.y, std::cos(glm::radians(30.0f)) - 1e-4f);
    EXPECT_LE(glm::length(particle.position), 0.5f + 1e-4f);
    EXPECT_NEAR(particle.position.y, 0, 1e-4f) << "starts on the base disc";
    // A direction.y below cos 15° (about 0.966) means more than 15° off the axis. One such
    // particle is enough to show that the directions aren't bunched around the centre.
    spread = spread || direction.y < std::cos(glm::radians(15.0f));
  }
  EXPECT_TRUE(spread) << "directions fill the cone, not only its axis";

  ParticleSystem& sphere = f.MakeIdle([](ParticleSystem& s) {
    s.shape = ParticleShape::Sphere;
    s.radius = 2;
  });
  sphere.Emit(200);
  bool below = false;
  for (const Particle& particle : sphere.particles()) {
    EXPECT_LE(glm::length(particle.position), 2 + 1e-4f);
    // The sphere is centred on the origin, so a position also points outwards, and a non-negative
    // dot product means the velocity does not lead back in. The slack covers rounding for starts
    // near the centre.
    EXPECT_GE(glm::dot(particle.position, particle.velocity), -1e-4f) << "flies outwards";
    below = below || particle.velocity.y < 0;
  }
  EXPECT_TRUE(below) << "every direction, not one hemisphere";
}

TEST(ParticleSystem, ANonLoopingBurstPlaysUntilItsLastParticleIsGone) {
  ParticleFixture f;
  ParticleSystem& system = f.Make([](ParticleSystem& s) {
    s.loop = false;
    s.duration = 0.5f;
    s.emissionRate = 0;
    s.burstCount = 20;
    s.startLifetime = 1;
  });
  // No frame has run yet, so the burst must come out during waking itself and not on the first
  // update.
  EXPECT_EQ(system.particles().size(), 20u) << "played on waking";
  EXPECT_TRUE(system.isEmitting());
  // At 0.6 s the cycle of 0.5 s is over but the particles, with a lifetime of 1 s, are still
  // alive. The next 0.5 s takes them to 1.1 s, and only then does playing end.
  f.RunFor(0.6);
  EXPECT_FALSE(system.isEmitting());
  EXPECT_TRUE(system.isPlaying());
  EXPECT_EQ(system.particles().size(), 20u) << "no second burst";
  f.RunFor(0.5);
  EXPECT_FALSE(system.isPlaying());
  system.Play();
  EXPECT_EQ(system.particles().size(), 20u) << "plays again when told";
}

TEST(ParticleSystem, ALoopingSystemBurstsEachCycleAndEmitsAtItsRate) {
  ParticleFixture f;
  // Nothing expires within the lifetime of 10 s, so the number of live particles equals the number
  // emitted so far. The run of 1.25 s ends midway between the bursts at 1.0 and 1.5 s.
  ParticleSystem& bursts = f.Make([](ParticleSystem& s) {
    s.duration = 0.5f;
    s.emissionRate = 0;
    s.burstCount = 5;
    s.startLifetime = 10;
  });
  ParticleSystem& stream = f.Make([](ParticleSystem& s) {
    s.duration = 0.3f;
    s.emissionRate = 30;
    s.startLifetime = 10;
  });
  f.RunFor(1.25);
  EXPECT_EQ(bursts.particles().size(), 15u);  // at 0, 0.5 and 1.0 s
  // The rate gives 37.5 particles, so 37 or 38 pass. The 0.3 s cycle wraps four times in the run,
  // and emission has to carry on across each wrap to reach that count.
  EXPECT_NEAR(static_cast<double>(stream.particles().size()), 30 * 1.25, 1);
  EXPECT_TRUE(bursts.isEmitting());
}

TEST(ParticleSystem, StopEndsEmissionAndLetsParticlesFinish) {
  ParticleFixture f;
  ParticleSystem& system = f.Make([](ParticleSystem& s) {
    s.emissionRate = 60;
    s.startLifetime = 0.5f;
  });
  f.RunFor(0.25);
  system.Stop();
  const size_t alive = system.particles().size();
  // Without live particles here, the equal count after 0.1 s would prove nothing.
  ASSERT_GT(alive, 0u);
  // The oldest particle is at most about 0.35 s old after this, under its lifetime of 0.5 s, so a
  // changed count could only come from new emission. The later 0.5 s outlasts even the youngest.
  f.RunFor(0.1);
  EXPECT_EQ(system.particles().size(), alive);
  EXPECT_TRUE(system.isPlaying());
  f.RunFor(0.5);
  EXPECT_FALSE(system.isPlaying());
}

TEST(ParticleSystem, FollowsScaledTime) {
  ParticleFixture f;
  ParticleSystem& system = f.MakeIdle([](ParticleSystem& s) { s.startLifetime = 1; });
  system.Emit(1);
  f.engine.clock().timeScale = 0;
  // At normal speed these two seconds would outlast the lifetime of 1 s, so a system that used
  // unscaled time would have no particle left.
  f.RunFor(2);
  ASSERT_EQ(system.particles().size(), 1u);
  EXPECT_FLOAT_EQ(system.particles().front().age, 0);
  EXPECT_EQ(system.particles().front().position, glm::vec3(0));
}

TEST(ParticleSystem, DisablingClearsAndEnablingPlaysOnAwakeAgain) {
  ParticleFixture f;
  ParticleSystem& system = f.Make([](ParticleSystem& s) { s.burstCount = 4; });
  f.RunFor(0.1);
  system.SetEnabled(false);
  EXPECT_FALSE(system.isPlaying());
  EXPECT_TRUE(system.particles().empty());
  system.SetEnabled(true);
  EXPECT_TRUE(system.isEmitting());
  // The emission rate is left at its default, so exactly 4 holds only because no frame runs
  // between enabling and this check.
  EXPECT_EQ(system.particles().size(), 4u);
}

TEST(ParticleSystem, ACopyTakesTheSettingsButNotTheParticles) {
  ParticleFixture f;
  ParticleSystem& source = f.MakeIdle([](ParticleSystem& s) { s.startSpeed = 9; });
  source.Emit(5);
  const ParticleSystem& copy =
      *Instantiate(source.gameObject(), {0, 0, 0}, glm::quat(1, 0, 0, 0)).GetComponent<ParticleSystem>();
  EXPECT_TRUE(copy.particles().empty());
  // Systems play on waking unless told otherwise, so this also shows that the cleared playOnAwake
  // was copied.
  EXPECT_FALSE(copy.isPlaying());
  EXPECT_FLOAT_EQ(copy.startSpeed, 9);
  EXPECT_EQ(source.particles().size(), 5u);
}

std::vector<Particle> RunSeeded(uint64_t seed) {
  ParticleFixture f;
  // This replaces the fixture's seed and must come before Make, because the burst on waking
  // already draws random numbers.
  f.engine.random().Seed(seed);
  ParticleSystem& system = f.Make([](ParticleSystem& s) {
    s.shape = ParticleShape::Sphere;
    s.radius = 1;
    s.emissionRate = 40;
    s.burstCount = 10;
  });
  f.RunFor(0.5);
  return system.particles();
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticles) {
  const std::vector<Particle> first = RunSeeded(42);
  const std::vector<Particle> again = RunSeeded(42);
  // A different seed guards against a system that ignores the seed, which would pass the
  // comparison of the two equal runs.
  const std::vector<Particle> other = RunSeeded(43);
  ASSERT_EQ(first.size(), again.size());
  ASSERT_FALSE(first.empty());
  for (size_t i = 0; i < first.size(); ++i) {
    // The comparison is exact on purpose: equal seeds and equal frame steps must repeat the same
    // arithmetic, so no tolerance is needed.
    EXPECT_EQ(first[i].position, again[i].position);
    EXPECT_EQ(first[i].velocity, again[i].velocity);
  }
  EXPECT_NE(first.front().position, other.front().position);
}

}  // namespace
}  // namespace vantle::testing
