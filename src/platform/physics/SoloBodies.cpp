#include "platform/physics/SoloBodies.h"

namespace vantle {

namespace {
btDbvtVolume VolumeOf(const Aabb& box) {
  return btDbvtVolume::FromMM(btVector3(box.min.x, box.min.y, box.min.z),
                              btVector3(box.max.x, box.max.y, box.max.z));
}
}  // namespace

SoloBodies::SoloBodies() = default;
SoloBodies::~SoloBodies() = default;

SoloBodies::Layer& SoloBodies::LayerOf(uint32_t bit) {
  for (const auto& layer : layers_)
    if (layer->bit == bit) return *layer;
  layers_.push_back(std::make_unique<Layer>());
  layers_.back()->bit = bit;
  return *layers_.back();
}

void SoloBodies::Insert(PhysicsBody& body) {
  body.leaf = LayerOf(body.layerBit).tree.insert(VolumeOf(body.bounds), &body);
}

void SoloBodies::Remove(PhysicsBody& body) {
  LayerOf(body.layerBit).tree.remove(body.leaf);
  body.leaf = nullptr;
}

void SoloBodies::Update(PhysicsBody& body) {
  btDbvtVolume volume = VolumeOf(body.bounds);
  LayerOf(body.layerBit).tree.update(body.leaf, volume);
}

void SoloBodies::Repoint(PhysicsBody& body) {
  if (body.leaf) body.leaf->data = &body;
}

}  // namespace vantle
