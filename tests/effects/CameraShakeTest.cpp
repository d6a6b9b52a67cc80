// Camera shakes: each shake jitters inside its radius, runs out after its countdown and leaves
// the transform exactly at its rest position; a new shake replaces the running one; a seed
// replays the same jitter; reduce motion keeps the camera still.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <glm/geometric.hpp>

#include "effects/AudioEffectsTypes.h"
#include "effects/CameraShake.h"
#include "effects/EffectsTypes.h"
#include "effects/MotionSettings.h"
#include "platform/objects/Clock.h"

namespace vantle::testing {
namespace {

const glm::vec3 kRest{0, 0.5f, -1};
const glm::vec3 kCameraRest{0, 0, 0.25f};

// A camera under a rig, as in the world scene: the rig moves, the preset shaker jitters its
// own object under the rig and the configured one the camera below it. Each shaker pins its
// transform while idle, so two of them never share one.
struct ShakeFixture {
  Engine engine;
  GameObject* rig = nullptr;
  Transform* holder = nullptr;
  Transform* camera = nullptr;
  CameraShakeUI* presets = nullptr;
  CameraShake* shake = nullptr;
  CameraShakeReceiver* receiver = nullptr;

  explicit ShakeFixture(uint64_t seed = 1) {
    RegisterEffectsTypes();
    RegisterAudioEffectsTypes();
    engine.random().Seed(seed);
    rig = &CreateObject("Rig");
    GameObject& shaker = CreateObject("Shaker");
    shaker.transform().SetParent(&rig->transform(), false);
    shaker.transform().SetLocalPosition(kRest);
    holder = &shaker.transform();
    GameObject& eye = CreateObject("Camera");
    eye.transform().SetParent(holder, false);
    eye.transform().SetLocalPosition(kCameraRest);
    camera = &eye.transform();
    presets = &shaker.AddComponent<CameraShakeUI>();
    presets->bigShakeAmount = 0.7f;
    presets->bigShakeDuration = 0.14f;  // 1 s
    presets->smallShakeAmount = 0.2f;
    presets->smallShakeDuration = 0.02f;  // 0.5 s
    shake = &eye.AddComponent<CameraShake>();
    shake->shakeAmount = 0.3f;
    shake->decreaseFactor = 2;
    shake->cameraShakeDuration = 1;  // 0.5 s
    receiver = &CreateObject("Trigger").AddComponent<CameraShakeReceiver>();
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
  glm::vec3 Offset() const { return holder->localPosition() - kRest + camera->localPosition() - kCameraRest; }
  bool AtRest() const { return holder->localPosition() == kRest && camera->localPosition() == kCameraRest; }
};

TEST(CameraShake, EveryShakeJittersWithinItsRadiusRunsOutAndLeavesTheCameraAtRest) {
  struct Case {
    const char* name;
    std::function<void(ShakeFixture&)> start;
    float radius;
    int frames;  // its length at 60 frames a second
  };
  const Case cases[] = {
      {"big", [](ShakeFixture& f) { f.presets->SetBigShake(); }, 0.7f, 60},
      {"small", [](ShakeFixture& f) { f.presets->SetSmallShake(); }, 0.2f, 30},
      {"configured", [](ShakeFixture& f) { f.shake->SetShake(); }, 0.3f, 30},
      {"through a receiver", [](ShakeFixture& f) { f.receiver->DoCameraShake(); }, 0.3f, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShakeFixture f;
    c.start(f);
    f.rig->transform().SetPosition({4, 0, 2});  // the rig moving does not disturb the shake
    int moved = 0;
    glm::vec3 previous = f.Offset();
    for (int i = 0; i < c.frames - 2; ++i) {
      f.Step();
      EXPECT_LE(glm::length(f.Offset()), c.radius + 1e-5f);
      if (f.Offset() != previous) ++moved;
      previous = f.Offset();
    }
    EXPECT_EQ(moved, c.frames - 2) << "a fresh offset every frame";
    f.Step(4);
    EXPECT_TRUE(f.AtRest());
    f.Step(10);
    EXPECT_TRUE(f.AtRest());
    EXPECT_EQ(f.camera->position(), glm::vec3(4, 0, 2) + kRest + kCameraRest);
  }
}

TEST(CameraShake, ASmallShakeDuringABigOneTakesOverItsRadiusAndCountdownAtOnce) {
  ShakeFixture f;
  f.presets->SetBigShake();
  f.Step(10);
  f.presets->SetSmallShake();
  for (int i = 0; i < 28; ++i) {
    f.Step();
    EXPECT_LE(glm::length(f.Offset()), 0.2f + 1e-5f);
  }
  f.Step(4);
  EXPECT_TRUE(f.AtRest());  // long before the big one would have ended
}

TEST(CameraShake, TheSameSeedReplaysTheSameJitter) {
  const auto run = [](uint64_t seed) {
    ShakeFixture f(seed);
    f.presets->SetBigShake();
    std::vector<glm::vec3> offsets;
    for (int i = 0; i < 20; ++i) {
      f.Step();
      offsets.push_back(f.Offset());
    }
    return offsets;
  };
  EXPECT_EQ(run(3), run(3));
  EXPECT_NE(run(3), run(4));
}

TEST(CameraShake, AtTimeScaleZeroAShakeJittersButDoesNotRunOut) {
  ShakeFixture f;
  f.shake->SetShake();
  Time::SetTimeScale(0);
  f.Step(120);
  EXPECT_FALSE(f.AtRest());
  EXPECT_TRUE(f.shake->shaking());
  Time::SetTimeScale(1);
  f.Step(32);
  EXPECT_TRUE(f.AtRest());
}

TEST(CameraShake, WithReduceMotionNoShakeMovesTheCameraAndARunningOneStopsAtRest) {
  {
    SCOPED_TRACE("switched on before");
    ShakeFixture f;
    MotionSettings::Instance().ToggleReduceMotion();
    f.presets->SetBigShake();
    f.presets->SetSmallShake();
    f.receiver->DoCameraShake();
    for (int i = 0; i < 30; ++i) {
      f.Step();
      EXPECT_TRUE(f.AtRest());
    }
  }
  {
    SCOPED_TRACE("switched on during a shake");
    ShakeFixture f;
    f.presets->SetBigShake();
    f.Step(5);
    MotionSettings::Instance().ToggleReduceMotion();
    f.Step();
    EXPECT_TRUE(f.AtRest());
    EXPECT_FALSE(f.presets->shaking());
  }
}

}  // namespace
}  // namespace vantle::testing
