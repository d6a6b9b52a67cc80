// The popup queue (one at a time, first in first out), the rewarded-video stand-in and its
// cool-down, built in code: a manager with two plain popups and the rewarded-video popup. Then,
// in the shipped world, play that starts under a popup or the menu's panels by another way
// than the menu's own input (a bound StartGame): it never runs unseen under them.
#include <gtest/gtest.h>

#include "ObjectTree.h"
#include "flow/GameFixture.h"
#include "platform/interface/Input.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Engine.h"
#include "services/AdManager.h"
#include "services/ServicesTypes.h"
#include "ui/AlertPopup.h"
#include "ui/PopupManager.h"
#include "ui/RewardedVideoPopup.h"
#include "ui/SettingsWidget.h"
#include "ui/UpgradePopup.h"

namespace vantle::testing {
namespace {

// Counts the rewards it is paid.
class Wallet : public Component {
 public:
  void Pay() { ++paid; }
  int paid = 0;
};

// The raw pointers lead to components that the constructor puts in `engine`, so they are good only
// while this object lives. Each test, or each pass of a test's loop, builds a fresh one, so no
// queue or cool-down carries over.
struct Popups {
  Engine engine;
  PopupManager* manager = nullptr;
  AlertPopup* first = nullptr;
  AlertPopup* second = nullptr;
  RewardedVideoPopup* video = nullptr;
  AdManager* ads = nullptr;
  Wallet* wallet = nullptr;

  // The editor flag is set before the ad manager exists, and the popups hang under the root before
  // the manager joins it. The closing Step runs one frame, so a test starts with the popups
  // already set up and switched off.
  explicit Popups(bool editor = true) {
    RegisterServicesTypes();  // the retries go by operation name
    engine.SetEditor(editor);
    GameObject& services = CreateObject("Services");
    ads = &services.AddComponent<AdManager>();
    wallet = &services.AddComponent<Wallet>();
    GameObject& root = CreateObject("Popups");
    first = &AddPopup<AlertPopup>(root, "First");
    second = &AddPopup<AlertPopup>(root, "Second");
    video = &AddPopup<RewardedVideoPopup>(root, "Video");
    manager = &root.AddComponent<PopupManager>();
    Step();
  }
  // The object stays inactive until after `canvasGroup` is assigned, so the popup already has the
  // group it fades with when the manager wakes it.
  template <typename T>
  T& AddPopup(GameObject& root, const std::string& name) {
    GameObject& object = Child(name, root);
    object.SetActive(false);  // as a scene holds them: the manager wakes each once
    T& popup = object.AddComponent<T>();
    popup.canvasGroup = Ref<CanvasGroup>(&object.AddComponent<CanvasGroup>());
    return popup;
  }
  // Input is begun before each frame, the same order the key test follows by hand. A frame is 1/60
  // s, so 60 steps make one second.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Input::BeginFrame();
      engine.Frame(1.0 / 60);
    }
  }
  // A closed popup stays active while it fades, with `hide` set, so `activeSelf` alone would still
  // count it as shown.
  bool Shown(const UiPopup& popup) const { return popup.gameObject().activeSelf() && !popup.hide; }
};

// Both alert popups write the same static `instance`, which is why the other queue tests go
// through `first` and `second` instead.
TEST(PopupQueue, EveryPopupIsSetUpOnceAndSwitchedOffBeforeTheFirstFrame) {
  Popups p;
  EXPECT_EQ(RewardedVideoPopup::instance.Get(), p.video);
  EXPECT_EQ(AlertPopup::instance.Get(), p.second);  // the last created
  for (const UiPopup* popup : {static_cast<UiPopup*>(p.first), static_cast<UiPopup*>(p.video)})
    EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_TRUE(p.manager->currentPopup.IsEmpty());
}

TEST(PopupQueue, QueuedPopupsShowOneAtATimeTheNextWhileTheClosedOneFades) {
  Popups p;
  p.first->AddPopup();
  p.second->AddPopup();
  EXPECT_FALSE(p.Shown(*p.first));  // at the manager's next step, not inside the call
  p.Step();
  EXPECT_TRUE(p.Shown(*p.first));
  EXPECT_FALSE(p.Shown(*p.second));
  p.Step(5);
  EXPECT_FALSE(p.Shown(*p.second));  // waits for the first to close

  p.first->Close();
  p.Step();
  EXPECT_TRUE(p.Shown(*p.second));
  EXPECT_TRUE(p.first->gameObject().activeSelf()) << "the closed one is still fading";
  EXPECT_LT(p.first->canvasGroup->alpha, 1.0f);
  // One frame has passed since Close, so these six make seven in all, about 0.12 s, by which time
  // the fade must have ended and switched the object off.
  p.Step(6);
  EXPECT_FALSE(p.first->gameObject().activeSelf());
}

