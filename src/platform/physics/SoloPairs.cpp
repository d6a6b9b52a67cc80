#include "platform/physics/SoloPairs.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>

namespace vantle {

namespace {
void* const* AddressOf(const PhysicsBody& body) {
  return body.leaf ? &body.leaf->data : &body.proxy->m_clientObject;
}
}  // namespace

void SoloPairs::Add(const PhysicsBody& a, const PhysicsBody& b) {
  if (keys_.insert(KeyOf(a.filing, b.filing)).second)
    pairs_.push_back({AddressOf(a), AddressOf(b), a.filing, b.filing});
}

// The pairs of bodies that left may point at freed proxies and leaves: only their filings are read.
void SoloPairs::Sweep() {
  if (gone_.empty()) return;
  std::sort(gone_.begin(), gone_.end());
  const auto isGone = [&](uint32_t filing) { return std::binary_search(gone_.begin(), gone_.end(), filing); };
  std::erase_if(pairs_, [&](const Pair& pair) {
    if (!isGone(pair.filingA) && !isGone(pair.filingB)) return false;
    keys_.erase(KeyOf(pair.filingA, pair.filingB));
    return true;
  });
  gone_.clear();
}

}  // namespace vantle
