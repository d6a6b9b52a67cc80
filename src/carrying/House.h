#pragma once
// House: the numbered places that delivered bricks rest on, the direct children of
// `positionsParent` in child order. Places fill in order and are never freed; once every
// place has its brick the house is full and tells `onFilled`, once.

#include <vector>

#include "carrying/Brick.h"
#include "core/SafeEvent.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Transform.h"

namespace vantle {

class House : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("positionsParent", positionsParent);
  }

  // Takes the place markers from the children of `positionsParent`.
  void OnStart() override;

  // The place the next brick goes to; nullptr once the house is full (or its marker is gone).
  Transform* NextPosition() const;
  // Gives the next place away; the last one makes the house full and tells `onFilled`.
  // A full house stays as it is.
  void IncreaseIndex();
  bool IsFull() const { return index >= static_cast<int>(positions.size()); }

  Ref<Transform> positionsParent;
  std::vector<Ref<Transform>> positions;  // the place markers, in child order
  std::vector<Ref<Brick>> bricksOnHouse;  // in order of delivery
  int index = 0;                          // the next free place
  SafeEvent<> onFilled;
};

}  // namespace vantle
