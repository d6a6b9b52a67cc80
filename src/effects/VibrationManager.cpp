#include "effects/VibrationManager.h"

#include "platform/objects/Clock.h"

namespace vantle {

void VibrationManager::OnUpdate() { _currentDelay -= Time::deltaTime(); }

void VibrationManager::SmallVibration() {
  if (!useVibration || _currentDelay > 0) return;
  _currentDelay = kSmallVibrationSpacing;
  Play(HapticKind::LightImpact);
}

void VibrationManager::MediumVibration() {
  if (useVibration) Play(HapticKind::MediumImpact);
}

void VibrationManager::StrongVibration() {
  if (useVibration) Play(HapticKind::HeavyImpact);
}

void VibrationManager::Victory() {
  if (useVibration) Play(HapticKind::Success);
}

void VibrationManager::Fail() {
  if (useVibration) Play(HapticKind::Failure);
}

void VibrationManager::ToggleVibration() { useVibration = !useVibration; }

void VibrationManager::Play(HapticKind kind) { Engine::Current().Service<Haptics>().Play(kind); }

}  // namespace vantle
