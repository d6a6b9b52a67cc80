// Rendering data: camera projections and the main camera, renderer materials, and the
// rendering components as scene files give them.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/epsilon.hpp>

#include "ContentTypes.h"
#include "SceneText.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistration.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace vantle::testing {
namespace {

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  // Each component is compared on its own against the tolerance. Returning an AssertionResult lets
  // EXPECT_TRUE print both vectors on failure instead of just "false".
  if (glm::all(glm::epsilonEqual(actual, expected, tolerance))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The default tag makes a camera a candidate for Camera::main(), so tests that need one left out
// pass another tag. The returned reference points into the engine's object and must not be used
// after the engine is gone.
Camera& MakeCamera(Engine& engine, const std::string& name, const std::string& tag = "MainCamera") {
  GameObject& object = engine.CreateObject(name);
  object.SetTag(tag);
  return object.AddComponent<Camera>();
}

// ---- projections ----

struct Placement {
  const char* name;
  glm::vec3 position;
  glm::vec3 euler;
  bool orthographic;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// place of the struct's raw bytes.
void PrintTo(const Placement& p, std::ostream* out) { *out << p.name; }

// Every TEST_P of this fixture runs once per placement, so each must hold for perspective and
// orthographic cameras alike, at any position and rotation listed in kPlacements.
class CameraProjection : public ::testing::TestWithParam<Placement> {
 protected:
  CameraProjection() : camera(MakeCamera(engine, "Camera")) {
    camera.transform().SetPosition(GetParam().position);
    camera.transform().SetEulerAngles(GetParam().euler);
    camera.orthographic = GetParam().orthographic;
  }
  // Gives a world point on the camera's axis. The distance is measured from the camera's position,
  // not from the near plane, which is also how the z of viewport and screen points is measured.
  glm::vec3 Ahead(float distance) const {
    return camera.transform().position() + camera.transform().forward() * distance;
  }

  // The engine must be declared before the camera: members are built in declaration order, and the
  // camera's initialiser already creates an object in the engine.
  Engine engine;
  Camera& camera;
};

TEST_P(CameraProjection, PointStraightAheadIsAtTheCentreAtItsDistance) {
  EXPECT_TRUE(Near(camera.WorldToViewportPoint(Ahead(7)), {0.5f, 0.5f, 7}));
  // The screen is 540 by 960 by default, so its centre is (270, 480). The tolerance is wider
  // because an error in viewport units grows by up to 960 when turned into pixels.
  EXPECT_TRUE(Near(camera.WorldToScreenPoint(Ahead(7)), {270, 480, 7}, 1e-2f));
}

TEST_P(CameraProjection, RightAndUpOfTheCameraShowRightAndAbove) {
  // One unit sideways along the camera's own axes must move the point along one viewport axis
  // only. In the rolled and turned cases this fails if world axes are used instead.
  const glm::vec3 right = camera.WorldToViewportPoint(Ahead(7) + camera.transform().right());
  const glm::vec3 up = camera.WorldToViewportPoint(Ahead(7) + camera.transform().up());
  EXPECT_GT(right.x, 0.5f);
  EXPECT_NEAR(right.y, 0.5f, 1e-4f);
  EXPECT_GT(up.y, 0.5f);
  EXPECT_NEAR(up.x, 0.5f, 1e-4f);
}

TEST_P(CameraProjection, ViewportToWorldUndoesWorldToViewport) {
  // The z of each viewport point is its distance from the camera, without which the way back to
  // the world would be undefined. The second point is a corner of the view and the third lies off
  // centre.
  for (glm::vec3 viewport : {glm::vec3(0.5f, 0.5f, 3), glm::vec3(0, 0, 10), glm::vec3(0.9f, 0.2f, 40)}) {
    const glm::vec3 world = camera.ViewportToWorldPoint(viewport);
    EXPECT_TRUE(Near(camera.WorldToViewportPoint(world), viewport, 1e-3f));
    EXPECT_TRUE(Near(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world)), world, 1e-3f));
  }
}

TEST_P(CameraProjection, RayThroughTheCentrePixelGoesAlongForwardFromTheNearPlane) {
  const Ray ray = camera.ScreenPointToRay({270, 480});
  EXPECT_TRUE(Near(ray.direction, camera.transform().forward()));
  // The ray starts on the near plane, not at the camera's position, so distances along it are
  // shorter than distances from the camera by nearClipPlane.
  EXPECT_TRUE(Near(ray.origin, Ahead(camera.nearClipPlane)));
}

TEST_P(CameraProjection, EveryPointOfARayShowsAtItsPixel) {
  // A pixel far from the centre separates the two modes: perspective rays differ in direction,
  // while orthographic ones share a direction and differ in origin. Points at 1 and 25 units must
  // still land on the same pixel.
  const glm::vec2 pixel(40, 900);
  const Ray ray = camera.ScreenPointToRay(pixel);
  EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
  for (float distance : {1.0f, 25.0f}) {
    const glm::vec3 screen = camera.WorldToScreenPoint(ray.GetPoint(distance));
    EXPECT_NEAR(screen.x, pixel.x, 1e-2f);
    EXPECT_NEAR(screen.y, pixel.y, 1e-2f);
  }
}

TEST_P(CameraProjection, MatricesGiveOpenGlClipSpaceBetweenTheClipPlanes) {
  // GLM multiplies column vectors from the right, so the view matrix applies first and the
  // projection second.
  const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const auto ndcDepth = [&](float distance) {
    const glm::vec4 clip = viewProjection * glm::vec4(Ahead(distance), 1);
    return clip.z / clip.w;
  };
  // OpenGL's normalised depth runs from -1 at the near plane to 1 at the far plane. A projection
  // made for a depth range of 0 to 1 would fail here.
  EXPECT_NEAR(ndcDepth(camera.nearClipPlane), -1, 1e-4f);
  EXPECT_NEAR(ndcDepth(camera.farClipPlane), 1, 1e-3f);
  const glm::vec4 clip = viewProjection * glm::vec4(Ahead(7) + camera.transform().right(), 1);
  // Dividing by w and mapping -1..1 to 0..1 turns clip space into viewport space, which ties the
  // matrices to the result of WorldToViewportPoint, so drawing and picking agree.
  EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f,
              camera.WorldToViewportPoint(Ahead(7) + camera.transform().right()).x, 1e-4f);
}

