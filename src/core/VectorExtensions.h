#pragma once
// Reshaping of 3D vectors (y up; the ground is the x-z plane).

#include <glm/vec3.hpp>

namespace vantle::VectorExtensions {

inline glm::vec3 IgnoreY(const glm::vec3& v) { return {v.x, 0, v.z}; }
inline glm::vec3 Multiply(const glm::vec3& v, float x, float y, float z) {
  return {v.x * x, v.y * y, v.z * z};
}
inline glm::vec3 Multiply(const glm::vec3& v, const glm::vec3& xyz) { return v * xyz; }
// The second component becomes depth.
inline glm::vec3 XOY(const glm::vec3& v) { return {v.x, 0, v.y}; }
inline glm::vec3 XYO(const glm::vec3& v) { return {v.x, v.y, 0}; }
inline glm::vec3 XOZ(const glm::vec3& v) { return {v.x, 0, v.z}; }

}  // namespace vantle::VectorExtensions
