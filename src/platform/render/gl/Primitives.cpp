#include "platform/render/gl/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace vantle {

namespace {

// Round shapes: enough sides to read as round from the game's camera, few enough that
// hundreds of figures stay cheap on a software renderer.
constexpr int kSides = 16;
constexpr int kSphereRings = 10;  // pole to pole
// Capsules are the figures, by the hundred and small on screen: coarser.
constexpr int kCapsuleSides = 12;
constexpr int kCapRings = 3;  // per end, equator to pole
// The coarser cuts of both, steps of 45 and 60 degrees round and up.
struct Cut {
  int sides;
  int sphereRings;  // pole to pole
  int capRings;     // per capsule end
};
constexpr Cut kCuts[kDetails] = {{kSides, kSphereRings, kCapRings}, {8, 4, 2}, {6, 3, 2}};

// The capsule proportions triangles are oriented against (any stretch keeps the winding).
constexpr float kReferenceRatio = 0.25f;

class MeshBuilder {
 public:
  uint16_t Add(glm::vec3 position, glm::vec3 normal, float capsuleEnd = 0) {
    mesh_.vertices.push_back({position, glm::normalize(normal), capsuleEnd});
    return static_cast<uint16_t>(mesh_.vertices.size() - 1);
  }
  // Any order: the triangle is turned to face the way its vertex normals point.
  void Triangle(uint16_t a, uint16_t b, uint16_t c) {
    const MeshVertex& va = mesh_.vertices[a];
    const MeshVertex& vb = mesh_.vertices[b];
    const MeshVertex& vc = mesh_.vertices[c];
    const glm::vec3 pa = ShapedPosition(va, kReferenceRatio);
    const glm::vec3 face =
        glm::cross(ShapedPosition(vb, kReferenceRatio) - pa, ShapedPosition(vc, kReferenceRatio) - pa);
    if (glm::dot(face, va.normal + vb.normal + vc.normal) > 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {  // a b c d around the edge
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  const std::vector<MeshVertex>& vertices() const { return mesh_.vertices; }
  MeshData Take() { return std::move(mesh_); }

 private:
  MeshData mesh_;
};

glm::vec3 Around(int side, float radius, float y, int sides = kSides) {
  const float angle = glm::two_pi<float>() * static_cast<float>(side) / static_cast<float>(sides);
  return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

void AddDisc(MeshBuilder& mesh, float y, float facing) {
  const glm::vec3 normal(0, facing, 0);
  const uint16_t centre = mesh.Add({0, y, 0}, normal);
  const uint16_t first = mesh.Add(Around(0, 0.5f, y), normal);
  for (int side = 1; side <= kSides; ++side) {
    mesh.Add(Around(side, 0.5f, y), normal);
    mesh.Triangle(centre, static_cast<uint16_t>(first + side - 1), static_cast<uint16_t>(first + side));
  }
}

// Rings of a sphere of diameter 1 between two latitudes (radians, -pi/2 south pole); rows
// of sides + 1 vertices, the seam doubled.
void AddSphereBand(MeshBuilder& mesh, float fromLatitude, float toLatitude, int rings, int sides,
                   float capsuleEnd) {
  uint16_t previous = 0;
  for (int ring = 0; ring <= rings; ++ring) {
    const float latitude = fromLatitude + (toLatitude - fromLatitude) * static_cast<float>(ring) / rings;
    const float y = std::sin(latitude) * 0.5f;
    const float radius = std::cos(latitude) * 0.5f;
    const auto row = static_cast<uint16_t>(mesh.vertices().size());
    for (int side = 0; side <= sides; ++side)
      mesh.Add(Around(side, radius, y, sides), Around(side, radius, y, sides), capsuleEnd);
    if (ring > 0) {
      for (int side = 0; side < sides; ++side) {
        const auto a = static_cast<uint16_t>(previous + side), b = static_cast<uint16_t>(a + 1);
        const auto c = static_cast<uint16_t>(row + side + 1), d = static_cast<uint16_t>(row + side);
        // At a pole the ring has shrunk to a point: one triangle per side.
        if (std::abs(radius) < 1e-6f)
          mesh.Triangle(a, b, d);
        else if (ring == 1 && std::abs(std::cos(fromLatitude)) < 1e-6f)
          mesh.Triangle(a, c, d);
        else
          mesh.Quad(a, b, c, d);
      }
    }
    previous = row;
  }
}

MeshData Box() {
  MeshBuilder mesh;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      glm::vec3 normal(0), u(0), v(0);
      normal[axis] = sign;
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      const glm::vec3 centre = normal * 0.5f;
      mesh.Quad(mesh.Add(centre - u - v, normal), mesh.Add(centre + u - v, normal),
                mesh.Add(centre + u + v, normal), mesh.Add(centre - u + v, normal));
    }
  }
  return mesh.Take();
}

MeshData Flat(glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
  MeshBuilder mesh;
  mesh.Quad(mesh.Add(-u - v, normal), mesh.Add(u - v, normal), mesh.Add(u + v, normal),
            mesh.Add(-u + v, normal));
  return mesh.Take();
}

MeshData Cylinder() {
  MeshBuilder mesh;
  const uint16_t bottom = mesh.Add(Around(0, 0.5f, -0.5f), Around(0, 1, 0));
  mesh.Add(Around(0, 0.5f, 0.5f), Around(0, 1, 0));
  for (int side = 1; side <= kSides; ++side) {
    const uint16_t low = mesh.Add(Around(side, 0.5f, -0.5f), Around(side, 1, 0));
    mesh.Add(Around(side, 0.5f, 0.5f), Around(side, 1, 0));
    const auto previousLow = static_cast<uint16_t>(bottom + (side - 1) * 2);
    mesh.Quad(previousLow, low, static_cast<uint16_t>(low + 1), static_cast<uint16_t>(previousLow + 1));
  }
  AddDisc(mesh, 0.5f, 1);
  AddDisc(mesh, -0.5f, -1);
  return mesh.Take();
}

MeshData Cone() {
  MeshBuilder mesh;
  // Radius 0.5 over height 1: the side leans out by 0.5 for every 1 it rises.
  const auto slope = [](int side2) {
    const float angle = glm::pi<float>() * static_cast<float>(side2) / kSides;  // side2: half steps
    return glm::vec3(std::cos(angle), 0.5f, std::sin(angle));
  };
  for (int side = 0; side < kSides; ++side) {
    const uint16_t a = mesh.Add(Around(side, 0.5f, -0.5f), slope(side * 2));
    const uint16_t b = mesh.Add(Around(side + 1, 0.5f, -0.5f), slope(side * 2 + 2));
    const uint16_t apex = mesh.Add({0, 0.5f, 0}, slope(side * 2 + 1));
    mesh.Triangle(a, b, apex);
  }
  AddDisc(mesh, -0.5f, -1);
  return mesh.Take();
}

MeshData Sphere(int sides, int rings) {
  MeshBuilder mesh;
  AddSphereBand(mesh, -glm::half_pi<float>(), glm::half_pi<float>(), rings, sides, 0);
  return mesh.Take();
}

MeshData Capsule(int sides, int capRings) {
  MeshBuilder mesh;
  AddSphereBand(mesh, -glm::half_pi<float>(), 0, capRings, sides, -1);
  AddSphereBand(mesh, 0, glm::half_pi<float>(), capRings, sides, 1);
  // The straight middle joins the two equators (the last row of the bottom end, the first of
  // the top one), which the shaping pulls apart.
  const auto bottomEquator = static_cast<uint16_t>(capRings * (sides + 1));
  const auto topEquator = static_cast<uint16_t>((capRings + 1) * (sides + 1));
  for (int side = 0; side < sides; ++side) {
    const auto a = static_cast<uint16_t>(bottomEquator + side);
    const auto b = static_cast<uint16_t>(topEquator + side);
    mesh.Quad(a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(b + 1), b);
  }
  return mesh.Take();
}

}  // namespace

MeshData BuildPrimitive(PrimitiveType type, Detail detail) {
  const Cut& cut = kCuts[static_cast<size_t>(detail)];
  switch (type) {
    case PrimitiveType::Box:
      return Box();
    case PrimitiveType::Plane:
      return Flat({0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
    case PrimitiveType::Cylinder:
      return Cylinder();
    case PrimitiveType::Capsule:
      return detail == Detail::Fine ? Capsule(kCapsuleSides, kCapRings) : Capsule(cut.sides, cut.capRings);
    case PrimitiveType::Sphere:
      return Sphere(cut.sides, cut.sphereRings);
    case PrimitiveType::Cone:
      return Cone();
    case PrimitiveType::Quad:
      return Flat({0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
  }
  return Box();
}

MeshData BuildMeshKind(size_t kind) {
  if (kind < kPrimitiveKinds) return BuildPrimitive(static_cast<PrimitiveType>(kind));
  const size_t coarser = kind - kPrimitiveKinds;
  return BuildPrimitive(coarser % 2 == 0 ? PrimitiveType::Sphere : PrimitiveType::Capsule,
                        static_cast<Detail>(coarser / 2 + 1));
}

namespace {

// How far inside the ball of diameter 1 the planes of a round mesh's faces come at most, as
// a share of its radius: at that spot its silhouette can fall inside the round outline.
float MeasureSag(Detail detail) {
  float nearest = 0.5f;
  for (const PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule}) {
    const MeshData mesh = BuildPrimitive(type, detail);
    const auto at = [&](size_t i) { return ShapedPosition(mesh.vertices[mesh.indices[i]], 0.5f); };
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const glm::vec3 face = glm::cross(at(i + 1) - at(i), at(i + 2) - at(i));
      if (glm::length(face) > 1e-9f)
        nearest = std::min(nearest, std::abs(glm::dot(glm::normalize(face), at(i))));
    }
  }
  return 1 - nearest / 0.5f;
}

}  // namespace

float SagOf(Detail detail) {
  static const std::array<float, kDetails> sags = {MeasureSag(Detail::Fine), MeasureSag(Detail::Coarse),
                                                   MeasureSag(Detail::Rough)};
  return sags[static_cast<size_t>(detail)];
}

glm::vec3 ShapedPosition(const MeshVertex& vertex, float radiusOverHeight) {
  if (vertex.capsuleEnd == 0) return vertex.position;
  const float ratio = std::clamp(radiusOverHeight, 0.0f, 0.5f);
  glm::vec3 shaped = vertex.position;
  shaped.y = vertex.capsuleEnd * (0.5f - ratio) + vertex.position.y * ratio * 2;
  return shaped;
}

}  // namespace vantle
