// Interface drawing (images, 9-slices, labels, fading, order) read back from an offscreen
// target, and the on-screen stick driven through Input.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <functional>

#include "GlFixture.h"
#include "ObjectTree.h"
#include "platform/interface/Button.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/interface/Image.h"
#include "platform/interface/Input.h"
#include "platform/interface/Interface.h"
#include "platform/interface/OnScreenStick.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"
#include "platform/render/gl/InterfaceRenderer.h"

namespace vantle::testing {
namespace {

// Builds small trees of canvases, images and labels, draws them into an offscreen target and
// compares single pixels or the bounding box of everything drawn. InterfaceScreen owns the
// context, the renderer and the last frame read back; a test adds elements, calls Draw and then
// probes with At or Ink. StickWorld drives the on-screen stick by feeding pointer events into
// engine frames, and its results are read from the input axes or from the stick itself. One
// disabled test writes a composed menu to an image file for viewing.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// The rect is measured from the parent's lower left corner, so a child's {0, 0} is where its
// parent begins.
Image& AddImage(GameObject& parent, Rect rect, Color color, const std::string& sprite = "") {
  Image& image = Element(parent, "element", rect).AddComponent<Image>();
  image.color = color;
  image.sprite = sprite;
  return image;
}

TextLabel& AddLabel(GameObject& parent, Rect rect, const std::string& text, float size,
                    TextAlignment alignment = TextAlignment::Center) {
  TextLabel& label = Element(parent, "element", rect).AddComponent<TextLabel>();
  label.text = text;
  label.fontSize = size;
  label.alignment = alignment;
  return label;
}

// A 320 x 480 target whose canvases have scale 1, so canvas units are pixels.
class InterfaceScreen {
 public:
  static constexpr int kWidth = 320, kHeight = 480;

  // Without a context the renderer stays null, so a test must pass SKIP_WITHOUT_GL before it calls
  // Draw.
  InterfaceScreen() {
    if (gl.ready()) renderer = std::make_unique<InterfaceRenderer>();
  }

  GameObject& MakeCanvas(int sortOrder = 0) {
    GameObject& object = CreateObject("canvas");
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.referenceResolution = {kWidth, kHeight};
    canvas.sortOrder = sortOrder;
    return object;
  }

  // Clears to black, so that anything brighter counts as drawn, and keeps a copy of the frame. At
  // and Ink read that copy: call Draw before them, and again after each change to the tree.
  void Draw() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer->Draw(gl.engine, kWidth, kHeight);
    frame_ = gl.ReadFrame();
  }

  // Rows start at the bottom, so y runs up as in canvas units. Pixel (160, 240) starts at byte
  // (240 * 320 + 160) * 4 = 307840. Coordinates are not checked against the frame, and alpha is
  // dropped.
  glm::ivec3 At(int x, int y) const {
    const size_t i = static_cast<size_t>((y * kWidth + x) * 4);
    return {frame_[i], frame_[i + 1], frame_[i + 2]};
  }
  // The bounding box of the pixels that are not background, or nothing.
  std::optional<Rect> Ink(std::function<bool(int, int)> where = nullptr) const {
    std::optional<Rect> box;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const glm::ivec3 p = At(x, y);
        // A channel sum of up to 24 passes as background: grey 8 is ignored, grey 9 with its sum
        // of 27 counts as ink.
        if (p.r + p.g + p.b <= 24 || (where && !where(x, y))) continue;
        const glm::vec2 at(static_cast<float>(x), static_cast<float>(y));
        // A pixel covers a whole unit, hence the + 1: a lone pixel at (5, 7) gives the box (5, 7)
        // to (6, 8), with size 1 and not 0.
        box = box ? Rect{glm::min(box->min, at), glm::max(box->max, at + 1.0f)} : Rect{at, at + 1.0f};
      }
    return box;
  }

  // Declared before the renderer, so the renderer is destroyed while the context still exists.
  GlFixture gl{kWidth, kHeight};
  std::unique_ptr<InterfaceRenderer> renderer;

 private:
  std::vector<unsigned char> frame_;
};

