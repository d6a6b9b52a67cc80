// The finish objects: the row of multiplier steps and the flash of the one reached, the last
// piece of a built level, the restart after the temporary finish, and the zones that only
// recognise the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/epsilon.hpp>
#include <memory>
#include <vector>

#include "GameFixture.h"
#include "SceneText.h"
#include "flow/EndLevelStep.h"
#include "flow/FinishChunk.h"
#include "flow/FinishLine.h"
#include "flow/FlowTypes.h"
#include "flow/GameManager.h"
#include "flow/TempFinishLine.h"
#include "gameplay/MyPlayer.h"
#include "platform/EngineRegistration.h"
#include "platform/physics/Collider.h"

namespace vantle::testing {
namespace {

// Compares within 1e-4 on every component, because the positions and scales checked here come out
// of float sums and divisions.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
// Alpha needs its own comparison, since the vec3 form carries only red, green and blue.
bool Near(const Color& a, const Color& b) {
  return Near(glm::vec3(a.r, a.g, a.b), glm::vec3(b.r, b.g, b.b)) && std::abs(a.a - b.a) < 1e-4f;
}

const Color kRed(1, 0, 0, 1);
// The half alpha makes alpha visible in the checks: the dimmed shade scales all four channels, so
// this one has to come out with alpha 0.4.
const Color kGreen(0, 1, 0, 0.5f);
const Color kBlue(0, 0, 1, 1);

// A finish line whose one configured step is its template: a top drawn with a shared grey
// material, and a label; widths 2, 4, 2.
struct Row {
  // Both pointers are plain, non-owning ones into objects of the scene, so a Row needs a live
  // engine before it is made and must not be read through once its objects are destroyed.
  FinishLine* line = nullptr;
  // Kept apart from the list because the first frame replaces the list's single entry with copies;
  // afterwards this is the way left to reach the template.
  EndLevelStep* prototype = nullptr;
  std::shared_ptr<Material> shared = std::make_shared<Material>();

  explicit Row(glm::vec3 at = {0, 0, 0}) {
    GameObject& object = CreateObject("Finish Line");
    object.transform().SetPosition(at);
    line = &object.AddComponent<FinishLine>();
    GameObject& step = CreateObject("Step");
    step.transform().SetParent(&object.transform(), false);
    prototype = &step.AddComponent<EndLevelStep>();
    Renderer& top = step.AddComponent<Renderer>();
    // The grey differs from every configured colour, so a step that painted the shared material
    // instead of its own would show.
    shared->SetColor("_BaseColor", Color(0.5f, 0.5f, 0.5f, 1));
    top.SetSharedMaterial(shared);
    GameObject& label = CreateObject("Label");
    label.transform().SetParent(&step.transform(), false);
    prototype->topRenderer = Ref<Renderer>(&top);
    prototype->multiplierText = Ref<TextLabel>(&label.AddComponent<TextLabel>());
    // The curve starts and ends at 0, so a finished pulse leaves the step at its original colour,
    // and it touches 1 once, which lets a test count pulses by their white peaks.
    prototype->curve = AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}});  // up to white and back each pulse
    line->endLevelSteps = {Ref<EndLevelStep>(prototype)};
    line->count = 3;
    // Each entry is a colour, the multiplier's number and the step's width; {kGreen, 10, 4}
    // becomes a green step 4 wide that reads "x 10".
    line->endLevelConfigs = {{kRed, 5, 2}, {kGreen, 10, 4}, {kBlue, 2, 2}};
  }
  // Indexes the list as it stands: before the first frame index 0 is the template itself, after it
  // the first copy. An index past the end throws.
  EndLevelStep& Step(int i) { return *line->endLevelSteps.at(i); }
  Color Base(int i) { return Step(i).topRenderer->material().GetColor("_BaseColor"); }
};

