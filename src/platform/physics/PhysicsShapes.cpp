/*
 * Decides exactly whether two placed shapes touch and how far along a ray a shape is entered, and
 * computes the axis-aligned box around a shape. Overlaps orders its pair by kind and hands it to
 * the one test for that combination; RayEntry picks a ray test by kind and then applies the
 * distance limit. A capsule is treated as a segment with a radius and boxes are tested in a box's
 * own frame, so apart from two boxes, which use separating axes, each pair test compares a squared
 * distance with a squared radius. Nothing is kept between calls.
 */
#include "platform/physics/PhysicsShapes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

namespace vantle {

namespace {

struct Segment {
  glm::vec3 from;
  glm::vec3 to;
};

// The core runs along the capsule's own y axis. halfExtents.y is half the core without the round
// ends: with 0.5 there and a radius of 0.3, the capsule reaches 0.8 from its centre.
Segment SegmentOf(const WorldShape& capsule) {
  const glm::vec3 half = capsule.axes[1] * capsule.halfExtents.y;
  return {capsule.center - half, capsule.center + half};
}

float Square(float x) { return x * x; }

float SquaredDistanceToSegment(const glm::vec3& point, const Segment& segment) {
  const glm::vec3 along = segment.to - segment.from;
  const float length2 = glm::dot(along, along);
  // A segment of no length keeps t at 0, which avoids dividing by zero.
  const float t =
      length2 > 0 ? std::clamp(glm::dot(point - segment.from, along) / length2, 0.0f, 1.0f) : 0.0f;
  const glm::vec3 offset = point - (segment.from + along * t);
  return glm::dot(offset, offset);
}

// Closest points of two segments (after Ericson, Real-Time Collision Detection 5.1.9).
float SquaredDistanceBetweenSegments(const Segment& s1, const Segment& s2) {
  const glm::vec3 d1 = s1.to - s1.from;
  const glm::vec3 d2 = s2.to - s2.from;
  const glm::vec3 r = s1.from - s2.from;
  const float a = glm::dot(d1, d1);
  const float e = glm::dot(d2, d2);
  const float f = glm::dot(d2, r);
  constexpr float kTiny = 1e-12f;
  if (a <= kTiny && e <= kTiny) return glm::dot(r, r);
  float s = 0;
  float t = 0;
  if (a <= kTiny) {
    // The first segment is a point here, so s stays 0 and only its projection on the second is
    // needed.
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denominator = a * e - b * b;
      // For parallel segments the denominator vanishes and many s are equally near; 0 is taken and
      // t is fitted to it below.
      s = denominator > kTiny ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Clamping t moves the point on the second segment, so s is solved again for that end from s
      // = (b t - c) / a: -c / a at t = 0, (b - c) / a at t = 1.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const glm::vec3 offset = (s1.from + d1 * s) - (s2.from + d2 * t);
  return glm::dot(offset, offset);
}

// A world point in the box's own frame (centre at the origin, axes along x, y, z).
glm::vec3 ToBoxFrame(const WorldShape& box, const glm::vec3& point) {
  // The transpose undoes the rotation only while the axes are perpendicular and of unit length.
  return glm::transpose(box.axes) * (point - box.center);
}

// Only the part beyond each half extent counts, so a point inside or on the box gives 0.
float SquaredDistanceToBox(const glm::vec3& local, const glm::vec3& half) {
  const glm::vec3 outside = glm::max(glm::abs(local) - half, glm::vec3(0));
  return glm::dot(outside, outside);
}

// The squared distance from the box to the point p + t d is convex and piecewise quadratic in
// t, with pieces bounded where the point crosses a face plane: minimise each piece exactly.
float SquaredDistanceSegmentToBox(const glm::vec3& p, const glm::vec3& d, const glm::vec3& half) {
  // Room for both ends and at most two face crossings on each of three axes: 2 + 3 * 2 = 8.
  float breaks[8] = {0, 1};
  int count = 2;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (float face : {-half[i], half[i]}) {
      const float t = (face - p[i]) / d[i];
      if (t > 0 && t < 1) breaks[count++] = t;
    }
  }
  std::sort(breaks, breaks + count);
  float best = SquaredDistanceToBox(p, half);
  for (int k = 0; k + 1 < count && best > 0; ++k) {
    // No face plane is crossed within a piece, so its middle tells which faces the whole piece
    // lies beyond. Equal breaks only make a piece of no length.
    const float middle = 0.5f * (breaks[k] + breaks[k + 1]);
    float a = 0;
    float b = 0;
    for (int i = 0; i < 3; ++i) {
      const float at = p[i] + d[i] * middle;
      if (std::abs(at) <= half[i]) continue;
      const float face = at > 0 ? half[i] : -half[i];
      a += d[i] * d[i];
      b += (p[i] - face) * d[i];
    }
    // The minimum is where a t + b = 0; with a at 0 the distance is constant over the piece. For
    // half extents of 1, p = (-3, 2, 0) and d = (6, 0, 0), the first piece is 0..1/3 with a = 36
    // and b = -12, so t = 1/3 and the squared distance falls from 5 to 1.
    const float t = a > 0 ? std::clamp(-b / a, breaks[k], breaks[k + 1]) : breaks[k];
    best = std::min(best, SquaredDistanceToBox(p + d * t, half));
  }
  return best;
}

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
  const glm::vec3 offset = a.center - b.center;
  return glm::dot(offset, offset) <= Square(a.radius + b.radius);
}

bool SphereBox(const WorldShape& sphere, const WorldShape& box) {
  return SquaredDistanceToBox(ToBoxFrame(box, sphere.center), box.halfExtents) <= Square(sphere.radius);
}

bool SphereCapsule(const WorldShape& sphere, const WorldShape& capsule) {
  return SquaredDistanceToSegment(sphere.center, SegmentOf(capsule)) <=
         Square(sphere.radius + capsule.radius);
}

bool CapsuleCapsule(const WorldShape& a, const WorldShape& b) {
  return SquaredDistanceBetweenSegments(SegmentOf(a), SegmentOf(b)) <= Square(a.radius + b.radius);
}

bool CapsuleBox(const WorldShape& capsule, const WorldShape& box) {
  const Segment segment = SegmentOf(capsule);
  const glm::vec3 from = ToBoxFrame(box, segment.from);
  const glm::vec3 along = ToBoxFrame(box, segment.to) - from;
  return SquaredDistanceSegmentToBox(from, along, box.halfExtents) <= Square(capsule.radius);
}

// Separating axes of two oriented boxes (after Ericson 4.4.1). The small allowance keeps
// nearly parallel edges from producing a zero cross-product axis that separates falsely.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  constexpr float kAllowance = 1e-6f;
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::abs(r[i][j]) + kAllowance;
    }
  const glm::vec3 offset = ToBoxFrame(a, b.center);
  const glm::vec3& ea = a.halfExtents;
  const glm::vec3& eb = b.halfExtents;
  // The face normals of a. For two cubes with half extents of 0.5, one turned 45 degrees about z,
  // rb along x is about 0.707, so they separate on this axis once the centres are more than 1.207
  // apart.
  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::abs(offset[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float along = offset[0] * r[0][j] + offset[1] * r[1][j] + offset[2] * r[2][j];
    if (std::abs(along) > ra + eb[j]) return false;
  }
  // The cross products of an edge of each box. They are not normalised, since both sides of the
  // comparison scale alike.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      if (std::abs(offset[i2] * r[i1][j] - offset[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// The direction must have unit length: the quadratic has no leading factor, and the root is a
// distance. From (-3, 0, 0) along +x to a unit sphere at the origin, b = -3 and c = 8, so the
// entry is at 2.
std::optional<float> RaySphere(const glm::vec3& center, float radius, const glm::vec3& origin,
                               const glm::vec3& direction) {
  const glm::vec3 m = origin - center;
  const float b = glm::dot(m, direction);
  const float c = glm::dot(m, m) - radius * radius;
  if (c <= 0 || b > 0) return std::nullopt;  // inside, or outside and pointing away
  const float discriminant = b * b - c;
  if (discriminant < 0) return std::nullopt;
  return -b - std::sqrt(discriminant);
}

std::optional<float> RayBox(const WorldShape& box, const glm::vec3& origin, const glm::vec3& direction) {
  const glm::vec3 o = ToBoxFrame(box, origin);
  const glm::vec3 d = glm::transpose(box.axes) * direction;
  const glm::vec3& h = box.halfExtents;
  if (std::abs(o.x) <= h.x && std::abs(o.y) <= h.y && std::abs(o.z) <= h.z) return std::nullopt;
  // Starting at 0 drops a box behind the origin: its exit is negative, so enter > exit.
  float enter = 0;
  float exit = INFINITY;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces, the ray stays between them or misses; dividing could give 0
    // / 0.
    if (d[i] == 0) {
      if (std::abs(o[i]) > h[i]) return std::nullopt;
      continue;
    }
    float near = (-h[i] - o[i]) / d[i];
    float far = (h[i] - o[i]) / d[i];
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    exit = std::min(exit, far);
    if (enter > exit) return std::nullopt;
  }
  return enter;
}

