// Particle bursts: which reveal effect plays, and the shared explosion's coloured bursts.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "Recorder.h"
#include "effects/EffectsController.h"
#include "effects/EffectsTypes.h"

namespace vantle::testing {
namespace {

// Checks the effects controller by giving it motionless particle systems and reading back where
// their particles appear. The fixture builds an engine, hands the controller three reveal effects
// and one explosion, and wakes them once they are configured. The tests then call the controller
// and look at playing state, transforms and particle lists, mostly before another frame runs, so a
// burst has to exist as soon as the call returns.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// Lies away from the target positions used below, so an effect that was moved can be told from one
// that was left alone.
const glm::vec3 kHome{0, -10, 0};

// Motionless particles, so each one stays where its burst was emitted.
ParticleSystem& MakeEffect(GameObject& parent, const std::string& name) {
  GameObject& object = CreateObject(name);
  object.SetActive(false);  // configured before it wakes, so it does not play on awake
  object.transform().SetParent(&parent.transform());
  object.transform().SetPosition(kHome);
  auto& effect = object.AddComponent<ParticleSystem>();
  effect.playOnAwake = false;
  effect.loop = false;
  effect.startSpeed = 0;
  // Outlasts the single 1/60 frame that the explosion test steps, so no particle expires before
  // the second count.
  effect.startLifetime = 1;
  effect.shape = ParticleShape::Sphere;
  effect.radius = 0;
  return effect;
}

// An effects controller with three reveal effects and an explosion that has a cycle of its
// own (burst and rate), which the explosions must not use.
struct EffectsFixture {
  Engine engine;
  EffectsController* controller = nullptr;
  std::vector<ParticleSystem*> reveals;
  ParticleSystem* explosion = nullptr;

  EffectsFixture() {
    RegisterEffectsTypes();
    GameObject& effects = engine.CreateObject("Effects");
    controller = &effects.AddComponent<EffectsController>();
    for (int i = 0; i < 3; ++i) {
      ParticleSystem& reveal = MakeEffect(effects, "Reveal " + std::to_string(i));
      reveal.burstCount = 12;
      // With no continuous emission, a reveal that has just been played holds exactly its burst of
      // 12.
      reveal.emissionRate = 0;
      reveal.duration = 0.5f;
      reveals.push_back(&reveal);
      controller->confettiFxs.emplace_back(reveal);
    }
    explosion = &MakeEffect(effects, "Explosion");
    explosion->burstCount = 5;
    explosion->emissionRate = 50;
    controller->ps = *explosion;
    for (ParticleSystem* effect : reveals) effect->gameObject().SetActive(true);
    explosion->gameObject().SetActive(true);
    engine.Frame(1.0 / 60);
  }
};

TEST(RevealFx, PlaysTheFirstIdleEffectOrTheFirstOneWhenAllAreBusy) {
  struct Case {
    std::vector<bool> busy;
    size_t chosen;
  };
  const glm::vec3 target{4, 0, 2};
  // The choice is by list order: with 0 and 1 busy it falls to 2, with 1 and 2 busy it stays at 0,
  // and with all three busy it goes back to 0.
  for (const Case& c :
       {Case{{false, false, false}, 0}, Case{{true, false, false}, 1}, Case{{true, true, false}, 2},
        Case{{false, true, true}, 0}, Case{{true, true, true}, 0}}) {
    // A new fixture for each case keeps effects left playing by one case from counting as busy in
    // the next.
    EffectsFixture f;
    for (size_t i = 0; i < c.busy.size(); ++i)
      if (c.busy[i]) f.reveals[i]->Play();
    const bool wasBusy = c.busy[c.chosen];

    EffectsController::Instance().PlayRevealFx(target);
    for (size_t i = 0; i < f.reveals.size(); ++i) {
      const ParticleSystem& reveal = *f.reveals[i];
      // Comparing the two truth values checks both directions: the chosen effect moved to the
      // target, and the others did not.
      EXPECT_EQ(Near(reveal.transform().position(), target), i == c.chosen) << c.chosen << " " << i;
      EXPECT_EQ(reveal.isPlaying(), c.busy[i] || i == c.chosen) << c.chosen << " " << i;
    }
    // An effect that was already playing may still hold particles from its earlier start at kHome,
    // so the exact count and positions are checked for idle ones.
    if (!wasBusy) {
      const auto& burst = f.reveals[c.chosen]->particles();
      ASSERT_EQ(burst.size(), 12u);
      for (const Particle& particle : burst) EXPECT_TRUE(Near(particle.position, target));
    }
  }
}

TEST(RevealFx, PassesOverADestroyedEffectAndFailsWhenNoneIsLeft) {
  EffectsFixture f;
  Destroy(f.reveals[0]->gameObject());
  // The frame lets the destruction take effect. The controller's list is not edited here, so the
  // choice itself has to pass over the dead entry and land on index 1.
  f.engine.Frame(1.0 / 60);
  f.controller->PlayRevealFx({1, 1, 1});
  EXPECT_TRUE(f.reveals[1]->isPlaying());

  f.controller->confettiFxs.clear();
  // An empty list has no first effect to fall back to, and the call reports that by throwing
  // instead of doing nothing.
  EXPECT_THROW(f.controller->PlayRevealFx({1, 1, 1}), std::out_of_range);
}

TEST(Explosion, EmitsThirtyOfItsColourAtThePositionWhateverTheEffectsOwnEmission) {
  EffectsFixture f;
  const Color red(1, 0.3f, 0.3f, 1);
  EffectsController::Instance().PlayExplosion({1, 0, 2}, red);
  const auto& burst = f.explosion->particles();
  ASSERT_EQ(burst.size(), 30u);
  for (const Particle& particle : burst) {
    EXPECT_TRUE(Near(particle.position, {1, 0, 2}));
    EXPECT_EQ(particle.color, red);
  }
  EXPECT_FALSE(f.explosion->isEmitting());  // its own cycle was not started
  f.engine.Frame(1.0 / 60);
  // Had its own cycle been started, its burst of 5 or its rate of 50 could push the count past 30.
  EXPECT_EQ(f.explosion->particles().size(), 30u);
}

TEST(Explosion, TwoInOneFrameEachKeepTheirPlaceAndColour) {
  EffectsFixture f;
  const glm::vec3 first{1, 0, 1}, second{-3, 0, 5};
  const Color blue(0.3f, 0.55f, 1, 1), yellow(1, 0.8f, 0.25f, 1);
  f.controller->PlayExplosion(first, blue);
  f.controller->PlayExplosion(second, yellow);
  const auto& particles = f.explosion->particles();
  ASSERT_EQ(particles.size(), 60u);
  for (size_t i = 0; i < particles.size(); ++i) {
    // Particles are listed in the order they were emitted, so indices 0 to 29 belong to the first
    // call and 30 to 59 to the second.
    const bool early = i < 30;
    EXPECT_TRUE(Near(particles[i].position, early ? first : second)) << i;
    EXPECT_EQ(particles[i].color, early ? blue : yellow) << i;
  }
  // The shared transform has moved on to the second place while the first 30 particles stayed at
  // theirs, so moving the effect must not drag along particles already emitted.
  EXPECT_TRUE(Near(f.explosion->transform().position(), second));
}

}  // namespace
}  // namespace vantle::testing
