/*
 * Files each solo body as a leaf in the box tree for its key, with body and leaf pointing at each
 * other.
 */
#include "platform/physics/SoloBodies.h"

namespace vantle {

SoloBodies::SoloBodies() = default;
SoloBodies::~SoloBodies() = default;

SoloBodies::Tree& SoloBodies::TreeOf(const PhysicsBody& body) {
  const uint32_t key = KeyOf(body);
  for (const auto& tree : trees_)
    if (tree->key == key) return *tree;
  trees_.push_back(std::make_unique<Tree>());
  trees_.back()->key = key;
  return *trees_.back();
}

void SoloBodies::Insert(PhysicsBody& body) {
  body.leaf = TreeOf(body).tree.insert(VolumeOf(body.bounds), &body);
}

void SoloBodies::Remove(PhysicsBody& body) {
  // The tree is looked up again from trigger and layerBit, so neither may change while the body is
  // filed.
  TreeOf(body).tree.remove(body.leaf);
  body.leaf = nullptr;
}

void SoloBodies::Update(PhysicsBody& body) {
  btDbvtVolume volume = VolumeOf(body.bounds);
  TreeOf(body).tree.update(body.leaf, volume);
}

void SoloBodies::Repoint(PhysicsBody& body) {
  // A body filed through a proxy has no leaf to correct.
  if (body.leaf) body.leaf->data = &body;
}

}  // namespace vantle