// The order matters: the renderer is null without a context, so the skip has to come before it is
// dereferenced.
#define SKIP_WITHOUT_GL(screen)                                        \
  if (!(screen).gl.ready()) GTEST_SKIP() << "no offscreen GL context"; \
  ASSERT_TRUE((screen).renderer->ready())

TEST(Interface, ImageFillsExactlyItsRectWithItsColour) {
  InterfaceScreen screen;
  SKIP_WITHOUT_GL(screen);
  AddImage(screen.MakeCanvas(), {{110, 190}, {210, 290}}, kRed);
  screen.Draw();
  struct Probe {
    int x, y;
    bool inside;
  };
  // The rect is half open: 110 to 210 covers pixels 110 through 209, so both corner probes are
  // inside. The outside probes keep a pixel of distance from the edge.
  for (const Probe& p :
       {Probe{160, 240, true}, Probe{110, 190, true}, Probe{209, 289, true}, Probe{108, 240, false},
        Probe{211, 240, false}, Probe{160, 188, false}, Probe{160, 291, false}}) {
    SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
    EXPECT_EQ(screen.At(p.x, p.y), p.inside ? glm::ivec3(255, 0, 0) : glm::ivec3(0));
  }
}

TEST(Interface, PanelsAreNineSlicedSoCornersKeepTheirShape) {
  InterfaceScreen screen;
  SKIP_WITHOUT_GL(screen);
  GameObject& canvas = screen.MakeCanvas();
  AddImage(canvas, {{20, 200}, {300, 300}}, Color::White(), "panel");  // wide: corners at full size
  AddImage(canvas, {{20, 40}, {60, 80}}, Color::White(), "panel");     // smaller than its borders
  screen.Draw();
  EXPECT_EQ(screen.At(160, 250), glm::ivec3(255));
  EXPECT_EQ(screen.At(21, 201), glm::ivec3(0)) << "the rounded corner is cut off";
  EXPECT_EQ(screen.At(21, 250), glm::ivec3(255)) << "the left edge is straight";
  // Stretched as a whole, the corner's curve would reach across this pixel.
  EXPECT_EQ(screen.At(50, 204), glm::ivec3(255));
  // The small panel covers 20 to 60 both ways. Its middle is filled and its corner pixel is still
  // cut away, so the rounding survives even where the borders do not fit.
  EXPECT_EQ(screen.At(40, 60), glm::ivec3(255));
  EXPECT_EQ(screen.At(20, 40), glm::ivec3(0));
}

TEST(Interface, UnknownSpriteIsAPlainRectLoggedOnce) {
  InterfaceScreen screen;
  SKIP_WITHOUT_GL(screen);
  AddImage(screen.MakeCanvas(), {{100, 100}, {200, 200}}, kBlue, "no-such-sprite");
  LogCapture log;
  screen.Draw();
  // The second frame meets the same unknown name and must not log it again.
  screen.Draw();
  EXPECT_EQ(screen.At(100, 100), glm::ivec3(0, 0, 255));
  EXPECT_EQ(screen.At(150, 150), glm::ivec3(0, 0, 255));
  EXPECT_EQ(log.Count(spdlog::level::err, "no-such-sprite"), 1);
}

TEST(Interface, LabelInksItsRectAlignedAndCentredVertically) {
  for (TextAlignment alignment : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    // A fresh screen for each alignment leaves only one label in the frame, so the ink box is that
    // label's alone.
    InterfaceScreen screen;
    SKIP_WITHOUT_GL(screen);
    const Rect rect{{20, 200}, {300, 280}};
    AddLabel(screen.MakeCanvas(), rect, "LV 1", 40, alignment);
    screen.Draw();
    const std::optional<Rect> ink = screen.Ink();
    ASSERT_TRUE(ink);
    const float margin = 6;  // shadow and outline
    EXPECT_GE(ink->min.x, rect.min.x - margin);
    EXPECT_LE(ink->max.x, rect.max.x + margin);
    EXPECT_GE(ink->min.y, rect.min.y);
    EXPECT_LE(ink->max.y, rect.max.y);
    EXPECT_NEAR(ink->center().y, rect.center().y, 40 * 0.2f);
    EXPECT_GT(ink->size().x, 40);
    // The expected centre follows from the measured ink width, so no glyph widths are fixed here.
    // Ink 90 wide would be centred at 20 + 45 = 65 for left, 300 - 45 = 255 for right and 160 for
    // centre.
    const float expected = alignment == TextAlignment::Left    ? rect.min.x + ink->size().x / 2
                           : alignment == TextAlignment::Right ? rect.max.x - ink->size().x / 2
                                                               : rect.center().x;
    EXPECT_NEAR(ink->center().x, expected, margin);
    // The letters themselves are drawn in the label's white, the shadow beside them is darker.
    EXPECT_TRUE(screen.Ink([&](int x, int y) { return screen.At(x, y) == glm::ivec3(255); }));
  }
}

