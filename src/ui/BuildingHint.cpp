/*
 * Compares the building's colour with the leader's each frame and rewrites the label only when the
 * resulting action changes. ShowNotice writes over the label directly and leaves action_ alone.
 * OnUpdate then counts the notice down and clears action_ at its end, so the comparison that
 * follows in the same frame writes the hint again.
 */
#include "ui/BuildingHint.h"

#include "gameplay/Building.h"
#include "gameplay/MyPlayer.h"
#include "platform/objects/Clock.h"
#include "ui/UiFeedback.h"

namespace vantle {

void BuildingHint::ShowNotice(const std::string& text, float seconds) {
  UiFeedback* hint = feedback.Get();
  if (!hint || seconds <= 0) return;
  // Text alone: the icon stands where a short word ends and a line this long would cover it.
  if (TextLabel* label = hint->label.Get()) label->text = text;
  if (SpriteRenderer* icon = hint->sprite.Get()) icon->SetEnabled(false);
  noticeLeft_ = seconds;
  if (const Building* site = building.Get()) noticeOwner_ = site->currentColor;
}

void BuildingHint::OnUpdate() {
  const Building* site = building.Get();
  const MyPlayer* leader = MyPlayer::instance.Get();
  UiFeedback* hint = feedback.Get();
  // Without a leader this returns before the countdown, so a notice on show keeps its remaining
  // time.
  if (!site || !leader || !hint) return;
  const Action now = site->currentColor == leader->currentColor ? Action::Collect
                     : site->currentColor == Colors::NEUTRAL    ? Action::Send
                                                                : Action::Attack;
  // A 3-second notice at 0.5 seconds a frame ends on the sixth frame, sooner if the colour
  // changes.
  if (noticeLeft_ > 0) {
    noticeLeft_ -= Time::deltaTime();
    if (noticeLeft_ > 0 && site->currentColor == noticeOwner_) return;
    noticeLeft_ = 0;
    action_ = Action::None;  // the notice ends: the hint comes back
    if (SpriteRenderer* icon = hint->sprite.Get()) icon->SetEnabled(true);
  }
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
