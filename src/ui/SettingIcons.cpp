/*
 * Each toggle flips the setting in its own service, then the icons and switches are redrawn from
 * what the services now report. No state is kept here, so a view that was not tapped cannot hold
 * on to an old value.
 */
#include "ui/SettingIcons.h"

#include "effects/MotionSettings.h"
#include "effects/MusicPlayer.h"
#include "effects/SoundManager.h"
#include "effects/VibrationManager.h"
#include "ui/SettingSwitch.h"

namespace vantle {

namespace {
void ShowState(const Ref<Image>& icon, bool on, const std::string& onSprite, const std::string& offSprite) {
  if (Image* image = icon.Get()) image->sprite = on ? onSprite : offSprite;
}
}  // namespace

void SettingIcons::SetupVibrationIcon() const {
  ShowState(vibrationIcon, VibrationManager::Instance().useVibration, vibrationOn, vibrationOff);
  SettingSwitch::RefreshAll();
}

void SettingIcons::SetupAll() const {
  ShowState(vibrationIcon, VibrationManager::Instance().useVibration, vibrationOn, vibrationOff);
  ShowState(soundIcon, SoundManager::Instance().soundOn(), soundOn, soundOff);
  ShowState(musicIcon, MusicPlayer::Instance().musicOn(), musicOn, musicOff);
  // Negated because the "on" sprite here is full motion: Reduced() true gives on = false and so
  // motionReduced.
  ShowState(motionIcon, !MotionSettings::Reduced(), motionFull, motionReduced);
  SettingSwitch::RefreshAll();
}

// Flip first, then redraw: the setup reads the service, so the other order would show the old
// state. Only this toggle redraws its own icon alone.
void SettingIcons::ToggleVibration() const {
  VibrationManager::Instance().ToggleVibration();
  SetupVibrationIcon();
}

void SettingIcons::ToggleSound() const {
  SoundManager::Instance().ToggleSound();
  SetupAll();
}

void SettingIcons::ToggleMusic() const {
  MusicPlayer::Instance().ToggleMusic();
  SetupAll();
}

void SettingIcons::ToggleReduceMotion() const {
  MotionSettings::Instance().ToggleReduceMotion();
  SetupAll();
}

}  // namespace vantle
