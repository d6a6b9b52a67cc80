#pragma once
// Renderer: draws its object with a material. The shared material is an asset that many
// renderers use; reading or writing material() gives this renderer its own copy first, so a
// change through one renderer never shows on another.

#include <memory>
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Material.h"

namespace vantle {

class Renderer : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("material", sharedMaterial_);
  }

  const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
  // Replaces the material (and drops this renderer's own copy, if it had one).
  void SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownsMaterial_ = false;
  }
  // This renderer's own material, copied from the shared one on first use.
  Material& material() {
    if (!ownsMaterial_) {
      sharedMaterial_ = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
      ownsMaterial_ = true;
    }
    return *sharedMaterial_;
  }
  bool HasOwnMaterial() const { return ownsMaterial_; }

  // A copy of a renderer shares its source's material until it writes to it.
  Renderer() = default;
  Renderer(const Renderer& other) : Component(other), sharedMaterial_(other.sharedMaterial_) {}

 private:
  std::shared_ptr<Material> sharedMaterial_;
  bool ownsMaterial_ = false;
};

}  // namespace vantle
