#include "gameplay/FieldView.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace vantle {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180;
// The view is fitted a little inside the field, so a camera shake (0.3 m at most) never
// shows a sliver past it.
constexpr float kMargin = 0.5f;

float Clamp(float value, float low, float high) {
  return low <= high ? std::clamp(value, low, high) : (low + high) * 0.5f;
}

}  // namespace

float Wideness(float aspect) { return std::clamp((aspect - 0.75f) / (16.0f / 9 - 0.75f), 0.0f, 1.0f); }

float LeaderViewportHeight(float aspect) {
  return kLeaderViewportHeight + (kWideLeaderViewportHeight - kLeaderViewportHeight) * Wideness(aspect);
}

FieldPose FrameField(const FieldFit& fit) {
  const float half = std::clamp(fit.fieldOfView, 1.0f, 179.0f) * 0.5f;
  const float aspect = std::max(fit.aspect, 0.01f);
  const float pitch = std::clamp(fit.pitch + kWideTilt * Wideness(aspect), half + 5, 89.0f);
  const float tanV = std::tan(half * kDegrees), tanH = tanV * aspect;
  const float s = std::sin(pitch * kDegrees), c = std::cos(pitch * kDegrees);

  // From the camera down to the leader, which stands above the middle of the view.
  const float toLeader = pitch + std::atan((0.5f - LeaderViewportHeight(aspect)) * 2 * tanV) / kDegrees;
  float height = std::max(fit.distance, 0.1f) * std::sin(toLeader * kDegrees);
  // The view's far edge, the widest part of it, and its depth scale with the height.
  const float farWidth = 2 * tanH / (s - tanV * c);
  const float farDepth = (c + tanV * s) / (s - tanV * c);
  const float nearDepth = (c - tanV * s) / (s + tanV * c);
  const glm::vec2 low = fit.field.min + kMargin, high = fit.field.max - kMargin;
  const glm::vec2 size = glm::max(high - low, glm::vec2(0.1f));
  height = std::min({height, size.x / farWidth, size.y / (farDepth - nearDepth)});

  const float back = height / std::tan(toLeader * kDegrees);
  const float halfWidth = 0.5f * farWidth * height;
  const float x = Clamp(fit.leader.x, low.x + halfWidth, high.x - halfWidth);
  const float z = Clamp(fit.leader.z - back, low.y - nearDepth * height, high.y - farDepth * height);
  return {{x, height, z}, pitch};
}

}  // namespace vantle
