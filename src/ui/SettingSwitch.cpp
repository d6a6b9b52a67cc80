#include "ui/SettingSwitch.h"

#include "effects/MotionSettings.h"
#include "effects/MusicPlayer.h"
#include "effects/SoundManager.h"
#include "effects/VibrationManager.h"
#include "platform/objects/Engine.h"

namespace vantle {

bool SettingSwitch::IsOn(PlayerSetting which) {
  switch (which) {
    case PlayerSetting::Vibration:
      return VibrationManager::Instance().useVibration;
    case PlayerSetting::Sound:
      return SoundManager::Instance().soundOn();
    case PlayerSetting::ReduceMotion:
      return MotionSettings::Reduced();
    case PlayerSetting::Music:
      return MusicPlayer::Instance().musicOn();
  }
  return false;
}

void SettingSwitch::RefreshAll() {
  for (SettingSwitch* shown : Engine::Current().FindAll<SettingSwitch>())
    if (shown->enabled()) shown->Refresh();
}

void SettingSwitch::Refresh() { Show(IsOn(setting)); }

void SettingSwitch::Show(bool on) {
  shownOn_ = on;
  if (Image* track = GetComponent<Image>()) track->color = on ? onColor : offColor;
  // The knob's anchors and pivot sit at the end it rests on, so it keeps its place whatever
  // the track's size; the word takes the rest of the track, beside the knob.
  float knobSpan = knobInset;
  if (RectTransform* layout = knob.Get()) {
    const float end = on ? 1.0f : 0.0f;
    layout->anchorMin.x = layout->anchorMax.x = layout->pivot.x = end;
    layout->anchoredPosition.x = on ? -knobInset : knobInset;
    knobSpan += layout->sizeDelta.x;
  }
  if (TextLabel* label = word.Get()) {
    const char* text = on ? "ON" : "OFF";
    if (label->text != text) label->text = text;
    if (RectTransform* layout = label->GetComponent<RectTransform>()) {
      layout->anchorMin.x = 0;
      layout->anchorMax.x = 1;
      layout->sizeDelta.x = -knobSpan;
      layout->anchoredPosition.x = (on ? -knobSpan : knobSpan) * 0.5f;
    }
  }
}

}  // namespace vantle
