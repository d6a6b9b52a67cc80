#pragma once
// NeighbourGrid: the crowd's agents sorted into square cells by where they stand, rebuilt every
// step, for "who is within r of this point". An agent sits in the one cell of its centre, so a
// query visits the cells the range touches and tests each agent once: no duplicates to weed
// out and no cap on how many are looked at, however packed an army stands.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantle {

class NeighbourGrid {
 public:
  struct Item {
    float x = 0, y = 0, z = 0;
    float halfHeight = 0;
    int slot = -1;  // the caller's number for the agent
  };

  // Sorts `items` into cells of `cellSize` metres (at least 0.1). Over a wide field the cell
  // grows so that there are never many more cells than items.
  void Build(const std::vector<Item>& items, float cellSize);

  // Calls visit(item, distanceSquared) for every item within `range` of (x, z) on the ground,
  // and whose height span overlaps one of `halfHeight` at `y` (as the crowd's agents must).
  template <typename Visit>
  void Query(float x, float y, float z, float halfHeight, float range, Visit&& visit) const;

  int itemCount() const { return static_cast<int>(items_.size()); }
  // The items in the grid's order, in which items near each other on the ground mostly lie
  // near each other.
  const Item& item(int index) const { return items_[static_cast<size_t>(index)]; }

 private:
  int CellX(float x) const;
  int CellZ(float z) const;

  std::vector<Item> items_;              // by cell
  std::vector<uint32_t> starts_;         // first item of each cell, and the end after the last
  std::vector<uint32_t> cellOf_, next_;  // scratch of Build, kept for its capacity
  float minX_ = 0, minZ_ = 0;
  float inverseCell_ = 1;
  int columns_ = 0, rows_ = 0;
};

// Hits are gathered without a branch on each test, which packed armies make unpredictable,
// and handed over in batches.
template <typename Visit>
void NeighbourGrid::Query(float x, float y, float z, float halfHeight, float range, Visit&& visit) const {
  if (items_.empty()) return;
  constexpr int kBatch = 32;
  struct Hit {
    const Item* item;
    float distanceSquared;
  };
  Hit hits[kBatch];
  int count = 0;
  const int x0 = CellX(x - range), x1 = CellX(x + range);
  const int z0 = CellZ(z - range), z1 = CellZ(z + range);
  const float rangeSquared = range * range;
  for (int row = z0; row <= z1; ++row) {
    const uint32_t* cells = &starts_[static_cast<size_t>(row) * static_cast<size_t>(columns_)];
    const uint32_t end = cells[x1 + 1];
    for (uint32_t i = cells[x0]; i < end; ++i) {
      const Item& item = items_[i];
      const float dy = y - item.y;
      const float dx = x - item.x;
      const float dz = z - item.z;
      const float distanceSquared = dx * dx + dz * dz;
      hits[count] = {&item, distanceSquared};
      count +=
          static_cast<int>((distanceSquared <= rangeSquared) & (std::abs(dy) < halfHeight + item.halfHeight));
      if (count == kBatch) {
        for (int h = 0; h < count; ++h) visit(*hits[h].item, hits[h].distanceSquared);
        count = 0;
      }
    }
  }
  for (int h = 0; h < count; ++h) visit(*hits[h].item, hits[h].distanceSquared);
}

}  // namespace vantle
