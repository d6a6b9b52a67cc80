// The HUD widgets: following the in-game screen, the hint by the leader's distance, the
// pulsing label and the element kept over a world object.
#include <gtest/gtest.h>

#include "ObjectTree.h"
#include "core/DataManager.h"
#include "flow/VantleController.h"
#include "gameplay/MyPlayer.h"
#include "platform/interface/Canvas.h"
#include "platform/objects/Clock.h"
#include "platform/render/Camera.h"
#include "ui/InGameScreen.h"
#include "ui/InGameUIChecker.h"
#include "ui/LettroColorAnimation.h"
#include "ui/MenuScreen.h"
#include "ui/UiFeedback.h"
#include "ui/UpdateUIPosition.h"

namespace vantle::testing {
namespace {

// Builds small object trees in code and advances them by frames of 1/60 s, so expected values
// follow from frame counts: 30 frames are half a second. The widgets react in two ways. Checkers
// answer the controller's onScreenLoaded call at once, while the hint, the label and the marker
// work out their state during a frame and need a Step after each change. The fixtures hold plain
// pointers to components living in their engine, so these are usable only as long as the fixture
// is.
void Step(Engine& engine, int frames = 1) {
  for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
}

// Two screens under a controller, and checkers that follow them.
struct CheckedScreens {
  Engine engine;
  VantleController* controller = nullptr;
  CheckedScreens() {
    GameObject& root = CreateObject("Screens");
    // The order counts: showing every window leaves the last one current, so with these two
    // swapped the checkers would start on the menu.
    Child("Menu", root).AddComponent<UiWindow>();
    Child("InGame", root).AddComponent<InGameScreen>();
    controller = &root.AddComponent<VantleController>();
  }
  // The checker switches the very object it sits on, so tests read the result from that object's
  // activeSelf.
  GameObject& Checker(const std::string& name) {
    GameObject& object = CreateObject(name);
    object.AddComponent<InGameUIChecker>();
    return object;
  }
};

TEST(InGameUIChecker, FollowsTheInGameScreenAndOutlivesAnotherCheckersDestruction) {
  CheckedScreens s;
  UiWindow::Show<UiWindow>();  // every window; the last one, the in-game screen, is current
  GameObject& kept = s.Checker("Kept");
  GameObject& gone = s.Checker("Gone");
  Step(s.engine);
  EXPECT_TRUE(kept.activeSelf());

  UiWindow::Show<MenuScreen>();  // no menu screen of that kind: nothing changes
  EXPECT_TRUE(kept.activeSelf());
  // Both the stored screen and the argument are empty, so a checker finds no in-game screen
  // whichever of the two it consults.
  s.controller->currentScreen = Ref<UiWindow>();
  s.controller->onScreenLoaded.Call(nullptr);
  EXPECT_FALSE(kept.activeSelf()) << "no screen is not the in-game screen";

  Destroy(gone);
  Step(s.engine);
  // The kept object is inactive here, so only this event can switch it on again; that shows its
  // listener survives both its own inactivity and the other checker's removal.
  UiWindow::Show<InGameScreen>();
  EXPECT_TRUE(kept.activeSelf()) << "the other checker's destruction silenced this one";
}

TEST(InGameUIChecker, WithoutAControllerTheObjectKeepsItsState) {
  Engine engine;
  GameObject& object = CreateObject("Lonely");
  object.AddComponent<InGameUIChecker>();
  Step(engine);
  EXPECT_TRUE(object.activeSelf());
}

// A human leader that stands where it is put.
class StandingLeader : public MyPlayer {
 public:
  // Replaces MyPlayer's start-up and keeps just the shared instance, since nothing hands the
  // leader to the hint directly. The empty OnUpdate leaves the position wherever PlaceLeader puts
  // it.
  void OnStart() override { instance = Ref<MyPlayer>(this); }
  void OnUpdate() override {}
};

struct Hint {
  Engine engine;
  std::shared_ptr<GameData> data = std::make_shared<GameData>();
  StandingLeader* leader = nullptr;
  UiFeedback* feedback = nullptr;
  Tween* tween = nullptr;
  std::vector<bool> changes;
  Hint() {
    data->gameplayData = std::make_shared<GameplayData>();
    // The reach the tests probe from both sides, with the leader at 4, 3.9 and 9 units.
    data->gameplayData->minDistanceToShowUI = 4;
    CreateObject("Data").AddComponent<DataManager>()._gameData = data;
    leader = &CreateObject("Leader").AddComponent<StandingLeader>();
    GameObject& hint = CreateObject("Hint");
    tween = &hint.AddComponent<Tween>();
    tween->kind = TweenKind::Scale;
    tween->toVector = glm::vec3(1);
    // Six frames at 60 a second, so the ten frames stepped in the test outlast it and a later
    // IsPlaying() can only mean a new play.
    tween->duration = 0.1f;
    feedback = &hint.AddComponent<UiFeedback>();
    feedback->tween = Ref<Tween>(tween);
    Step(engine);
  }
  // Moves the leader between frames; the Step is what lets the hint measure the new distance.
  void PlaceLeader(glm::vec3 at) {
    leader->transform().SetPosition(at);
    Step(engine);
  }
};

TEST(UiFeedback, ShowsOnlyCloserThanTheReachOnTheGroundAndPlaysOncePerChange) {
  Hint h;
  h.PlaceLeader({4, 0, 0});
  EXPECT_FALSE(h.feedback->Appear()) << "exactly at the reach is not within it";
  h.PlaceLeader({3.9f, 0, 0});
  EXPECT_TRUE(h.feedback->Appear());
  EXPECT_TRUE(h.tween->IsPlaying());
  Step(h.engine, 10);  // the tween finishes
  // Along the ground the leader is still 3.9 away, but the full distance is about 25.3, so
  // counting height would hide the hint.
  h.PlaceLeader({3.9f, 25, 0});
  EXPECT_TRUE(h.feedback->Appear()) << "height does not count";
  EXPECT_FALSE(h.tween->IsPlaying()) << "no change, no second play";
  // Setting the value it already has is no change either, so the finished tween stays at rest.
  h.feedback->SetAppear(true);
  EXPECT_FALSE(h.tween->IsPlaying());
  h.PlaceLeader({0, 0, 9});
  EXPECT_FALSE(h.feedback->Appear());
  EXPECT_TRUE(h.tween->IsPlaying());
}

TEST(LettroColorAnimation, ReachesToInHalfACycleFromAtTheEndAndStandsStillAtTimeScaleZero) {
  Engine engine;
  GameObject& object = CreateObject("Call");
  TextLabel& label = object.AddComponent<TextLabel>();
  auto& pulse = object.AddComponent<LettroColorAnimation>();
  pulse.Reset();
  EXPECT_EQ(pulse.text.Get(), &label);
  Step(engine, 30);
  EXPECT_NEAR(label.color.a, 0.0f, 1e-4f) << "'to' after 0.5 s";
  Step(engine, 30);
  EXPECT_NEAR(label.color.a, 1.0f, 1e-4f) << "'from' again after 1 s";
  // Stops 0.2 s into a cycle, where the alpha is in motion. If the pulse ignored the time scale,
  // the 30 frames below would carry it to 0.7 s and a different alpha.
  Step(engine, 12);
  const float held = label.color.a;
  Time::SetTimeScale(0);
  Step(engine, 30);
  EXPECT_FLOAT_EQ(label.color.a, held);
}

TEST(UpdateUIPosition, AnObjectAtTheScreensCentreLandsTheElementAtItsOffset) {
  Engine engine;
  GameObject& camera = CreateObject("Camera");
  // The element is given a target and a canvas but no camera, so the tag is what marks this one as
  // the camera to project through.
  camera.SetTag("MainCamera");
  camera.AddComponent<Camera>();
  camera.transform().SetPosition({0, 0, -10});
  GameObject& target = CreateObject("Target");  // straight ahead of the camera
  GameObject& canvas = CreateObject("Canvas");
  canvas.AddComponent<Canvas>().referenceResolution = {1080, 1920};
  auto& canvasRect = canvas.AddComponent<RectTransform>();
  GameObject& element = Child("Marker", canvas);
  Layout(element, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0), glm::vec2(50));
  auto& follow = element.AddComponent<UpdateUIPosition>();
  follow.worldObject = Ref<Transform>(&target.transform());
  follow.canvasRect = Ref<RectTransform>(&canvasRect);
  follow.offset = {12, -30};
  Step(engine);
  // A target at the centre of the screen contributes 0 on both axes, so what remains is exactly
  // the offset of 12 and -30.
  const glm::vec2 at = element.GetComponent<RectTransform>()->anchoredPosition;
  EXPECT_NEAR(at.x, 12, 1e-3f);
  EXPECT_NEAR(at.y, -30, 1e-3f);
}

}  // namespace
}  // namespace vantle::testing
