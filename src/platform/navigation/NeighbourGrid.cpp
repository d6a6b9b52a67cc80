/*
 * Build measures the items' bounds, settles a cell size and sorts the items by cell, using the
 * same CellX and CellZ that Query later uses to turn its range into rows and runs of items_.
 */
#include "platform/navigation/NeighbourGrid.h"

#include <algorithm>
#include <cmath>

namespace vantle {

namespace {
constexpr float kSmallestCell = 0.1f;
constexpr size_t kCellsPerItem = 4;  // beyond this the cells grow instead
constexpr size_t kFewestCells = 256;
}  // namespace

void NeighbourGrid::Build(const std::vector<Item>& items, float cellSize) {
  items_.clear();
  starts_.clear();
  columns_ = rows_ = 0;
  // Leaves zero columns, for which the clamps in CellX and CellZ have no valid range; Query
  // returns early on an empty grid.
  if (items.empty()) return;
  float maxX = items[0].x, maxZ = items[0].z;
  minX_ = maxX;
  minZ_ = maxZ;
  for (const Item& item : items) {
    minX_ = std::min(minX_, item.x);
    minZ_ = std::min(minZ_, item.z);
    maxX = std::max(maxX, item.x);
    maxZ = std::max(maxZ, item.z);
  }
  float cell = std::max(cellSize, kSmallestCell);
  // Ten items spread over 100 by 100 m may have 256 cells: 1 m cells would make 10201, so the size
  // doubles to 8 m, giving 13 * 13 = 169.
  const size_t most = std::max(kFewestCells, items.size() * kCellsPerItem);
  auto cellsAt = [&](float size) {
    return (static_cast<size_t>((maxX - minX_) / size) + 1) *
           (static_cast<size_t>((maxZ - minZ_) / size) + 1);
  };
  while (cellsAt(cell) > most) cell *= 2;
  inverseCell_ = 1 / cell;
  columns_ = static_cast<int>((maxX - minX_) * inverseCell_) + 1;
  rows_ = static_cast<int>((maxZ - minZ_) * inverseCell_) + 1;

  // A counting sort by cell keeps each row's cells, and so any run of them, contiguous.
  const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
  starts_.assign(cells + 1, 0);
  cellOf_.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    cellOf_[i] = static_cast<uint32_t>(CellZ(items[i].z) * columns_ + CellX(items[i].x));
    // Counted one entry late, so the running sum yields each cell's first index: counts 2, 0, 3
    // become 0, 2, 2, 5.
    ++starts_[cellOf_[i] + 1];
  }
  for (size_t c = 0; c < cells; ++c) starts_[c + 1] += starts_[c];
  items_.resize(items.size());
  // A copy advances as cells fill, because Query still needs starts_ intact.
  next_.assign(starts_.begin(), starts_.end() - 1);
  for (size_t i = 0; i < items.size(); ++i) items_[next_[cellOf_[i]]++] = items[i];
}

int NeighbourGrid::CellX(float x) const {
  // Ranges reaching past the bounds land in the edge cells.
  return std::clamp(static_cast<int>(std::floor((x - minX_) * inverseCell_)), 0, columns_ - 1);
}

int NeighbourGrid::CellZ(float z) const {
  return std::clamp(static_cast<int>(std::floor((z - minZ_) * inverseCell_)), 0, rows_ - 1);
}

}  // namespace vantle