// Close must take an entry off the queue only for the popup being shown. If it removed the front
// entry whoever called it, the second tap would throw away the waiting video.
TEST(PopupQueue, ASecondTapOnAFadingPopupsCloseKeepsTheNextOneQueued) {
  Popups p;
  p.first->AddPopup();
  p.video->AddPopup();
  p.Step();
  p.first->Close();
  p.first->Close();  // the second tap, during the fade
  p.Step();
  EXPECT_TRUE(p.Shown(*p.video)) << "the queued rewarded video was lost";
  p.first->Close();  // once more while the video shows: still not the one being shown
  p.Step();
  EXPECT_TRUE(p.Shown(*p.video));
  // The popup on show keeps its queue entry until it is closed, so the one entry left here is the
  // video itself.
  EXPECT_EQ(p.manager->popupQueue.size(), 1u);
}

TEST(PopupQueue, APopupQueuedTwiceShowsTwiceAndShowingTheCurrentOneAgainDoesNothing) {
  Popups p;
  p.first->AddPopup();
  p.first->AddPopup();
  p.Step();
  // The odd alpha is a marker: no frame runs between setting and reading it, so only ShowPopup
  // could change it.
  p.first->canvasGroup->alpha = 0.5f;
  p.manager->ShowPopup(*p.first);  // already current: not shown again
  EXPECT_FLOAT_EQ(p.first->canvasGroup->alpha, 0.5f);
  // One Close uses up one of the two entries, so the same popup comes back while its own fade has
  // barely begun.
  p.first->Close();
  p.Step();
  EXPECT_TRUE(p.Shown(*p.first)) << "the second entry shows it again";
  p.first->Close();
  p.Step(8);
  EXPECT_FALSE(p.first->gameObject().activeSelf());
  EXPECT_TRUE(p.manager->popupQueue.empty());
}

// Only the second popup has a main button, so the test closes the first by key and then presses
// Enter on the second.
TEST(PopupQueue, EscapeClosesThePopupShownAndEnterPressesItsMainButton) {
  Popups p;
  Button& ok = Child("OK", p.second->gameObject()).AddComponent<Button>();
  p.second->mainButton = Ref<Button>(&ok);
  int pressed = 0;
  ok.AddListener([&] { ++pressed; });
  p.first->AddPopup();
  p.second->AddPopup();
  p.Step();
  EXPECT_TRUE(p.manager->IsShowing());
  // The key has to arrive between BeginFrame and Frame, and Step leaves no gap there, so the frame
  // is written out. Escape is released afterwards so that it is not still held when the second
  // popup shows.
  Input::BeginFrame();
  Engine::Current().Service<InputSystem>().OnKeyDown(Key::Escape);
  p.engine.Frame(1.0 / 60);
  Engine::Current().Service<InputSystem>().OnKeyUp(Key::Escape);
  EXPECT_TRUE(p.first->hide) << "Escape closes the popup shown";
  p.Step();
  ASSERT_TRUE(p.Shown(*p.second));
  Input::BeginFrame();
  Engine::Current().Service<InputSystem>().OnKeyDown(Key::Return);
  p.engine.Frame(1.0 / 60);
  EXPECT_EQ(pressed, 1);
}

TEST(RewardedVideo, SuccessPaysOnceAndASecondSuccessDuringTheFadePaysNothing) {
  Popups p;
  // Zeroing the cool-down makes a video available at once, without stepping through the three
  // seconds after start.
  p.ads->loadingRewardedVideo = 0;
  p.ads->ShowRewardedVideo(*p.wallet, &Wallet::Pay);
  p.Step();
  ASSERT_TRUE(p.Shown(*p.video));
  p.video->Success();
  p.video->Success();  // a second tap while it fades
  EXPECT_EQ(p.wallet->paid, 1);
  // Asking for the payout directly, past the popup, shows that the stored reward itself is gone
  // and not merely that the popup ignores a second tap.
  p.ads->GetReward();
  EXPECT_EQ(p.wallet->paid, 1) << "a reward never survives its payout";
}

// The `escape` pass calls Close directly and sends no key; the other pass uses the popup's own
// Fail. Both must leave nothing for a later GetReward to pay.
TEST(RewardedVideo, FailAndEveryOtherCloseDropTheRewardUnpaid) {
  for (bool escape : {false, true}) {
    Popups p;
    p.ads->loadingRewardedVideo = 0;
    p.ads->ShowRewardedVideo(*p.wallet, &Wallet::Pay);
    p.Step();
    if (escape) {
      p.video->Close();
    } else {
      p.video->Fail();
    }
    p.ads->GetReward();  // a later payout runs nothing, but restarts the cool-down
    EXPECT_EQ(p.wallet->paid, 0) << (escape ? "close" : "fail");
    EXPECT_FLOAT_EQ(p.ads->loadingRewardedVideo, AdManager::kRewardCoolDown);
  }
}

