#include "carrying/House.h"

namespace vantle {

void House::OnStart() {
  positions.clear();  // a copy of a started house refills from its own markers
  if (const Transform* parent = positionsParent.Get())
    for (Transform* child : parent->children()) positions.push_back(Ref<Transform>(child));
}

Transform* House::NextPosition() const {
  if (index < 0 || IsFull()) return nullptr;
  return positions[index].Get();
}

void House::IncreaseIndex() {
  if (IsFull()) return;
  ++index;
  if (IsFull()) onFilled.Call();
}

}  // namespace vantle