// The expected grey is 255 times the product of all alphas: two halves give 0.25 * 255, about 64,
// whether both are groups or one is the image's own colour.
struct FadeCase {
  const char* name;
  std::vector<float> groups;  // alphas from the canvas down
  float imageAlpha;
  int expected;  // grey level of white drawn over black
};

TEST(Interface, CanvasGroupAlphasMultiply) {
  for (const FadeCase& c :
       {FadeCase{"opaque", {1}, 1, 255}, FadeCase{"half", {0.5f}, 1, 128},
        FadeCase{"nested halves", {0.5f, 0.5f}, 1, 64}, FadeCase{"group and colour", {0.5f}, 0.5f, 64}}) {
    SCOPED_TRACE(c.name);
    InterfaceScreen screen;
    SKIP_WITHOUT_GL(screen);
    GameObject* parent = &screen.MakeCanvas();
    for (float alpha : c.groups) {
      // Each group becomes the parent of the next, so the image ends up below all of them. The
      // groups cover the whole canvas, which keeps the image's rect in canvas coordinates.
      parent = &Element(*parent, "element", {{0, 0}, {320, 480}});
      parent->AddComponent<CanvasGroup>().alpha = alpha;
    }
    AddImage(*parent, {{100, 100}, {200, 200}}, {1, 1, 1, c.imageAlpha});
    screen.Draw();
    const glm::ivec3 p = screen.At(150, 150);
    EXPECT_NEAR(p.r, c.expected, 3);
    EXPECT_EQ(p.r, p.g);
  }
}

// Every case hides the same panel by another route, after the tree is complete. The label is there
// so that text has to vanish along with the image.
TEST(Interface, HiddenSubtreesDrawNothing) {
  struct Case {
    const char* name;
    std::function<void(GameObject& canvas, GameObject& panel, Image& image)> hide;
  };
  for (const Case& c :
       {Case{"group at alpha 0",
             [](GameObject&, GameObject&panel, Image&) { panel.AddComponent<CanvasGroup>().alpha = 0; }},
        Case{"inactive object", [](GameObject&, GameObject&panel, Image&) { panel.SetActive(false); }},
        Case{"disabled canvas", [](GameObject&canvas, GameObject&,
                                   Image&) { canvas.GetComponent<Canvas>()->SetEnabled(false); }},
        Case{"no canvas above",
             [](GameObject&, GameObject&panel, Image&) { panel.transform().SetParent(nullptr); }}}) {
    SCOPED_TRACE(c.name);
    InterfaceScreen screen;
    SKIP_WITHOUT_GL(screen);
    GameObject& canvas = screen.MakeCanvas();
    GameObject& panel = Element(canvas, "element", {{0, 0}, {320, 480}});
    Image& image = AddImage(panel, {{100, 100}, {200, 200}}, Color::White());
    AddLabel(panel, {{20, 300}, {300, 360}}, "HELLO", 40);
    c.hide(canvas, panel, image);
    screen.Draw();
    // The entire frame must be background, which also catches something drawn in the wrong place.
    EXPECT_FALSE(screen.Ink());
  }
}