const Placement kPlacements[] = {
    {"AtTheOrigin", {0, 0, 0}, {0, 0, 0}, false},
    {"TurnedRight", {3, 1, -2}, {0, 90, 0}, false},
    {"LookingDownAtTheField", {0, 12, -9}, {50, 20, 0}, false},
    {"Rolled", {1, 2, 3}, {10, -30, 25}, false},
    {"OrthographicAtTheOrigin", {0, 0, 0}, {0, 0, 0}, true},
    {"OrthographicFromAbove", {2, 20, 2}, {90, 0, 0}, true},
};
// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rendering, CameraProjection, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderingCamera, FieldOfViewIsVerticalAndTheScreenSetsTheWidth) {
  Engine engine;
  Camera& camera = MakeCamera(engine, "Camera");
  camera.fieldOfView = 90;  // the top edge at distance d is d above the centre
  // Half of 90° has a tangent of 1, so at distance 2 the view reaches 2 units up, and 2 * 540 /
  // 960 = 1.125 units to the side.
  EXPECT_TRUE(Near(camera.WorldToViewportPoint({0, 2, 2}), {0.5f, 1, 2}));
  EXPECT_TRUE(Near(camera.WorldToViewportPoint({2 * 540.0f / 960.0f, 0, 2}), {1, 0.5f, 2}));
  // The screen is resized after the camera exists, so the aspect must be read afresh. At 2:1 the
  // half width at distance 2 is 4, which puts x = -4 on the left edge.
  engine.screen().width = 1920;
  engine.screen().height = 960;
  EXPECT_FLOAT_EQ(camera.aspect(), 2);
  EXPECT_TRUE(Near(camera.WorldToViewportPoint({-4, 0, 2}), {0, 0.5f, 2}));

  camera.orthographic = true;
  // The half height of 3 times the aspect of 2 gives a half width of 6. The two checks use
  // distances of 50 and 1 to show that depth no longer changes the scale.
  camera.orthographicSize = 3;  // half the height, at every distance
  EXPECT_TRUE(Near(camera.WorldToViewportPoint({0, -3, 50}), {0.5f, 0, 50}));
  EXPECT_TRUE(Near(camera.WorldToViewportPoint({6, 0, 1}), {1, 0.5f, 1}));
}

