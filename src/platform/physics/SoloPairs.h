#pragma once
// SoloPairs: the pairs of solo bodies (SoloBodies.h) with the rest, kept from step to step as
// Bullet's pair cache keeps the broadphase's. A pair is made when a filed box changes to touch
// another body's (the body that moved asks the trees), and dropped by the first walk that finds
// the two filed boxes apart; so every pair whose boxes touch is there at each walk, and a step
// costs what moved rather than what stands together.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/physics/PhysicsBody.h"

namespace vantle {

class SoloPairs {
 public:
  struct Pair {
    // Where each body's address is kept (its proxy's or leaf's pointer back to it), as bodies
    // move in memory while the proxies and leaves stay put.
    void* const* a;
    void* const* b;
    uint32_t filingA;
    uint32_t filingB;
    int lastStep = 0;  // the last step they overlapped in; 0 for a new pair, never a step's
  };

  // The pair of two filed bodies, unless they have it already.
  void Add(const PhysicsBody& a, const PhysicsBody& b);
  // A body leaves its filing: its pairs go before the next walk reads them.
  void Forget(uint32_t filing) { gone_.push_back(filing); }

  // Calls visit(pair, a, b) for each pair whose filed boxes still touch, in the order they were
  // made (which depends only on what was done to the world), and drops the others. Returns how
  // many it visited. `visit` must not add or forget pairs.
  template <typename Visit>
  int Walk(Visit&& visit);

 private:
  static uint64_t KeyOf(uint32_t x, uint32_t y) {
    return x < y ? (static_cast<uint64_t>(x) << 32) | y : (static_cast<uint64_t>(y) << 32) | x;
  }
  static PhysicsBody& BodyAt(void* const* where) { return *static_cast<PhysicsBody*>(*where); }
  void Sweep();

  std::vector<Pair> pairs_;
  std::unordered_set<uint64_t> keys_;  // of pairs_, by the two filings
  std::vector<uint32_t> gone_;         // filings left since the last walk
};

template <typename Visit>
int SoloPairs::Walk(Visit&& visit) {
  Sweep();
  // The walk waits on memory: ask for where later pairs' bodies are kept, then for the bodies.
  constexpr size_t kAhead = 8;
  size_t kept = 0;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    if (i + kAhead < pairs_.size()) {
      __builtin_prefetch(pairs_[i + kAhead].a);
      __builtin_prefetch(pairs_[i + kAhead].b);
    }
    if (i + kAhead / 2 < pairs_.size()) {
      __builtin_prefetch(*pairs_[i + kAhead / 2].a);
      __builtin_prefetch(*pairs_[i + kAhead / 2].b);
    }
    const Pair pair = pairs_[i];
    PhysicsBody& a = BodyAt(pair.a);
    PhysicsBody& b = BodyAt(pair.b);
    if (!Touch(a.bounds, b.bounds)) {
      keys_.erase(KeyOf(pair.filingA, pair.filingB));
      continue;
    }
    pairs_[kept] = pair;
    visit(pairs_[kept++], a, b);
  }
  pairs_.resize(kept);
  return static_cast<int>(kept);
}

}  // namespace vantle
