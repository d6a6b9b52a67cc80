// Tweens: how progress moves and stops, the curve, each kind's target, and time scale.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>

#include "SceneText.h"
#include "platform/content/ContentLibrary.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/interface/TextLabel.h"
#include "platform/motion/MotionRegistration.h"
#include "platform/motion/Tween.h"
#include "platform/objects/Engine.h"
#include "platform/render/Renderer.h"

namespace vantle::testing {
namespace {

// Drives tweens by stepping an engine in sixtieths of a second and reads back what they wrote.
// Most tests share TweenFixture, one object moving from x = 0 to 6. TweenRun feeds it the rows of
// kRuns to check on which update a run ends, while TweenKinds builds a parent and child and lets
// each row of kKinds prepare the target and judge the half-way state. The last test reads its
// tweens from scene text instead. Ends are compared exactly, blended values with a tolerance.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
bool Near(const Color& a, const Color& b) {
  return glm::all(glm::epsilonEqual(a.ToVec4(), b.ToVec4(), 1e-5f));
}

// A one-second tween of the local position from the origin to x = 6.
struct TweenFixture {
  // Must come first: members are built in this order, and CreateObject, which is handed no engine,
  // already runs in the next initialiser.
  Engine engine;
  GameObject& object = CreateObject("Mover");
  Tween& tween = object.AddComponent<Tween>();

