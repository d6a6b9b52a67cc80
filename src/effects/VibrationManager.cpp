/*
 * Checks one stored on/off switch before passing haptic requests to the engine's Haptics service;
 * light impacts must also wait out a countdown that runs in game time.
 */
#include "effects/VibrationManager.h"

#include "core/PersistentInt.h"
#include "platform/objects/Clock.h"
#include "platform/store/Preferences.h"

namespace vantle {

void VibrationManager::OnCreate() {
  Manager<VibrationManager>::OnCreate();
  // Outside input: another number is brought to 0 or 1, whichever is nearer, and logged.
  useVibration = ReadStoredInt(kSettingKey, useVibration ? 1 : 0, 0, 1) != 0;
}

void VibrationManager::OnUpdate() { _currentDelay -= Time::deltaTime(); }

void VibrationManager::SmallVibration() {
  // With 0.016 s frames, the 0.05 s wait falls to 0.034, 0.018, 0.002, then -0.014, so the fourth
  // update lets a light impact through again.
  if (!useVibration || _currentDelay > 0) return;
  // Set only when an impact plays, so dropped requests don't prolong the wait.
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

void VibrationManager::ToggleVibration() {
  useVibration = !useVibration;
  Preferences::SetInt(kSettingKey, useVibration ? 1 : 0);
}

void VibrationManager::Play(HapticKind kind) { Engine::Current().Service<Haptics>().Play(kind); }

}  // namespace vantle
