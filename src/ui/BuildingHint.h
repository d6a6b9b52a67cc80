#pragma once
// BuildingHint: tells the building's UiFeedback what the player's leader can do there:
// "Collect" its own soldiers from a building of its team, "Send" soldiers into a neutral one,
// "Attack" a rival's. The hint's text and icon change only when the building's owner does.

#include <string>

#include "gameplay/Building.h"
#include "ui/UiFeedback.h"

namespace vantle {

class BuildingHint : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("building", building);
    v("feedback", feedback);
  }

  void OnUpdate() override;

  Ref<Building> building;
  Ref<UiFeedback> feedback;

 private:
  enum class Action { None, Collect, Send, Attack };
  Action action_ = Action::None;
};

}  // namespace vantle
