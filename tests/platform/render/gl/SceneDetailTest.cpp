// What a crowded frame leaves out and cuts down: the coarser cuts of the round primitives
// and how far they stray from the round shape, the view's culling and pixel sizes, the
// batches that follow from them, and draws that share an instance buffer within a frame.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "GlFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/Primitives.h"
#include "platform/render/gl/SceneBatches.h"
#include "platform/render/gl/SceneRenderer.h"

namespace vantle::testing {
namespace {

// ---- coarser meshes (no GL needed) ----

struct CutCase {
  const char* name;
  PrimitiveType type;
  Detail detail;
};

class CoarserCut : public ::testing::TestWithParam<CutCase> {};

// A sphere's coarser cuts: every vertex on the ball, every face turned out, and no face
// further inside it than the sag the level of detail is chosen by.
TEST_P(CoarserCut, StaysWithinItsSagOfTheBall) {
  const MeshData mesh = BuildPrimitive(GetParam().type, GetParam().detail);
  const float sag = SagOf(GetParam().detail);
  ASSERT_GT(sag, 0);
  ASSERT_FALSE(mesh.indices.empty());
  // At radius over height 0.5 a capsule is a ball as well.
  const auto at = [&](uint16_t index) { return ShapedPosition(mesh.vertices[index], 0.5f); };
  for (uint16_t i = 0; i < mesh.vertices.size(); ++i) EXPECT_NEAR(glm::length(at(i)), 0.5f, 1e-5f);
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const glm::vec3 a = at(mesh.indices[i]), b = at(mesh.indices[i + 1]), c = at(mesh.indices[i + 2]);
    const glm::vec3 face = glm::cross(b - a, c - a);
    if (glm::length(face) < 1e-9f) continue;  // a pole's sliver
    const glm::vec3 middle = (a + b + c) / 3.0f;
    EXPECT_LT(glm::dot(face, middle), 0) << "triangle " << i / 3 << " faces in";
    // The plane of the face: its distance from the centre is how far in the face sags.
    const float inside = std::abs(glm::dot(glm::normalize(face), a));
    EXPECT_GE(inside, 0.5f * (1 - sag) - 1e-5f) << "triangle " << i / 3;
  }
  EXPECT_LT(mesh.indices.size(), BuildPrimitive(GetParam().type).indices.size());
}

INSTANTIATE_TEST_SUITE_P(Scene, CoarserCut,
                         ::testing::Values(CutCase{"CoarseSphere", PrimitiveType::Sphere, Detail::Coarse},
                                           CutCase{"RoughSphere", PrimitiveType::Sphere, Detail::Rough},
                                           CutCase{"CoarseCapsule", PrimitiveType::Capsule, Detail::Coarse},
                                           CutCase{"RoughCapsule", PrimitiveType::Capsule, Detail::Rough}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshKinds, EachKindIsItsOwnMeshAndOnlyRoundShapesHaveCoarserOnes) {
  EXPECT_EQ(MeshKindOf(PrimitiveType::Box, Detail::Rough), MeshKindOf(PrimitiveType::Box, Detail::Fine));
  for (const PrimitiveType round : {PrimitiveType::Sphere, PrimitiveType::Capsule}) {
    for (const Detail detail : {Detail::Fine, Detail::Coarse, Detail::Rough}) {
      const size_t kind = MeshKindOf(round, detail);
      ASSERT_LT(kind, kMeshKinds);
      EXPECT_EQ(BuildMeshKind(kind).indices, BuildPrimitive(round, detail).indices);
    }
  }
  EXPECT_NE(MeshKindOf(PrimitiveType::Sphere, Detail::Coarse),
            MeshKindOf(PrimitiveType::Capsule, Detail::Coarse));
  EXPECT_NE(MeshKindOf(PrimitiveType::Sphere, Detail::Coarse),
            MeshKindOf(PrimitiveType::Sphere, Detail::Rough));
}

// ---- the view and the batches ----

constexpr int kWidth = 540, kHeight = 960;

class SceneDetailTest : public ::testing::Test {
 protected:
  Camera& LookFrom(glm::vec3 eye, glm::vec3 target) {
    GameObject& object = engine.CreateObject("Camera");
    object.SetTag("MainCamera");
    object.transform().SetPosition(eye);
    object.transform().LookAt(target);
    return object.AddComponent<Camera>();
  }
  Renderer& Add(PrimitiveType primitive, glm::vec3 position, glm::vec3 size,
                const Color& color = {1, 0, 0, 1}) {
    GameObject& object = engine.CreateObject("Shape");
    object.transform().SetPosition(position);
    Renderer& renderer = object.AddComponent<Renderer>();
    renderer.primitive = primitive;
    renderer.size = size;
    renderer.castShadows = false;
    renderer.material().SetColor("_BaseColor", color);
    return renderer;
  }
  SceneBatches Collect() {
    SceneBatches batches;
    batches.Collect(engine, SceneView::Of(*Camera::main(), kHeight), SceneLighting::Of(engine));
    return batches;
  }

  Engine engine;
};

struct BallCase {
  const char* name;
  glm::vec3 centre;
  float radius;
  bool seen;
};

class ViewCulling : public SceneDetailTest, public ::testing::WithParamInterface<BallCase> {};

// Never culls what may show: a ball that reaches into the view by a hair is kept.
TEST_P(ViewCulling, DropsOnlyBallsWhollyOutside) {
  engine.screen().width = kWidth;
  engine.screen().height = kHeight;
  const Camera& camera = LookFrom({0, 0, 0}, {0, 0, 1});
  const SceneView view = SceneView::Of(camera, kHeight);
  // The view's left edge at depth 10, in world units from the axis.
  const float edge = camera.ViewportToWorldPoint({0, 0.5f, 10}).x;
  glm::vec3 centre = GetParam().centre;
  if (centre.x < -100) centre.x = edge - (-100 - centre.x);  // x below -100: that far left of the edge
  EXPECT_EQ(view.Sees(centre, GetParam().radius), GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(Scene, ViewCulling,
                         ::testing::Values(BallCase{"Ahead", {0, 0, 10}, 0.5f, true},
                                           BallCase{"Behind", {0, 0, -2}, 0.5f, false},
                                           BallCase{"AroundTheEye", {0, 0, -0.5f}, 1, true},
                                           BallCase{"BeyondTheFarPlane", {0, 0, 1200}, 1, false},
                                           BallCase{"JustReachingIn", {-100.4f, 0, 10}, 0.5f, true},
                                           BallCase{"JustOutside", {-100.6f, 0, 10}, 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneDetailTest, PixelsAcrossMatchTheProjection) {
  engine.screen().width = kWidth;
  engine.screen().height = kHeight;
  for (const bool orthographic : {false, true}) {
    Camera& camera = LookFrom({0, 20, -15}, {0, 0, 0});
    camera.orthographic = orthographic;
    camera.orthographicSize = 12;
    const SceneView view = SceneView::Of(camera, kHeight);
    for (const glm::vec3 centre : {glm::vec3(0), glm::vec3(8, 0, 10), glm::vec3(-6, 1, -5)}) {
      const glm::vec3 middle = camera.WorldToScreenPoint(centre);
      const glm::vec3 above = camera.WorldToScreenPoint(centre + view.up * 0.5f);
      EXPECT_NEAR(view.PixelsAcross(centre, 0.5f), glm::length(glm::vec2(above - middle)), 0.5f)
          << (orthographic ? "orthographic " : "perspective ") << centre.x;
    }
    Destroy(camera.gameObject());
    engine.Frame(0);
  }
}

TEST_F(SceneDetailTest, OnlyWhatTheViewMaySeeIsBatchedAndShadowsFollowTheirOwnPlace) {
  engine.screen().width = kWidth;
  engine.screen().height = kHeight;
  const Camera& camera = LookFrom({0, 10, -10}, {0, 0, 0});
  Add(PrimitiveType::Box, {0, 0.5f, 0}, glm::vec3(1));
  Add(PrimitiveType::Box, {0, 0.5f, -30}, glm::vec3(1));  // behind the camera
  // A tall pole just above the top of the view, its foot (and blob) on the field in sight.
  const glm::vec3 top = camera.ViewportToWorldPoint({0.5f, 1, 14.0f});
  Renderer& pole = Add(PrimitiveType::Box, top + camera.transform().up() * 1.5f, {0.2f, 0.2f, 0.2f});
  pole.castShadows = true;
  const SceneBatches batches = Collect();
  EXPECT_EQ(batches.opaque[MeshKindOf(PrimitiveType::Box, Detail::Fine)].size(), 1u);
  ASSERT_EQ(batches.shadows.size(), 1u);
}

TEST_F(SceneDetailTest, RoundShapesGetCoarserTheSmallerTheyShow) {
  engine.screen().width = kWidth;
  engine.screen().height = kHeight;
  LookFrom({0, 0, 0}, {0, 0, 1});
  Add(PrimitiveType::Sphere, {0, 0, 3}, glm::vec3(1));           // most of the picture's width
  Add(PrimitiveType::Sphere, {0, 0, 60}, glm::vec3(0.8f));       // a dozen pixels across
  Add(PrimitiveType::Capsule, {1, 0, 250}, {0.4f, 0.8f, 0.4f});  // a pixel or two
  Add(PrimitiveType::Box, {0, 0, 200}, glm::vec3(0.3f));
  const SceneBatches batches = Collect();
  EXPECT_EQ(batches.opaque[MeshKindOf(PrimitiveType::Sphere, Detail::Fine)].size(), 1u);
  EXPECT_EQ(batches.opaque[MeshKindOf(PrimitiveType::Sphere, Detail::Coarse)].size(), 1u);
  EXPECT_EQ(batches.opaque[MeshKindOf(PrimitiveType::Capsule, Detail::Rough)].size(), 1u);
  EXPECT_EQ(batches.opaque[MeshKindOf(PrimitiveType::Box, Detail::Fine)].size(), 1u);
}

// ---- drawn ----

class SceneDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gl.ready()) GTEST_SKIP() << "no offscreen GL context";
    renderer = std::make_unique<SceneRenderer>(nullptr);
    GameObject& object = gl.engine.CreateObject("Camera");
    object.SetTag("MainCamera");
    object.transform().SetPosition({0, 0, -10});
    object.transform().LookAt(glm::vec3(0));
    object.AddComponent<Camera>().backgroundColor = {0, 0, 0, 1};
  }
  Renderer& Add(PrimitiveType primitive, glm::vec3 position, const Color& color,
                glm::vec3 size = glm::vec3(1)) {
    GameObject& object = gl.engine.CreateObject("Shape");
    object.transform().SetPosition(position);
    Renderer& shape = object.AddComponent<Renderer>();
    shape.primitive = primitive;
    shape.size = size;
    shape.castShadows = false;
    shape.material().SetColor("_BaseColor", color);
    return shape;
  }
  glm::ivec3 At(glm::vec3 world) {
    const glm::vec3 screen = Camera::main()->WorldToScreenPoint(world);
    const auto x = static_cast<size_t>(screen.x), y = static_cast<size_t>(screen.y);
    const size_t i = (y * static_cast<size_t>(gl.width()) + x) * 4;
    return {frame[i], frame[i + 1], frame[i + 2]};
  }
  void Render() {
    renderer->Draw(gl.engine, gl.width(), gl.height());
    frame = gl.ReadFrame();
  }

  GlFixture gl;
  std::unique_ptr<SceneRenderer> renderer;
  std::vector<unsigned char> frame;
};

// Transparent runs alternate between meshes, so one instance buffer serves several draws of
// a frame: each draw shows its own records, frame after frame and as the frame grows.
TEST_F(SceneDrawTest, DrawsSharingABufferInAFrameEachShowTheirOwnShapes) {
  const glm::vec3 red(-3, 0, 3), green(0, 0, 2), blue(3, 0, 1);
  Add(PrimitiveType::Box, red, {1, 0, 0, 0.8f});
  Add(PrimitiveType::Sphere, green, {0, 1, 0, 0.8f});
  Add(PrimitiveType::Box, blue, {0, 0, 1, 0.8f});
  for (int frameIndex = 0; frameIndex < 3; ++frameIndex) {
    if (frameIndex == 2)  // more records than the buffers held: they grow within the frame
      for (int i = 0; i < 200; ++i)
        Add(PrimitiveType::Box, {-4 + 0.04f * i, -3, 5}, {1, 1, 1, 0.5f}, glm::vec3(0.03f));
    Render();
    const glm::ivec3 r = At(red), g = At(green), b = At(blue);
    EXPECT_TRUE(r.r > 100 && r.g < 40 && r.b < 40) << "frame " << frameIndex;
    EXPECT_TRUE(g.g > 100 && g.r < 40 && g.b < 40) << "frame " << frameIndex;
    EXPECT_TRUE(b.b > 100 && b.r < 40 && b.g < 40) << "frame " << frameIndex;
  }
}

// Whichever comes first in the scene, a field over a wider ground shows the field, and the
// ground round it.
TEST_F(SceneDrawTest, AFieldOverTheSurroundingsShowsInEitherSceneOrder) {
  Camera::main()->transform().SetPosition({0, 12, -6});
  Camera::main()->transform().LookAt(glm::vec3(0));
  for (const bool fieldFirst : {true, false}) {
    std::vector<GameObject*> made;
    const auto field = [&] {
      made.push_back(&Add(PrimitiveType::Plane, {0, 0, 0}, {0, 1, 0, 1}, {4, 1, 4}).gameObject());
    };
    const auto ground = [&] {
      made.push_back(&Add(PrimitiveType::Plane, {0, -0.02f, 0}, {1, 0, 0, 1}, {40, 1, 40}).gameObject());
    };
    if (fieldFirst)
      field(), ground();
    else
      ground(), field();
    Render();
    EXPECT_GT(At({0, 0, 0}).g, 100) << (fieldFirst ? "field first" : "ground first");
    EXPECT_GT(At({3.5f, 0, 0}).r, 100) << (fieldFirst ? "field first" : "ground first");
    for (GameObject* object : made) Destroy(*object);
    gl.engine.Frame(0);
  }
}

}  // namespace
}  // namespace vantle::testing