TEST(Interface, HigherSortOrderAndLaterElementsLieOnTop) {
  InterfaceScreen screen;
  SKIP_WITHOUT_GL(screen);
  AddImage(screen.MakeCanvas(1), {{0, 0}, {100, 100}}, kRed);  // made first, drawn last
  GameObject& lower = screen.MakeCanvas(0);
  AddImage(lower, {{0, 0}, {100, 100}}, kBlue);
  Image& parent = AddImage(lower, {{150, 0}, {250, 100}}, kRed);
  AddImage(parent.gameObject(), {{0, 0}, {50, 50}}, kBlue);  // a child over its parent
  AddImage(lower, {{200, 0}, {300, 100}}, kBlue);            // a later sibling over both
  screen.Draw();
  // The red canvas has the higher sort order and wins although it was made first.
  EXPECT_EQ(screen.At(50, 50), glm::ivec3(255, 0, 0));
  // Only the parent and its child, which spans 150 to 200, cover this pixel.
  EXPECT_EQ(screen.At(160, 10), glm::ivec3(0, 0, 255));
  // Above the child's top at 50 and left of the sibling's start at 200, the parent shows through.
  EXPECT_EQ(screen.At(180, 80), glm::ivec3(255, 0, 0));
  EXPECT_EQ(screen.At(220, 80), glm::ivec3(0, 0, 255));
}

// ---- the stick ----

// A pointer event between two frames, as the app reports it.
struct Event {
  PointerPhase phase;
  int id;
  glm::vec2 at;
};

// Puts one stick into an engine owned by the caller, which must outlive this object. The radius of
// 100 makes a drag of 50 pixels read as 0.5.
class StickWorld {
 public:
  explicit StickWorld(Engine& engine)
      : engine_(engine), stick(CreateObject("stick").AddComponent<OnScreenStick>()) {
    stick.radius = 100;
    stick.deadZone = 0.1f;
  }
  // The order is that of a real frame: input begins, the events arrive, then the engine steps and
  // the stick reacts. Results can be read as soon as this returns; an empty list just advances
  // time.
  void Frame(std::initializer_list<Event> events = {}) {
    Input::BeginFrame();
    for (const Event& e : events) Interface::HandlePointer(e.phase, e.id, e.at);
    engine_.Frame(1.0 / 60);
  }
  // Read from Input and not from the stick, so the tests see the values that a user of the axes
  // would get.
  glm::vec2 Axes() const { return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")}; }

 private:
  Engine& engine_;

 public:
  OnScreenStick& stick;
};

constexpr glm::vec2 kPress{200, 300};

// Offsets are scaled by the stick's radius of 100. Past the ring only the direction counts: (-2,
// 2) has length 2.83 and shrinks to (-0.7071, 0.7071). Below the dead zone of 0.1 the axes read
// zero, and above it they are not rescaled: half a radius gives 0.5, not 0.44.
struct DragCase {
  const char* name;
  glm::vec2 offset;  // in radii
  glm::vec2 expected;
};

TEST(Stick, FollowsTheDragClampedToItsRingAndResetsOnRelease) {
  // A negative pointer id has to work just like a finger's id of 0.
  for (int pointer : {-1, 0}) {
    for (const DragCase& c :
         {DragCase{"a full radius right", {1, 0}, {1, 0}}, DragCase{"half a radius", {0.5f, 0}, {0.5f, 0}},
          DragCase{"beyond the ring", {3, 0}, {1, 0}}, DragCase{"down", {0, -0.5f}, {0, -0.5f}},
          DragCase{"far up-left", {-2, 2}, {-0.7071f, 0.7071f}},
          DragCase{"inside the dead zone", {0.05f, 0}, {0, 0}}}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", pointer " << pointer);
      Engine engine;
      StickWorld world(engine);
      // The press gets a frame of its own, so the stick's centre can be checked before any drag.
      world.Frame({{PointerPhase::Down, pointer, kPress}});
      ASSERT_TRUE(world.stick.visible());
      EXPECT_EQ(world.stick.center(), kPress);
      world.Frame({{PointerPhase::Move, pointer, kPress + c.offset * 100.0f}});
      EXPECT_NEAR(world.Axes().x, c.expected.x, 1e-3f);
      EXPECT_NEAR(world.Axes().y, c.expected.y, 1e-3f);
      EXPECT_LE(glm::length(world.stick.knob() - kPress), 100 + 1e-3f) << "the knob stays in its ring";
      // The pointer lifts while still dragged out, so the zero axes come from the release and not
      // from a return to the centre.
      world.Frame({{PointerPhase::Up, pointer, kPress + c.offset * 100.0f}});
      EXPECT_FALSE(world.stick.visible());
      EXPECT_EQ(world.Axes(), glm::vec2(0));
    }
  }
}

