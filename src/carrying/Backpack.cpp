/*
 * Maps a brick's index to a place on the backpack and passes the last brick on to a house. OnStart
 * gathers the markers, and their number splits an index into marker and layer. Bricks are listed
 * from the moment they are sent here, so the list alone does not tell whether one has arrived;
 * `carried` does.
 */
#include "carrying/Backpack.h"

#include "carrying/House.h"

namespace vantle {

void Backpack::OnStart() {
  positions.clear();  // a copy of a started backpack refills from its own markers
  if (const Transform* parent = positionsParent.Get())
    for (Transform* child : parent->children()) positions.push_back(Ref<Transform>(child));
}

const Transform& Backpack::Stack() const {
  if (const Transform* parent = positionsParent.Get()) return *parent;
  return transform();
}

glm::vec3 Backpack::GetPositionOnBackpack(int position) const {
  const int slots = static_cast<int>(positions.size());
  // With 4 markers and a heightOffset of 0.5, index 9 falls on marker 1 in layer 2, so 1.0 above
  // that marker.
  const int slot = slots > 0 ? position % slots : 0;
  const int layer = slots > 0 ? position / slots : position;
  const Transform* marker = slots > 0 ? positions[slot].Get() : nullptr;
  const glm::vec3 base = marker ? marker->position() : Stack().position();
  return base + Stack().up() * (heightOffset * static_cast<float>(layer));
}

glm::quat Backpack::GetRotationOnBackpack(int position) const {
  const int slots = static_cast<int>(positions.size());
  if (slots == 0) return glm::quat(1, 0, 0, 0);
  const Transform* marker = positions[position % slots].Get();
  // Local, because FlyToBackpack applies it after parenting the brick to the backpack.
  return marker ? marker->localRotation() : glm::quat(1, 0, 0, 0);
}

bool Backpack::HasRoom() const {
  // Bricks still flying here are in the list too, so they already take up room.
  return capacity <= 0 || static_cast<int32_t>(itemsOnBackpack.size()) < capacity;
}

bool Backpack::TransferBrickToHouse(House& house, BrickAction action) {
  Transform* place = house.NextPosition();  // none once the house is full
  if (itemsOnBackpack.empty() || !place) return false;
  Brick* brick = itemsOnBackpack.back().Get();
  if (brick && !brick->carried) return false;  // still flying here: it would land twice
  itemsOnBackpack.pop_back();
  if (!brick) return false;  // destroyed while carried: its slot is simply freed
  brick->JumpToTransform(*place, std::move(action));
  // The index moves on only once a brick is thrown, so a refused transfer uses up no place.
  house.IncreaseIndex();
  house.bricksOnHouse.push_back(Ref<Brick>(brick));
  return true;
}

}  // namespace vantle
