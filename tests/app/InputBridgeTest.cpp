// InputBridge: synthetic SDL events reach keys, axes, touches and buttons as the engine
// expects them (screen pixels from the bottom, one count per tap).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ObjectTree.h"
#include "app/InputBridge.h"
#include "platform/interface/Button.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Interface.h"
#include "platform/interface/RectTransform.h"
#include "platform/objects/Engine.h"

namespace vantle::testing {
namespace {

// The scancode names the key's place on the keyboard and the symbol what the layout prints there;
// they are passed separately so that a case can make them disagree.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode symbol, bool repeat = false) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = symbol;
  event.key.repeat = repeat;
  return event;
}

// The touch device is the same for each event, so fingers are told apart by `finger` alone.
// Coordinates run from 0 to 1 with y downwards, as SDL reports them.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, glm::vec2 normalised) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = finger;
  event.tfinger.x = normalised.x;
  event.tfinger.y = normalised.y;
  return event;
}

// Here y counts pixels from the top, unlike the engine's. `which` tells a real mouse from the one
// SDL imitates for touches, SDL_TOUCH_MOUSEID.
SDL_Event MouseButtonEvent(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.which = which;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event AxisEvent(SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.axis = static_cast<Uint8>(axis);
  event.caxis.value = value;
  return event;
}

// A 540 x 960 screen with one button in its upper half (so a missed y flip misses it).
struct BridgeWorld {
  Engine engine;
  InputBridge bridge;
  int clicks = 0;
  // The centre is (200, 750). Without the flip a tap there would land at y = 960 - 750 = 210, well
  // below the button.
  const Rect buttonRect{{100, 700}, {300, 800}};  // pixels from the bottom-left

  BridgeWorld() {
    GameObject& canvas = CreateObject("canvas");
    // The canvas has the screen's own size, so one canvas unit is one pixel and `buttonRect` can
    // be used for both layout and taps.
    canvas.AddComponent<Canvas>().referenceResolution = {540, 960};
    // The listener keeps `this`, so a BridgeWorld must stay where it was built and not be copied
    // or moved.
    Element(canvas, "button", buttonRect).AddComponent<Button>().AddListener([this] { ++clicks; });
  }
  void Send(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& event : events) bridge.HandleSdlEvent(engine, event);
  }
  glm::vec2 Axes() { return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")}; }
  // SDL's normalised touch coordinates (origin top-left) of a point in screen pixels.
  static glm::vec2 Normalised(glm::vec2 pixels) { return {pixels.x / 540, 1 - pixels.y / 960}; }
};

TEST(InputBridge, KeysMoveByTheirPlaceOnTheKeyboard) {
  struct Case {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode symbol;
    glm::vec2 expected;
  };
  // The scancode decides when there is one: Z in W's place moves up although its symbol is no
  // movement key. The symbol counts only when the scancode is unknown.
  for (const Case& c :
       {Case{"D", SDL_SCANCODE_D, SDLK_d, {1, 0}}, Case{"left arrow", SDL_SCANCODE_LEFT, SDLK_LEFT, {-1, 0}},
        Case{"Z where W sits (AZERTY)", SDL_SCANCODE_W, SDLK_z, {0, 1}},
        Case{"no scancode: the symbol", SDL_SCANCODE_UNKNOWN, SDLK_s, {0, -1}},
        Case{"another key", SDL_SCANCODE_Q, SDLK_q, {0, 0}}}) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps a key left down by one case from leaking into the next.
    BridgeWorld world;
    world.Send({KeyEvent(SDL_KEYDOWN, c.scancode, c.symbol)});
    EXPECT_EQ(world.Axes(), c.expected);
    world.Send({KeyEvent(SDL_KEYUP, c.scancode, c.symbol)});
    EXPECT_EQ(world.Axes(), glm::vec2(0));
  }
}