// An engine with the types registered but no content, controller or level, enough for a row that
// is built and coloured on its own.
struct Bare {
  Engine engine;
  Bare() {
    RegisterEngineTypes();
    RegisterFlowTypes();  // copies of the template step refer to their own top and label
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
};

// The row is built during the first frame, so the list, the template's state and the end position
// are read only after one Step.
TEST(FinishLine, BuildsItsStepsEdgeToEdgeFromTheTemplate) {
  Bare f;
  Row row;
  f.Step();
  ASSERT_EQ(row.line->endLevelSteps.size(), 3u);
  EXPECT_FALSE(row.prototype->gameObject().activeSelf());
  EXPECT_TRUE(Near(row.line->lastLocalPosition, {10, 0, 0}));
  struct Expected {
    float x, width;
    const char* text;
    Color color;
  };
  // Centres and widths share edges: 3 with width 2 covers 2 to 4, 6 with width 4 covers 4 to 8,
  // and 9 with width 2 covers 8 to 10, which is the lastLocalPosition checked above.
  const Expected expected[] = {{3, 2, "x 5", kRed}, {6, 4, "x 10", kGreen}, {9, 2, "x 2", kBlue}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EndLevelStep& step = row.Step(i);
    EXPECT_NE(&step, row.prototype);
    EXPECT_TRUE(step.gameObject().activeInHierarchy());
    EXPECT_EQ(step.transform().parent(), &row.line->transform());
    EXPECT_TRUE(Near(step.transform().localPosition(), {expected[i].x, 0, 0}));
    EXPECT_TRUE(Near(step.transform().localScale(), {expected[i].width, 0.3f, 3}));
    // The label is a child of the stretched step, so its own x scale cancels the width: for width
    // 4 it is 0.75, and 0.75 x 4 gives 3, the same as 1.5 x 2 for the narrow steps.
    EXPECT_TRUE(Near(step.multiplierText->transform().localScale(), {3 / expected[i].width, 1, 1}));
    EXPECT_EQ(step.multiplierText->text, expected[i].text);
    // Adding 2 skips the "x " of the text, so "x 10" is read as 10.
    EXPECT_EQ(step.number, std::stoi(expected[i].text + 2));
    EXPECT_EQ(step.originalColor, expected[i].color);
    const Color& c = expected[i].color;
    const Material& own = step.topRenderer->material();
    EXPECT_TRUE(Near(own.GetColor("_BaseColor"), c));
    EXPECT_TRUE(Near(own.GetColor("_ColorDim"), Color(c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a * 0.8f)));
  }
  // Each step has a material of its own; the shared one keeps its grey.
  EXPECT_NE(&row.Step(0).topRenderer->material(), &row.Step(1).topRenderer->material());
  EXPECT_EQ(row.shared->GetColor("_BaseColor"), Color(0.5f, 0.5f, 0.5f, 1));
}

// Two faulty rows run in one engine and neither disturbs the other. Without a template nothing is
// built; with one configuration too few all three steps exist, but the third stays unlabelled.
TEST(FinishLine, MissingTemplateOrConfigurationsLeaveTheRowAsItCan) {
  Bare f;
  LogCapture log;
  Row empty;
  empty.line->endLevelSteps.clear();
  Row short_({0, 0, 20});
  short_.line->endLevelConfigs.resize(2);
  f.Step();
  EXPECT_TRUE(empty.line->endLevelSteps.empty());
  EXPECT_TRUE(empty.prototype->gameObject().activeSelf());  // not built, nothing copied
  ASSERT_EQ(short_.line->endLevelSteps.size(), 3u);
  // Only configured steps move the end on: from the left edge at 2, widths 2 and 4 reach 8.
  EXPECT_TRUE(Near(short_.line->lastLocalPosition, {8, 0, 0}));
  EXPECT_TRUE(Near(short_.Step(2).transform().localPosition(), {7, 0, 0}));  // its first place
  EXPECT_EQ(short_.Step(2).multiplierText->text, "");
  // The count covers both rows together, since one capture listens while both are built.
  EXPECT_EQ(log.ErrorCount(), 2);
}

TEST(EndLevelStep, TheFirstStepReachedFlashesFivePulsesAndSettles) {
  Bare f;
  Row row;
  f.Step();
  row.Step(0).AnimateColor();
  row.Step(1).AnimateColor();  // too late: the line is finished
  int whitePeaks = 0;
  int lastChange = 0;
  Color previous = row.Base(0);
  // 150 frames are 2.5 seconds, which leaves time after the last pulse to see that the colour
  // really stays put.
  for (int frame = 1; frame <= 150; ++frame) {
    f.Step();
    const Color now = row.Base(0);
    // A peak counts only if a frame lands on the curve's top within the tolerance, so the count of
    // five depends on the fixed frame time of 1/60 s.
    if (Near(now, Color::White())) ++whitePeaks;
    if (!Near(now, previous)) lastChange = frame;
    // The dimmed shade has to follow the base colour in every frame of the flash, not only once it
    // has settled.
    EXPECT_TRUE(Near(row.Step(0).topRenderer->material().GetColor("_ColorDim"),
                     Color(now.r * 0.8f, now.g * 0.8f, now.b * 0.8f, now.a * 0.8f)));
    previous = now;
  }
  EXPECT_EQ(whitePeaks, 5);
  EXPECT_GT(lastChange, 90);  // about 1.7 s of pulses
  EXPECT_LT(lastChange, 110);
  EXPECT_TRUE(Near(row.Base(0), kRed));  // the curve ends where it began
  EXPECT_TRUE(Near(row.Base(1), kGreen));
  EXPECT_TRUE(row.line->activateMultiplier);
}

TEST(EndLevelStep, WithoutAFinishLineAStepChangesNothing) {
  Bare f;
  Row row;
  f.Step();
  GameObject& stray = CreateObject("Stray");
  EndLevelStep& step = stray.AddComponent<EndLevelStep>();
  // The stray step is not a child of the line, so it outlives it. The object goes during the next
  // frame, hence the Step before the call; the row's pointers are not used from here on.
  Destroy(row.line->gameObject());
  f.Step();
  EXPECT_THROW(step.AnimateColor(), MissingInstanceError);
  EXPECT_EQ(FindFirst<GameManager>(), nullptr);  // no victory was asked for
}

// The whole game, in play on level 1, with finish objects put far off in its level scene.
struct Finishing : GameFixture {
  Finishing() { StartPlay(); }
  // Counts over the whole event history of this engine, so the Start event sent when play began
  // has to be filtered out.
  int Completions() {
    return static_cast<int>(
        std::count_if(Progression().begin(), Progression().end(),
                      [](const ProgressionEvent& e) { return e.status == ProgressionStatus::Complete; }));
  }
  // Gives the ball a tag and a collider but no MyPlayer, so it can pass for a leader by its tag
  // without being the human one.
  GameObject& Toucher(const std::string& tag, glm::vec3 at) {
    GameObject& ball = CreateObject("Toucher");
    ball.SetTag(tag);
    ball.transform().SetPosition(at);
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    return ball;
  }
};

TEST(EndLevelStep, OnlyTheHumanLeaderReachesAStepAndOneVictoryIsAskedFor) {
  Finishing f;
  Row row({300, 0, 300});
  // The steps have to be built first: listeners, colliders and triggers below go on the copies,
  // which do not exist before this frame.
  f.Step();
  std::vector<int> reached;
  // Starts as true, so it can end as false only if the listener ran and found no victory screen at
  // that moment.
  bool victoryShowing = true;
  struct Listener : Component {
    std::vector<int>* reached = nullptr;
    bool* victoryShowing = nullptr;
    void Heard(EndLevelStep& step) {
      reached->push_back(step.number);
      *victoryShowing = vantle::testing::Showing<VictoryScreen>();
    }
  };
  Listener& listener = CreateObject("Listener").AddComponent<Listener>();
  listener.reached = &reached;
  listener.victoryShowing = &victoryShowing;
  for (int i = 0; i < 3; ++i) {
    row.Step(i).onReached.Register(listener, &Listener::Heard);
    row.Step(i).gameObject().AddComponent<BoxCollider>().isTrigger = true;
    row.Step(i).gameObject().AddComponent<EndLevelStepTrigger>();
  }
  const int level = f.Level();
  const glm::vec3 second = row.Step(1).transform().position();
  f.Toucher("Untagged", second);
  f.Toucher("Player", second);  // a leader, but not the human one
  f.Step(3);
  EXPECT_TRUE(reached.empty());
  EXPECT_FALSE(row.line->activateMultiplier);

  MyPlayer& leader = *MyPlayer::instance;
  // Calls the trigger directly with the leader's collider instead of walking it there. The second
  // step comes first and takes the finish; the third, touched a frame later, must add neither a
  // call nor a victory.
  for (int i : {1, 2}) {
    row.Step(i).GetComponent<EndLevelStepTrigger>()->OnTriggerEnter(*leader.GetComponent<Collider>());
    f.Step();
  }
  // 10 is the number of the second configuration, so this shows which step was told as well as
  // that it was told once.
  EXPECT_EQ(reached, std::vector<int>{10});
  EXPECT_FALSE(victoryShowing);  // told before the victory screen
  EXPECT_TRUE(f.Showing<VictoryScreen>());
  EXPECT_EQ(f.Level(), level + 1);
  EXPECT_EQ(f.Completions(), 1);
}

TEST(FinishChunk, EveryTouchOfAPlayerFinishesAndOthersNever) {
  Finishing f;
  GameObject& piece = CreateObject("Finish");
  piece.transform().SetPosition({300, 0, 300});
  FinishChunk& finish = piece.AddComponent<FinishChunk>();
  BoxCollider& volume = piece.AddComponent<BoxCollider>();
  volume.isTrigger = true;
  volume.size = {4, 2, 4};
  GameObject& confetti = CreateObject("Confetti");
  confetti.transform().SetParent(&piece.transform(), false);
  ParticleSystem& burst = confetti.AddComponent<ParticleSystem>();
  burst.playOnAwake = false;
  burst.loop = false;
  burst.burstCount = 20;
  burst.Stop();
  burst.Clear();  // it played when it was added
  finish.ConfettiFx = Ref<ParticleSystem>(&burst);
  const int level = f.Level();

  GameObject& stranger = f.Toucher("Untagged", {300, 0, 300});
  f.Step(3);
  EXPECT_FALSE(burst.isPlaying());
  EXPECT_EQ(f.Completions(), 0);
  Destroy(stranger);

  // The volume reaches 2 m from its centre and the ball 0.5 m, so 10 m away the two are clearly
  // apart.
  GameObject& player = f.Toucher("Player", {310, 0, 300});
  // Moving the ball out between touches ends the contact; staying inside would make it one long
  // touch instead of two entries.
  for (int touch = 0; touch < 2; ++touch) {
    player.transform().SetPosition({300, 0, 300});
    f.Step(3);
    player.transform().SetPosition({310, 0, 300});
    f.Step(3);
  }
  EXPECT_TRUE(burst.isPlaying());
  EXPECT_EQ(f.Completions(), 2);
  EXPECT_EQ(f.Level(), level + 2);  // no guard: the counter moves twice
}

TEST(TempFinishLine, StartsTheGameOverAfterTwoSecondsEvenWithItsLevelGone) {
  Finishing f;
  GameObject& finish = CreateObject("Temp Finish");
  TempFinishLine& line = finish.AddComponent<TempFinishLine>();
  GameObject& effect = CreateObject("Effect");
  effect.transform().SetParent(&finish.transform(), false);
  ParticleSystem& burst = effect.AddComponent<ParticleSystem>();
  burst.playOnAwake = false;
  burst.Stop();
  burst.Clear();
  line.ps = Ref<ParticleSystem>(&burst);
  ASSERT_EQ(&TempFinishLine::Instance(), &line);
  std::vector<std::string> loaded;
  // Subscribed only after play has begun, so the loads of the start-up are not in the list.
  f.engine.scenes().SubscribeSceneLoaded([&](Scene scene, LoadSceneMode) { loaded.push_back(scene.name()); });

  line.Finish();
  EXPECT_TRUE(burst.isPlaying());
  // Unloading takes the finish object with it, so the pending restart must not depend on that
  // object; line and burst are not touched after this.
  f.engine.scenes().UnloadSceneAsync(finish.scene());
  // 118 frames are about 1.97 seconds.
  f.Step(118);  // not quite two seconds
  EXPECT_TRUE(loaded.empty());
  EXPECT_TRUE(f.StepUntil([&] { return !loaded.empty(); }, 30));
  // The restart goes to the first scene of the build order, the one a fresh start loads, and not
  // to the level that was played.
  EXPECT_EQ(loaded.front(), f.engine.scenes().buildList().front());
}

}  // namespace
}  // namespace vantle::testing
