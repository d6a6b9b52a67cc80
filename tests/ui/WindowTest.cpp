// The window protocol: showing at once, fading out in real time, and switching screens by kind.
#include <gtest/gtest.h>

#include "flow/VantleController.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Engine.h"
#include "platform/objects/HeadlessRunner.h"

namespace vantle::testing {
namespace {

using Journal = std::vector<std::string>;

// Windows of two kinds, one derived from the other, noting their events in a shared journal.
class PanelWindow : public UiWindow {
 public:
  void OnCreate() override {
    UiWindow::OnCreate();
    created = true;
  }
  void Show() override {
    // Sampled before the base Show runs, so it tells whether creation had happened before the
    // call; sampling it afterwards would hide a creation that happens inside Show.
    createdWhenShown = created;
    UiWindow::Show();
  }
  void Note(const std::string& what) { journal->push_back(gameObject().name() + "." + what); }
  // The text depends on whether creation has run, so a plain "C.onShow" in the journal also proves
  // that C was created before its onShow fired.
  void NoteShow() { Note(created ? "onShow" : "onShow before its creation"); }
  void NoteHide() { Note("onHide"); }
  Journal* journal = nullptr;
  bool created = false;
  bool createdWhenShown = false;
};
// Adds nothing but a kind of its own: a request for PopupWindow matches B alone, while one for
// PanelWindow matches B as well as A and C.
class PopupWindow : public PanelWindow {};

// The runner keeps to the engine it is built with, so engine has to be declared before it. Indexes
// into windows follow creation order: 0 is A, 1 is B, 2 is C.
struct Screens {
  Engine engine;
  HeadlessRunner runner{engine};
  Journal journal;
  VantleController* controller = nullptr;
  std::vector<PanelWindow*> windows;
  std::vector<UiWindow*> shownArgs;
  std::vector<UiWindow*> currentWhenLoaded;

