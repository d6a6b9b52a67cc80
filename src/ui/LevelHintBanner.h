#pragma once
// LevelHintBanner: the banner of the in-game screen that a level's LevelHint writes to. A text
// longer than a line is broken at the space that evens out two lines (where a word or the
// longer line still overruns, the font shrinks to fit it), and the banner grows down to hold
// them. Shown, it fades in, stays and fades out over `duration` seconds of unscaled time, like
// the windows fade, then switches its object off; it goes at once when the in-game screen
// hides (another screen shows). Its object rests switched off under the in-game screen, its
// top edge placed. A held line (the first level's guide) stays after its fade-in until it is
// released, then fades out.

#include <string>
#include <vector>

#include "platform/interface/CanvasGroup.h"
#include "platform/interface/TextLabel.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class LevelHintBanner : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("firstLine", firstLine);
    v("secondLine", secondLine);
    v("group", group);
    v("fontSize", fontSize);
    v("lineLength", lineLength);
    v("lineHeight", lineHeight);
    v("padding", padding);
    v("duration", duration);
    v("fadeTime", fadeTime);
  }

  void OnUpdate() override;  // the fade, and the end

  // Shows `text` from the start of its fade-in, switching the object on.
  void Show(const std::string& text);
  // Shows `text` as Show does, but holds it after the fade-in until Release or Hide.
  void ShowHeld(const std::string& text);
  // A held line fades out from now (from where it is, if still fading in).
  void Release();
  // Switches the object off at once.
  void Hide();
  bool Showing() const;
  bool held() const { return held_; }
  // The line last shown, whole.
  const std::string& text() const { return text_; }
  // The banner's opacity `seconds` after it was shown.
  float AlphaAt(float seconds) const;
  // `text` as one line, or as two at the space that makes the longer one shortest when it is
  // longer than `length` characters.
  static std::vector<std::string> Lines(const std::string& text, size_t length);

  Ref<TextLabel> firstLine;  // each line's label: stretched across the banner, its layout set here
  Ref<TextLabel> secondLine;
  Ref<CanvasGroup> group;
  float fontSize = 38;    // of both lines [8, 200]
  int lineLength = 34;    // characters a line holds at fontSize [8, 200]
  float lineHeight = 54;  // canvas units per line [8, 400]
  float padding = 40;     // canvas units above and below the lines together [0, 400]
  float duration = 5;     // seconds from showing to gone, fades included [1, 30]
  float fadeTime = 0.4f;  // seconds of each fade, in and out [0.05, 2]

 private:
  void Lay(TextLabel* label, const std::string& text, size_t index, float size) const;

  float shownFor_ = 0;
  bool held_ = false;
  std::string text_;
};

}  // namespace vantle
