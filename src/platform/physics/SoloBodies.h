#pragma once
// SoloBodies: the moving colliders whose own layer is one they exclude, such as an army's
// soldiers (layer 8, excluding 8): they never meet one another, yet in one box tree with the
// rest every move of a packed army would walk over its neighbours' boxes before the pair
// filter turned each pair down. So they are kept out of Bullet's broadphase, in a box tree of
// their own per layer, and their pairs are found from the other side: each step their trees
// are crossed with the broadphase's two trees, which hold the few other colliders, and with
// the trees of other such layers. A packed army then costs a tree update for each soldier
// that leaves its filed box, and nothing for its neighbours.
//
// Pairs are proposed whenever the filed boxes touch; the caller applies the kind groups, the
// excluded layers and the exact shape tests, as for the broadphase's pairs.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <memory>
#include <vector>

#include "platform/physics/PhysicsBody.h"

namespace vantle {

class SoloBodies {
 public:
  SoloBodies();
  ~SoloBodies();
  SoloBodies(const SoloBodies&) = delete;
  SoloBodies& operator=(const SoloBodies&) = delete;

  // A moving body whose own layer is among those it excludes.
  static bool IsSolo(bool isStatic, uint32_t layerBit, uint32_t exclude) {
    return !isStatic && layerBit != 0 && (exclude & layerBit) != 0;
  }

  // Files `body` at body.bounds; it must stay at its address until Moved or Removed.
  void Insert(PhysicsBody& body);
  void Remove(PhysicsBody& body);
  // After body.bounds changed.
  void Update(PhysicsBody& body);
  // After the body moved in memory.
  static void Repoint(PhysicsBody& body);

  // Calls visit(solo, other) for every solo body whose filed box touches that of a body in
  // `broadphase` or of a solo body on another layer (each such pair once), in an order that
  // depends only on what was done to the world.
  template <typename Visit>
  void ForEachCandidate(btDbvtBroadphase& broadphase, Visit&& visit);

  // Calls visit(body) for the solo bodies whose filed boxes the segment or the box touches.
  template <typename Visit>
  void RayTest(const btVector3& from, const btVector3& to, Visit&& visit) const;
  template <typename Visit>
  void AabbTest(const btVector3& min, const btVector3& max, Visit&& visit) const;

 private:
  struct Layer {
    uint32_t bit;
    btDbvt tree;
  };

  template <typename Visit>
  struct Leaves;
  template <typename Visit>
  struct Pairs;

  Layer& LayerOf(uint32_t bit);

  std::vector<std::unique_ptr<Layer>> layers_;  // in the order layers first appeared
};

// Body of a solo tree's leaf, and of a broadphase tree's leaf (a proxy).
inline PhysicsBody& SoloBodyOf(const btDbvtNode* leaf) { return *static_cast<PhysicsBody*>(leaf->data); }

template <typename Visit>
struct SoloBodies::Leaves final : btDbvt::ICollide {
  explicit Leaves(Visit& v) : visit(v) {}
  void Process(const btDbvtNode* leaf) override { visit(SoloBodyOf(leaf)); }
  Visit& visit;
};

template <typename Visit>
struct SoloBodies::Pairs final : btDbvt::ICollide {
  Pairs(Visit& v, bool proxies) : visit(v), otherIsProxy(proxies) {}
  void Process(const btDbvtNode* solo, const btDbvtNode* other) override {
    PhysicsBody& body =
        otherIsProxy
            ? *static_cast<PhysicsBody*>(static_cast<btBroadphaseProxy*>(other->data)->m_clientObject)
            : SoloBodyOf(other);
    visit(SoloBodyOf(solo), body);
  }
  Visit& visit;
  bool otherIsProxy;
};

template <typename Visit>
void SoloBodies::ForEachCandidate(btDbvtBroadphase& broadphase, Visit&& visit) {
  for (size_t i = 0; i < layers_.size(); ++i) {
    Layer& layer = *layers_[i];
    if (!layer.tree.m_root) continue;
    Pairs<Visit> withProxies(visit, true);
    for (btDbvt& set : broadphase.m_sets)
      if (set.m_root) layer.tree.collideTT(layer.tree.m_root, set.m_root, withProxies);
    Pairs<Visit> withSolo(visit, false);
    for (size_t j = i + 1; j < layers_.size(); ++j)
      if (layers_[j]->tree.m_root) layer.tree.collideTT(layer.tree.m_root, layers_[j]->tree.m_root, withSolo);
  }
}

template <typename Visit>
void SoloBodies::RayTest(const btVector3& from, const btVector3& to, Visit&& visit) const {
  Leaves<Visit> leaves(visit);
  for (const auto& layer : layers_)
    if (layer->tree.m_root) btDbvt::rayTest(layer->tree.m_root, from, to, leaves);
}

template <typename Visit>
void SoloBodies::AabbTest(const btVector3& min, const btVector3& max, Visit&& visit) const {
  Leaves<Visit> leaves(visit);
  const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
  for (const auto& layer : layers_)
    if (layer->tree.m_root) layer->tree.collideTV(layer->tree.m_root, box, leaves);
}

}  // namespace vantle