  // A, B and C under one root: A and C panels, B a popup, C switched off at the start.
  Screens() {
    GameObject& root = engine.CreateObject("Root");
    for (const char* name : {"A", "B", "C"}) {
      GameObject& object = engine.CreateObject(name);
      object.transform().SetParent(&root.transform());
      // Switched off before its window is added, which keeps OnCreate from running until C is
      // first switched on.
      if (std::string(name) == "C") object.SetActive(false);
      PanelWindow& window =
          std::string(name) == "B" ? object.AddComponent<PopupWindow>() : object.AddComponent<PanelWindow>();
      window.canvasGroup = Ref<CanvasGroup>(&object.AddComponent<CanvasGroup>());
      window.journal = &journal;
      window.onShow.Register(window, &PanelWindow::NoteShow);
      window.onHide.Register(window, &PanelWindow::NoteHide);
      windows.push_back(&window);
    }
    controller = &root.AddComponent<VantleController>();
    auto& listener = engine.CreateObject("Listener").AddComponent<Listener>();
    // Loaded goes through this pointer, so it must be set before any window is shown.
    listener.screens = this;
    controller->onScreenLoaded.Register(listener, &Listener::Loaded);
  }
  struct Listener : Component {
    void Loaded(UiWindow* window) {
      screens->shownArgs.push_back(window);
      // Reads the controller's current screen while the event is being delivered, which reveals
      // whether the event comes before or after the switch.
      screens->currentWhenLoaded.push_back(VantleController::Current()->currentScreen.Get());
    }
    Screens* screens = nullptr;
  };
  float Alpha(int i) { return windows[i]->canvasGroup->alpha; }
  bool On(int i) { return windows[i]->gameObject().activeSelf(); }
};

TEST(Window, TheControllerListsEveryWindowUnderItsRootInOrderSwitchedOffOnesToo) {
  Screens s;
  // An assertion rather than an expectation, because the loop below indexes three entries.
  ASSERT_EQ(s.controller->allScreens.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.controller->allScreens[i].Get(), s.windows[i]);
  EXPECT_FALSE(s.windows[2]->created);  // made, not yet created: it has never been on
}

TEST(Window, ShowByKindShowsTheMatchingWindowsAndHidesTheRestInListOrder) {
  Screens s;
  UiWindow::Show<PopupWindow>();
  // C is told to hide although it has never been on; being switched off does not exempt a window.
  EXPECT_EQ(s.journal, (Journal{"A.onHide", "B.onShow", "C.onHide"}));
  EXPECT_EQ(s.controller->currentScreen.Get(), s.windows[1]);
  EXPECT_EQ(s.shownArgs, (std::vector<UiWindow*>{s.windows[1]}));
  EXPECT_EQ(s.currentWhenLoaded, (std::vector<UiWindow*>{nullptr}));  // still the previous one

  // The current screen again: shown again, the others hidden again.
  s.journal.clear();
  UiWindow::Show<PopupWindow>();
  EXPECT_EQ(s.journal, (Journal{"A.onHide", "B.onShow", "C.onHide"}));
  EXPECT_EQ(s.currentWhenLoaded.back(), s.windows[1]);
}

TEST(Window, TheBaseKindMatchesEveryWindowAndAKindWithNoWindowChangesNothing) {
  Screens s;
  UiWindow::Show<PanelWindow>();  // B is a PanelWindow too
  EXPECT_EQ(s.journal, (Journal{"A.onShow", "B.onShow", "C.onShow"}));
  // With three matches, each one loads in turn and the last in the list, C, ends up current.
  EXPECT_EQ(s.controller->currentScreen.Get(), s.windows[2]);
  EXPECT_EQ(s.shownArgs.size(), 3u);

  class NoSuchWindow : public UiWindow {};
  s.journal.clear();
  UiWindow::Show<NoSuchWindow>();
  EXPECT_TRUE(s.journal.empty());
  EXPECT_EQ(s.controller->currentScreen.Get(), s.windows[2]);
  EXPECT_EQ(UiWindow::Get<NoSuchWindow>(), nullptr);
  EXPECT_EQ(UiWindow::Get<PopupWindow>(), s.windows[1]);
  // All three windows match here, and Get returns the first in list order, A.
  EXPECT_EQ(UiWindow::Get<PanelWindow>(), s.windows[0]);
}

TEST(Window, ASwitchedOffWindowIsCreatedInsideItsFirstShowBeforeTheRestOfIt) {
  Screens s;
  s.windows[2]->Show();
  EXPECT_TRUE(s.windows[2]->created);
  EXPECT_FALSE(s.windows[2]->createdWhenShown);  // not before the call
  EXPECT_TRUE(s.On(2));
  EXPECT_EQ(s.journal, (Journal{"C.onShow"}));  // but before the rest of it
}

TEST(Window, AHiddenWindowFadesForSixFramesInRealTimeThenSwitchesOff) {
  // At scale 0 scaled time stands still, so a fade driven by it would never end; the same six
  // frames at each scale show that it is not.
  for (float timeScale : {1.0f, 0.1f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    Screens s;
    Time::SetTimeScale(timeScale);
    s.windows[0]->Hide();
    int frames = 0;
    // The cap of 100 turns a fade that never finishes into a failed count instead of an endless
    // loop.
    while (s.On(0) && frames < 100) {
      s.runner.Step();
      ++frames;
    }
    EXPECT_EQ(frames, 6);
    EXPECT_LE(s.Alpha(0), 0);
    // The flag outlasts the fade; Show clears it.
    EXPECT_TRUE(s.windows[0]->hide);
  }
}

TEST(Window, ShowingAFadingWindowMakesItOpaqueAtOnceAndItStaysOn) {
  Screens s;
  s.windows[0]->Hide();
  s.runner.Step(3);
  // Three of the six fade frames have passed, so alpha is 1 - 3/6 = 0.5, within rounding.
  EXPECT_NEAR(s.Alpha(0), 0.5f, 1e-4);
  s.windows[0]->Show();
  EXPECT_EQ(s.Alpha(0), 1);
  EXPECT_FALSE(s.windows[0]->hide);
  // Well beyond the six frames of a fade, so a leftover one would have switched the window off by
  // now.
  s.runner.Step(20);
  EXPECT_TRUE(s.On(0));
  EXPECT_EQ(s.Alpha(0), 1);

  // Hiding twice tells onHide twice.
  s.journal.clear();
  s.windows[0]->Hide();
  s.windows[0]->Hide();
  EXPECT_EQ(s.journal, (Journal{"A.onHide", "A.onHide"}));
}

TEST(Window, ShowRestartsTheAppearTweensFromTheirStartAndSkipsOnesThatAreGone) {
  Screens s;
  PanelWindow& window = *s.windows[0];
  auto& appear = window.gameObject().AddComponent<Tween>();
  appear.kind = TweenKind::Alpha;
  appear.duration = 0.5f;
  GameObject& gone = s.engine.CreateObject("Gone");
  // The second entry's object is destroyed next, leaving an empty reference in the list when Show
  // walks it.
  window.tweens = {Ref<Tween>(&appear), Ref<Tween>(&gone.AddComponent<Tween>())};
  s.engine.Destroy(gone);
  s.runner.Step();
  // Moves the tween off its start, so the progress of 0 after Show can only come from a restart.
  appear.GoTo(1);

  window.Show();
  EXPECT_TRUE(appear.IsPlaying());
  EXPECT_EQ(appear.progress(), 0);
  EXPECT_EQ(s.journal.back(), "A.onShow");  // the empty entry did not stop the showing
  window.GetTweens();
  // GetTweens rebuilds the list from what is there now: two entries become one, without the
  // destroyed tween.
  EXPECT_EQ(window.tweens.size(), 1u);
  // Emptied first, so the match below proves that Reset looked the group up again on the window's
  // own object.
  window.canvasGroup = Ref<CanvasGroup>();
  window.Reset();
  EXPECT_EQ(window.canvasGroup.Get(), window.gameObject().GetComponent<CanvasGroup>());
}

}  // namespace
}  // namespace vantle::testing
