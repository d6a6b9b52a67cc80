#pragma once
// Camera: where the scene is seen from. It looks along its transform's forward (local +z)
// with up along the transform's up; the transform's scale is ignored.
//
// Spaces, for whoever draws with these matrices:
//   world     x right, y up, z forward: left-handed, as Transform has it
//   view      worldToCameraMatrix(): the camera at the origin, x right, y up, +z ahead
//             (left-handed like the world, so nothing is mirrored)
//   clip      projectionMatrix(): OpenGL clip space, NDC x, y, z in -1..1, z -1 at the near
//             plane and +1 at the far plane (glm's LH_NO projections). OpenGL's NDC is
//             left-handed as well, so the matrices go to a GL drawer as they are.
//   viewport  x, y in 0..1 across the view, (0, 0) the bottom-left corner; z the distance
//             in front of the camera along forward, in world units
//   screen    as viewport, with x, y in pixels of engine.screen(): (0, 0) the bottom-left
//             corner, (width, height) the top-right one, as pointer input reports them

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/objects/Color.h"
#include "platform/objects/Component.h"

namespace vantle {

// A half-line: every point origin + direction * t for t >= 0.
struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("backgroundColor", backgroundColor);
  }

  float fieldOfView = 60;                        // perspective: vertical view angle in degrees, 1..179
  float nearClipPlane = 0.3f;                    // distance of the nearest thing drawn, > 0
  float farClipPlane = 1000;                     // distance of the farthest thing drawn, > nearClipPlane
  bool orthographic = false;                     // parallel projection instead of perspective
  float orthographicSize = 5;                    // orthographic: half the view's height in world units, > 0
  Color backgroundColor{0.45f, 0.7f, 0.95f, 1};  // what the view is cleared to

  // The first enabled Camera on an object active in hierarchy tagged "MainCamera", in the
  // order FindAll gives; nullptr when there is none. The camera found is kept until it is
  // destroyed, disabled, deactivated or re-tagged, then the next call looks again.
  static Camera* main();

  // The view's width over its height, from the current engine's screen.
  float aspect() const;
  // World to view space (see above).
  glm::mat4 worldToCameraMatrix() const;
  // View to clip space for aspect().
  glm::mat4 projectionMatrix() const;

  // z of the result: distance in front of the camera. For a point behind the camera (z < 0)
  // a perspective camera's x and y come out mirrored through the centre.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  // The world point at viewport x, y and distance z in front of the camera.
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;

  // The ray from the near plane through a point of the view, away from the camera: from
  // the camera's position outwards (perspective) or along forward (orthographic).
  Ray ViewportPointToRay(const glm::vec2& viewport) const;
  Ray ScreenPointToRay(const glm::vec2& pixel) const;

 private:
  // The point at normalized device x, y and view depth z, in view space.
  glm::vec3 ViewPointAt(float ndcX, float ndcY, float depth) const;
};

}  // namespace vantle
