/*
 * Evaluates a Catmull-Rom curve through local control points and answers by share of world path
 * length. A percent goes through ParameterAtPercent, which looks it up in the cumulative lengths
 * kept by Measured and returns a curve parameter. The whole part of that parameter picks the
 * segment and the fraction the place within it. PositionAt and DerivativeAt work in local space,
 * and the public methods carry their results into world space. The length table is a cache that
 * const queries refill when its inputs have changed.
 */
#include "platform/motion/Spline.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/spline.hpp>
#include <stdexcept>
#include <string>

#include "platform/objects/Transform.h"

namespace vantle {

namespace {

constexpr int kSamplesPerSegment = 64;

using Points = std::vector<glm::vec3>;

// Four points make four segments when closed and three when open. With fewer than two points there
// is no segment, and SegmentOf and the functions built on it must not be called.
int SegmentCount(const Points& points, bool closed) {
  const int count = static_cast<int>(points.size());
  if (count < 2) return 0;
  return closed ? count : count - 1;
}

// Control point `index` of the sequence extended by one on each side: wrapped around when
// closed, otherwise mirrored through the end point, which makes the end segments run on
// straight instead of bending back.
glm::vec3 Control(const Points& points, bool closed, int index) {
  const int count = static_cast<int>(points.size());
  // The remainder of a negative index is negative in C++, so count is added before the second
  // remainder: index -1 of 4 gives 3.
  if (closed) return points[((index % count) + count) % count];
  if (index < 0) return 2.0f * points[0] - points[1];
  if (index >= count) return 2.0f * points[count - 1] - points[count - 2];
  return points[index];
}

// The segment a curve parameter falls in, and the parameter within it (0..1).
int SegmentOf(const Points& points, bool closed, float u, float& s) {
  // At the end of the curve u equals the segment count, which is one past the last segment. With 3
  // segments, u = 3 is pulled back to segment 2 with s = 1.
  const int segment = std::clamp(static_cast<int>(std::floor(u)), 0, SegmentCount(points, closed) - 1);
  s = std::clamp(u - static_cast<float>(segment), 0.0f, 1.0f);
  return segment;
}

glm::vec3 PositionAt(const Points& points, bool closed, float u) {
  float s = 0;
  const int i = SegmentOf(points, closed, u, s);
  return glm::catmullRom(Control(points, closed, i - 1), Control(points, closed, i),
                         Control(points, closed, i + 1), Control(points, closed, i + 2), s);
}

// d/ds of glm::catmullRom's blend of the same four points (glm has no derivative of its own).
glm::vec3 DerivativeAt(const Points& points, bool closed, float u) {
  float s = 0;
  const int i = SegmentOf(points, closed, u, s);
  const float s2 = s * s;
  // The four weights sum to zero for any s. At s = 0 they are -1, 0, 1, 0, so with the final 0.5
  // the derivative is half the vector from the previous point to the next.
  const float f1 = -3 * s2 + 4 * s - 1;
  const float f2 = 9 * s2 - 10 * s;
  const float f3 = -9 * s2 + 8 * s + 1;
  const float f4 = 3 * s2 - 2 * s;
  return (f1 * Control(points, closed, i - 1) + f2 * Control(points, closed, i) +
          f3 * Control(points, closed, i + 1) + f4 * Control(points, closed, i + 2)) *
         0.5f;
}

// The curve parameter at which the measured length reaches `distance`.
float ParameterAtDistance(const std::vector<float>& distances, float distance) {
  // The entry found is strictly greater than distance and the one before it is not, so the
  // division below cannot be by zero even where samples repeat a length. For lengths 0, 1, 3 and
  // distance 2, j is 2 and the fraction 0.5, giving parameter 1.5 / 64.
  auto above = std::upper_bound(distances.begin(), distances.end(), distance);
  const auto j = static_cast<int>(above - distances.begin());
  if (j == 0) return 0;
  if (above == distances.end()) return static_cast<float>(j - 1) / kSamplesPerSegment;
  const float low = distances[j - 1];
  const float fraction = (distance - low) / (distances[j] - low);
  return (static_cast<float>(j - 1) + fraction) / kSamplesPerSegment;
}

}  // namespace

glm::vec3 Spline::PointAt(int index) const {
  if (index < 0 || index >= pointCount())
    throw std::out_of_range("Spline point " + std::to_string(index) + " of " + std::to_string(pointCount()));
  return transform().TransformPoint(points[index]);
}

const Spline::Table& Spline::Measured() const {
  const glm::mat3 linear(transform().localToWorldMatrix());
  // The points and the closed flag are public and change without notice, so the table keeps copies
  // and compares them on each query.
  if (!table_.distances.empty() && table_.points == points && table_.closed == closed &&
      table_.linear == linear)
    return table_;
  table_.points = points;
  table_.closed = closed;
  table_.linear = linear;
  const int samples = SegmentCount(points, closed) * kSamplesPerSegment;
  // The leading zero keeps back() valid when there are no segments; Length is then 0.
  table_.distances.assign(1, 0.0f);
  if (samples == 0) return table_;
  glm::vec3 previous = PositionAt(points, closed, 0);
  for (int j = 1; j <= samples; ++j) {
    const glm::vec3 next = PositionAt(points, closed, static_cast<float>(j) / kSamplesPerSegment);
    // Lengths are taken after rotation and scale, so uneven scaling is measured correctly. The
    // translation cancels out in the difference.
    table_.distances.push_back(table_.distances.back() + glm::length(linear * (next - previous)));
    previous = next;
  }
  return table_;
}

float Spline::ParameterAtPercent(float percent) const {
  // On a closed spline 1.25 and -0.75 both become 0.25.
  percent = closed ? percent - std::floor(percent) : std::clamp(percent, 0.0f, 1.0f);
  const std::vector<float>& distances = Measured().distances;
  return ParameterAtDistance(distances, percent * distances.back());
}

glm::vec3 Spline::EvaluatePosition(float percent) const {
  if (points.empty()) return transform().position();
  if (points.size() == 1) return PointAt(0);
  return transform().TransformPoint(PositionAt(points, closed, ParameterAtPercent(percent)));
}

glm::vec3 Spline::EvaluateTangent(float percent) const {
  if (points.size() < 2) return glm::vec3(0);
  const glm::mat3 linear(transform().localToWorldMatrix());
  const glm::vec3 direction = linear * DerivativeAt(points, closed, ParameterAtPercent(percent));
  const float length = glm::length(direction);
  return length < 1e-6f ? glm::vec3(0) : direction / length;
}

glm::quat Spline::EvaluateRotation(float percent) const {
  const glm::vec3 forward = EvaluateTangent(percent);
  if (forward == glm::vec3(0)) return transform().rotation();
  return LookRotation(forward);
}

float Spline::Length(float fromPercent, float toPercent) const {
  const float from = std::clamp(fromPercent, 0.0f, 1.0f);
  const float to = std::clamp(toPercent, 0.0f, 1.0f);
  // Percents are already shares of the length, so no table lookup is needed: 0.25 to 0.75 of a 40
  // m path is 20 m.
  return std::abs(to - from) * Measured().distances.back();
}

}  // namespace vantle
