// The scene renderer: what is drawn and where, colours, light, shadows, transparency,
// sprites, particles and world labels, read back from an offscreen frame; and the primitive
// meshes it draws, checked on the CPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "GlFixture.h"
#include "app/Screenshot.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/LabelPlacement.h"
#include "platform/render/gl/Primitives.h"
#include "platform/render/gl/SceneLabels.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/SceneShowcase.h"

namespace vantle::testing {
namespace {

// Parameterised cases are named by their `name`.
template <typename Case>
std::string ByName(const ::testing::TestParamInfo<Case>& info) {
  // GoogleTest accepts only letters, digits and underscores in these names and wants them unique
  // within a suite, so a case called "in view" would not do here.
  return info.param.name;
}

// ---- primitive meshes (no GL needed) ----

struct PrimitiveCase {
  const char* name;
  PrimitiveType type;
  glm::vec3 min, max;  // the box it fills
  glm::vec3 facing;    // flat shapes: the side they show; zero for closed shapes
};

// GoogleTest finds this by argument-dependent lookup when it reports a parameter; without it the
// failure message would show the struct's raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* out) { *out << c.name; }

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

// Capsules are checked at these proportions (radius over height).
constexpr float kCapsuleRatio = 0.2f;

// Folds the shaped vertices into one bounding box and compares both corners with the expected box.
// Flat shapes have equal bounds on one axis: the plane must lie at y 0 to within 1e-5.
TEST_P(Primitives, FillsItsUnitBox) {
  const MeshData mesh = BuildPrimitive(GetParam().type);
  // Starts inside out, so the first vertex replaces both corners. A mesh without vertices would
  // leave 1e9 here and fail the comparison below.
  glm::vec3 low(1e9f), high(-1e9f);
  for (const MeshVertex& vertex : mesh.vertices) {
    low = glm::min(low, ShapedPosition(vertex, kCapsuleRatio));
    high = glm::max(high, ShapedPosition(vertex, kCapsuleRatio));
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(low[axis], GetParam().min[axis], 1e-5f) << "axis " << axis;
    EXPECT_NEAR(high[axis], GetParam().max[axis], 1e-5f) << "axis " << axis;
  }
}

// Checks two things that can go wrong separately: the stored normals, which lighting uses, and the
// winding of the triangles, which decides the side that counts as the front.
TEST_P(Primitives, NormalsAndFrontFacesPointOutwards) {
  const MeshData mesh = BuildPrimitive(GetParam().type);
  const glm::vec3 facing = GetParam().facing;
  // A zero `facing` marks a closed shape, whose outward direction is taken from the origin through
  // the point. A flat shape passes through the origin, so it needs its side given.
  const bool closed = facing == glm::vec3(0);
  // The triangle loop steps by three and reads `i + 1` and `i + 2`, so a leftover index would make
  // it read past the end.
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (const MeshVertex& vertex : mesh.vertices) {
    EXPECT_NEAR(glm::length(vertex.normal), 1, 1e-5f);
    // Every closed primitive is convex around its centre.
    const glm::vec3 out = closed ? ShapedPosition(vertex, kCapsuleRatio) : facing;
    // Strictly above zero, so a normal lying across the outward direction fails too. On the rim of
    // a cylinder's top, at (0.5, 0.5, 0), a normal pointing straight up gives 0.5.
    EXPECT_GT(glm::dot(vertex.normal, out), 0) << "normal of vertex at y " << vertex.position.y;
  }
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    glm::vec3 p[3];
    for (int k = 0; k < 3; ++k) {
      // Must stop the test rather than just note a failure, because the next line uses the index
      // to read a vertex.
      ASSERT_LT(mesh.indices[i + k], mesh.vertices.size());
      p[k] = ShapedPosition(mesh.vertices[mesh.indices[i + k]], kCapsuleRatio);
    }
    // Example for the quad, which faces -z: corners (-0.5, -0.5, 0), (0.5, -0.5, 0), (0.5, 0.5, 0)
    // have the cross product (0, 0, 1), and its dot with (0, 0, -1) is -1, so the order is
    // accepted. Swapping two corners gives +1 and fails.
    const glm::vec3 face = glm::cross(p[1] - p[0], p[2] - p[0]);
    if (glm::length(face) < 1e-9f) continue;  // a pole's sliver
    // Counter-clockwise on screen in a left-handed world: the cross product points inwards.
    const glm::vec3 out = closed ? (p[0] + p[1] + p[2]) / 3.0f : facing;
    EXPECT_LT(glm::dot(face, out), 0) << "triangle " << i / 3;
  }
}

// Empty braces in the last place make `facing` zero, which marks the shape as closed. Giving a
// closed shape a direction would test its far side against the wrong one.
INSTANTIATE_TEST_SUITE_P(
    Scene, Primitives,
    ::testing::Values(
        PrimitiveCase{"Box", PrimitiveType::Box, glm::vec3(-0.5f), glm::vec3(0.5f), {}},
        PrimitiveCase{"Sphere", PrimitiveType::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f), {}},
        PrimitiveCase{"Cylinder", PrimitiveType::Cylinder, glm::vec3(-0.5f), glm::vec3(0.5f), {}},
        PrimitiveCase{"Capsule", PrimitiveType::Capsule, glm::vec3(-0.5f), glm::vec3(0.5f), {}},
        PrimitiveCase{"Cone", PrimitiveType::Cone, glm::vec3(-0.5f), glm::vec3(0.5f), {}},
        PrimitiveCase{"Plane", PrimitiveType::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {0, 1, 0}},
        PrimitiveCase{"Quad", PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1}}),
    ByName<PrimitiveCase>);

