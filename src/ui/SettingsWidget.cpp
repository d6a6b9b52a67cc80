/*
 * Slides the settings panel out and back. ToggleSettings alone flips `open`, so calling Open or
 * Close directly moves the panel without changing what Escape and AnyOpen go by.
 */
#include "ui/SettingsWidget.h"

#include "platform/interface/Input.h"
#include "platform/objects/Engine.h"

namespace vantle {

void SettingsWidget::OnUpdate() {
  if (open && Input::GetKeyDown(Key::Escape)) ToggleSettings();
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
  // A widget that is open but disabled does not count.
  for (const SettingsWidget* widget : Engine::Current().FindAll<SettingsWidget>())
    if (widget->open && widget->enabled()) return true;
  return false;
}

}  // namespace vantle