std::optional<float> RayCapsule(const WorldShape& capsule, const glm::vec3& origin,
                                const glm::vec3& direction) {
  const Segment segment = SegmentOf(capsule);
  // This must come first: from an origin inside the capsule but outside an end sphere, the tests
  // below could report that sphere's surface as an entry.
  if (SquaredDistanceToSegment(origin, segment) <= Square(capsule.radius)) return std::nullopt;
  std::optional<float> best = RaySphere(segment.from, capsule.radius, origin, direction);
  if (auto t = RaySphere(segment.to, capsule.radius, origin, direction); t && (!best || *t < *best)) best = t;
  // The side: the ray against the infinite cylinder, kept where it lies between the end spheres.
  const glm::vec3& axis = capsule.axes[1];
  const glm::vec3 m = origin - capsule.center;
  const glm::vec3 mPerp = m - axis * glm::dot(m, axis);
  const glm::vec3 dPerp = direction - axis * glm::dot(direction, axis);
  const float a = glm::dot(dPerp, dPerp);
  // Almost parallel to the axis, the ray can only come in through an end sphere, and dividing by a
  // would be unstable.
  if (a < 1e-12f) return best;
  const float b = glm::dot(mPerp, dPerp);
  const float discriminant = b * b - a * (glm::dot(mPerp, mPerp) - Square(capsule.radius));
  if (discriminant < 0) return best;
  const float t = (-b - std::sqrt(discriminant)) / a;
  // Beyond the core's ends the cylinder is not part of the capsule. With halfExtents.y 1 and
  // radius 0.5, a ray along +x at height 1.2 meets the cylinder there, is refused here, and keeps
  // its end sphere entry.
  if (t >= 0 && std::abs(glm::dot(m + direction * t, axis)) <= capsule.halfExtents.y && (!best || t < *best))
    best = t;
  return best;
}

}  // namespace

