// Buttons: clicks, their gates, tap dispatch, and interfaces loaded from files.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "InterfaceFixture.h"

namespace vantle::testing {
namespace {

// A click has a fixed order: first the bindings in onClick, which name their operation by text,
// then the listeners in the order they were added.
TEST(Interface, ButtonClickRunsItsBindingsThenItsListeners) {
  InterfaceFixture f;
  Journal journal;
  ClickCounter& counter = CreateObject("Counter").AddComponent<ClickCounter>();
  counter.journal = &journal;
  Button& button = CreateObject("Play").AddComponent<Button>();
  button.onClick.push_back({counter, "Count", {}});
  button.AddListener([&] { journal.push_back("first listener"); });
  button.AddListener([&] { journal.push_back("second listener"); });
  button.Click();
  EXPECT_EQ(journal, (Journal{"binding", "first listener", "second listener"}));

  // Only the listeners are removed. The binding lives in onClick and still runs at the second
  // click, which is why the journal is emptied in between.
  button.RemoveAllListeners();
  journal.clear();
  button.Click();
  EXPECT_EQ(journal, Journal{"binding"});
}

// Both stages of a click are tried with a failing call in front of a working one: Fail before
// Count in the bindings, a throwing lambda before the one that sets ran. Click itself must not let
// either exception out, or the test would end at that call.
TEST(Interface, AThrowingCallIsLoggedAndTheNextStillRuns) {
  InterfaceFixture f;
  LogCapture log;
  ClickCounter& counter = CreateObject("Counter").AddComponent<ClickCounter>();
  Button& button = CreateObject("Play").AddComponent<Button>();
  button.onClick = {{counter, "Fail", {}}, {counter, "Count", {}}};
  bool ran = false;
  button.AddListener([] { throw std::runtime_error("listener broke"); });
  button.AddListener([&] { ran = true; });
  button.Click();
  // A failed binding is logged under its component and operation, a failed listener under
  // Button.onClick, since a lambda has no name to report.
  EXPECT_TRUE(log.HasError("Exception in ClickCounter.Fail: bound call broke"));
  EXPECT_TRUE(log.HasError("Exception in Button.onClick: listener broke"));
  EXPECT_EQ(counter.count, 1);
  EXPECT_TRUE(ran);
}

// The listener empties the list that holds it and then adds another. It still uses its captures
// after the removal, so Click has to keep the running callable alive until it returns.
TEST(Interface, AListenerMayChangeTheListenersWhileTheyRun) {
  InterfaceFixture f;
  Button& button = CreateObject("Play").AddComponent<Button>();
  int later = 0;
  button.AddListener([&] {
    button.RemoveAllListeners();
    button.AddListener([&] { ++later; });
  });
  button.Click();
  EXPECT_EQ(later, 0);  // added during the click: runs from the next one
  // Exactly one more run is expected: the first listener removed itself, so it does not come back
  // to add a second counter.
  button.Click();
  EXPECT_EQ(later, 1);
}

// A listener bound to a component goes with it: it is never called again and leaves the
// list, so a world-scene button listened to by every level's objects does not grow.
TEST(Interface, ListenersOfComponentsThatAreGoneAreSkippedAndDropped) {
  InterfaceFixture f;
  Button& button = CreateObject("Play").AddComponent<Button>();
  Journal journal;
  GameObject& level = CreateObject("Level");
  // The owner is the component, not its object. The listener added without an owner stays until it
  // is removed.
  Component& owner = level.AddComponent<ClickCounter>();
  button.AddListener(owner, [&] { journal.push_back("level"); });
  button.AddListener([&] { journal.push_back("free"); });
  button.Click();
  EXPECT_EQ(journal, (Journal{"level", "free"}));

  // Destroying the object takes its ClickCounter along, which ends the owned listener although
  // nobody removed it from the button.
  Destroy(level);
  journal.clear();
  button.Click();
  EXPECT_EQ(journal, Journal{"free"});
  EXPECT_EQ(button.listenerCount(), 1u);
  GameObject& next = CreateObject("Next Level");
  button.AddListener(next.AddComponent<ClickCounter>(), [&] { journal.push_back("next"); });
  // No click happens between this and the last count. The expected 2, the free listener and the
  // third one, shows that a listener whose owner is gone drops out of the count without waiting
  // for a click.
  Destroy(next);
  button.AddListener(CreateObject("Third").AddComponent<ClickCounter>(), [] {});
  EXPECT_EQ(button.listenerCount(), 2u);
}

// One way to allow or block a click. The gate is applied to the finished scene just before the
// press, and clicks says whether Play should still respond.
struct GateCase {
  const char* name;
  std::function<void(GameObject& canvas, GameObject& menu, Button& play)> gate;
  bool clicks;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// GateCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const GateCase& c, std::ostream* out) { *out << c.name; }

class InterfaceButtonGate : public ::testing::TestWithParam<GateCase> {};

// Clicked directly and tapped, the button agrees.
TEST_P(InterfaceButtonGate, ClicksOnlyWhenItAndEveryGroupAboveAreInteractable) {
  // Each round builds its own fixture, as the gate changes the scene and clicks would otherwise
  // carry over from the direct click to the tap.
  for (bool tap : {false, true}) {
    InterfaceFixture f;
    GameObject& canvas = f.MakeCanvas("Canvas");
    GameObject& menu = f.Element(canvas, "Menu", Box(0, 0, 1080, 1920));
    GameObject& play = f.ButtonAt(menu, "Play", Box(100, 100, 100, 100));
    // Play's box runs from 100 to 200 on both axes, so the tap at (150, 150) hits its centre and
    // only the gate can stop it.
    GetParam().gate(canvas, menu, *play.GetComponent<Button>());
    if (tap)
      f.Tap({150, 150}, {150, 150});
    else
      play.GetComponent<Button>()->Click();
    EXPECT_EQ(!f.clicks.empty(), GetParam().clicks) << (tap ? "tapped" : "clicked");
  }
}

// The first row changes nothing and must click. It shows that the scene works, so that the rows
// expecting no click owe their result to the gate alone. A group blocks from the button itself,
// its parent or the canvas, while fading a group to alpha 0 blocks nothing.
const GateCase kGates[] = {
    {"Interactable", [](GameObject&, GameObject&, Button&) {}, true},
    {"NotInteractable", [](GameObject&, GameObject&, Button& b) { b.interactable = false; }, false},
    {"ParentGroupNotInteractable",
     [](GameObject&, GameObject& menu, Button&) { menu.AddComponent<CanvasGroup>().interactable = false; },
     false},
    {"GrandparentGroupNotInteractable",
     [](GameObject& canvas, GameObject&, Button&) {
       canvas.AddComponent<CanvasGroup>().interactable = false;
     },
     false},
    {"OwnGroupNotInteractable",
     [](GameObject&, GameObject&, Button& b) {
       b.gameObject().AddComponent<CanvasGroup>().interactable = false;
     },
     false},
    {"DisabledGroupNotInteractable",
     [](GameObject&, GameObject& menu, Button&) {
       auto& group = menu.AddComponent<CanvasGroup>();
       group.interactable = false;
       // A disabled group has no say: its interactable is still false, yet the click goes through.
       group.SetEnabled(false);
     },
     true},
    {"FadedGroupStillInteractable",
     [](GameObject&, GameObject& menu, Button&) { menu.AddComponent<CanvasGroup>().alpha = 0; }, true},
};

// The case names become parts of test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Interface, InterfaceButtonGate, ::testing::ValuesIn(kGates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Interface, ACopiedButtonKeepsItsBindingsButNotItsListeners) {
  InterfaceFixture f;
  GameObject& canvas = f.MakeCanvas("Canvas");
  GameObject& source = f.ButtonAt(canvas, "Play", Box(0, 0, 10, 10));
  ClickCounter& inside = source.AddComponent<ClickCounter>();
  ClickCounter& outside = CreateObject("Outside").AddComponent<ClickCounter>();
  // One binding points inside the copied object and one outside it. On copying, the first has to
  // move to the copy's own counter and the second has to keep its target.
  source.GetComponent<Button>()->onClick = {{inside, "Count", {}}, {outside, "Add", 1}};
  GameObject& copy = f.engine.Instantiate(source, &canvas.transform());
  copy.GetComponent<Button>()->Click();
  EXPECT_EQ(copy.GetComponent<ClickCounter>()->count, 1);  // pointed at the copy's own counter
  EXPECT_EQ(inside.count, 0);
  EXPECT_EQ(outside.added, 1);
  // The buttons of this fixture report their clicks through a listener. Nothing arrives here
  // because the copy was made without it, while its two bindings did run.
  EXPECT_TRUE(f.clicks.empty());
}

// ---- dispatch ----

// On a 1080x1920 screen (scale 1):
//   canvas "High" (sortOrder 1), made first: HighButton at (0, 800) 200x200
//   canvas "Low" (sortOrder 0): Back (0, 0) and Front (100, 0), 200x200, Front the later sibling;
//   Outer (0, 400) 300x300 holding Inner at (100, 500) 100x100; LowButton under HighButton;
//   Covered (0, 1200) 200x200 with an Image "Cover" over its left half; Labelled (400, 0)
//   200x200 holding an Image "Icon" (450, 50) 100x100; Off (400, 400) 200x200, not interactable.
void BuildTapScene(InterfaceFixture& f) {
  // High is made before Low, so going by creation order alone would put Low on top. Only the
  // sortOrder of 1 lets HighButton win over LowButton, which has the same box.
  f.ButtonAt(f.MakeCanvas("High", 1), "HighButton", Box(0, 800, 200, 200));
  GameObject& low = f.MakeCanvas("Low", 0);
  f.ButtonAt(low, "Back", Box(0, 0, 200, 200));
  f.ButtonAt(low, "Front", Box(100, 0, 200, 200));
  // Boxes are relative to the parent: Inner at (100, 100) inside Outer at (0, 400) ends up at
  // (100, 500) on screen.
  f.ButtonAt(f.ButtonAt(low, "Outer", Box(0, 400, 300, 300)), "Inner", Box(100, 100, 100, 100));
  f.ButtonAt(low, "LowButton", Box(0, 800, 200, 200));
  f.ButtonAt(low, "Covered", Box(0, 1200, 200, 200));
  // Cover is a later sibling of Covered, so it takes the taps on its half. Icon in the next line
  // is a child of its button instead, and a tap on it counts for Labelled.
  f.ImageAt(low, "Cover", Box(0, 1200, 100, 200));
  f.ImageAt(f.ButtonAt(low, "Labelled", Box(400, 0, 200, 200)), "Icon", Box(50, 50, 100, 100));
  f.ButtonAt(low, "Off", Box(400, 400, 200, 200)).GetComponent<Button>()->interactable = false;
}

// A press at down and a release at up. An empty clicked means that no button may respond.
struct TapCase {
  const char* name;
  glm::vec2 down, up;
  Journal clicked;
};

void PrintTo(const TapCase& c, std::ostream* out) { *out << c.name; }

class InterfaceTap : public ::testing::TestWithParam<TapCase> {};

TEST_P(InterfaceTap, ClicksTheTopmostButtonPressedAndReleasedOn) {
  InterfaceFixture f;
  BuildTapScene(f);
  Input::BeginFrame();
  f.Tap(GetParam().down, GetParam().up);
  EXPECT_EQ(f.clicks, GetParam().clicked);
}

// A click needs the press and the release to find the same button on top. Back covers x 0 to 200
// and Front x 100 to 300, so a press at (50, 100) released at (60, 150) clicks Back, but one
// released at (250, 100) lands on Front and clicks neither. The last row pins the edge rule: Back
// starts at y 0 and is 200 high, and y = 200 is already outside.
const TapCase kTaps[] = {
    {"LaterSiblingOnTop", {150, 100}, {150, 100}, {"Front"}},
    {"EarlierSiblingWhereUncovered", {50, 100}, {50, 100}, {"Back"}},
    {"ChildOverParent", {150, 550}, {150, 550}, {"Inner"}},
    {"ParentAroundTheChild", {20, 420}, {20, 420}, {"Outer"}},
    {"HigherSortOrderOverALaterCanvas", {100, 900}, {100, 900}, {"HighButton"}},
    {"ImageOverTheButtonCatchesTheTap", {50, 1300}, {50, 1300}, {}},
    {"UncoveredPartOfThatButton", {150, 1300}, {150, 1300}, {"Covered"}},
    {"ImageInsideAButtonPassesTheTapOn", {500, 100}, {500, 100}, {"Labelled"}},
    {"NotInteractable", {500, 500}, {500, 500}, {}},
    {"SlideWithinTheButton", {50, 100}, {60, 150}, {"Back"}},
    {"ReleasedOnAnotherButton", {50, 100}, {250, 100}, {}},
    {"ReleasedOutside", {50, 100}, {1000, 1000}, {}},
    {"PressedOutside", {1000, 1000}, {50, 100}, {}},
    {"TopEdgeLiesOutsideTheButton", {0, 200}, {0, 200}, {}},
};

INSTANTIATE_TEST_SUITE_P(Interface, InterfaceTap, ::testing::ValuesIn(kTaps),
                         [](const auto& info) { return std::string(info.param.name); });

// Two pointers overlap in time, and each must remember the button it pressed. Pointer 1 is
// released first, so Labelled comes before Back in the journal.
TEST(Interface, EachPointerPressesItsOwnButton) {
  InterfaceFixture f;
  BuildTapScene(f);
  Input::BeginFrame();
  Interface::HandlePointer(PointerPhase::Down, 0, {50, 100});     // Back
  Interface::HandlePointer(PointerPhase::Down, 1, {500, 100});    // Labelled
  Interface::HandlePointer(PointerPhase::Move, 0, {1000, 1000});  // dragged away and back
  // Leaving the button does not cancel the press. What counts is that pointer 0 is over Back again
  // when it is released.
  Interface::HandlePointer(PointerPhase::Move, 0, {60, 100});
  Interface::HandlePointer(PointerPhase::Up, 1, {500, 100});
  Interface::HandlePointer(PointerPhase::Up, 0, {60, 100});
  EXPECT_EQ(f.clicks, (Journal{"Labelled", "Back"}));
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_EQ(Input::touchCount(), 2);  // recorded in Input too, ended this frame
}

// The point (150, 100) lies on both Front and Back. Once Front is destroyed the release finds Back
// on top, which must not be clicked either, because the press was on Front.
TEST(Interface, AButtonGoneBeforeTheReleaseIsNotClicked) {
  InterfaceFixture f;
  BuildTapScene(f);
  Interface::HandlePointer(PointerPhase::Down, -1, {150, 100});
  Destroy(*f.Named("Front"));
  Interface::HandlePointer(PointerPhase::Up, -1, {150, 100});
  EXPECT_TRUE(f.clicks.empty());
}

// A finger is wider than a small button: a 20x20 "Small" at (500, 1500) takes taps over 44
// points round its centre (510, 1510), and a neighbour "Next" at (540, 1500) keeps the taps
// inside its own rect, even where Small's margin reaches.
TEST(Interface, ASmallButtonTakesTapsOverFortyFourPointsAndNeighboursKeepTheirOwn) {
  struct Case {
    const char* name;
    // Screen pixels per point: the 44 points are 44 pixels wide at 1 and 132 at 3.
    float pixelScale;
    glm::vec2 at;
    Journal clicked;
  };
  // Small's centre is (510, 1510). At one pixel a point the reach is 22 pixels, up to y = 1532, so
  // 1531 hits and 1533 misses. At three it is 66 pixels, up to 1576, so 1575 hits and 1578 misses.
  // Those two taps use x = 480 because Next's own margin then begins at 550 - 66 = 484. At x = 530
  // the margins overlap, Small's ending at 532 and Next's starting at 528.
  const Case cases[] = {
      {"inside the small button", 1, {505, 1505}, {"Small"}},
      {"in its margin", 1, {510, 1531}, {"Small"}},
      {"past its margin", 1, {510, 1533}, {}},
      {"in the margin at three pixels a point", 3, {480, 1575}, {"Small"}},
      {"past that margin", 3, {480, 1578}, {}},
      {"inside the neighbour, in the small one's margin", 1, {545, 1510}, {"Next"}},
      {"between the two, in both margins: the later drawn", 1, {530, 1510}, {"Next"}},
  };
  for (const Case& c : cases) {
    InterfaceFixture f;
    // Only the reach of the margins follows pixelScale. The boxes below are the same in all cases.
    f.engine.screen().pixelScale = c.pixelScale;
    GameObject& canvas = f.MakeCanvas("Canvas", 0);
    f.ButtonAt(canvas, "Small", Box(500, 1500, 20, 20));
    f.ButtonAt(canvas, "Next", Box(540, 1500, 20, 20));
    Input::BeginFrame();
    f.Tap(c.at, c.at);
    EXPECT_EQ(f.clicks, c.clicked) << c.name;
  }
}

// ---- from files ----

TEST(Interface, ComponentsLoadFromSceneText) {
  InterfaceFixture f;
  ContentLibrary library(f.engine, "tests/platform/content/sample");
  Scene scene = f.engine.scenes().CreateScene("menu", -1, false);
  // The bindings of Play name the object "counter", which comes later in the text, so a reference
  // cannot be resolved at the moment it is read. Skip's binding targets another Button, which
  // makes one click set off a second.
  const char* text = R"({"objects": [
    {"name": "Canvas", "components": [
      {"type": "Canvas", "fields": {"referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5, "sortOrder": 3}},
      {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": true, "blocksRaycasts": false}}],
     "children": [
      {"name": "Play", "id": "play", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "pivot": [0.5, 0],
                                             "anchoredPosition": [0, 40], "sizeDelta": [-20, 100]}},
        {"type": "Image", "fields": {"sprite": "button-green", "color": "#FF000080", "raycastTarget": false}},
        {"type": "Button", "fields": {"interactable": true, "onClick": [
          {"target": {"object": "counter", "component": "ClickCounter"}, "operation": "Count"},
          {"target": {"object": "counter", "component": "ClickCounter"}, "operation": "Add", "argument": 5}]}}],
       "children": [{"name": "Label", "components": [
         {"type": "TextLabel", "fields": {"text": "PLAY", "fontSize": 48, "alignment": "Right", "color": [0, 0, 0]}}]}]},
      {"name": "Skip", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": {"object": "play", "component": "Button"}, "operation": "Click"}]}}]}]},
    {"name": "Counter", "id": "counter", "components": [{"type": "ClickCounter"}]}
  ]})";
  const auto problems = library.BuildSceneFromText(text, "menu.json", scene);
  // The message after << is evaluated only when the assertion fails, so front() is never called on
  // an empty list.
  ASSERT_TRUE(problems.empty()) << problems.front().ToString();
  // The roots are taken by position: the Canvas object is first and the Counter second, as in the
  // text.
  const std::vector<GameObject*> roots = scene.GetRootGameObjects();
  ASSERT_EQ(roots.size(), 2u);
  GameObject& canvasObject = *roots[0];
  Transform* play = canvasObject.transform().Find("Play");
  Transform* skip = canvasObject.transform().Find("Skip");
  ASSERT_TRUE(play && skip);

  const Canvas& canvas = *canvasObject.GetComponent<Canvas>();
  // Both ratios to this resolution are 1.5, 1080 / 720 and 1920 / 1280, so matchWidthOrHeight
  // cannot change the scale used in the rect below.
  EXPECT_EQ(canvas.referenceResolution, glm::vec2(720, 1280));
  EXPECT_EQ(canvas.sortOrder, 3);
  const CanvasGroup& group = *canvasObject.GetComponent<CanvasGroup>();
  EXPECT_FLOAT_EQ(group.alpha, 0.5f);
  EXPECT_FALSE(group.blocksRaycasts);
  const Image& image = *play->gameObject().GetComponent<Image>();
  EXPECT_EQ(image.sprite, "button-green");
  // The last two hex digits are the alpha: 80 is 128 of 255.
  EXPECT_EQ(image.color, Color(1, 0, 0, 128 / 255.0f));
  EXPECT_FALSE(image.raycastTarget);
  const TextLabel& label = *play->Find("Label")->gameObject().GetComponent<TextLabel>();
  EXPECT_EQ(label.text, "PLAY");
  EXPECT_EQ(label.alignment, TextAlignment::Right);
  EXPECT_EQ(label.color, Color::Black());
  // 720x1280 matched half-way on 1080x1920 gives scale 1.5; the button spans the lower half
  // less 10 units each side, 40 units up, 100 units taller than its anchor box.
  EXPECT_TRUE(Near(play->gameObject().GetComponent<RectTransform>()->screenRect(), Box(15, 60, 1050, 1110)));

  skip->gameObject().GetComponent<Button>()->Click();  // clicks Play through its binding
  const ClickCounter& counter = *roots[1]->GetComponent<ClickCounter>();
  // A count of 1 shows that the chain from Skip over Play to the counter ran once, and the 5 below
  // that the argument in the file reached Add.
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(counter.added, 5);
}

}  // namespace
}  // namespace vantle::testing