// ---- the main camera ----

TEST(RenderingCamera, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  Engine engine;
  // main() is static, so this also shows that no camera is carried over from an engine of an
  // earlier test.
  EXPECT_EQ(Camera::main(), nullptr);
  MakeCamera(engine, "Untagged", "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);

  Camera& off = MakeCamera(engine, "Disabled");
  off.SetEnabled(false);
  Camera& hidden = MakeCamera(engine, "Inactive");
  hidden.gameObject().SetActive(false);
  Camera& first = MakeCamera(engine, "First");
  MakeCamera(engine, "Second");
  EXPECT_EQ(Camera::main(), &first);
  // This camera was created before First and would win a fresh search. The answer stays with First
  // because a found camera is kept until it stops qualifying.
  off.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &first) << "kept while it still qualifies";
}

TEST(RenderingCamera, MainIsFoundAgainOnceTheKeptOneNoLongerQualifies) {
  Engine engine;
  Camera& first = MakeCamera(engine, "First");
  Camera& second = MakeCamera(engine, "Second");
  Camera& third = MakeCamera(engine, "Third");
  ASSERT_EQ(Camera::main(), &first);

  Destroy(first.gameObject());
  EXPECT_EQ(Camera::main(), &second) << "at once, before the frame ends";
  // Running a frame lets the destruction complete, so the lookup is tested both while the
  // destroyed object is pending and after it is gone.
  engine.Frame(1.0 / 60);
  EXPECT_EQ(Camera::main(), &second);

  // From here on each step removes a different condition in turn: the tag, the enabled flag, then
  // the active object. Each must be noticed at the next call, without a frame in between.
  second.gameObject().SetTag("Untagged");
  EXPECT_EQ(Camera::main(), &third);
  third.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  third.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &third);
  third.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // The call before this found nothing, and that empty result must not be kept, or the new camera
  // would be missed.
  Camera& fourth = MakeCamera(engine, "Fourth");
  EXPECT_EQ(Camera::main(), &fourth);
}

// ---- materials ----

struct MaterialFixture {
  Engine engine;
  // The tests compare this pointer as well as its colour, since identity tells sharing apart from
  // an equal copy.
  std::shared_ptr<Material> red = std::make_shared<Material>();
  MaterialFixture() { red->SetColor("_BaseColor", {1, 0, 0, 1}); }
  Renderer& MakeRenderer(const std::string& name) {
    Renderer& renderer = engine.CreateObject(name).AddComponent<Renderer>();
    renderer.SetSharedMaterial(red);
    return renderer;
  }
};

TEST(RenderingMaterial, WritingThroughOneRendererLeavesTheSharedMaterialAlone) {
  MaterialFixture f;
  Renderer& a = f.MakeRenderer("A");
  Renderer& b = f.MakeRenderer("B");
  // The first call to material() gives the renderer a copy of its own, and from then on
  // sharedMaterial() returns that copy. Code that only reads should use sharedMaterial(), which
  // keeps the material shared.
  a.material().SetColor("_BaseColor", {0, 0, 1, 1});
  EXPECT_TRUE(a.HasOwnMaterial());
  EXPECT_NE(a.sharedMaterial(), f.red);
  EXPECT_EQ(a.sharedMaterial()->GetColor("_BaseColor"), Color(0, 0, 1, 1));
  EXPECT_EQ(b.sharedMaterial(), f.red);
  EXPECT_FALSE(b.HasOwnMaterial());
  EXPECT_EQ(f.red->GetColor("_BaseColor"), Color(1, 0, 0, 1));
  // Assigning a shared material drops the renderer's own copy along with the blue written to it.
  a.SetSharedMaterial(f.red);
  EXPECT_FALSE(a.HasOwnMaterial());
}

