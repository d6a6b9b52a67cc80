#include "ui/SettingsWidget.h"

#include <glm/geometric.hpp>

#include "platform/interface/Input.h"
#include "platform/objects/Engine.h"

namespace vantle {

void SettingsWidget::OnUpdate() {
  if (!open) return;
  const glm::vec2 stick(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
  if (Input::GetKeyDown(Key::Escape) || glm::length(stick) > CloseStick) ToggleSettings();
}

void SettingsWidget::OnDisable() {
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
  open = !open;
}

bool SettingsWidget::AnyOpen() {
  for (const SettingsWidget* widget : Engine::Current().FindAll<SettingsWidget>())
    if (widget->open && widget->enabled()) return true;
  return false;
}

}  // namespace vantle
