#pragma once
// Primitives: the built-in meshes of Renderer::primitive, made on the CPU with normals. Each
// is centred on the origin and fills the unit box -0.5..0.5 on the axes Renderer.h gives it;
// the renderer scales it by Renderer::size and the transform.
//
// Winding: front faces wind counter-clockwise on screen. The world is left-handed, so seen
// from outside, cross(b - a, c - a) of a front triangle points inwards.
//
// The capsule keeps round ends under any stretch: its cap vertices carry capsuleEnd (+1 top,
// -1 bottom) and sit on a sphere of diameter 1; ShapedPosition places them for the
// instance's proportions (the vertex shader does the same on the GPU).

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/Renderer.h"

namespace vantle {

struct MeshVertex {
  glm::vec3 position{0};
  glm::vec3 normal{0, 1, 0};  // unit length
  float capsuleEnd = 0;       // 0, or +1 / -1 for the top / bottom cap of a capsule
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // three per triangle
};

constexpr size_t kPrimitiveKinds = static_cast<size_t>(PrimitiveType::Quad) + 1;

// How finely a round primitive (sphere, capsule) is cut. The coarser cuts are for shapes a
// few pixels across on screen, where the finer meshes' extra triangles change next to no
// pixel (and a software renderer spends most of a crowd's frame on triangles); the other
// primitives are the same at every detail.
enum class Detail { Fine, Coarse, Rough };
constexpr size_t kDetails = 3;

// The meshes there are to draw: every primitive fine, then the sphere and the capsule at
// each coarser detail.
constexpr size_t kMeshKinds = kPrimitiveKinds + 2 * (kDetails - 1);

// Whether the primitive has coarser meshes of its own.
constexpr bool IsRound(PrimitiveType type) {
  return type == PrimitiveType::Sphere || type == PrimitiveType::Capsule;
}
// The mesh kind (0 .. kMeshKinds - 1) of a primitive at a detail; a primitive that is not
// round has its fine one at every detail.
constexpr size_t MeshKindOf(PrimitiveType type, Detail detail) {
  if (detail == Detail::Fine || !IsRound(type)) return static_cast<size_t>(type);
  return kPrimitiveKinds + 2 * (static_cast<size_t>(detail) - 1) + (type == PrimitiveType::Sphere ? 0 : 1);
}

MeshData BuildPrimitive(PrimitiveType type, Detail detail = Detail::Fine);
// The mesh of a mesh kind (MeshKindOf).
MeshData BuildMeshKind(size_t kind);

// How far the round primitives' silhouettes at `detail` may fall inside the round shape, as
// a share of its radius: the deepest their faces' planes cut into the ball.
float SagOf(Detail detail);

// `radiusOverHeight`: the capsule's world radius over its world height, clamped to 0..0.5
// (0.5: a sphere). The vertex's place in the unit box for those proportions; other meshes'
// vertices (capsuleEnd 0) come back unchanged.
glm::vec3 ShapedPosition(const MeshVertex& vertex, float radiusOverHeight);

}  // namespace vantle