TEST(RenderingMaterial, ACopySharesUntilItWrites) {
  MaterialFixture f;
  Renderer& source = f.MakeRenderer("Source");
  source.primitive = PrimitiveType::Capsule;
  source.size = {0.5f, 1.8f, 0.5f};
  source.mesh = "soldier";
  source.castShadows = false;

  Renderer& copy =
      *Instantiate(source.gameObject(), {1, 0, 0}, glm::quat(1, 0, 0, 0)).GetComponent<Renderer>();
  // The copy holds the very same material object, so instantiating costs no new material until
  // material() is called on it.
  EXPECT_EQ(copy.sharedMaterial(), f.red);
  EXPECT_FALSE(copy.HasOwnMaterial());
  EXPECT_EQ(copy.primitive, PrimitiveType::Capsule);
  EXPECT_EQ(copy.size, glm::vec3(0.5f, 1.8f, 0.5f));
  EXPECT_EQ(copy.mesh, "soldier");
  EXPECT_FALSE(copy.castShadows);

  copy.material().SetColor("_BaseColor", {0, 1, 0, 1});
  EXPECT_EQ(source.sharedMaterial(), f.red);
  EXPECT_EQ(f.red->GetColor("_BaseColor"), Color(1, 0, 0, 1));
}

TEST(RenderingMaterial, ACopyOfARendererWithItsOwnMaterialNeverSeesItsLaterChanges) {
  MaterialFixture f;
  Renderer& source = f.MakeRenderer("Source");
  source.material().SetColor("_BaseColor", {0, 0, 1, 1});
  Renderer& copy =
      *Instantiate(source.gameObject(), {1, 0, 0}, glm::quat(1, 0, 0, 0)).GetComponent<Renderer>();
  // The copy was made while the source was blue. If both held one material object, this yellow
  // would show up in the copy too, so a renderer's own material has to be duplicated when it is
  // instantiated.
  source.material().SetColor("_BaseColor", {1, 1, 0, 1});
  EXPECT_EQ(copy.sharedMaterial()->GetColor("_BaseColor"), Color(0, 0, 1, 1));
  copy.material().SetColor("_BaseColor", {0, 1, 1, 1});
  EXPECT_EQ(source.sharedMaterial()->GetColor("_BaseColor"), Color(1, 1, 0, 1));
}

// ---- from scene files ----

const char* const kStage = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera",
   "components": [{"type": "Camera", "fields": {"fieldOfView": 40, "nearClipPlane": 0.5, "farClipPlane": 200,
     "orthographic": true, "orthographicSize": 7, "backgroundColor": "#336699"}}]},
  {"name": "Sun", "components": [{"type": "Light", "fields": {"type": "Point", "color": [1, 0.5, 0.25],
     "intensity": 1.5, "range": 3, "ambientColor": [0.25, 0.25, 0.5], "ambientIntensity": 0.5,
     "shadowStrength": 0.75}}]},
  {"name": "Soldier", "components": [{"type": "Renderer", "fields": {"material": {"asset": "Red"},
     "primitive": "Cone", "size": [0.5, 1.8, 0.25], "mesh": "soldier", "castShadows": false}}]},
  {"name": "Flag", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "flag-blue",
     "color": [0, 0, 1, 0.5], "flipX": false, "flipY": true, "size": [2, 1], "sortingOrder": 3}}]},
  {"name": "Sparks", "components": [{"type": "ParticleSystem", "fields": {"startColor": "#FF8000",
     "startLifetime": 2, "startSpeed": 4, "startSize": 0.25, "gravityModifier": 0.5, "duration": 1.5,
     "loop": false, "emissionRate": 0, "burstCount": 12, "maxParticles": 50, "playOnAwake": true,
     "shape": "Sphere", "radius": 0.5, "angle": 10}}]}
]})";