TEST(RewardedVideo, OffersAVideo3SecondsAfterStartAnd3AfterEachPayoutOnlyInEditorMode) {
  for (bool editor : {true, false}) {
    Popups p(editor);
    // With the constructor's frame this makes 171 frames, 2.85 s, just short of the limit; the
    // next 15 bring it to 186, 3.1 s. After the payout, 185 frames are 3.08 s, again just past it.
    p.Step(170);  // about 2.8 s
    EXPECT_FALSE(p.ads->HasRewardedVideo());
    p.Step(15);
    EXPECT_EQ(p.ads->HasRewardedVideo(), editor);
    p.ads->GetReward();
    EXPECT_FALSE(p.ads->HasRewardedVideo());
    p.Step(185);
    EXPECT_EQ(p.ads->HasRewardedVideo(), editor);
  }
}

TEST(RewardedVideo, OutsideEditorModeARequestQueuesNothingAndKeepsNoReward) {
  Popups p(false);
  p.ads->ShowRewardedVideo(*p.wallet, &Wallet::Pay);
  // With no popup queued, nothing would come to pay or drop a stored reward, so it must not be
  // kept at all.
  EXPECT_EQ(p.ads->RewardAction.size(), 0u);
  EXPECT_TRUE(p.manager->popupQueue.empty());
}

TEST(RewardedVideo, AFailedLoadIsRetriedByName3SecondsLater) {
  Popups p;
  p.ads->OnRewardedAdFailedEvent("unit", 2);
  p.ads->OnInterstitialFailedEvent("unit", 2);
  EXPECT_TRUE(p.engine.IsInvoking(*p.ads, "LoadRewardedAd"));
  EXPECT_TRUE(p.engine.IsInvoking(*p.ads, "LoadInterstitial"));
  // 185 frames are about 3.08 s. The check that follows names no operation, so it also fails if a
  // retry has left another call pending.
  p.Step(185);
  EXPECT_FALSE(p.engine.IsInvoking(*p.ads));
}

TEST(PopupOverPlay, PlayThatStartsUnderAPopupAlreadyShowingStandsStillUntilItCloses) {
  GameFixture game;
  game.ReachMenu();
  AlertPopup::instance->AddPopup();
  game.Step();
  ASSERT_TRUE(PopupManager::instance->IsShowing());
  EXPECT_EQ(Time::timeScale(), 1.0f) << "a popup over the menu pauses nothing";
  MenuScreen::instance->StartGame();
  game.Step();
  ASSERT_TRUE(Showing<InGameScreen>());
  EXPECT_EQ(Time::timeScale(), 0.0f) << "play runs under the popup";
  // Game time is scaled, so at scale 0 it must not move at all, and the two readings can be
  // compared exactly after half a second of frames.
  const double gameTime = Time::time();
  game.Step(30);
  EXPECT_EQ(Time::time(), gameTime);
  AlertPopup::instance->Close();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  game.Step(30);
  EXPECT_GT(Time::time(), gameTime);
}

TEST(PopupOverPlay, PlayStartedUnderTheUpgradesOrTheSettingsPanelClosesThemAndTheNextMenuHasThemIn) {
  // The lambdas capture nothing and look their objects up when called, because each case builds
  // its own world after this table is made.
  struct Case {
    const char* opener;  // the button that opens it
    bool (*open)();
    Tween* (*slide)();
  };
  const Case cases[] = {
      {"Menu Screen/Content/Upgrades Button", [] { return UpgradePopup::AnyOpen(); },
       [] { return UpgradePopup::Instance().tween.Get(); }},
      {"Menu Screen/Content/Settings/Settings Button", [] { return SettingsWidget::AnyOpen(); },
       [] { return Engine::Current().FindFirst<SettingsWidget>()->tweenAnimator.Get(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opener);
    GameFixture game;
    game.ReachMenu();
    game.Click(c.opener);
    game.Step(30);
    ASSERT_TRUE(c.open());
    MenuScreen::instance->StartGame();
    // No frame runs between StartGame and this check, so the panel must count as closed by the
    // time the call returns.
    EXPECT_FALSE(c.open()) << "play started with it open";
    game.Step(30);
    ASSERT_TRUE(Showing<InGameScreen>());
    game.Controller().Victory();
    game.Click("Victory Screen/Content/No Thanks Button");
    ASSERT_TRUE(game.StepUntil([&] { return Showing<MenuScreen>(); }));
    game.Step();
    EXPECT_FALSE(c.open());
    // Being closed is not enough: the slide must also be back at its start, or the panel would
    // stand partly out on the new menu. The null check stops the test before the tween is read.
    ASSERT_NE(c.slide(), nullptr);
    EXPECT_EQ(c.slide()->progress(), 0.0f) << "the next menu shows it half out";
  }
}

}  // namespace
}  // namespace vantle::testing