TEST(Stick, FollowsOnlyTheFingerThatStartedIt) {
  Engine engine;
  StickWorld world(engine);
  world.Frame({{PointerPhase::Down, 0, kPress}});
  // The second finger lands in the same frame in which the first one moves, and must not take the
  // stick from it.
  world.Frame({{PointerPhase::Down, 1, {50, 50}}, {PointerPhase::Move, 0, kPress + glm::vec2(50, 0)}});
  world.Frame({{PointerPhase::Move, 1, {300, 50}}});
  EXPECT_EQ(world.stick.center(), kPress);
  // Finger 0 was last seen 50 pixels right of the press, so the axis stays at 50 / 100 although
  // finger 1 has moved since.
  EXPECT_NEAR(world.Axes().x, 0.5f, 1e-3f);
  // Once the first finger lifts, the one still held does not take over.
  world.Frame({{PointerPhase::Up, 0, kPress}});
  // Finger 1 is still down and keeps moving, which would show if the stick had adopted it.
  world.Frame({{PointerPhase::Move, 1, {320, 90}}});
  EXPECT_FALSE(world.stick.visible());
  EXPECT_EQ(world.Axes(), glm::vec2(0));
}

TEST(Stick, APressOnAControlOrAQuickTapDoesNotStartIt) {
  Engine engine;
  StickWorld world(engine);
  GameObject& canvas = CreateObject("canvas");
  canvas.AddComponent<Canvas>().referenceResolution = {540, 960};  // the engine's screen: scale 1
  Element(canvas, "element", {{150, 250}, {250, 350}}).AddComponent<Button>();  // kPress lies on it
  world.Frame({{PointerPhase::Down, 0, kPress}});
  // A drag of a full radius would read as 1 if the press on the button had started the stick.
  world.Frame({{PointerPhase::Move, 0, kPress + glm::vec2(100, 0)}});
  EXPECT_FALSE(world.stick.visible());
  EXPECT_EQ(world.Axes(), glm::vec2(0));
  world.Frame(
      {{PointerPhase::Up, 0, kPress}, {PointerPhase::Down, -1, {20, 20}}, {PointerPhase::Up, -1, {20, 20}}});
  EXPECT_FALSE(world.stick.visible());
}

// No canvas is made here: the held stick is drawn without one, and after the release the frame has
// to be empty.
TEST(Interface, HeldStickIsDrawnAtItsPress) {
  InterfaceScreen screen;
  SKIP_WITHOUT_GL(screen);
  StickWorld world(screen.gl.engine);
  world.Frame({{PointerPhase::Down, 0, kPress}});
  world.Frame({{PointerPhase::Move, 0, kPress + glm::vec2(60, 0)}});
  screen.Draw();
  const std::optional<Rect> ink = screen.Ink();
  ASSERT_TRUE(ink);
  // The knob is 60 pixels to the right, yet the box stays centred on the press, because the ring
  // around it sets the box's extent.
  EXPECT_NEAR(ink->center().x, kPress.x, 8);
  EXPECT_NEAR(ink->center().y, kPress.y, 8);
  EXPECT_GT(screen.At(260, 300).r, 200) << "the knob, where the finger is";
  world.Frame({{PointerPhase::Up, 0, kPress}});
  screen.Draw();
  EXPECT_FALSE(screen.Ink());
}

// ---- a sample screen, to look at ----

// Anchored at a corner or edge of the parent (anchor and pivot alike), offset from there.
GameObject& Placed(GameObject& parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  // The rect only supplies the size here; the layout fields set below decide the position.
  GameObject& object = Element(parent, "element", {{0, 0}, size});
  RectTransform& layout = *object.GetComponent<RectTransform>();
  // Equal anchors pin the element to one point without stretching it. Anchor {1, 1} with offset
  // {-36, -48} puts its top right corner 36 left of and 48 below the parent's.
  layout.anchorMin = layout.anchorMax = layout.pivot = anchor;
  layout.anchoredPosition = offset;
  return object;
}

