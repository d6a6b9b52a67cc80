// Floating texts: the pool's start-up, growth and reuse, and each text's placement and facing.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "Recorder.h"
#include "effects/EffectsTypes.h"
#include "effects/TextManager.h"
#include "effects/TextPool.h"
#include "effects/TextPrefab.h"
#include "platform/render/Camera.h"

namespace vantle::testing {
namespace {

constexpr float kTweenSeconds = 1;

bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// A camera looking down at the field, a floating-text template whose tween fades its label
// out over kTweenSeconds, and the pool with its manager on one object.
struct TextFixture {
  Engine engine;
  GameObject* cameraObject = nullptr;
  GameObject* prefabObject = nullptr;
  TextPool* pool = nullptr;

  explicit TextFixture(int32_t poolsize = 2, bool start = true) {
    RegisterEffectsTypes();
    cameraObject = &engine.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    cameraObject->transform().SetEulerAngles({52, 0, 0});

    prefabObject = &engine.CreateTemplate("FloatingText");
    auto& label = prefabObject->AddComponent<TextLabel>();
    auto& tween = prefabObject->AddComponent<Tween>();
    tween.kind = TweenKind::Color;
    tween.fromColor = Color::White();
    tween.toColor = Color(1, 1, 1, 0);
    tween.duration = kTweenSeconds;
    auto& prefab = prefabObject->AddComponent<TextPrefab>();
    prefab.text = label;
    prefab.tween = tween;

    GameObject& texts = engine.CreateObject("Texts");
    texts.transform().SetPosition({0, 5, 0});
    pool = &texts.AddComponent<TextPool>();
    pool->prefab = prefab;
    pool->poolsize = poolsize;
    texts.AddComponent<TextManager>().pool = *pool;
    if (start) Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
  void RunFor(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
  size_t Count() const { return pool->instantiatedPrefabs.size(); }
  TextPrefab& At(size_t index) const { return *pool->instantiatedPrefabs.at(index); }
  // The index of the instance that shows `label`.
  int Showing(const std::string& label) const {
    for (size_t i = 0; i < Count(); ++i) {
      const TextPrefab* text = pool->instantiatedPrefabs[i].Get();
      if (text && text->text->text == label) return static_cast<int>(i);
    }
    return -1;
  }
  void Play(const std::string& label, glm::vec3 position = {0, 0, 0}, float size = 40) {
    TextManager::Instance().PlayText(label, position, size);
  }
};

TEST(TextPool, StartsWithOneInactiveBatchOfIndependentCopiesUnderItself) {
  TextFixture f;
  EXPECT_FALSE(f.prefabObject->activeSelf());
  ASSERT_EQ(f.Count(), 2u);
  EXPECT_EQ(f.pool->poolsize, 2);
  for (size_t i = 0; i < f.Count(); ++i) {
    const TextPrefab& text = f.At(i);
    EXPECT_FALSE(text.gameObject().activeSelf()) << i;
    EXPECT_EQ(text.transform().parent(), &f.pool->transform()) << i;
    // Each copy drives its own label and tween, not the template's.
    EXPECT_EQ(&text.text->gameObject(), &text.gameObject()) << i;
    EXPECT_EQ(&text.tween->gameObject(), &text.gameObject()) << i;
    EXPECT_TRUE(text.IsAvailable()) << i;
  }
}

TEST(TextPool, GrowsByDoublingOnlyWhenEveryTextIsBusy) {
  struct Case {
    int requests;
    size_t instances;
    int32_t poolsize;
    int lastIndex;  // where the last text of the burst went
  };
  for (const Case& c : {Case{1, 2, 2, 0}, Case{2, 2, 2, 1}, Case{3, 4, 4, 2}, Case{4, 4, 4, 3},
                        Case{5, 8, 8, 4}, Case{9, 16, 16, 8}}) {
    TextFixture f;
    for (int i = 0; i < c.requests; ++i) f.Play("t" + std::to_string(i));
    EXPECT_EQ(f.Count(), c.instances) << c.requests;
    EXPECT_EQ(f.pool->poolsize, c.poolsize) << c.requests;
    EXPECT_EQ(f.Showing("t" + std::to_string(c.requests - 1)), c.lastIndex) << c.requests;
    for (int i = 0; i < c.requests; ++i) {
      EXPECT_EQ(f.Showing("t" + std::to_string(i)), i) << c.requests;  // in list order, none shared
      EXPECT_TRUE(f.At(i).gameObject().activeSelf()) << c.requests;
    }
  }
}

TEST(TextPool, AFinishedTextIsReusedBeforeAnyLaterFreeOne) {
  TextFixture f;
  f.Play("first");
  f.RunFor(0.6 * kTweenSeconds);
  f.Play("second");
  f.Play("third");  // grows to 4: the third takes index 2, index 3 stays free
  ASSERT_EQ(f.Count(), 4u);
  f.RunFor(0.5 * kTweenSeconds);  // the first has finished, the others still play
  ASSERT_TRUE(f.At(0).IsAvailable());
  ASSERT_FALSE(f.At(1).IsAvailable());

  f.Play("fourth");
  EXPECT_EQ(f.Showing("fourth"), 0);
  EXPECT_EQ(f.Count(), 4u);
  EXPECT_TRUE(f.At(3).IsAvailable());
}

TEST(TextPool, ARequestBeforeItsFirstFrameStartsItOnlyOnce) {
  TextFixture f(2, /*start=*/false);
  f.Play("early");
  f.Step();
  EXPECT_FALSE(f.prefabObject->activeSelf());
  EXPECT_EQ(f.Count(), 2u);  // no second first batch at its first frame
  EXPECT_EQ(f.pool->poolsize, 2);
  EXPECT_EQ(f.Showing("early"), 0);
}

TEST(TextPool, ABatchSizeBelowOneStillLetsAFullPoolGrow) {
  for (int32_t configured : {0, -3}) {
    TextFixture f(configured);
    EXPECT_EQ(f.Count(), 1u) << configured;
    for (int i = 0; i < 3; ++i) f.Play("t" + std::to_string(i));
    EXPECT_EQ(f.Count(), 4u) << configured;  // 1, then 1 more, then 2 more
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.Showing("t" + std::to_string(i)), i) << configured;
  }
}

TEST(TextPool, ATextDestroyedBySomeoneElseIsPassedOver) {
  TextFixture f;
  Destroy(f.At(0).gameObject());
  f.Step();
  LogCapture log;
  f.Play("after");
  EXPECT_EQ(f.Showing("after"), 1);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(FloatingText, SetupPlacesTheTextShowsTheStartStateAndFacesTheCamera) {
  TextFixture f;
  f.Play("+5", {3, 1, -2}, 64);
  TextPrefab& text = f.At(0);
  EXPECT_TRUE(Near(text.transform().position(), {3, 1, -2}));
  EXPECT_EQ(text.text->text, "+5");
  EXPECT_FLOAT_EQ(text.text->fontSize, 64);
  EXPECT_EQ(text.text->color, Color::White());
  EXPECT_FALSE(text.IsAvailable());
  EXPECT_TRUE(Near(text.transform().forward(), f.cameraObject->transform().forward()));

  // Finished, it stays active where the tween left it: faded out at its place.
  f.RunFor(kTweenSeconds + 0.1);
  EXPECT_TRUE(text.IsAvailable());
  EXPECT_TRUE(text.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(text.text->color.a, 0);
  EXPECT_TRUE(Near(text.transform().position(), {3, 1, -2}));

  // Reused, it starts over from the tween's start state at once.
  f.Play("+7", {-1, 0, 4}, 32);
  EXPECT_EQ(f.Showing("+7"), 0);
  EXPECT_EQ(text.text->color, Color::White());
  EXPECT_TRUE(Near(text.transform().position(), {-1, 0, 4}));
  EXPECT_FLOAT_EQ(text.text->fontSize, 32);
}

TEST(FloatingText, ActiveTextsTurnWithTheCameraEveryFrame) {
  TextFixture f;
  f.Play("busy");
  f.Play("done");
  f.RunFor(kTweenSeconds + 0.1);
  f.Play("busy again");  // index 0 again; index 1 has finished but is still active
  Transform& camera = f.cameraObject->transform();
  camera.SetEulerAngles({30, 120, 0});
  f.Step();
  for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(Near(f.At(i).transform().forward(), camera.forward())) << i;
}

TEST(FloatingText, WithoutAMainCameraATextStillPlaysAndKeepsItsRotation) {
  TextFixture f;
  Destroy(*f.cameraObject);
  f.Step();
  LogCapture log;
  f.Play("alone", {1, 2, 3});
  f.Step();
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_FALSE(f.At(0).IsAvailable());
  EXPECT_TRUE(Near(f.At(0).transform().forward(), {0, 0, 1}));
}

}  // namespace
}  // namespace vantle::testing
