#pragma once
// SettingIcons: the icons of the player switches (vibration, sound, music, reduce motion) that
// both settings views carry, each showing its switch's state, and the toggles behind them.
// Setting an icon up also refreshes every SettingSwitch, so both views show a toggle at once.

#include <string>

#include "platform/interface/Image.h"
#include "platform/objects/Ref.h"

namespace vantle {

struct SettingIcons {
  // Visited from the owning component's Fields, so the keys sit beside its own.
  template <typename V>
  void Fields(V& v) {
    v("vibrationIcon", vibrationIcon);
    v("vibrationOn", vibrationOn);
    v("vibrationOff", vibrationOff);
    v("soundIcon", soundIcon);
    v("soundOn", soundOn);
    v("soundOff", soundOff);
    v("musicIcon", musicIcon);
    v("musicOn", musicOn);
    v("musicOff", musicOff);
    v("motionIcon", motionIcon);
    v("motionFull", motionFull);
    v("motionReduced", motionReduced);
  }

  // Each icon shows the sprite of its switch's state (a missing icon is passed over), and
  // every switch its setting.
  void SetupVibrationIcon() const;
  void SetupAll() const;
  void ToggleVibration() const;
  void ToggleSound() const;
  void ToggleMusic() const;
  void ToggleReduceMotion() const;

  Ref<Image> vibrationIcon;
  std::string vibrationOn = "vibration-on";
  std::string vibrationOff = "vibration-off";
  Ref<Image> soundIcon;
  std::string soundOn = "sound-on";
  std::string soundOff = "sound-off";
  Ref<Image> musicIcon;
  std::string musicOn = "music-on";
  std::string musicOff = "music-off";
  Ref<Image> motionIcon;
  std::string motionFull = "motion-full";        // reduce motion off
  std::string motionReduced = "motion-reduced";  // reduce motion on
};

}  // namespace vantle
