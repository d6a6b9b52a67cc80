// The shipped effect templates, wired the way the world scene holds them.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "SceneText.h"
#include "effects/EffectsController.h"
#include "effects/EffectsTypes.h"
#include "effects/TextManager.h"
#include "platform/EngineRegistration.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Camera.h"

namespace vantle::testing {
namespace {

// The game's content folder, with the services of tests/effects/content/EffectsServices.json
// loaded as a scene and a main camera beside them.
struct ShippedEffects {
  Engine engine;

  // The types are registered and the content library is set before the scene is loaded, since the
  // load needs both. The paths are relative, so the test has to run from the folder that holds
  // both content and tests.
  ShippedEffects() {
    RegisterEngineTypes();
    RegisterEffectsTypes();
    SetContent(engine, std::make_unique<ContentLibrary>(engine, "content"));
    const std::string scene = ReadText("tests/effects/content/EffectsServices.json");
    EXPECT_FALSE(scene.empty());
    AsyncOperation load = LoadSceneText(engine, ContentOf(engine), "Effects", scene, "EffectsServices.json");
    // The load is checked only after a frame has run, which gives the operation the chance to
    // finish.
    Step();
    EXPECT_TRUE(load.isDone() && !load.failed());
    GameObject& camera = engine.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    camera.transform().SetEulerAngles({52, 0, 0});
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
};

TEST(ShippedEffects, TheServicesAreWiredAndNothingPlaysOnItsOwn) {
  ShippedEffects f;
  TextManager& texts = TextManager::Instance();
  ASSERT_TRUE(texts.pool);
  EXPECT_FALSE(texts.pool->instantiatedPrefabs.empty());
  EffectsController& effects = EffectsController::Instance();
  ASSERT_EQ(effects.confettiFxs.size(), 3u);
  for (const auto& reveal : effects.confettiFxs) {
    ASSERT_TRUE(reveal);
    EXPECT_FALSE(reveal->isPlaying());
  }
  ASSERT_TRUE(effects.ps);
  // One second is time enough for an effect that was left to start by itself to emit something.
  f.Step(60);
  EXPECT_TRUE(effects.ps->particles().empty());
}

TEST(ShippedEffects, AFloatingTextFadesOutCompletelyAndStaysHidden) {
  ShippedEffects f;
  TextManager::Instance().PlayText("+10", {0, 1, 0}, 48);
  // The first text played takes the first instance of the pool, so the front one is the text to
  // watch.
  const TextPrefab& text = *TextManager::Instance().pool->instantiatedPrefabs.front();
  EXPECT_FLOAT_EQ(text.text->color.a, 1);
  float previous = 1;
  // The cast rounds down, and the two extra frames make up for that: a fade of 1 s is watched for
  // 62 frames.
  const int frames = static_cast<int>(text.tween->duration * 60) + 2;
  for (int i = 0; i < frames; ++i) {
    f.Step();
    const float alpha = text.text->color.a;
    EXPECT_LE(alpha, previous + 1e-6f) << i;  // fades without flickering back
    EXPECT_GE(alpha, 0) << i;
    previous = alpha;
  }
  EXPECT_TRUE(text.IsAvailable());
  EXPECT_FLOAT_EQ(text.text->color.a, 0);
}

TEST(ShippedEffects, BurstsAppearWhereAskedAndDieAway) {
  ShippedEffects f;
  EffectsController& effects = EffectsController::Instance();
  effects.PlayExplosion({2, 0, 3}, Color(1, 0.3f, 0.3f, 1));
  // No frame has run since the call, so the whole burst must be emitted within it.
  EXPECT_EQ(effects.ps->particles().size(), 30u);
  effects.PlayRevealFx({-2, 0, 1});
  const ParticleSystem& reveal = *effects.confettiFxs.front();
  // Without this check the loop below would pass on an empty list.
  ASSERT_FALSE(reveal.particles().empty());
  for (const Particle& particle : reveal.particles()) EXPECT_GT(particle.velocity.y, 0);  // confetti goes up

  // 180 frames are 3 s, within which both effects must have ended.
  f.Step(180);
  EXPECT_FALSE(effects.ps->isPlaying());
  EXPECT_FALSE(reveal.isPlaying());
}

}  // namespace
}  // namespace vantle::testing
