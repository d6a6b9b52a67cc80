#pragma once
// BuildingTrigger: the trigger volume of a building, where leaders act on it. A leader
// standing in the volume of a building of its own colour collects the soldiers stationed
// there; what a leader does at a neutral or an enemy building is the leader's own affair.

#include "platform/Component.h"
#include "platform/Ref.h"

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
