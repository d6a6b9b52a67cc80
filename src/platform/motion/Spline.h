#pragma once
// Spline: a smooth path through control points, for routes that armies and props follow.
//
// The curve is a Catmull-Rom spline through every point in order (and back to the first when
// closed). An open spline's ends continue the first and last segments straight on, so a
// two-point spline is the straight line between them.
//
// Percent is by arc length: 0.5 is half-way along the path in distance, whatever the spacing
// of the points, so something moving at percent += speed * dt / Length() keeps a steady speed.
// Arc length is the sum of 64 chords per segment: exact on straight segments, and short by
// less than 1e-4 of the length even where segments turn through a right angle or more.
// Uniform Catmull-Rom curls around points that are much closer together than their
// neighbours; roughly even spacing gives the smoothest paths.
//
// Everything is answered in world space: points are local to the spline's transform and move
// with it.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/objects/Component.h"

namespace vantle {

class Spline : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("points", points);
    v("closed", closed);
  }

  std::vector<glm::vec3> points;  // control points in the transform's local space; the curve passes each
  bool closed = false;            // the path runs on from the last point back to the first

  int pointCount() const { return static_cast<int>(points.size()); }
  // The world position of control point `index` (0..pointCount()-1); std::out_of_range otherwise.
  glm::vec3 PointAt(int index) const;

  // The world position at `percent` of the path's length. An open spline clamps percent to
  // 0..1; a closed one wraps it, so 1 (and 2) is the start again. Without points: the
  // transform's position; with one: that point.
  glm::vec3 EvaluatePosition(float percent) const;
  // The unit direction of travel there (world), or zero where there is none (fewer than two
  // distinct points).
  glm::vec3 EvaluateTangent(float percent) const;
  // Facing along the direction of travel (local +z forward) with world +y up; the transform's
  // rotation where there is no direction.
  glm::quat EvaluateRotation(float percent) const;
  // World distance along the path between two percents, each clamped to 0..1; the order of the
  // two does not matter. Length() is the whole path (a closed loop included).
  float Length(float fromPercent = 0, float toPercent = 1) const;

 private:
  // World arc length at evenly spaced curve parameters. Moving the transform keeps lengths,
  // so the table is rebuilt only when the points, the closed flag or the transform's
  // rotation and scale change.
  struct Table {
    std::vector<glm::vec3> points;
    bool closed = false;
    glm::mat3 linear{0};           // the world matrix without its translation
    std::vector<float> distances;  // distances[j]: length from the start to curve parameter j / samples
  };

  const Table& Measured() const;
  // Curve parameter (0..segments, one unit per segment) at a percent of the length.
  float ParameterAtPercent(float percent) const;

  mutable Table table_;
};

}  // namespace vantle
