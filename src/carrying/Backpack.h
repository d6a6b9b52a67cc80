#pragma once
// Backpack: carries bricks on a grid of slots that grows upward in layers. The direct
// children of `positionsParent` mark the slots; the first bricks fill them, the next lie one
// `heightOffset` higher along the parent's up direction, and so on. Bricks leave last in,
// first out, so each carried brick's slot stays its index in `itemsOnBackpack`.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "carrying/Brick.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Transform.h"

namespace vantle {

class House;

class Backpack : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("positionsParent", positionsParent);
    v("heightOffset", heightOffset);
    v("capacity", capacity);
  }

  // Takes the slot markers from the children of `positionsParent`.
  void OnStart() override;

  // World position of slot index `position` (0 or more). Without slot markers the bricks
  // stack in one column on `positionsParent` (or the backpack itself).
  glm::vec3 GetPositionOnBackpack(int position) const;
  // The local rotation of the marker the slot index falls on.
  glm::quat GetRotationOnBackpack(int position) const;
  bool HasItem() const { return !itemsOnBackpack.empty(); }
  // Whether another brick may be picked up: always while `capacity` is 0 or less.
  bool HasRoom() const;
  // Throws the last carried brick onto the house's next place and tells `action` when it
  // lands. Nothing happens (false) when no brick is carried, the last one is still on its
  // way here, or the house has no free place.
  bool TransferBrickToHouse(House& house, BrickAction action);

  Ref<Transform> positionsParent;
  std::vector<Ref<Transform>> positions;    // the slot markers, in child order
  float heightOffset = 0;                   // height of one layer, world units [0, 10]
  std::vector<Ref<Brick>> itemsOnBackpack;  // in order of pick-up, flying ones included
  int32_t capacity = 0;                     // bricks it takes at most; 0 or less: no limit [0, 1000]

 private:
  const Transform& Stack() const;
};

}  // namespace vantle
