/*
 * Converts points between world, view, viewport and screen space, builds rays from view points,
 * and finds the main camera. World points go through the view matrix, then the projection; the way
 * back inverts no matrix but rebuilds the view-space point in ViewPointAt from the lens settings.
 * Both directions use view-space z as depth, so a viewport point carries what the way back needs.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/objects/Engine.h"

namespace vantle {

namespace {

const char* const kMainCameraTag = "MainCamera";

// The engine's main camera, kept between calls so the scene is not searched every frame.
struct MainCameraCache : EngineService {
  explicit MainCameraCache(Engine&) {}
  Ref<Camera> camera;
};

bool QualifiesAsMain(const Camera& camera) {
  return camera.enabled() && camera.gameObject().activeInHierarchy() && camera.CompareTag(kMainCameraTag);
}

}  // namespace

Camera* Camera::main() {
  Engine& engine = Engine::Current();
  MainCameraCache& cache = engine.Service<MainCameraCache>();
  // The kept camera is tested again on each call and wins while it qualifies, even if another
  // qualifying camera comes earlier in FindAll's order.
  if (Camera* kept = cache.camera.Get(); kept && QualifiesAsMain(*kept)) return kept;
  cache.camera.Reset();
  for (Camera* camera : engine.FindAll<Camera>()) {
    if (QualifiesAsMain(*camera)) {
      cache.camera = camera;
      return camera;
    }
  }
  return nullptr;
}

float Camera::aspect() const {
  const glm::vec2 pixels = Engine::Current().screen().size();
  return pixels.y > 0 ? pixels.x / pixels.y : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // The inverse of the camera's placement without scale: rotate back, after moving back.
  const Transform& placement = transform();
  // The conjugate equals the inverse only for a unit quaternion. The translation is the rightmost
  // factor, so it acts on the point first.
  return glm::mat4_cast(glm::conjugate(placement.rotation())) *
         glm::translate(glm::mat4(1), -placement.position());
}

glm::mat4 Camera::projectionMatrix() const {
  const float ratio = aspect();
  if (orthographic) {
    const float halfHeight = orthographicSize;
    return glm::orthoLH_NO(-halfHeight * ratio, halfHeight * ratio, -halfHeight, halfHeight, nearClipPlane,
                           farClipPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), ratio, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1);
  const glm::vec4 clip = projectionMatrix() * view;
  // A point on the camera's own plane has no projection; keep the division finite.
  const float w = std::abs(clip.w) < 1e-7f ? 1e-7f : clip.w;
  // Dividing by w gives -1..1, which is mapped to 0..1: 0.5 becomes 0.75. z stays in world units
  // instead of becoming NDC depth.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewPointAt(float ndcX, float ndcY, float depth) const {
  const float ratio = aspect();
  if (orthographic) return {ndcX * orthographicSize * ratio, ndcY * orthographicSize, depth};
  // Half the view's height grows with depth: at 60 degrees and depth 10 it is tan(30°) * 10, about
  // 5.77.
  const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * depth;
  return {ndcX * halfHeight * ratio, ndcY * halfHeight, depth};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const glm::vec3 local = ViewPointAt(viewport.x * 2 - 1, viewport.y * 2 - 1, viewport.z);
  return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  const glm::vec2 pixels = Engine::Current().screen().size();
  return {screen.x / pixels.x, screen.y / pixels.y, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  const glm::vec2 pixels = Engine::Current().screen().size();
  return {viewport.x * pixels.x, viewport.y * pixels.y, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
  Ray ray;
  ray.origin = ViewportToWorldPoint({viewport, nearClipPlane});
  // The perspective direction needs nearClipPlane above zero; at zero the origin would coincide
  // with the camera's position and leave nothing to normalize.
  ray.direction = orthographic ? transform().forward() : glm::normalize(ray.origin - transform().position());
  return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
  // The z of 0 has no effect: only x and y are passed on, and ViewportPointToRay sets the depth
  // itself.
  const glm::vec3 viewport = ScreenToViewportPoint({pixel, 0});
  return ViewportPointToRay({viewport.x, viewport.y});
}

}  // namespace vantle
