/*
 * Compares the building's colour with the leader's on each update and sets the hint up again only
 * when the resulting action differs.
 */
#include "ui/BuildingHint.h"

#include "gameplay/Building.h"
#include "gameplay/MyPlayer.h"
#include "ui/UiFeedback.h"

namespace vantle {

void BuildingHint::OnUpdate() {
  const Building* site = building.Get();
  const MyPlayer* leader = MyPlayer::instance.Get();
  UiFeedback* hint = feedback.Get();
  if (!site || !leader || !hint) return;
  const Action now = site->currentColor == leader->currentColor ? Action::Collect
                     : site->currentColor == Colors::NEUTRAL    ? Action::Send
                                                                : Action::Attack;
  // action_ starts as None, which `now` never is, so the first update with all three objects
  // present always fills the hint.
  if (now == action_) return;
  action_ = now;
  switch (now) {
    case Action::Collect:
      hint->Setup("Collect", "hint-collect");
      break;
    case Action::Send:
      hint->Setup("Send", "hint-send");
      break;
    default:
      hint->Setup("Attack", "hint-attack");
      break;
  }
}

}  // namespace vantle
