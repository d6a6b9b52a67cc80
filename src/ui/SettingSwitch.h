#pragma once
// SettingSwitch: one of the player's switches drawn as a switch, on the object of its track
// (an Image): the track green when the setting is on and grey when off, the knob at the
// track's right end when on and its left end when off, and "ON" or "OFF" in the other part,
// so the state reads without the colour too. Each frame it shows the stored setting, so a
// change made in the other settings view (or anywhere else) shows at once; a toggle refreshes
// every switch within its own call (RefreshAll).

#include <string>

#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"
#include "platform/objects/Color.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

// The player's switches; on means: vibration on, sound on, reduce motion on, music on.
enum class PlayerSetting { Vibration, Sound, ReduceMotion, Music };

class SettingSwitch : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("setting", setting);
    v("knob", knob);
    v("word", word);
    v("onColor", onColor);
    v("offColor", offColor);
    v("knobInset", knobInset);
  }

  void OnEnable() override { Refresh(); }
  void OnUpdate() override { Refresh(); }

  // Shows the setting's stored state.
  void Refresh();
  // Lays the parts out for `on`; missing parts are passed over.
  void Show(bool on);
  bool shownOn() const { return shownOn_; }

  // The stored state of `which` (the services are made on first use).
  static bool IsOn(PlayerSetting which);
  // Every switch on an active object shows its setting; the others do when they wake.
  static void RefreshAll();

  PlayerSetting setting = PlayerSetting::Sound;
  Ref<RectTransform> knob;                    // a child of the track, moved between its ends
  Ref<TextLabel> word;                        // a child of the track, kept in the part the knob leaves free
  Color onColor{0.157f, 0.659f, 0.29f, 1};    // #28A84A, green
  Color offColor{0.361f, 0.396f, 0.471f, 1};  // #5C6578, grey
  float knobInset = 6;                        // canvas units between the knob and the track's end

 private:
  bool shownOn_ = false;
};

}  // namespace vantle