// Shapes the unit capsule for a given ratio, scales it to its real size, and checks that each
// vertex lies on a sphere around the centre of its own end. Scaling alone would flatten or stretch
// the caps; `ShapedPosition` has to make up for it.
TEST(SceneCapsule, EndsStayRoundAtAnyProportions) {
  const MeshData mesh = BuildPrimitive(PrimitiveType::Capsule);
  for (float ratio : {0.05f, 0.2f, 0.35f, 0.5f}) {
    SCOPED_TRACE(ratio);
    // A capsule of height 1 and radius `ratio`: x and z span the diameter.
    const glm::vec3 size(ratio * 2, 1, ratio * 2);
    for (const MeshVertex& vertex : mesh.vertices) {
      // A zero here would put the centre computed below in the middle of the capsule, so the
      // distances after it would mean nothing.
      ASSERT_NE(vertex.capsuleEnd, 0) << "every capsule vertex belongs to an end";
      const glm::vec3 world = ShapedPosition(vertex, ratio) * size;
      // The cap's centre sits one radius in from the tip. With ratio 0.2 that is y 0.3 or -0.3;
      // with 0.5 both centres meet at 0 and the capsule is a sphere.
      const glm::vec3 centre(0, vertex.capsuleEnd * (0.5f - ratio), 0);
      EXPECT_NEAR(glm::length(world - centre), ratio, 1e-5f);
      // The distance check would also accept a vertex on the inner half of the sphere. Multiplying
      // both sides by `capsuleEnd` turns the comparison round for the lower end, so one line
      // serves both.
      EXPECT_GE(world.y * vertex.capsuleEnd, centre.y * vertex.capsuleEnd - 1e-6f)
          << "a cap stays on its end";
    }
  }
}

// ---- drawing ----

