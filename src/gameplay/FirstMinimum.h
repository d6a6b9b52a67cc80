#pragma once
// The pick every nearest-object question of the army makes: the live entry that passes a test
// with the smallest key, the first of equal keys (what a stable sort by key would put first),
// in one pass without copies. Entries of destroyed objects are passed over. Beside it, the
// scan for whether anything of a colour is left.

#include <limits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "core/Colors.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Transform.h"

namespace vantle {

template <typename T, typename Accept, typename Key>
T* FirstMinimum(const std::vector<Ref<T>>& list, Accept accept, Key key) {
  T* best = nullptr;
  float bestKey = std::numeric_limits<float>::infinity();
  for (const Ref<T>& entry : list) {
    T* candidate = entry.Get();
    if (!candidate || !accept(*candidate)) continue;
    const float candidateKey = key(*candidate);
    if (!best || candidateKey < bestKey) {
      best = candidate;
      bestKey = candidateKey;
    }
  }
  return best;
}

// The accepted entry nearest to `position` in a straight line. Squared distances order the
// same way and save a root per entry: leaders ask this of every soldier each frame.
template <typename T, typename Accept>
T* Nearest(const std::vector<Ref<T>>& list, const glm::vec3& position, Accept accept) {
  return FirstMinimum(list, accept, [&](const T& item) {
    const glm::vec3 offset = item.transform().position() - position;
    return glm::dot(offset, offset);
  });
}

// Whether a live entry has colour `color`.
template <typename T>
bool AnyOfColor(const std::vector<Ref<T>>& list, Colors color) {
  for (const Ref<T>& entry : list)
    if (const T* item = entry.Get(); item && item->currentColor == color) return true;
  return false;
}

}  // namespace vantle