Aabb BoundsOf(const WorldShape& shape) {
  switch (shape.kind) {
    case ShapeKind::Sphere:
      return {shape.center - shape.radius, shape.center + shape.radius};
    case ShapeKind::Box: {
      const glm::vec3 reach = glm::abs(shape.axes[0]) * shape.halfExtents.x +
                              glm::abs(shape.axes[1]) * shape.halfExtents.y +
                              glm::abs(shape.axes[2]) * shape.halfExtents.z;
      return {shape.center - reach, shape.center + reach};
    }
    case ShapeKind::Capsule: {
      const glm::vec3 reach = glm::abs(shape.axes[1]) * shape.halfExtents.y + shape.radius;
      return {shape.center - reach, shape.center + reach};
    }
  }
  return {};
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
  // Order the pair so that each combination has one test.
  if (a.kind > b.kind) return Overlaps(b, a);
  // The cases rely on ShapeKind being declared in the order Sphere, Box, Capsule; a new kind needs
  // its place here and in the swap above.
  switch (a.kind) {
    case ShapeKind::Sphere:
      if (b.kind == ShapeKind::Sphere) return SphereSphere(a, b);
      return b.kind == ShapeKind::Box ? SphereBox(a, b) : SphereCapsule(a, b);
    case ShapeKind::Box:
      return b.kind == ShapeKind::Box ? BoxBox(a, b) : CapsuleBox(b, a);
    case ShapeKind::Capsule:
      return CapsuleCapsule(a, b);
  }
  return false;
}

std::optional<float> RayEntry(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                              float maxDistance) {
  std::optional<float> entry;
  switch (shape.kind) {
    case ShapeKind::Sphere:
      entry = RaySphere(shape.center, shape.radius, origin, direction);
      break;
    case ShapeKind::Box:
      entry = RayBox(shape, origin, direction);
      break;
    case ShapeKind::Capsule:
      entry = RayCapsule(shape, origin, direction);
      break;
  }
  // The limit is inclusive, and comparing it with the entry is right only for a direction of unit
  // length.
  if (entry && *entry > maxDistance) return std::nullopt;
  return entry;
}

}  // namespace vantle
