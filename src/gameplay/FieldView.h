#pragma once
// FieldView: where the camera stands over a rectangular battlefield so that the view holds
// the field. The camera looks straight up the field (+z), tilted down by a pitch; on an
// upright screen the leader stands a little above the middle, clear of a thumb on the
// stick, and lower on a wide one, where the thumbs rest at the sides and the short view
// needs the room ahead.
//
// The fit, for a camera of vertical view angle `fieldOfView` on a screen of `aspect`:
//   - a wider screen tilts the camera further down (up to kWideTilt degrees more at 16:9
//     and wider), so the view's far edge is less wide than the near one is narrow;
//   - the camera stands `distance` from the leader, closer where the far edge of the view
//     would be wider than the field or the view deeper than it;
//   - the camera then slides, least first, until the whole view lies on the field; the
//     leader moves off its place on the screen only near the field's edges.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace vantle {

// A field on the ground plane y = 0: x across, z along, from min to max.
struct FieldRect {
  glm::vec2 min{0};
  glm::vec2 max{0};
  bool valid() const { return max.x > min.x && max.y > min.y; }
};

struct FieldFit {
  FieldRect field;
  glm::vec3 leader{0};       // where the leader stands (its y is ignored: the ground is y = 0)
  float distance = 26;       // metres from the camera to the leader before the fit, > 0
  float pitch = 50;          // degrees the camera looks down on an upright phone, 0..90
  float fieldOfView = 50;    // the camera's vertical view angle in degrees, 1..179
  float aspect = 9.0f / 16;  // the screen's width over its height, > 0
};

struct FieldPose {
  glm::vec3 position{0};
  float pitch = 0;  // degrees down
};

constexpr float kLeaderViewportHeight = 0.55f;      // of the screen from its bottom edge, upright
constexpr float kWideLeaderViewportHeight = 0.42f;  // the same at 16:9 and wider
constexpr float kWideTilt = 18;                     // degrees added to the pitch at 16:9

// How far a screen of `aspect` (width over height) is from upright (3:4 and narrower, 0)
// to wide (16:9 and wider, 1).
float Wideness(float aspect);
// Where the leader stands on a screen of `aspect`, from its bottom edge (0..1).
float LeaderViewportHeight(float aspect);

FieldPose FrameField(const FieldFit& fit);

}  // namespace vantle