struct Rgb {
  // Plain ints rather than bytes, so differences can go negative and `Frame::at` can return -1.
  int r = 0, g = 0, b = 0;
  int sum() const { return r + g + b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Rounds to the nearest step, as `kBackground` shows: 0.12 * 255 = 30.6 gives 31. A channel that
// falls halfway may round differently on the GPU, which the default tolerance of `Near` absorbs.
Rgb ToRgb(const Color& c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

// Compares channel by channel, the tolerance included: 26 against 28 is near at the default of 2,
// 26 against 29 is not.
bool Near(const Rgb& a, const Rgb& b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// The frame read back at once; y from the bottom like GL.
struct Frame {
  int width = 0, height = 0;
  // Four bytes a pixel, rows from the bottom up. The frame holds its own pixels, so a test can
  // draw again and still compare with an earlier frame.
  std::vector<unsigned char> rgba;
  // Off the frame: a colour no pixel has, so a check reading there fails instead of reading wild.
  Rgb at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    // In a frame 100 wide, pixel (3, 2) starts at byte (2 * 100 + 3) * 4 = 812. The alpha byte
    // after the three colours is not returned.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

// Dark on purpose of the checks: its red comes to about 26, far below the 80 that `RedDominant`
// asks for, so an empty pixel can't pass as a red shape.
const Color kBackground(0.1f, 0.12f, 0.2f, 1);

class SceneRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in `SetUp` keeps the test body from running, so tests may use `renderer` without
    // checking it for null.
    if (!gl.ready()) GTEST_SKIP() << "no offscreen GL context";
    renderer = std::make_unique<SceneRenderer>(nullptr);
  }
  // World labels need a font; making its atlas is slow, so only tests with text load one.
  bool LoadFont() {
    font = FontAtlas::LoadDefault();
    // The renderer takes its font when it is made, so it has to be made again once the atlas
    // exists. If loading fails, the fontless one from `SetUp` stays and the caller decides whether
    // to skip.
    if (font) renderer = std::make_unique<SceneRenderer>(font.get());
    return font != nullptr;
  }

  // Makes the camera that `Camera::main()` is expected to return, so a test must call this before
  // `At` or any other use of the main camera. The position is set before `LookAt`, since the
  // direction depends on it.
  Camera& LookFrom(glm::vec3 eye, glm::vec3 target = glm::vec3(0)) {
    GameObject& object = gl.engine.CreateObject("Camera");
    object.SetTag("MainCamera");
    object.transform().SetPosition(eye);
    object.transform().LookAt(target);
    Camera& camera = object.AddComponent<Camera>();
    camera.backgroundColor = kBackground;
    return camera;
  }
  // Adds one shape with a colour of its own. The local `renderer` is the new component and hides
  // the fixture's scene renderer of the same name.
  Renderer& Add(PrimitiveType primitive, glm::vec3 position, const Color& color,
                glm::vec3 size = glm::vec3(1)) {
    GameObject& object = gl.engine.CreateObject("Shape");
    object.transform().SetPosition(position);
    Renderer& renderer = object.AddComponent<Renderer>();
    renderer.primitive = primitive;
    renderer.size = size;
    // Off by default here so that blob shadows don't tint the pixels other tests compare; the
    // shadow test turns it on itself.
    renderer.castShadows = false;
    renderer.material().SetColor("_BaseColor", color);
    return renderer;
  }
  // Draws the scene as it stands and copies the pixels out. A test can therefore change one thing,
  // render again, and blame any difference on that change.
  Frame Render() {
    renderer->Draw(gl.engine, gl.width(), gl.height());
    return Frame{gl.width(), gl.height(), gl.ReadFrame()};
  }
  // The pixel a world point lands on.
  static Rgb At(const Frame& frame, glm::vec3 world) {
    // Asks the camera as it is now, not as it was when the frame was drawn, so don't move it
    // between `Render` and this call. A point outside the view gives the -1 colour of `Frame::at`.
    const glm::vec3 screen = Camera::main()->WorldToScreenPoint(world);
    return frame.at(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  Rgb Centre(const Frame& frame) const { return frame.at(gl.width() / 2, gl.height() / 2); }

  // Declared first, so destroyed last: the renderer and the font go while the GL fixture still
  // exists.
  GlFixture gl;
  std::unique_ptr<FontAtlas> font;  // outlives the renderer that draws with it
  std::unique_ptr<SceneRenderer> renderer;
  const Rgb background = ToRgb(kBackground);
};

// Compares proportions because light changes the brightness of a face. (200, 90, 90) passes; (200,
// 100, 90) does not, as red must be more than twice each other channel.
bool RedDominant(const Rgb& c) { return c.r > 80 && c.r > 2 * c.g && c.r > 2 * c.b; }

// The camera looks at the origin, so the box covers the centre pixel. Two opposite corners, a
// little in from the edge, must still show the background.
TEST_F(SceneRendererTest, ABoxInViewShowsItsColourOverTheBackground) {
  LookFrom({0, 3, -6});
  Add(PrimitiveType::Box, {0, 0, 0}, {1, 0, 0, 1});
  const Frame frame = Render();
  EXPECT_TRUE(RedDominant(Centre(frame))) << Centre(frame);
  EXPECT_TRUE(Near(frame.at(2, 2), background)) << frame.at(2, 2);
  EXPECT_TRUE(Near(frame.at(gl.width() - 3, gl.height() - 3), background));
}

// No `LookFrom` here. The box exists, yet nothing may be drawn, and the frame takes the renderer's
// own sky colour since there is no camera to give a background.
TEST_F(SceneRendererTest, WithoutACameraTheFrameIsSky) {
  Add(PrimitiveType::Box, {0, 0, 0}, {1, 0, 0, 1});
  const Frame frame = Render();
  EXPECT_TRUE(Near(Centre(frame), ToRgb(SceneRenderer::kSky))) << Centre(frame);
  EXPECT_EQ(renderer->stats().drawCalls, 0);
}

struct Hiding {
  const char* name;
  std::function<void(GameObject& parent, Renderer& renderer)> hide;
};

void PrintTo(const Hiding& c, std::ostream* out) { *out << c.name; }

// `SceneRendererTest` already derives from `::testing::Test`, so the parameter comes from
// `WithParamInterface`. `TestWithParam` would bring in a second `Test` base and make its members
// ambiguous.
class HiddenRenderer : public SceneRendererTest, public ::testing::WithParamInterface<Hiding> {};

TEST_P(HiddenRenderer, IsNotDrawn) {
  LookFrom({0, 3, -6});
  GameObject& parent = gl.engine.CreateObject("Parent");
  Renderer& box = Add(PrimitiveType::Box, {0, 0, 0}, {1, 0, 0, 1});
  // Parented so that switching off the parent can reach the box. The parent stays at the origin,
  // and the box would fill the centre pixel, as the first drawing test shows with the same camera.
  box.transform().SetParent(&parent.transform());
  GetParam().hide(parent, box);
  EXPECT_TRUE(Near(Centre(Render()), background));
}

// The destroyed case renders without running an engine frame first, so a destroyed object has to
// drop out of the drawing at once.
INSTANTIATE_TEST_SUITE_P(
    Scene, HiddenRenderer,
    ::testing::Values(
        Hiding{"Disabled", [](GameObject&, Renderer& r) { r.SetEnabled(false); }},
        Hiding{"InactiveObject", [](GameObject&, Renderer& r) { r.gameObject().SetActive(false); }},
        Hiding{"InactiveParent", [](GameObject& parent, Renderer&) { parent.SetActive(false); }},
        Hiding{"Destroyed", [](GameObject&, Renderer& r) { Destroy(r.gameObject()); }}),
    ByName<Hiding>);

// Differing colours must not split a batch, but a second primitive type needs a second call. The
// last count is 3 and not 5, so the statistics describe one draw and don't add up over several.
TEST_F(SceneRendererTest, RenderersOfOnePrimitiveShareADrawCall) {
  LookFrom({0, 3, -8});
  Add(PrimitiveType::Box, {-2, 0, 0}, {1, 0, 0, 1});
  Add(PrimitiveType::Box, {2, 0, 0}, {0, 0, 1, 1});
  Render();
  EXPECT_EQ(renderer->stats().drawCalls, 1);
  EXPECT_EQ(renderer->stats().instances, 2);
  Add(PrimitiveType::Sphere, {0, 0, 0}, {0, 1, 0, 1});
  Render();
  EXPECT_EQ(renderer->stats().drawCalls, 2);
  EXPECT_EQ(renderer->stats().instances, 3);
}

TEST_F(SceneRendererTest, AMaterialChangedThroughOneRendererColoursOnlyThatOne) {
  LookFrom({0, 0, -8});
  auto shared = std::make_shared<Material>();
  shared->SetColor("_BaseColor", {1, 0, 0, 1});
  Renderer& left = Add(PrimitiveType::Box, {-1.5f, 0, 0}, {});
  Renderer& right = Add(PrimitiveType::Box, {1.5f, 0, 0}, {});
  left.SetSharedMaterial(shared);
  right.SetSharedMaterial(shared);
  // Must come after `SetSharedMaterial`: `material()` has to give this renderer a copy of the
  // shared one. If it wrote to the shared material, the left box would turn blue as well.
  right.material().SetColor("_BaseColor", {0, 0, 1, 1});
  const Frame frame = Render();
  // Samples the middle of the near face, half a unit in front of the box's centre.
  EXPECT_TRUE(RedDominant(At(frame, {-1.5f, 0, -0.5f}))) << At(frame, {-1.5f, 0, -0.5f});
  const Rgb blue = At(frame, {1.5f, 0, -0.5f});
  EXPECT_TRUE(blue.b > 80 && blue.b > 2 * blue.r && blue.b > 2 * blue.g) << blue;
}

TEST_F(SceneRendererTest, ALowerShadeColoursTheLowerPartOfAFigure) {
  LookFrom({0, 0, -8});
  Renderer& figure = Add(PrimitiveType::Capsule, {0, 0, 0}, {1, 0, 0, 1}, {1, 3, 1});
  // The capsule is 3 tall and runs from -1.5 to 1.5. The samples at 0.8 and -0.8 lie well to
  // either side of the middle, clear of wherever the two colours meet.
  figure.material().SetColor("_ColorDim", {0, 0, 1, 1});
  const Frame frame = Render();
  EXPECT_TRUE(RedDominant(At(frame, {0, 0.8f, -0.5f}))) << At(frame, {0, 0.8f, -0.5f});
  const Rgb low = At(frame, {0, -0.8f, -0.5f});
  EXPECT_TRUE(low.b > 2 * low.r) << low;
}

struct Facing {
  const char* name;
  PrimitiveType primitive;
  glm::vec3 eye;
  bool drawn;
};

void PrintTo(const Facing& c, std::ostream* out) { *out << c.name; }

class FlatShape : public SceneRendererTest, public ::testing::WithParamInterface<Facing> {};

TEST_P(FlatShape, ShowsOnlyItsFrontSide) {
  LookFrom(GetParam().eye);
  // Large enough to cover the centre pixel from either side, so a background colour there means
  // the shape was culled and not missed.
  Add(GetParam().primitive, {0, 0, 0}, {1, 0, 0, 1}, glm::vec3(3));
  const Rgb centre = Centre(Render());
  if (GetParam().drawn) {
    EXPECT_TRUE(RedDominant(centre)) << centre;
  } else {
    EXPECT_TRUE(Near(centre, background)) << centre;
  }
}

// The quad faces -z and the plane +y, matching `facing` in the mesh cases. The plane's eyes stand
// 2 off the vertical so that the view direction is not parallel to the y axis.
INSTANTIATE_TEST_SUITE_P(Scene, FlatShape,
                         ::testing::Values(Facing{"QuadFromTheFront", PrimitiveType::Quad, {0, 0, -5}, true},
                                           Facing{"QuadFromBehind", PrimitiveType::Quad, {0, 0, 5}, false},
                                           Facing{"PlaneFromAbove", PrimitiveType::Plane, {0, 5, -2}, true},
                                           Facing{
                                               "PlaneFromBelow", PrimitiveType::Plane, {0, -5, -2}, false}),
                         ByName<Facing>);

TEST_F(SceneRendererTest, TheSunLightsTheFacesTurnedToIt) {
  LookFrom({0, 0, -5});
  Add(PrimitiveType::Box, {0, 0, 0}, {1, 1, 1, 1});
  Light& sun = gl.engine.CreateObject("Sun").AddComponent<Light>();
  sun.transform().SetForward({0, 0, 1});  // onto the face the camera sees
  const Rgb lit = Centre(Render());
  // Now the light travels towards the camera and reaches the box from behind, leaving the visible
  // face without direct sun.
  sun.transform().SetForward({0, 0, -1});
  const Rgb unlit = Centre(Render());
  // The sums run to 765, so 120 is an average of 40 steps a channel, well above rounding noise.
  EXPECT_GT(lit.sum(), unlit.sum() + 120) << lit << " against " << unlit;
  sun.SetEnabled(false);  // the default sun, from above and behind the viewer
  const Rgb fallback = Centre(Render());
  EXPECT_GT(fallback.sum(), unlit.sum() + 60) << fallback << " against " << unlit;
}

// Opaque planes (the ground) have a program of their own, which lights them once a corner:
// they must come out as the shared light shades the same plane drawn through the general
// one (a plane just short of opaque goes there), tilted and stretched included.
TEST_F(SceneRendererTest, AnOpaquePlaneIsLitAsTheSamePlaneThroughTheGeneralLight) {
  LookFrom({0, 6, -6});
  Light& sun = gl.engine.CreateObject("Sun").AddComponent<Light>();
  sun.transform().SetForward(glm::normalize(glm::vec3(0.6f, -1, 0.3f)));
  const Color colour(0.7f, 0.5f, 0.3f, 1);
  // Unequal sizes together with the tilt below show up normals that are transformed wrongly; an
  // even scale would hide such a mistake.
  Renderer& plane = Add(PrimitiveType::Plane, {0, 0, 0}, colour, {3, 1, 2});
  plane.transform().SetRotation(glm::angleAxis(0.5f, glm::normalize(glm::vec3(1, 0, 0.4f))));
  const Rgb opaque = Centre(Render());
  // Just enough to leave the opaque path. The background then adds a thousandth of its value, at
  // most 0.05 of a step, which can't disturb the comparison.
  plane.material().SetColor("_BaseColor", Color(colour.r, colour.g, colour.b, 0.999f));
  const Rgb general = Centre(Render());
  // Without this the test would pass with no plane at all, since two frames of bare background
  // also match.
  EXPECT_FALSE(Near(opaque, background, 20)) << opaque;
  EXPECT_TRUE(Near(opaque, general)) << opaque << " against " << general;
}

TEST_F(SceneRendererTest, TransparentMeshesBlendBackToFront) {
  LookFrom({0, 0, -6});
  // Listed near to far, so only sorting puts them back to front.
  Add(PrimitiveType::Quad, {0, 0, -1}, {0, 1, 0, 0.5f}, glm::vec3(2));
  // Blended in the listed order, blue would come last and weigh a half against a quarter for
  // green, which the first check below rejects.
  Add(PrimitiveType::Quad, {0, 0, 0}, {0, 0, 1, 0.5f}, glm::vec3(2));
  Add(PrimitiveType::Box, {0, 0, 2}, {1, 0, 0, 1}, glm::vec3(2));
  const Rgb c = Centre(Render());
  // Green over (blue over red): green weighs a half, blue and red a quarter each.
  EXPECT_GT(c.g, c.b + 30) << c;
  // A quarter of full red is about 64, so 25 leaves room for shading. Without the box, the dark
  // background would add only about 6.
  EXPECT_GT(c.r, 25) << "the opaque box shows through " << c;
  EXPECT_GT(c.b, 25) << c;
}

TEST_F(SceneRendererTest, ABlobShadowDarkensTheGroundUnderAShadowCaster) {
  LookFrom({0, 4, -8});
  Add(PrimitiveType::Plane, {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1}, {40, 1, 40});
  Renderer& caster = Add(PrimitiveType::Box, {0, 1.5f, 0}, {1, 0, 0, 1});
  // The camera looks straight at `under`. Its line of sight is at y 0.25 where it passes z -0.5,
  // below the box, whose underside is at y 1, so the caster doesn't hide the spot.
  const glm::vec3 under(0, 0, 0), aside(3, 0, 0);
  const Frame plain = Render();
  // The only change between the two frames, so the darker ground can come from nothing but the
  // shadow.
  caster.castShadows = true;
  const Frame shaded = Render();
  EXPECT_LT(At(shaded, under).sum(), At(plain, under).sum() - 30)
      << At(shaded, under) << " " << At(plain, under);
  EXPECT_TRUE(Near(At(shaded, aside), At(plain, aside)));
}

TEST_F(SceneRendererTest, ACapsuleStretchedTallKeepsRoundEnds) {
  Camera& camera = LookFrom({0, 0, -10});
  // Without perspective, depth doesn't shift a point on screen, so the samples can sit within 0.05
  // of the outline.
  camera.orthographic = true;
  camera.orthographicSize = 2.5f;
  Add(PrimitiveType::Capsule, {0, 0, 0}, {1, 0, 0, 1}, {1, 4, 1});
  const Frame frame = Render();
  // The straight side runs up to 1.5, the round end above it up to 2.
  EXPECT_TRUE(RedDominant(At(frame, {0.45f, 1.4f, 0})));
  EXPECT_TRUE(RedDominant(At(frame, {0, 1.95f, 0})));
  // The cap's centre is at (0, 1.5) and its radius is 0.5. This point is 0.64 away and so outside;
  // (0, 1.95) is 0.45 away and inside. A square end would fail here.
  EXPECT_TRUE(Near(At(frame, {0.45f, 1.95f, 0}), background));
  EXPECT_TRUE(Near(At(frame, {0.55f, 0, 0}), background));
}

TEST_F(SceneRendererTest, SpritesShowTheirColourTheHigherSortingOrderOnTop) {
  LookFrom({0, 0, -6});
  const auto sprite = [&](glm::vec3 at, const Color& color, int order) {
    GameObject& object = gl.engine.CreateObject("Sprite");
    object.transform().SetPosition(at);
    SpriteRenderer& s = object.AddComponent<SpriteRenderer>();
    s.color = color;
    s.sortingOrder = order;
    s.size = {2, 1};
  };
  sprite({0, 0, 1}, {1, 1, 0, 1}, 1);  // further away, drawn over the nearer one
  sprite({0, 0, 0}, {0, 1, 1, 1}, 0);
  const Frame frame = Render();
  const Rgb centre = Centre(frame);
  // The exact colour is expected, so sprites must ignore the light that shades meshes.
  EXPECT_TRUE(Near(centre, {255, 255, 0})) << centre;
  EXPECT_TRUE(Near(At(frame, {0, 0.7f, 0}), background)) << "outside its size";
}

TEST_F(SceneRendererTest, APictureSpriteShowsItsPictureTinted) {
  LookFrom({0, 0, -6});
  GameObject& object = gl.engine.CreateObject("Marker");
  SpriteRenderer& marker = object.AddComponent<SpriteRenderer>();
  marker.sprite = "circle";
  marker.color = {1, 0, 0, 1};
  marker.size = {2, 2};
  const Frame frame = Render();
  EXPECT_TRUE(RedDominant(Centre(frame))) << Centre(frame);
  // The disc has radius 1 and this point is about 1.27 from its centre, though still inside the 2
  // by 2 square.
  EXPECT_TRUE(Near(At(frame, {0.9f, 0.9f, 0}), background)) << "a disc leaves the corners empty";
}

TEST_F(SceneRendererTest, ParticlesDrawWhereTheyAre) {
  LookFrom({0, 0, -6});
  GameObject& object = gl.engine.CreateObject("Effect");
  // Kept inactive while it is set up, so that activation already finds `playOnAwake` off and the
  // only particles are those emitted below.
  object.SetActive(false);
  object.transform().SetPosition({1.5f, 0, 0});
  ParticleSystem& effect = object.AddComponent<ParticleSystem>();
  effect.playOnAwake = false;
  // Particles without speed stay where they were emitted, which makes the sampled positions
  // predictable.
  effect.startSpeed = 0;
  effect.startSize = 1;
  effect.shape = ParticleShape::Sphere;
  effect.startColor = {0, 1, 0, 1};
  object.SetActive(true);
  effect.Emit(3);
  const Frame frame = Render();
  const Rgb there = At(frame, {1.5f, 0, 0});
  EXPECT_TRUE(there.g > 200 && there.r < 60) << there;
  EXPECT_TRUE(Near(At(frame, {-1.5f, 0, 0}), background));
  EXPECT_TRUE(Near(At(frame, {1.5f, 0.6f, 0}), background)) << "beyond its size";
}

// ---- world labels ----

class WorldLabelDrawing : public SceneRendererTest, public ::testing::WithParamInterface<TextAlignment> {
 protected:
  void SetUp() override {
    SceneRendererTest::SetUp();
    // The skip in the base `SetUp` only returns from that function. Without this check, loading
    // the font would go ahead with no GL context.
    if (IsSkipped()) return;
    if (!LoadFont()) GTEST_SKIP() << "no font atlas";
  }
  TextLabel& AddLabel(glm::vec3 at) {
    GameObject& object = gl.engine.CreateObject("Label");
    object.transform().SetPosition(at);
    TextLabel& label = object.AddComponent<TextLabel>();
    label.text = "88";
    label.fontSize = 100;
    label.alignment = GetParam();
    return label;
  }
};

TEST_P(WorldLabelDrawing, DrawsInsideItsRectangleOnly) {
  const glm::vec3 at(0.5f, 0.3f, 0);
  LookFrom({0.5f, 0.3f, -6}, at);
  const TextLabel& label = AddLabel(at);
  const Frame frame = Render();
  const LabelExtent extent = MeasureWorldLabel(*font, label);
  const Camera& camera = *Camera::main();
  // The extent is relative to the label's position, in world units. The camera looks straight
  // along z, so the two corners also bound the rectangle on screen.
  const glm::vec3 low = camera.WorldToScreenPoint(at + glm::vec3(extent.min, 0));
  const glm::vec3 high = camera.WorldToScreenPoint(at + glm::vec3(extent.max, 0));
  ASSERT_GT(high.x - low.x, 40) << "a label of this size is wide on screen";
  // The shadow reaches a little beyond the rectangle; allow for it and for edge pixels.
  const int margin = static_cast<int>((high.y - low.y) * 0.1f) + 3;
  int inside = 0, outside = 0;
  for (int y = static_cast<int>(low.y) - 60; y < static_cast<int>(high.y) + 60; ++y) {
    for (int x = static_cast<int>(low.x) - 60; x < static_cast<int>(high.x) + 60; ++x) {
      // A pixel off the frame reads as -1, which is not near the background and so counts as text.
      // The label and the 60 pixels scanned around it must therefore fit in the frame.
      if (Near(frame.at(x, y), background, 8)) continue;
      const bool within =
          x >= low.x - margin && x <= high.x + margin && y >= low.y - margin && y <= high.y + margin;
      ++(within ? inside : outside);
    }
  }
  EXPECT_GT(inside, 200) << "text pixels inside the rectangle";
  EXPECT_EQ(outside, 0) << "text pixels outside it";
}

std::string AlignmentName(const ::testing::TestParamInfo<TextAlignment>& info) {
  switch (info.param) {
    case TextAlignment::Left:
      return "Left";
    case TextAlignment::Center:
      return "Center";
    case TextAlignment::Right:
      return "Right";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Scene, WorldLabelDrawing,
                         ::testing::Values(TextAlignment::Left, TextAlignment::Center, TextAlignment::Right),
                         AlignmentName);

TEST_F(SceneRendererTest, InterfaceLabelsAreNotDrawnInTheWorld) {
  if (!LoadFont()) GTEST_SKIP() << "no font atlas";
  LookFrom({0, 0, -6});
  GameObject& object = gl.engine.CreateObject("Caption");
  // This component is what sets the label apart from the world labels above. The text is large and
  // central, so it would be noticed if it were drawn.
  object.AddComponent<RectTransform>();
  TextLabel& label = object.AddComponent<TextLabel>();
  label.text = "888";
  label.fontSize = 200;
  const Frame frame = Render();
  EXPECT_EQ(renderer->stats().drawCalls, 0);
  EXPECT_TRUE(Near(Centre(frame), background));
}

// A team's emblem stands beside its count: it shows only with the label, and moves with it
// when the label is slid inside the screen.
TEST_F(SceneRendererTest, ASpriteBesideALabelShowsAndMovesOnlyWithIt) {
  if (!LoadFont()) GTEST_SKIP() << "no font atlas";
  LookFrom({0, 0, -6});
  const Camera& camera = *Camera::main();
  // Pixels per world unit at z 0. The camera faces that plane squarely, so the scale is the same
  // across it, and `left` can be solved from it: with the origin at pixel 400 and 100 pixels a
  // unit, x = (20 - 400) / 100 = -3.8.
  const float perUnit = camera.WorldToScreenPoint({1, 0, 0}).x - camera.WorldToScreenPoint({0, 0, 0}).x;
  const float left = (20 - camera.WorldToScreenPoint({0, 0, 0}).x) / perUnit;  // 20 px from the edge
  struct Case {
    const char* name;
    float x;     // world x of the label, and of the sprite under it
    bool shown;  // the label is enabled
    bool moved;  // the label is slid in from the left edge
  };
  for (const Case& c : {Case{"in view", 0, true, false}, Case{"label off", 0, false, false},
                        Case{"at the edge", left, true, true}}) {
    SCOPED_TRACE(c.name);
    GameObject& labelObject = gl.engine.CreateObject("Count");
    labelObject.transform().SetPosition({c.x, 0.6f, 0});
    TextLabel& label = labelObject.AddComponent<TextLabel>();
    label.text = "888";
    label.fontSize = 100;
    label.SetEnabled(c.shown);
    GameObject& emblem = gl.engine.CreateObject("Emblem");
    emblem.transform().SetPosition({c.x, -0.6f, 0});
    SpriteRenderer& sprite = emblem.AddComponent<SpriteRenderer>();
    sprite.color = {0, 1, 0, 1};
    sprite.size = {0.3f, 0.3f};
    // Ties the sprite to the label's object; their transforms stay unrelated.
    sprite.beside = Ref<GameObject>(labelObject);
    const Frame frame = Render();
    // Where the emblem would be drawn from its own transform, before any sliding.
    const glm::vec3 home = camera.WorldToScreenPoint({c.x, -0.6f, 0});
    const auto green = [&](float x) {
      const Rgb pixel = frame.at(static_cast<int>(x), static_cast<int>(home.y));
      return pixel.g > 200 && pixel.r < 60;
    };
    if (!c.shown) {
      EXPECT_FALSE(green(home.x)) << "no emblem without its count";
    } else if (!c.moved) {
      EXPECT_TRUE(green(home.x));
    } else {
      EXPECT_FALSE(green(home.x)) << "not left behind at the edge";
      int moved = 0;
      // Counts green pixels to the right along one row. Reads beyond the frame give -1 and are not
      // green, so a narrow frame is no problem.
      for (int x = static_cast<int>(home.x); x < static_cast<int>(home.x) + 200; ++x) moved += green(x);
      EXPECT_GT(moved, 20) << "beside its label, slid inside with it";
    }
    // The cases share one scene. A label left behind would take part in the next case's placement.
    Destroy(labelObject);
    Destroy(emblem);
    gl.engine.Frame(1.0 / 60);
  }
}

// Two counts at one spot, the lower one's emblem beside it, behind a wall nearer the camera:
// both are drawn over the wall, apart, each where the placement says, the emblem with its
// count.
TEST_F(SceneRendererTest, LabelsAndTheirSpritesDrawOverTheWorldWherePlacementPutsThem) {
  if (!LoadFont()) GTEST_SKIP() << "no font atlas";
  LookFrom({0, 0, -6});
  // The wall's near face is at z -2.1 and the labels are at z 0, so an ordinary depth test would
  // hide them.
  Add(PrimitiveType::Box, {0, 0, -2}, Color(0.5f, 0.5f, 0.5f), {8, 8, 0.2f});
  // The return type has to be spelled out: plain `auto` would return a copy, and the address
  // comparisons below need the label in the scene.
  const auto count = [&](const Color& color, int priority) -> TextLabel& {
    GameObject& object = gl.engine.CreateObject("Count");
    TextLabel& label = object.AddComponent<TextLabel>();
    label.text = "888";
    label.fontSize = 80;
    label.color = color;
    label.priority = priority;
    return label;
  };
  // Neither object is moved, so both labels want the same spot and the priorities must settle
  // which one gives way.
  const TextLabel& high = count(Color(1, 0, 0), 20);
  const TextLabel& low = count(Color(0, 1, 0), 10);
  GameObject& emblem = gl.engine.CreateObject("Emblem");
  emblem.transform().SetPosition({-1.2f, 0, 0});
  SpriteRenderer& sprite = emblem.AddComponent<SpriteRenderer>();
  sprite.color = {0, 0, 1, 1};
  sprite.size = {0.4f, 0.4f};
  sprite.beside = Ref<GameObject>(low.gameObject());

  const Frame frame = Render();
  // Works out the placement again from the unchanged scene, so it must give the same rectangles as
  // the draw did.
  const auto placed = PlaceSceneLabels(gl.engine, *font, *Camera::main());
  ASSERT_EQ(placed.size(), 2u);
  // Matches by address, because the order of the results is not taken for granted.
  const Rect highRect = placed[0].label == &high ? placed[0].screen : placed[1].screen;
  const Rect lowRect = placed[0].label == &low ? placed[0].screen : placed[1].screen;
  // Counts matching pixels, leaving out a border of 2 so that blended edges don't matter.
  const auto tally = [&](const Rect& rect, const std::function<bool(const Rgb&)>& is) {
    int found = 0;
    for (int y = static_cast<int>(rect.min.y) + 2; y < static_cast<int>(rect.max.y) - 2; ++y)
      for (int x = static_cast<int>(rect.min.x) + 2; x < static_cast<int>(rect.max.x) - 2; ++x)
        found += is(frame.at(x, y));
    return found;
  };
  // The grey wall has equal channels, so it can't be above 150 in one and below 90 in the others,
  // however it is lit.
  const auto red = [](const Rgb& p) { return p.r > 150 && p.g < 90 && p.b < 90; };
  const auto green = [](const Rgb& p) { return p.g > 150 && p.r < 90 && p.b < 90; };
  const auto blue = [](const Rgb& p) { return p.b > 150 && p.r < 90 && p.g < 90; };
  EXPECT_GT(tally(highRect, red), 200) << "the higher count, over the wall";
  EXPECT_GT(tally(lowRect, green), 200) << "the lower count, moved clear of it";
  // Blue is counted inside the label's own rectangle, so `screen` has to take in the emblem as
  // well as the text.
  EXPECT_GT(tally(lowRect, blue), 100) << "its emblem beside it, over the wall";
  EXPECT_EQ(tally(highRect, green) + tally(highRect, blue), 0) << "nothing of the lower one over the higher";
  EXPECT_EQ(tally(lowRect, red), 0);
}

// The picture to look at: the benchmark's scene, written to /tmp/vantle-scene.png. Run with
// --gtest_also_run_disabled_tests --gtest_filter='*ShowcasePicture*'.
TEST_F(SceneRendererTest, DISABLED_ShowcasePicture) {
  LoadFont();
  BuildShowcaseScene(gl.engine);
  // Draws without reading back: the screenshot call is given no pixels, only a size, so it has to
  // follow straight after.
  renderer->Draw(gl.engine, gl.width(), gl.height());
  EXPECT_TRUE(WriteScreenshot("/tmp/vantle-scene.png", gl.width(), gl.height()));
}

}  // namespace
}  // namespace vantle::testing
