#pragma once
// BuildingHint: tells the building's UiFeedback what the player's leader can do there:
// "Collect" its own soldiers from a building of its team, "Send" soldiers into a neutral one,
// "Attack" a rival's. The hint's text and icon change only when the building's owner does.
// A notice (GatherHint's "Gather soldiers first") takes the hint's place for a few seconds of
// game time, or until the owner changes.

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

  // Shows `text`, without the icon, in place of the hint for `seconds` of game time.
  void ShowNotice(const std::string& text, float seconds);

  Ref<Building> building;
  Ref<UiFeedback> feedback;

 private:
  enum class Action { None, Collect, Send, Attack };
  Action action_ = Action::None;
  float noticeLeft_ = 0;                  // seconds of game time
  Colors noticeOwner_ = Colors::NEUTRAL;  // the owner the notice was shown for
};

}  // namespace vantle