TEST(InputBridge, EscapeIsSignalledOncePerPress) {
  BridgeWorld world;
  world.Send({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE),
              KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true)});
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  // Taking the signal also clears it, so the second call returns false although the key is still
  // down: no key-up has been sent.
  EXPECT_TRUE(world.bridge.TakeEscape());
  EXPECT_FALSE(world.bridge.TakeEscape()) << "the repeat is no second press";
}

SDL_Event ControllerButton(Uint32 type, SDL_GameControllerButton button) {
  SDL_Event event{};
  event.type = type;
  event.cbutton.button = static_cast<Uint8>(button);
  return event;
}

// B and Back go back, Start pauses; popups close on Key::Escape, so all three press it.
TEST(InputBridge, ControllerBackAndStartButtonsAreSignalledAndPressEscape) {
  struct Case {
    const char* name;
    SDL_GameControllerButton button;
    bool escape, start;
  };
  for (const Case& c : {Case{"B", SDL_CONTROLLER_BUTTON_B, true, false},
                        Case{"Back", SDL_CONTROLLER_BUTTON_BACK, true, false},
                        Case{"Start", SDL_CONTROLLER_BUTTON_START, false, true},
                        Case{"A", SDL_CONTROLLER_BUTTON_A, false, false}}) {
    SCOPED_TRACE(c.name);
    BridgeWorld world;
    // The frame is begun before the press, so that GetKeyDown below sees the press as one of the
    // current frame.
    Input::BeginFrame();
    world.Send({ControllerButton(SDL_CONTROLLERBUTTONDOWN, c.button)});
    EXPECT_EQ(world.bridge.TakeEscape(), c.escape);
    EXPECT_EQ(world.bridge.TakeStart(), c.start);
    // Start shows the difference between signal and key: TakeEscape is false for it, yet
    // Key::Escape goes down. A must cause neither.
    EXPECT_EQ(Input::GetKeyDown(Key::Escape), c.escape || c.start);
    world.Send({ControllerButton(SDL_CONTROLLERBUTTONUP, c.button)});
    EXPECT_FALSE(Input::GetKey(Key::Escape));
  }
}

