#pragma once
// SoloBodies: the moving colliders that never meet the others of their kind. Two solids never
// meet (only a pair with a trigger makes calls), nor do two colliders whose common layer is one
// they exclude, such as an army's soldiers (layer 8, excluding 8). In one box tree with the
// rest every move of a packed crowd would walk over its neighbours' boxes before the pair
// filter turned each pair down. So they are kept out of Bullet's broadphase, in box trees of
// their own: one for the moving solids and one per layer for the self-excluding triggers.
// Their pairs are found by the body whose filed box changed: it asks the trees it may meet
// (a solo body, the broadphase's two trees and the other solo trees; any other, the solo
// trees) and the pairs are kept from step to step (SoloPairs.h). A packed crowd then costs a
// tree update and a look around for each member that leaves its filed box, and nothing for
// its neighbours.
//
// Bodies are proposed whenever the filed boxes touch; the caller applies the kind groups, the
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

  // A moving body that is solid, or whose own layer is among those it excludes.
  static bool IsSolo(bool isStatic, bool trigger, uint32_t layerBit, uint32_t exclude) {
    return !isStatic && (!trigger || (layerBit != 0 && (exclude & layerBit) != 0));
  }

  // Files `body` at body.bounds; it must stay at its address until Moved or Removed.
  void Insert(PhysicsBody& body);
  void Remove(PhysicsBody& body);
  // After body.bounds changed.
  void Update(PhysicsBody& body);
  // After the body moved in memory.
  static void Repoint(PhysicsBody& body);

  // Calls visit(other) for every body whose filed box touches that of `body` (filed) and that
  // may pair with it by tree: for a solo body, those in `broadphase` and in the other solo
  // trees; for any other, the solo bodies. The order depends only on what was done to the world.
  template <typename Visit>
  void ForEachTouching(btDbvtBroadphase& broadphase, const PhysicsBody& body, Visit&& visit);

  // Calls visit(body) for the solo bodies whose filed boxes the ray (from `from` towards `to`,
  // as far as ray.m_lambda_max along the direction `ray` was set up with) or the box touches.
  template <typename Visit>
  void RayTest(const btVector3& from, const btVector3& to, const btBroadphaseRayCallback& ray, Visit&& visit);
  template <typename Visit>
  void AabbTest(const btVector3& min, const btVector3& max, Visit&& visit);

 private:
  struct Tree {
    uint32_t key;  // the layer bit of self-excluding triggers; kSolids for the solids
    btDbvt tree;
  };
  static constexpr uint32_t kSolids = 0;  // no layer bit: a self-excluding body has one

  // The tree of a solo body as filed.
  static uint32_t KeyOf(const PhysicsBody& body) { return body.trigger ? body.layerBit : kSolids; }

  template <typename Visit>
  struct Leaves;

  Tree& TreeOf(const PhysicsBody& body);

  std::vector<std::unique_ptr<Tree>> trees_;  // in the order they were first needed
  btNodeStack stack_;                         // kept for the look-arounds and queries, which come often
};

// Body of a solo tree's leaf, and of a broadphase tree's leaf (a proxy).
inline PhysicsBody& SoloBodyOf(const btDbvtNode* leaf) { return *static_cast<PhysicsBody*>(leaf->data); }
inline PhysicsBody& ProxyBodyOf(const btDbvtNode* leaf) {
  return *static_cast<PhysicsBody*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
}

inline btDbvtVolume VolumeOf(const Aabb& box) {
  return btDbvtVolume::FromMM(btVector3(box.min.x, box.min.y, box.min.z),
                              btVector3(box.max.x, box.max.y, box.max.z));
}

template <typename Visit>
struct SoloBodies::Leaves final : btDbvt::ICollide {
  explicit Leaves(Visit& v, bool proxies = false) : visit(v), areProxies(proxies) {}
  void Process(const btDbvtNode* leaf) override { visit(areProxies ? ProxyBodyOf(leaf) : SoloBodyOf(leaf)); }
  Visit& visit;
  bool areProxies;
};

template <typename Visit>
void SoloBodies::ForEachTouching(btDbvtBroadphase& broadphase, const PhysicsBody& body, Visit&& visit) {
  const bool solo = body.leaf != nullptr;
  if (!solo && trees_.empty()) return;
  const btDbvtVolume box = VolumeOf(body.bounds);
  // A proxy's leaf in Bullet's tree is grown past its filed box: the filed boxes decide.
  const auto touching = [&](PhysicsBody& other) {
    if (Touch(body.bounds, other.bounds)) visit(other);
  };
  if (solo) {
    Leaves<decltype(touching)> proxies(touching, true);
    for (btDbvt& set : broadphase.m_sets)
      if (set.m_root) set.collideTVNoStackAlloc(set.m_root, box, stack_, proxies);
  }
  Leaves<decltype(touching)> others(touching);
  for (const auto& tree : trees_)
    if (tree->tree.m_root && !(solo && tree->key == KeyOf(body)))
      tree->tree.collideTVNoStackAlloc(tree->tree.m_root, box, stack_, others);
}

// As Bullet's broadphase casts: one stack for all, the ray's inverse direction worked out once.
template <typename Visit>
void SoloBodies::RayTest(const btVector3& from, const btVector3& to, const btBroadphaseRayCallback& ray,
                         Visit&& visit) {
  Leaves<Visit> leaves(visit);
  unsigned int signs[3] = {ray.m_signs[0], ray.m_signs[1], ray.m_signs[2]};
  const btVector3 none(0, 0, 0);
  for (const auto& tree : trees_)
    if (tree->tree.m_root)
      tree->tree.rayTestInternal(tree->tree.m_root, from, to, ray.m_rayDirectionInverse, signs,
                                 ray.m_lambda_max, none, none, stack_, leaves);
}

template <typename Visit>
void SoloBodies::AabbTest(const btVector3& min, const btVector3& max, Visit&& visit) {
  Leaves<Visit> leaves(visit);
  const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
  for (const auto& tree : trees_)
    if (tree->tree.m_root) tree->tree.collideTVNoStackAlloc(tree->tree.m_root, box, stack_, leaves);
}

}  // namespace vantle