struct StageFixture {
  Engine engine;
  // The library is given the engine, so it is declared after it: it is built second and destroyed
  // first.
  ContentLibrary library{engine, kTestContent};

  StageFixture() {
    // Both registrations have to come before any scene text is read, because the text names
    // components and fields by their registered names.
    RegisterContentTestTypes();  // the test content's assets, and the engine's own types
    RegisterRenderTypes();
  }
  // Returns the problems found instead of failing, which suits tests of broken text. Each call
  // builds into a new scene, and no frame is run.
  std::vector<ContentProblem> Build(const std::string& text) {
    return library.BuildSceneFromText(text, "stage.json", engine.scenes().CreateScene("stage", -1, false));
  }
  // Loaded and woken like a scene of the build.
  void Load(const std::string& text) {
    LoadSceneText(engine, library, "Stage", text, "stage.json");
    engine.Frame(1.0 / 60);
  }
  template <typename T>
  T& Find() {
    // Returns the first component of the type, which is unambiguous for kStage as it has one of
    // each. A missing one throws with its type name, which GoogleTest reports as a failure,
    // instead of dereferencing null.
    T* found = engine.FindFirst<T>();
    if (!found) throw std::logic_error("missing " + TypeNameOf<T>());
    return *found;
  }
};

TEST(RenderingContent, EveryFieldLoadsFromASceneFile) {
  StageFixture f;
  f.Load(kStage);

  Camera& camera = f.Find<Camera>();
  EXPECT_EQ(Camera::main(), &camera);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 40);
  EXPECT_FLOAT_EQ(camera.nearClipPlane, 0.5f);
  EXPECT_FLOAT_EQ(camera.farClipPlane, 200);
  EXPECT_TRUE(camera.orthographic);
  EXPECT_FLOAT_EQ(camera.orthographicSize, 7);
  // Each pair of hex digits is one channel out of 255, and alpha becomes 1 when the text gives
  // none. The same goes for the light's colours, written as lists of three numbers.
  EXPECT_EQ(camera.backgroundColor, Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1));

  const Light& light = f.Find<Light>();
  EXPECT_EQ(light.type, LightType::Point);
  EXPECT_EQ(light.color, Color(1, 0.5f, 0.25f, 1));
  EXPECT_FLOAT_EQ(light.intensity, 1.5f);
  EXPECT_FLOAT_EQ(light.range, 3);
  EXPECT_EQ(light.ambientColor, Color(0.25f, 0.25f, 0.5f, 1));
  EXPECT_FLOAT_EQ(light.ambientIntensity, 0.5f);
  EXPECT_FLOAT_EQ(light.shadowStrength, 0.75f);

  const Renderer& renderer = f.Find<Renderer>();
  // Comparing pointers shows that the renderer uses the library's own instance of the asset, not a
  // second copy with equal values.
  EXPECT_EQ(renderer.sharedMaterial(), f.library.GetAsset<Material>("Red"));
  EXPECT_FALSE(renderer.HasOwnMaterial());
  EXPECT_EQ(renderer.primitive, PrimitiveType::Cone);
  EXPECT_EQ(renderer.size, glm::vec3(0.5f, 1.8f, 0.25f));
  EXPECT_EQ(renderer.mesh, "soldier");
  EXPECT_FALSE(renderer.castShadows);

  const SpriteRenderer& sprite = f.Find<SpriteRenderer>();
  EXPECT_EQ(sprite.sprite, "flag-blue");
  EXPECT_EQ(sprite.color, Color(0, 0, 1, 0.5f));
  EXPECT_FALSE(sprite.flipX);
  EXPECT_TRUE(sprite.flipY);
  EXPECT_EQ(sprite.size, glm::vec2(2, 1));
  EXPECT_EQ(sprite.sortingOrder, 3);

  const ParticleSystem& sparks = f.Find<ParticleSystem>();
  // 0x80 is 128, and 128 / 255 is about 0.502, so comparing with 0.5 would fail.
  EXPECT_EQ(sparks.startColor, Color(1, 0x80 / 255.0f, 0, 1));
  EXPECT_FLOAT_EQ(sparks.startLifetime, 2);
  EXPECT_FLOAT_EQ(sparks.startSpeed, 4);
  EXPECT_FLOAT_EQ(sparks.startSize, 0.25f);
  EXPECT_FLOAT_EQ(sparks.gravityModifier, 0.5f);
  EXPECT_FLOAT_EQ(sparks.duration, 1.5f);
  EXPECT_FALSE(sparks.loop);
  EXPECT_FLOAT_EQ(sparks.emissionRate, 0);
  EXPECT_EQ(sparks.burstCount, 12);
  EXPECT_EQ(sparks.maxParticles, 50);
  EXPECT_EQ(sparks.shape, ParticleShape::Sphere);
  EXPECT_FLOAT_EQ(sparks.radius, 0.5f);
  EXPECT_FLOAT_EQ(sparks.angle, 10);
  // Played on waking: its burst is out and flying.
  EXPECT_TRUE(sparks.isPlaying());
  // Load runs one frame, far less than the lifetime of 2 s, and the emission rate is 0, so exactly
  // the burst is alive. This also covers playOnAwake, which has no check of its own above.
  ASSERT_EQ(sparks.particles().size(), 12u);
  EXPECT_EQ(sparks.particles().front().color, sparks.startColor);
}

