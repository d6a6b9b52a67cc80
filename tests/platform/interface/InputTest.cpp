// Input: axes from the stick, the keyboard and the gamepad; presses and their frame; touches.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>

#include "Recorder.h"
#include "platform/interface/Input.h"

namespace vantle::testing {
namespace {

// Feeds raw key, stick, gamepad, pointer and touch events into the input state and checks what
// game code reads back. The static Input calls and the InputSystem service of the living engine
// work on the same state, so a test may feed one and read the other. Frames matter: BeginFrame
// ends the "this frame" flags and moves touches on, so events are fed after it and before the
// engine steps. The axis and press tables cover the sources one by one, and PressWatcher samples
// the flags from inside a frame. The constant is 1 / sqrt(2), each part of a diagonal of length 1.
constexpr float kDiagonal = 0.70710678f;

// The events to feed and the movement they should give, x for "Horizontal" and y for "Vertical".
struct AxisCase {
  const char* name;
  std::function<void(InputSystem&)> feed;
  glm::vec2 expected;
};

void PrintTo(const AxisCase& c, std::ostream* out) { *out << c.name; }

class InputAxes : public ::testing::TestWithParam<AxisCase> {};

TEST_P(InputAxes, GiveTheWinningSourceClampedToTheUnitCircle) {
  Engine engine;
  Input::BeginFrame();
  GetParam().feed(engine.Service<InputSystem>());
  EXPECT_NEAR(Input::GetAxis("Horizontal"), GetParam().expected.x, 1e-5f);
  EXPECT_NEAR(Input::GetAxis("Vertical"), GetParam().expected.y, 1e-5f);
  // A vector scaled to length 1 can come out slightly longer through float rounding, hence the
  // small allowance.
  EXPECT_LE(glm::length(Input::movement()), 1 + 1e-6f);
}

const AxisCase kAxisCases[] = {
    {"NothingHeld", [](InputSystem&) {}, {0, 0}},
    {"Stick",
     [](InputSystem& in) {
       in.SetStick({0.5f, -0.25f});
     },
     {0.5f, -0.25f}},
    {"StickBeyondTheRim",
     [](InputSystem& in) {
       // (3, 4) has length 5, so it is divided by 5: the direction is kept and the length becomes
       // 1.
       in.SetStick({3, 4});
     },
     {0.6f, 0.8f}},
    {"KeyD", [](InputSystem& in) { in.OnKeyDown(Key::D); }, {1, 0}},
    {"ArrowLeft", [](InputSystem& in) { in.OnKeyDown(Key::Left); }, {-1, 0}},
    {"KeyS", [](InputSystem& in) { in.OnKeyDown(Key::S); }, {0, -1}},
    {"ArrowUp", [](InputSystem& in) { in.OnKeyDown(Key::Up); }, {0, 1}},
    {"DiagonalIsNormalised",
     [](InputSystem& in) {
       // The two keys give (1, 1) of length 1.414, which is scaled back so that a diagonal is no
       // faster than a straight move.
       in.OnKeyDown(Key::W);
       in.OnKeyDown(Key::D);
     },
     {kDiagonal, kDiagonal}},
    {"OppositeKeysCancel",
     [](InputSystem& in) {
       // A letter against an arrow: both key sets feed the same axis, so they cancel across the
       // sets too.
       in.OnKeyDown(Key::A);
       in.OnKeyDown(Key::Right);
     },
     {0, 0}},
    {"LetterAndArrowDoNotAddUp",
     [](InputSystem& in) {
       in.OnKeyDown(Key::W);
       in.OnKeyDown(Key::Up);
     },
     {0, 1}},
    {"ReleasedKeyCountsNoMore",
     [](InputSystem& in) {
       in.OnKeyDown(Key::D);
       in.OnKeyUp(Key::D);
     },
     {0, 0}},
    {"GamepadInsideTheDeadZone",
     [](InputSystem& in) {
       // The length of (0.1, 0.1) is about 0.14, below the dead zone, so nothing gets through.
       in.SetGamepadStick({0.1f, 0.1f});
     },
     {0, 0}},
    {"GamepadRescaledBeyondTheDeadZone",
     [](InputSystem& in) {
       // Travel beyond the dead zone is stretched to start from 0 again. With a zone of 0.2 this
       // is (0.6 - 0.2) / (1 - 0.2) = 0.5, so the value does not jump at the zone's edge.
       in.SetGamepadStick({0.6f, 0});
     },
     {0.5f, 0}},
    {"GamepadFullTilt",
     [](InputSystem& in) {
       in.SetGamepadStick({0, -1});
     },
     {0, -1}},
    {"GamepadBeyondTheRim",
     [](InputSystem& in) {
       in.SetGamepadStick({2, 0});
     },
     {1, 0}},
    {"GamepadWithoutDeadZone",
     [](InputSystem& in) {
       // Without a dead zone there is nothing to rescale, and 0.1 arrives unchanged.
       in.gamepadDeadZone = 0;
       in.SetGamepadStick({0.1f, 0});
     },
     {0.1f, 0}},
    {"KeyboardBeatsAShortStickPush",
     [](InputSystem& in) {
       // Sources are not added together: the longest push wins whole. Here 1 from the key beats
       // 0.3, and the stick's x does not leak into the result.
       in.SetStick({0.3f, 0});
       in.OnKeyDown(Key::W);
     },
     {0, 1}},
    {"LongStickPushBeatsAShortGamepadOne",
     [](InputSystem& in) {
       // The stick's length is about 0.91, more than the gamepad's 0.6 even before its dead zone
       // is taken off.
       in.SetStick({0.9f, 0.1f});
       in.SetGamepadStick({0, 0.6f});
     },
     {0.9f, 0.1f}},
    {"GamepadBeatsAShortStickPush",
     [](InputSystem& in) {
       in.SetStick({0, 0.2f});
       in.SetGamepadStick({-1, 0});
     },
     {-1, 0}},
};

INSTANTIATE_TEST_SUITE_P(Input, InputAxes, ::testing::ValuesIn(kAxisCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Input, UnknownAxisGivesZeroAndIsLoggedOnce) {
  Engine engine;
  LogCapture log;
  // A held key gives the known axis a value, so the last line can show that asking for an unknown
  // axis leaves the others working.
  Input::OnKeyDown(Key::D);
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  EXPECT_EQ(log.Count(spdlog::level::err, "no axis 'Jump'"), 1);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
}

// Reads the "this frame" flags from inside the frame, as game code does.
class PressWatcher : public Component {
 public:
  void OnUpdate() override {
    anyDown.push_back(Input::anyKeyDown());
    spaceDown.push_back(Input::GetKeyDown(Key::Space));
  }
  std::vector<bool> anyDown;
  std::vector<bool> spaceDown;
};

// A press and what the same source sends while it is held: keys and buttons repeat their down
// event, pointers send moves.
struct PressCase {
  const char* name;
  std::function<void()> press;
  std::function<void()> repeat;  // the same source again while it is held
};

void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

class InputPresses : public ::testing::TestWithParam<PressCase> {};

TEST_P(InputPresses, CountAsAnyKeyDownOnlyInTheFrameOfThePress) {
  EngineFixture f;
  PressWatcher& watcher = CreateObject("watcher").AddComponent<PressWatcher>();
  // Each of the four frames runs BeginFrame, then the events, then Step. With BeginFrame after the
  // press, the flag would be cleared before the watcher's OnUpdate could see it.
  Input::BeginFrame();
  f.Step();
  Input::BeginFrame();
  GetParam().press();
  f.Step();
  Input::BeginFrame();
  GetParam().repeat();
  f.Step();
  Input::BeginFrame();
  f.Step();
  // One entry per Step: idle, pressed, repeated while held, held without an event. The third is
  // false because a repeat is not a new press.
  EXPECT_EQ(watcher.anyDown, (std::vector<bool>{false, true, false, false}));
}

const PressCase kPresses[] = {
    {"Key", [] { Input::OnKeyDown(Key::Space); }, [] { Input::OnKeyDown(Key::Space); }},
    {"OtherKey", [] { Input::OnKeyDown(Key::Other); }, [] { Input::OnKeyDown(Key::Other); }},
    {"GamepadButton", [] { Input::OnGamepadButtonDown(3); }, [] { Input::OnGamepadButtonDown(3); }},
    {"MouseButton",
     [] {
       Input::OnPointerDown(-1, {5, 5});
     },
     [] {
       Input::OnPointerMove(-1, {6, 6});
     }},
    {"Touch",
     [] {
       Input::OnPointerDown(0, {5, 5});
     },
     [] {
       Input::OnPointerMove(0, {6, 6});
     }},
};

INSTANTIATE_TEST_SUITE_P(Input, InputPresses, ::testing::ValuesIn(kPresses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Input, KeyDownLastsOneFrameWhileTheKeyStaysHeld) {
  EngineFixture f;
  PressWatcher& watcher = CreateObject("watcher").AddComponent<PressWatcher>();
  Input::BeginFrame();
  Input::OnKeyDown(Key::Space);
  f.Step();
  Input::BeginFrame();
  f.Step();
  EXPECT_EQ(watcher.spaceDown, (std::vector<bool>{true, false}));
  EXPECT_TRUE(Input::GetKey(Key::Space));
  Input::OnKeyUp(Key::Space);
  // No BeginFrame lies between the release and this press, so the key has to count as newly down
  // even within a single frame.
  Input::OnKeyDown(Key::Space);  // pressed again: a new press
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
}

TEST(Input, MouseFollowsItsEventsAndReleasing) {
  Engine engine;
  Input::BeginFrame();
  // Pointer -1 is the mouse. Moving it updates the position without any button being held.
  Input::OnPointerMove(-1, {10, 20});
  EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 20));
  EXPECT_FALSE(Input::GetMouseButton());
  Input::OnPointerDown(-1, {30, 40});
  EXPECT_TRUE(Input::GetMouseButton());
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_EQ(Input::touchCount(), 0);  // the mouse is no touch
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::GetMouseButton());
  Input::OnPointerUp(-1, {50, 60});
  EXPECT_FALSE(Input::GetMouseButton());
  EXPECT_EQ(Input::mousePosition(), glm::vec2(50, 60));
}

TEST(Input, TouchesMoveThroughTheirPhasesFrameByFrame) {
  Engine engine;
  Input::BeginFrame();
  // Ids 4 and 7 differ from the indices 0 and 1 on purpose: GetTouch takes a place in the list, in
  // order of going down, and not an id.
  Input::OnPointerDown(4, {10, 10});
  Input::OnPointerMove(4, {12, 10});  // moved in the frame it began: still began
  Input::OnPointerDown(7, {90, 90});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).id, 4);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(12, 10));
  EXPECT_EQ(Input::GetTouch(1).id, 7);

  // A touch without an event in the new frame turns Stationary, which is what happens to touch 4
  // after its Began.
  Input::BeginFrame();
  Input::OnPointerMove(7, {80, 90});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(80, 90));

  Input::BeginFrame();
  Input::OnPointerUp(4, {15, 10});
  ASSERT_EQ(Input::touchCount(), 2);  // an ended touch still reads in its frame
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(15, 10));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

  // The ended touch is dropped only now, so touch 7 slides from index 1 to index 0 and index 1
  // becomes out of range.
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).id, 7);
  EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
  EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

TEST(Input, AFingerLiftedAndPutDownInOneFrameIsANewTouch) {
  Engine engine;
  InputSystem& input = engine.Service<InputSystem>();
  input.BeginFrame();
  input.OnPointerDown(0, {10, 10});
  input.BeginFrame();
  input.OnPointerUp(0, {10, 10});
  // The lifted touch with the same id has not been dropped yet, so FindTouch has to give the new
  // one and not the one that ended.
  input.OnPointerDown(0, {50, 50});
  ASSERT_NE(input.FindTouch(0), nullptr);
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(input.FindTouch(0)->position, glm::vec2(50, 50));
  input.BeginFrame();
  // Only the ended touch is dropped; the new one with the same id stays.
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.FindTouch(1), nullptr);
}

TEST(Input, EachEngineHasItsOwnInput) {
  {
    // The inner scope destroys this engine while D is still held, so the second engine would show
    // a leftover key if the state outlived its engine.
    Engine first;
    Input::OnKeyDown(Key::D);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
  }
  Engine second;
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_FALSE(Input::anyKeyDown());
}

}  // namespace
}  // namespace vantle::testing
