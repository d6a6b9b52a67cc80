#pragma once
// ScreenMusic: binds the soundtrack to the screens. It follows the game-flow controller's
// current screen each frame: the menu plays the menu's mood, the in-game screen play's, and
// the victory and failure screens play their sting, under which the music crossfades to the
// end screens' mood. A popup over play (the settings, which pause the game) makes the music
// quieter. It tells the MusicPlayer, which does the fading.

#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class UiWindow;

class ScreenMusic : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("menuMood", menuMood);
    v("playMood", playMood);
    v("endMood", endMood);
    v("victorySting", victorySting);
    v("failSting", failSting);
  }

  void OnUpdate() override;
  // What a screen starts; the MusicPlayer leaves a mood already playing alone.
  void ScreenShown(const UiWindow& screen);

  std::string menuMood = "MusicMenu";
  std::string playMood = "MusicPlay";
  std::string endMood = "MusicMenu";  // under and after a sting
  std::string victorySting = "StingVictory";
  std::string failSting = "StingFail";

 private:
  Ref<UiWindow> shown_;
};

}  // namespace vantle
