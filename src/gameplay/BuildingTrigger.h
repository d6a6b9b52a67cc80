#pragma once
// BuildingTrigger: the trigger volume of a building, where leaders act on it, once per
// physics step while they stand in it: a leader collects the soldiers stationed in a
// building of its own colour, sends soldiers into a neutral one and attacks any other.

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class Building;

class BuildingTrigger : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("building", building);
  }

  void OnTriggerStay(Collider& other) override;

  Ref<Building> building;
};

}  // namespace vantle