// The expected text is looked for as a part of the joined problem report, so it needs to hold the
// location but not the wording of the message.
struct BadField {
  const char* name;
  const char* component;
  const char* fields;
  const char* expected;
};

void PrintTo(const BadField& c, std::ostream* out) { *out << c.name; }

class RenderingContentProblem : public ::testing::TestWithParam<BadField> {};

TEST_P(RenderingContentProblem, IsReportedAtItsField) {
  StageFixture f;
  // Wraps the case's fields in the smallest scene, one object with one component. The
  // MisspeltField case becomes {"objects": [{"components": [{"type": "Camera", "fields": {"fov":
  // 60}}]}]}, which is why every expected path starts with objects/0/components/0.
  const std::string text = std::string(R"({"objects": [{"components": [{"type": ")") + GetParam().component +
                           R"(", "fields": )" + GetParam().fields + "}]}]}";
  std::string all;
  // Joining all problems makes the check independent of their order and number, and prints the
  // whole report on failure.
  for (const ContentProblem& problem : f.Build(text)) all += problem.ToString() + "\n";
  EXPECT_NE(all.find(GetParam().expected), std::string::npos) << all;
}

// Each case has a single bad field, so the path in the report can only come from that one. Unknown
// names are reported and not skipped, and 2.5 for a whole-number field is refused and not cut to
// 2.
const BadField kBadFields[] = {
    {"UnknownPrimitive", "Renderer", R"({"primitive": "Pyramid"})",
     "stage.json#/objects/0/components/0/fields/primitive"},
    {"MaterialOfAnotherType", "Renderer", R"({"material": {"asset": "Tuning"}})",
     "stage.json#/objects/0/components/0/fields/material"},
    {"UnknownLightType", "Light", R"({"type": "Spot"})", "stage.json#/objects/0/components/0/fields/type"},
    {"UnknownShape", "ParticleSystem", R"({"shape": "Box"})",
     "stage.json#/objects/0/components/0/fields/shape"},
    {"FractionalBurst", "ParticleSystem", R"({"burstCount": 2.5})",
     "stage.json#/objects/0/components/0/fields/burstCount"},
    {"MisspeltField", "Camera", R"({"fov": 60})", "stage.json#/objects/0/components/0/fields/fov"},
};
INSTANTIATE_TEST_SUITE_P(Rendering, RenderingContentProblem, ::testing::ValuesIn(kBadFields),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantle::testing
