// The view fitted to a field: on every screen shape and wherever the leader stands, the
// four corners of the view see the field, and in the middle of a field the leader stands
// where the fit puts it, a little above the middle of the screen.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/FieldView.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"

namespace vantle::testing {
namespace {

// Checks the camera pose computed by FrameField by applying it to a real camera and asking that
// camera what it sees. Each test sets the screen size, reads the aspect from the camera, builds a
// FieldFit and moves the camera to the resulting pose. One test then casts rays through the view's
// corners onto the ground at height 0, while the other projects the leader back to the viewport.
bool OnField(const FieldRect& field, const Camera& camera, glm::vec2 viewport) {
  const Ray ray = camera.ViewportPointToRay(viewport);
  // A level or rising ray never meets the ground ahead, and a zero here would be divided by below.
  if (ray.direction.y >= 0) return false;
  // From height 20 with direction.y -0.8, the distance is 25 and the point lands at y = 0.
  const glm::vec3 at = ray.GetPoint(-ray.origin.y / ray.direction.y);
  const float slack = 1e-3f;
  // FieldRect is two-dimensional, so its y is compared with world z.
  return at.x >= field.min.x - slack && at.x <= field.max.x + slack && at.z >= field.min.y - slack &&
         at.z <= field.max.y + slack;
}

TEST(FieldView, EveryCornerOfTheViewSeesTheFieldOnEveryShapeWhereverTheLeaderStands) {
  struct Shape {
    int width, height;
  };
  const Shape shapes[] = {{540, 960}, {1080, 2340}, {768, 1024}, {1280, 720}, {844, 390}, {300, 1000}};
  const FieldRect fields[] = {{{-14, -25}, {14, 21}}, {{-22, -35}, {22, 31}}, {{-30, -10}, {30, 10}}};
  // The last place lies outside all three fields, so the fit must hold even for a leader off the
  // field.
  const glm::vec3 places[] = {{0, 0, 0}, {-14, 0, -25}, {14, 0, 21}, {10, 0, -20}, {-40, 0, 60}};
  Engine engine;
  GameObject& eye = engine.CreateObject("Camera");
  Camera& camera = eye.AddComponent<Camera>();
  camera.fieldOfView = 50;
  for (const Shape& shape : shapes)
    for (const FieldRect& field : fields)
      for (const glm::vec3& place : places) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " field " +
                     std::to_string(field.max.x - field.min.x) + " leader at " + std::to_string(place.x) +
                     ", " + std::to_string(place.z));
        engine.screen().width = shape.width;
        engine.screen().height = shape.height;
        FieldFit fit;
        fit.field = field;
        fit.leader = place;
        // Read only after the screen size is set, so that the fit and the corner rays use the same
        // shape.
        fit.aspect = camera.aspect();
        const FieldPose pose = FrameField(fit);
        eye.transform().SetPositionAndRotation(pose.position, QuatFromEuler({pose.pitch, 0, 0}));
        // The ground seen is a convex patch between these four points, so corners inside the
        // rectangle keep the whole view inside.
        for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)})
          EXPECT_TRUE(OnField(field, camera, corner)) << corner.x << ", " << corner.y;
      }
}

TEST(FieldView, TheLeaderStandsAboveTheMiddleUprightAndAWiderScreenLooksFurtherDownWithTheLeaderLower) {
  Engine engine;
  GameObject& eye = engine.CreateObject("Camera");
  Camera& camera = eye.AddComponent<Camera>();
  camera.fieldOfView = 50;
  float lastPitch = 0;
  for (const int width : {540, 720, 1707}) {  // 9:16, 3:4, 16:9 at a height of 960
    engine.screen().width = width;
    engine.screen().height = 960;
    FieldFit fit;
    fit.field = {{-40, -60}, {40, 60}};  // large: nothing to slide from
    fit.aspect = camera.aspect();
    const FieldPose pose = FrameField(fit);
    eye.transform().SetPositionAndRotation(pose.position, QuatFromEuler({pose.pitch, 0, 0}));
    const glm::vec3 seen = camera.WorldToViewportPoint(fit.leader);
    EXPECT_NEAR(seen.x, 0.5f, 1e-3f) << width;
    EXPECT_NEAR(seen.y, LeaderViewportHeight(camera.aspect()), 1e-3f) << width;
    // Equal pitches pass; only a drop of 0.001 or more between widths fails.
    EXPECT_GT(pose.pitch, lastPitch - 1e-3f) << width;
    lastPitch = pose.pitch;
  }
  EXPECT_NEAR(lastPitch, 50 + kWideTilt, 1e-3f);
  EXPECT_NEAR(LeaderViewportHeight(9.0f / 16), kLeaderViewportHeight, 1e-6f);
  EXPECT_NEAR(LeaderViewportHeight(16.0f / 9), kWideLeaderViewportHeight, 1e-6f);
}

}  // namespace
}  // namespace vantle::testing