Image& Picture(GameObject& parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
               const std::string& sprite, Color color = Color::White()) {
  Image& image = Placed(parent, anchor, offset, size).AddComponent<Image>();
  image.sprite = sprite;
  image.color = color;
  return image;
}

// Fills the engine with a menu and leaves a finger down on the stick, so the caller's next draw
// includes it. Positions are canvas units at 1080 x 1920, which the 540 x 960 target shows at half
// size.
void BuildMenu(Engine& engine) {
  constexpr Color kShade{0.08f, 0.10f, 0.22f, 0.45f};
  GameObject& canvas = CreateObject("menu");
  canvas.AddComponent<Canvas>();  // designed at 1080 x 1920
  Picture(canvas, {0.5f, 0}, {0, 0}, {1080, 1100}, "", {0.42f, 0.78f, 0.36f, 1}).raycastTarget =
      false;  // the ground: else no press would reach the stick

  GameObject& coins = Picture(canvas, {1, 1}, {-36, -48}, {300, 104}, "panel", kShade).gameObject();
  Picture(coins, {0, 0.5f}, {6, 0}, {92, 92}, "coin");
  AddLabel(coins, {{100, 0}, {272, 104}}, "225", 64, TextAlignment::Right);
  GameObject& vibration =
      Picture(canvas, {0, 1}, {36, -48}, {104, 104}, "button", {0.22f, 0.62f, 1.0f, 1}).gameObject();
  Picture(vibration, {0.5f, 0.5f}, {0, 6}, {72, 72}, "vibration-on");

  AddLabel(Placed(canvas, {0.5f, 1}, {0, -250}, {900, 140}), {{0, 0}, {900, 140}}, "LEVEL 1", 120);
  GameObject& bar = Picture(canvas, {0.5f, 1}, {0, -400}, {600, 44}, "panel", kShade).gameObject();
  Picture(bar, {0, 0.5f}, {6, 0}, {374, 32}, "panel", {1.0f, 0.80f, 0.15f, 1});

  GameObject& play =
      Picture(canvas, {0.5f, 0}, {0, 300}, {680, 180}, "button", {0.36f, 0.86f, 0.30f, 1}).gameObject();
  play.AddComponent<Button>();
  // Starting the rect at 14 lifts the text's middle from 90 to 97 on the 180 high button.
  AddLabel(play, {{0, 14}, {680, 180}}, "TAP TO PLAY", 84);
  GameObject& hint = Placed(canvas, {0.5f, 0}, {0, 160}, {520, 90});
  Picture(hint, {0, 0.5f}, {0, 0}, {76, 76}, "watch");
  // The literal is split because a hex escape takes every hex digit that follows: joined, the 2
  // would become part of the escape.
  AddLabel(hint, {{96, 0}, {520, 90}},
           "\xC3\x97"
           "2 REWARD",
           58, TextAlignment::Left);

  StickWorld world(engine);
  world.stick.radius = 90;
  // Pointer positions are target pixels, not canvas units: (270, 520) is (540, 1040) on the
  // canvas, within the ground that reaches up to 1100. The drag of (50, 40) is about 64 long and
  // stays inside the radius of 90.
  world.Frame({{PointerPhase::Down, 0, {270, 520}}});
  world.Frame({{PointerPhase::Move, 0, {320, 560}}});
}

// The DISABLED_ prefix keeps this out of normal runs; GoogleTest runs it only when told to include
// disabled tests. It checks that the file could be written, not what the picture shows.
TEST(Interface, DISABLED_WritesASampleScreen) {
  GlFixture gl(540, 960);
  if (!gl.ready()) GTEST_SKIP() << "no offscreen GL context";
  // Made after the context and therefore destroyed before it.
  InterfaceRenderer renderer;
  BuildMenu(gl.engine);
  glClearColor(0.55f, 0.78f, 0.95f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.Draw(gl.engine, gl.width(), gl.height());
  const std::vector<unsigned char> pixels = gl.ReadFrame();
  stbi_flip_vertically_on_write(1);  // GL's first row is the bottom one
  ASSERT_TRUE(
      stbi_write_png("/tmp/vantle-ui.png", gl.width(), gl.height(), 4, pixels.data(), gl.width() * 4));
}

}  // namespace
}  // namespace vantle::testing
