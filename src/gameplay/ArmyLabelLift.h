#pragma once
// ArmyLabelLift: raises a leader's label (and its emblem) with the size of its army, so the
// count stands clear above the soldiers packed round the leader: their ring widens with the
// root of their number, and the ones behind the leader rise on screen as it widens.

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class Player;

class ArmyLabelLift : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("liftPerRootOfArmy", liftPerRootOfArmy);
    v("maxLift", maxLift);
  }

  void OnCreate() override;  // finds the leader above it and takes its height as the rest
  void OnUpdate() override;

  // The height over the leader for an army of `soldiers`.
  float HeightFor(int soldiers) const;

  float liftPerRootOfArmy = 0.45f;  // world units per square root of the army's size
  float maxLift = 3;                // world units at most

 private:
  Ref<Player> leader_;
  float rest_ = 0;  // the local height it was placed at
};

}  // namespace vantle