  TweenFixture() {
    // The start and the duration keep their defaults, on which the frame counts and positions
    // below rely.
    tween.kind = TweenKind::LocalPosition;
    tween.toVector = {6, 0, 0};
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
  float x() const { return object.transform().localPosition().x; }
};

enum class Play { Forward, Backward };

struct RunCase {
  const char* name;
  float start;  // GoTo before playing
  Play play;
  // The exact update, neither earlier nor later: the test steps one fewer, expects it still
  // playing, then steps once more.
  int frames;      // updates until the end is reached
  float expected;  // x at the end
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class TweenRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(TweenRun, ReachesItsEndExactlyOnTimeAndStops) {
  const RunCase& c = GetParam();
  TweenFixture f;
  // GoTo stops playing, so it has to come before the Play call. Half-way puts x at 3.
  f.tween.GoTo(c.start);
  c.play == Play::Forward ? f.tween.PlayForward() : f.tween.PlayBackward();
  f.Step(c.frames - 1);
  EXPECT_TRUE(f.tween.IsPlaying());
  EXPECT_NE(f.x(), c.expected);
  f.Step();
  EXPECT_FALSE(f.tween.IsPlaying());
  EXPECT_EQ(f.x(), c.expected);  // exactly, not nearly
  // A spot outside the range 0 to 6, so that one more write by the tween would show.
  f.object.transform().SetLocalPosition({-1, 0, 0});
  f.Step();
  EXPECT_EQ(f.x(), -1);  // a stopped tween writes nothing more
}

// Frames are the distance left times 60: from 0.5, either direction has half a second to go, so
// 30.
const RunCase kRuns[] = {
    {"ForwardFromTheStartTakesTheDuration", 0, Play::Forward, 60, 6},
    {"BackwardFromHalfWayTakesHalfTheDuration", 0.5f, Play::Backward, 30, 0},
    {"ForwardFromHalfWayTakesTheRest", 0.5f, Play::Forward, 30, 6},
    {"BackwardFromTheEndTakesTheDuration", 1, Play::Backward, 60, 0},
};
INSTANTIATE_TEST_SUITE_P(Tween, TweenRun, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tween, GoToAppliesAtOnceAndStopsPlaying) {
  // x is 6 times the progress, so 0.25 gives 1.5. Progress outside 0 to 1 is held to the nearer
  // end: -3 gives 0 and 7 gives 6.
  for (const auto& [t, x] :
       {std::pair{0.0f, 0.0f}, {0.25f, 1.5f}, {1.0f, 6.0f}, {-3.0f, 0.0f}, {7.0f, 6.0f}}) {
    TweenFixture f;
    f.tween.PlayForward();
    // Brings x to about 2, so GoTo has a run under way to interrupt.
    f.Step(20);
    f.tween.GoTo(t);
    EXPECT_FLOAT_EQ(f.x(), x) << t;
    EXPECT_FALSE(f.tween.IsPlaying()) << t;
    f.Step(5);
    EXPECT_FLOAT_EQ(f.x(), x) << t;
  }
}

TEST(Tween, TheCurveShapesTheBlendButTheEndsAreExact) {
  TweenFixture f;
  f.tween.curve = AnimationCurve::Constant(0, 1, 0.5f);  // half-way for all of the run
  // A straight blend would give 0.6 here; the constant curve gives 3 at any progress short of the
  // end.
  f.tween.GoTo(0.1f);
  EXPECT_FLOAT_EQ(f.x(), 3);
  f.tween.PlayForward();
  f.Step(30);
  EXPECT_FLOAT_EQ(f.x(), 3);
  // From 0.1 the run needs 54 updates. The first 30 left it at 0.6, so these pass the end, where
  // the target is written and not the curve's 3.
  f.Step(30);
  EXPECT_EQ(f.x(), 6);
}

TEST(Tween, ZeroDurationJumpsToTheEndAtTheNextUpdate) {
  TweenFixture f;
  f.tween.duration = 0;
  f.tween.PlayForward();
  // Starting to play writes nothing by itself; the jump waits for the update.
  EXPECT_EQ(f.x(), 0);
  f.Step();
  EXPECT_EQ(f.x(), 6);
  EXPECT_FALSE(f.tween.IsPlaying());
}

struct KindCase {
  const char* name;
  TweenKind kind;
  // Runs after the tween is added and its kind set, so a target component added here is younger
  // than the tween and has to be found later.
  std::function<void(GameObject&, Tween&)> setUp;
  std::function<void(GameObject&)> expectHalfWay;
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class TweenKinds : public ::testing::TestWithParam<KindCase> {};

// Each object sits under a parent at x = 10, so world and local positions differ.
TEST_P(TweenKinds, DrivesItsTarget) {
  Engine engine;
  GameObject& parent = CreateObject("Parent");
  parent.transform().SetPosition({10, 0, 0});
  GameObject& object = CreateObject("Target");
  object.transform().SetParent(&parent.transform(), false);
  Tween& tween = object.AddComponent<Tween>();
  tween.kind = GetParam().kind;
  GetParam().setUp(object, tween);
  // Opened just before the tween is applied: a missing target would be logged as an error and fail
  // the row.
  LogCapture log;
  tween.GoTo(0.5f);
  GetParam().expectHalfWay(object);
  EXPECT_EQ(log.ErrorCount(), 0);
}

const Color kDark(0, 0.2f, 0.4f, 1);
// The middle between kDark and white at alpha 0.5: (0 + 1) / 2, (0.2 + 1) / 2, (0.4 + 1) / 2 and
// (1 + 0.5) / 2.
const Color kHalf(0.5f, 0.6f, 0.7f, 0.75f);

const KindCase kKinds[] = {
    {"PositionIsInTheWorld", TweenKind::Position,
     [](GameObject&, Tween& t) {
       t.toVector = {2, 4, 6};
     },
     [](GameObject& o) {
       EXPECT_TRUE(Near(o.transform().position(), {1, 2, 3}));
     }},
    {"LocalPositionIsUnderTheParent", TweenKind::LocalPosition,
     [](GameObject&, Tween& t) {
       t.toVector = {2, 4, 6};
     },
     [](GameObject& o) {
       // Half of the end is (1, 2, 3) in the parent's space; the parent's x of 10 makes it 11 in
       // the world.
       EXPECT_TRUE(Near(o.transform().position(), {11, 2, 3}));
     }},
    {"ScaleIsLocal", TweenKind::Scale,
     [](GameObject&, Tween& t) {
       // Set because the default start is the origin: (1 + 3) / 2 = 2 and (1 + 5) / 2 = 3.
       t.fromVector = {1, 1, 1};
       t.toVector = {3, 5, 1};
     },
     [](GameObject& o) {
       EXPECT_TRUE(Near(o.transform().localScale(), {2, 3, 1}));
     }},
    {"ColorOfATextLabel", TweenKind::Color,
     [](GameObject& o, Tween& t) {
       o.AddComponent<TextLabel>();
       t.fromColor = kDark;
       t.toColor = Color(1, 1, 1, 0.5f);
     },
     [](GameObject& o) { EXPECT_TRUE(Near(o.GetComponent<TextLabel>()->color, kHalf)); }},
    {"ColorOfARendererProperty", TweenKind::Color,
     [](GameObject& o, Tween& t) {
       o.AddComponent<Renderer>();
       t.colorProperty = "_ColorDim";
       t.fromColor = kDark;
       t.toColor = Color(1, 1, 1, 0.5f);
     },
     [](GameObject& o) {
       EXPECT_TRUE(Near(o.GetComponent<Renderer>()->material().GetColor("_ColorDim"), kHalf));
     }},
    {"AlphaOfACanvasGroup", TweenKind::Alpha,
     [](GameObject& o, Tween& t) {
       o.AddComponent<CanvasGroup>();
       t.fromAlpha = 1;
       t.toAlpha = 0.5f;
     },
     [](GameObject& o) { EXPECT_FLOAT_EQ(o.GetComponent<CanvasGroup>()->alpha, 0.75f); }},
};
INSTANTIATE_TEST_SUITE_P(Tween, TweenKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tween, ARendererColourGoesToItsOwnMaterialNotTheSharedOne) {
  Engine engine;
  auto shared = std::make_shared<Material>();
  shared->SetColor("_BaseColor", Color(1, 0, 0, 1));
  GameObject& tinted = CreateObject("Tinted");
  GameObject& other = CreateObject("Other");
  for (GameObject* object : {&tinted, &other}) object->AddComponent<Renderer>().SetSharedMaterial(shared);
  Tween& tween = tinted.AddComponent<Tween>();
  tween.kind = TweenKind::Color;
  tween.toColor = Color(0, 1, 0, 1);
  tween.GoTo(1);
  Renderer& renderer = *tinted.GetComponent<Renderer>();
  // Asked before material() is called, so that the answer can come only from the tween's write.
  EXPECT_TRUE(renderer.HasOwnMaterial());
  EXPECT_EQ(renderer.material().GetColor("_BaseColor"), Color(0, 1, 0, 1));
  EXPECT_EQ(shared->GetColor("_BaseColor"), Color(1, 0, 0, 1));
  EXPECT_EQ(other.GetComponent<Renderer>()->sharedMaterial(), shared);
}

TEST(Tween, AMissingTargetIsLoggedOnceAndTheTweenStillRuns) {
  TweenFixture f;
  f.tween.kind = TweenKind::Alpha;
  f.tween.duration = 0.5f;
  LogCapture log;
  f.tween.PlayForward();
  // The run lasts 30 updates. A message for each update would be counted about 30 times, not once.
  f.Step(40);
  EXPECT_EQ(log.Count(spdlog::level::err, "Tween on 'Mover' has no CanvasGroup to drive"), 1);
  EXPECT_FALSE(f.tween.IsPlaying());
}

TEST(Tween, OnlyAnUnscaledTweenRunsWhileTimeIsStopped) {
  TweenFixture f;
  Tween& unscaled = f.object.AddComponent<Tween>();
  // Another kind than the first tween's, so that the two on this object never write the same
  // value.
  unscaled.kind = TweenKind::Scale;
  unscaled.toVector = {2, 2, 2};
  unscaled.ignoreTimeScale = true;
  Time::SetTimeScale(0);
  f.tween.PlayForward();
  unscaled.PlayForward();
  // A full duration for both: the scaled tween gains nothing from its updates, so it stays at the
  // start yet still counts as playing.
  f.Step(60);
  EXPECT_EQ(f.object.transform().localScale(), glm::vec3(2));
  EXPECT_FALSE(unscaled.IsPlaying());
  EXPECT_EQ(f.x(), 0);
  EXPECT_TRUE(f.tween.IsPlaying());
}

TEST(Tween, LoadedTweensReadTheirFieldsAndPlayOnStart) {
  // Comes before the load, which looks up the component type by its name in the text.
  RegisterMotionTypes();
  Engine engine;
  ContentLibrary library(engine, "tests/platform/content/sample");
  LoadSceneText(engine, library, "Pop", R"({"objects": [
        {"name": "Badge", "components": [{"type": "Tween", "fields": {"kind": "Scale",
          "fromVector": [0, 0, 0], "toVector": [2, 2, 2], "duration": 0.5,
          "curve": {"keys": [[0, 0], [1, 1]]}, "ignoreTimeScale": true, "playOnStart": true}}]},
        {"name": "Flash", "components": [{"type": "Tween", "fields": {"kind": "Color",
          "fromColor": "#FF0000", "toColor": [0, 0, 1, 0.5], "colorProperty": "_ColorDim"}}]}]})",
                "pop.json", LoadSceneMode::Single, AssertNoProblems);
  engine.Frame(1.0 / 60);
  const std::vector<Tween*> tweens = engine.FindAll<Tween>();
  ASSERT_EQ(tweens.size(), 2u);
  // Relies on FindAll giving the tweens in the order of the scene text, Badge before Flash.
  Tween& pop = *tweens[0];
  const Tween& flash = *tweens[1];
  EXPECT_EQ(flash.kind, TweenKind::Color);
  EXPECT_EQ(flash.fromColor, Color(1, 0, 0, 1));
  EXPECT_EQ(flash.toColor, Color(0, 0, 1, 0.5f));
  EXPECT_EQ(flash.colorProperty, "_ColorDim");
  EXPECT_FALSE(flash.IsPlaying());

  EXPECT_TRUE(pop.IsPlaying());
  Time::SetTimeScale(0);
  // With the frame above these make 30, the whole half second, so that first frame must already
  // have advanced the tween.
  for (int i = 0; i < 29; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(pop.transform().localScale(), glm::vec3(2));
  EXPECT_FALSE(pop.IsPlaying());
}

}  // namespace
}  // namespace vantle::testing
