/*
 * Drives the panel from three sides: toggles from controls, closing input read each frame, and the
 * object being switched on or off. The flag `open` changes only in ToggleSettings, so closing goes
 * through it rather than Close.
 */
#include "ui/SettingsWidget.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/interface/Input.h"

namespace vantle {

void SettingsWidget::OnUpdate() {
  if (!open) return;
  const glm::vec2 stick(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
  // The length joins both axes: a diagonal of (0.4, 0.4) measures about 0.57 and closes the panel.
  if (Input::GetKeyDown(Key::Escape) || glm::length(stick) > CloseStick) ToggleSettings();
}

void SettingsWidget::OnEnable() {
  awake_.push_back(this);
  icons.SetupAll();
}

void SettingsWidget::OnDisable() {
  std::erase(awake_, this);
  // Toggling first clears `open` and starts the slide back; the jump to 0 then finishes it at
  // once.
  if (open) ToggleSettings();
  if (Tween* tween = tweenAnimator.Get()) tween->GoTo(0);  // in for the next showing
}

void SettingsWidget::Open() {
  if (Tween* tween = tweenAnimator.Get()) tween->PlayForward();
}

void SettingsWidget::Close() {
  if (Tween* tween = tweenAnimator.Get()) tween->PlayBackward();
}

void SettingsWidget::ToggleSettings() {
  if (open) {
    Close();
  } else {
    Open();
    icons.SetupAll();
  }
  // Flipped last, since the branch above tests the old value.
  open = !open;
}

bool SettingsWidget::AnyOpen() {
  return std::any_of(awake_.begin(), awake_.end(),
                     [](const SettingsWidget* widget) { return widget->open && !widget->IsDestroyed(); });
}

}  // namespace vantle
