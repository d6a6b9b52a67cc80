#pragma once
// Renderer: draws its object as a mesh with a material. The shared material is an asset that
// many renderers use; reading or writing material() gives this renderer its own copy first, so
// a change through one renderer never shows on another.
//
// The mesh is one of the built-in primitives, or a model file named by `mesh`. Primitives are
// centred on the object's origin and fill a box of `size` local units (before the transform's
// scale):
//   Box       x by y by z
//   Sphere    an ellipsoid with diameters x, y, z
//   Cylinder  diameters x and z, height y, axis along local +y
//   Capsule   as the cylinder, with the round ends inside the height
//   Cone      base diameters x and z at the bottom, apex at the top (+y), height y
//   Plane     x by z on the local x-z plane, facing +y; y is unused (ground, floors)
//   Quad      x by y on the local x-y plane, facing -z (towards a camera looking along +z);
//             z is unused (signs, billboards)

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "platform/objects/Color.h"
#include "platform/objects/Component.h"
#include "platform/render/Material.h"

namespace vantle {

enum class PrimitiveType { Box, Plane, Cylinder, Capsule, Sphere, Cone, Quad };

class Renderer : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("material", slot_.material);
    v("primitive", primitive);
    v("size", size);
    v("mesh", mesh);
    v("castShadows", castShadows);
  }

  PrimitiveType primitive = PrimitiveType::Box;  // the shape drawn when `mesh` is empty
  glm::vec3 size{1};                             // local extents of the primitive, > 0 each
  // A model file's name (without extension) drawn instead of the primitive; empty: the
  // primitive. A drawer that cannot find the file draws the primitive.
  std::string mesh;
  bool castShadows = true;  // the object darkens what lies behind it from the light

  const std::shared_ptr<Material>& sharedMaterial() const { return slot_.material; }
  // Replaces the material (and drops this renderer's own copy, if it had one).
  void SetSharedMaterial(std::shared_ptr<Material> material) {
    slot_.material = std::move(material);
    slot_.owned = false;
  }
  // This renderer's own material, copied from the shared one on first use.
  Material& material() {
    if (!slot_.owned) {
      slot_.material =
          slot_.material ? std::make_shared<Material>(*slot_.material) : std::make_shared<Material>();
      slot_.owned = true;
    }
    return *slot_.material;
  }
  bool HasOwnMaterial() const { return slot_.owned; }

 private:
  // A copy of a renderer (Instantiate) shares its source's material until it writes to it.
  // A source with its own material gives the copy a copy of that, owned by the copy, since
  // the source goes on writing to its own in place.
  struct MaterialSlot {
    std::shared_ptr<Material> material;
    bool owned = false;

    MaterialSlot() = default;
    MaterialSlot(const MaterialSlot& other)
        : material(other.owned && other.material ? std::make_shared<Material>(*other.material)
                                                 : other.material),
          owned(other.owned) {}
    MaterialSlot& operator=(const MaterialSlot&) = delete;
  };

  MaterialSlot slot_;
};

}  // namespace vantle