TEST(InputBridge, TapsClickButtonsOnceAndOnlyOnThem) {
  struct Case {
    const char* name;
    std::function<std::vector<SDL_Event>(glm::vec2 at)> tap;  // at: screen pixels
  };
  const Case cases[] = {
      {"finger",
       [](glm::vec2 at) {
         return std::vector{FingerEvent(SDL_FINGERDOWN, 7, BridgeWorld::Normalised(at)),
                            FingerEvent(SDL_FINGERUP, 7, BridgeWorld::Normalised(at))};
       }},
      {"finger, also reported as the mouse",
       [](glm::vec2 at) {
         const int x = static_cast<int>(at.x), y = static_cast<int>(960 - at.y);
         // The same tap arrives twice, with the imitated mouse events between and after the
         // finger's own. Unless those are ignored, one tap would count as two clicks.
         return std::vector{FingerEvent(SDL_FINGERDOWN, 7, BridgeWorld::Normalised(at)),
                            MouseButtonEvent(SDL_MOUSEBUTTONDOWN, x, y, SDL_TOUCH_MOUSEID),
                            FingerEvent(SDL_FINGERUP, 7, BridgeWorld::Normalised(at)),
                            MouseButtonEvent(SDL_MOUSEBUTTONUP, x, y, SDL_TOUCH_MOUSEID)};
       }},
      {"mouse",
       [](glm::vec2 at) {
         const int x = static_cast<int>(at.x), y = static_cast<int>(960 - at.y);
         return std::vector{MouseButtonEvent(SDL_MOUSEBUTTONDOWN, x, y),
                            MouseButtonEvent(SDL_MOUSEBUTTONUP, x, y)};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeWorld world;
    for (const SDL_Event& event : c.tap(world.buttonRect.center()))
      world.bridge.HandleSdlEvent(world.engine, event);
    EXPECT_EQ(world.clicks, 1);
    // The first point is below the button, at the height that mirrors to its lower edge (960 - 260
    // = 700); the second is level with its centre but 50 pixels to the left. The world is kept, so
    // the count must stay at 1.
    for (glm::vec2 outside : {glm::vec2(200, 260), glm::vec2(50, 750)})
      for (const SDL_Event& event : c.tap(outside)) world.bridge.HandleSdlEvent(world.engine, event);
    EXPECT_EQ(world.clicks, 1) << "taps beside the button do not click it";
  }
}

TEST(InputBridge, FingersTakeTheSmallestFreeIdAndPixelsFromTheBottom) {
  BridgeWorld world;
  world.Send(
      {FingerEvent(SDL_FINGERDOWN, 9001, {0.25f, 0.25f}), FingerEvent(SDL_FINGERDOWN, 42, {0.5f, 0.5f})});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).id, 0);
  // x is 0.25 * 540 = 135 and y is (1 - 0.25) * 960 = 720.
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(135, 720));
  EXPECT_EQ(Input::GetTouch(1).id, 1);
  // Lifting 9001 frees id 0 for finger 5, while finger 42 keeps id 1 as it moves. Ids must not
  // shift when another finger leaves.
  world.Send({FingerEvent(SDL_FINGERUP, 9001, {0.25f, 0.25f}), FingerEvent(SDL_FINGERDOWN, 5, {1, 1}),
              FingerEvent(SDL_FINGERMOTION, 42, {0.5f, 0.75f})});
  Input::BeginFrame();
  const InputSystem& input = world.engine.Service<InputSystem>();
  // From here touches are looked up by id, so nothing depends on their order in the list. The null
  // checks end the test before the pointers are used.
  ASSERT_NE(input.FindTouch(0), nullptr);
  EXPECT_EQ(input.FindTouch(0)->position, glm::vec2(540, 0)) << "the third finger took the freed id 0";
  ASSERT_NE(input.FindTouch(1), nullptr);
  EXPECT_EQ(input.FindTouch(1)->position, glm::vec2(270, 240));
}

TEST(InputBridge, ControllerLeftStickSteersWithYUp) {
  BridgeWorld world;
  // The stick's range is lopsided, -32768 to 32767, yet both ends must give a full 1. Dividing
  // 32767 by 32768 gives about 0.99997, which already misses the tolerance of 1e-5.
  world.Send({AxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 32767), AxisEvent(SDL_CONTROLLER_AXIS_LEFTY, 0)});
  EXPECT_NEAR(world.Axes().x, 1, 1e-5f);
  world.Send({AxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 0), AxisEvent(SDL_CONTROLLER_AXIS_LEFTY, -32768)});
  EXPECT_NEAR(world.Axes().y, 1, 1e-5f) << "SDL's up is negative";
  // An axis holds its last value until a new event, so the Y axis is centred here; what remains is
  // the trigger, which must not steer.
  world.Send({AxisEvent(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), AxisEvent(SDL_CONTROLLER_AXIS_LEFTY, 0)});
  EXPECT_EQ(world.Axes(), glm::vec2(0));
}

TEST(InputBridge, LosingFocusLetsGoOfEverythingWithoutClicking) {
  BridgeWorld world;
  SDL_Event focusLost{};
  focusLost.type = SDL_WINDOWEVENT;
  focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // A key, the stick and a finger on the button are all held, and no release is sent for them: the
  // loss of focus alone must let them go.
  world.Send({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D, SDLK_d), AxisEvent(SDL_CONTROLLER_AXIS_LEFTY, -32768),
              FingerEvent(SDL_FINGERDOWN, 3, BridgeWorld::Normalised(world.buttonRect.center())), focusLost});
  EXPECT_EQ(world.Axes(), glm::vec2(0));
  EXPECT_FALSE(Input::GetKey(Key::D));
  // Ending the touch like an ordinary lift over the button would have clicked it.
  EXPECT_EQ(world.clicks, 0);
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace vantle::testing
