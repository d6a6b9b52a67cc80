/*
 * One clock, shownFor_, drives the banner: Show lays the text out and sets it to zero, OnUpdate
 * advances it, AlphaAt turns it into an opacity, and reaching duration calls Hide. A held line is
 * that same clock kept from passing the end of the fade-in, and Release moves it on to the
 * fade-out.
 */
#include "ui/LevelHintBanner.h"

#include <algorithm>

#include "platform/interface/RectTransform.h"
#include "platform/objects/Clock.h"
#include "platform/objects/GameObject.h"
#include "ui/InGameScreen.h"

namespace vantle {

std::vector<std::string> LevelHintBanner::Lines(const std::string& text, size_t length) {
  // Lengths are counted in bytes, as std::string does. Of two equally good spaces the earlier
  // stays, since only a shorter longest line replaces it. With length 10, "TAP A TOWER TO SEND"
  // has spaces at 3, 5, 11 and 14 whose longer sides are 15, 13, 11 and 14, so it breaks at 11.
  if (text.size() <= length) return {text};
  size_t best = std::string::npos;
  size_t bestLonger = text.size();
  for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
    const size_t longer = std::max(at, text.size() - at - 1);
    if (longer < bestLonger) {
      best = at;
      bestLonger = longer;
    }
  }
  if (best == std::string::npos) return {text};
  return {text.substr(0, best), text.substr(best + 1)};
}

void LevelHintBanner::Show(const std::string& text) {
  const size_t length = static_cast<size_t>(std::max(lineLength, 1));
  const std::vector<std::string> lines = Lines(text, length);
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  // Both lines share the size the longer one needs: 40 characters where 34 fit turn size 38 into
  // 32.3.
  const float size =
      longest > length ? fontSize * static_cast<float>(length) / static_cast<float>(longest) : fontSize;
  Lay(firstLine.Get(), lines[0], 0, size);
  // The empty text clears what an earlier two-line hint left in the second label.
  Lay(secondLine.Get(), lines.size() > 1 ? lines[1] : "", 1, size);
  if (auto* layout = GetComponent<RectTransform>())
    layout->sizeDelta.y = padding + lineHeight * static_cast<float>(lines.size());

  text_ = text;
  held_ = false;
  shownFor_ = 0;
  if (CanvasGroup* fade = group.Get()) fade->alpha = AlphaAt(0);
  gameObject().SetActive(true);
  if (InGameScreen* screen = InGameScreen::instance.Get())
    screen->onHide.Register(*this, &LevelHintBanner::Hide);
}

void LevelHintBanner::ShowHeld(const std::string& text) {
  Show(text);
  // This must follow Show, which clears held_.
  held_ = true;
}

void LevelHintBanner::Release() {
  if (!held_) return;
  held_ = false;
  const float fade = std::max(fadeTime, 0.001f);
  // The clock jumps to the point of the fade-out with the present opacity, so nothing flickers.
  // With duration 5 and fadeTime 0.4, a release at 0.1 s (opacity 0.25) continues from 4.9 s, also
  // 0.25.
  shownFor_ = std::max(shownFor_, duration - fade * AlphaAt(shownFor_));
}

// Line `index` spans the banner, a line's height, under the top padding and the lines above.
void LevelHintBanner::Lay(TextLabel* label, const std::string& text, size_t index, float size) const {
  if (!label) return;
  label->text = text;
  label->fontSize = size;
  if (auto* layout = label->GetComponent<RectTransform>()) {
    layout->anchorMin = {0, 1};
    layout->anchorMax = {1, 1};
    layout->pivot = {0.5f, 1};
    layout->sizeDelta = {0, lineHeight};
    layout->anchoredPosition = {0, -(padding * 0.5f + lineHeight * static_cast<float>(index))};
  }
}

void LevelHintBanner::Hide() {
  held_ = false;
  gameObject().SetActive(false);
}

bool LevelHintBanner::Showing() const { return gameObject().activeInHierarchy(); }

float LevelHintBanner::AlphaAt(float seconds) const {
  const float fade = std::max(fadeTime, 0.001f);
  return std::clamp(std::min(seconds, duration - seconds) / fade, 0.0f, 1.0f);
}

void LevelHintBanner::OnUpdate() {
  shownFor_ += Time::unscaledDeltaTime();
  if (held_) shownFor_ = std::min(shownFor_, std::max(fadeTime, 0.001f));  // faded in, then held
  if (shownFor_ >= duration) {
    Hide();
    return;
  }
  if (CanvasGroup* fade = group.Get()) fade->alpha = AlphaAt(shownFor_);
}

}  // namespace vantle
