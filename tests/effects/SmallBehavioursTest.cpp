// The small scene behaviours: the tutorial figure-eight on the game clock, and placement
// markers that stop drawing in play but stay in the world.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/epsilon.hpp>

#include "effects/EffectsTypes.h"
#include "effects/HideMeshOnAwake.h"
#include "effects/TutorialMovement.h"
#include "platform/EngineRegistration.h"
#include "platform/interface/RectTransform.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace vantle::testing {
namespace {

constexpr double kPi = 3.14159265358979323846;

bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

struct Behaviours {
  Engine engine;
  Behaviours() {
    RegisterEngineTypes();
    RegisterEffectsTypes();
  }
  void Step(int frames = 1, double seconds = 1.0 / 60) {
    for (int i = 0; i < frames; ++i) engine.Frame(seconds);
  }
  // Runs the clock up to `seconds` of game time in frames short enough for the frame cap,
  // the first one at time scale 0 so that a frame sees game time 0.
  void RunTo(double seconds) {
    Time::SetTimeScale(0);
    Step();
    Time::SetTimeScale(1);
    constexpr int kFrames = 8;
    if (seconds > 0) Step(kFrames, seconds / kFrames);
  }
};

TEST(TutorialMovement, TracesTheFigureEightOnTheGameClock) {
  struct Case {
    const char* what;
    double theta;
    glm::vec3 expected;
  };
  const double s45 = 2.0 / 3.0;  // 1 / (1 + sin^2 45°)
  const Case cases[] = {
      {"start, at full width", 0, {2, 0, 0}},
      {"an eighth of a loop, up and in", kPi / 4, {float(2 * s45 * std::cos(kPi / 4)), float(s45), 0}},
      {"a quarter loop, the crossing at the origin", kPi / 2, {0, 0, 0}},
      {"half a loop, the other side", kPi, {-2, 0, 0}},
      {"three quarters, the origin again", 3 * kPi / 2, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Behaviours f;
    GameObject& parent = f.engine.CreateObject("Hint");
    parent.transform().SetPosition({10, 1, 5});
    GameObject& hand = f.engine.CreateObject("Hand");
    hand.transform().SetParent(&parent.transform(), false);
    hand.AddComponent<TutorialMovement>();  // radii 2, speed 2
    f.RunTo(c.theta / 2);
    EXPECT_TRUE(Near(hand.transform().localPosition(), c.expected));
    EXPECT_TRUE(Near(hand.transform().position(), c.expected + glm::vec3(10, 1, 5)));  // the parent places it
  }
}

TEST(TutorialMovement, StandsStillWhileTheClockDoesAndMovesAnInterfaceElementByItsLayout) {
  Behaviours f;
  GameObject& hand = f.engine.CreateObject("Hand");
  auto& rect = hand.AddComponent<RectTransform>();
  auto& movement = hand.AddComponent<TutorialMovement>();
  movement.radiusX = 90;
  movement.radiusY = 160;
  f.RunTo(0);
  EXPECT_EQ(rect.anchoredPosition, glm::vec2(90, 0));
  EXPECT_EQ(hand.transform().localPosition(), glm::vec3(0));  // layout alone places it

  f.Step(30);
  const glm::vec2 moved = rect.anchoredPosition;
  EXPECT_NE(moved, glm::vec2(90, 0));
  Time::SetTimeScale(0);
  f.Step(30);
  EXPECT_EQ(rect.anchoredPosition, moved);
}

TEST(HideMeshOnAwake, OnlyTheOneRendererStopsDrawing) {
  for (bool ownRenderer : {true, false}) {
    SCOPED_TRACE(ownRenderer ? "its own renderer" : "a configured renderer of a child");
    Behaviours f;
    GameObject& marker = f.engine.CreateObject("Spawn Marker");
    marker.SetActive(false);  // woken once configured, as a scene file's objects are
    auto& own = marker.AddComponent<Renderer>();
    marker.AddComponent<BoxCollider>().isTrigger = true;
    GameObject& child = f.engine.CreateObject("Flag");
    child.transform().SetParent(&marker.transform(), false);
    auto& childRenderer = child.AddComponent<Renderer>();
    auto& hide = marker.AddComponent<HideMeshOnAwake>();
    if (!ownRenderer) hide.renderer = childRenderer;
    marker.SetActive(true);

    const Renderer& hidden = ownRenderer ? own : childRenderer;
    const Renderer& kept = ownRenderer ? childRenderer : own;
    EXPECT_FALSE(hidden.enabled());
    EXPECT_TRUE(kept.enabled());
    EXPECT_TRUE(marker.activeInHierarchy());
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_TRUE(marker.GetComponent<BoxCollider>()->enabled());
    f.Step(2);
    EXPECT_NE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10), std::nullopt);  // still in the world
  }
}

}  // namespace
}  // namespace vantle::testing
