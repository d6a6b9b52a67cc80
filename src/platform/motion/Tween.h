#pragma once
// Tween: blends one property of its object between two configured values over a duration.
//
// Progress runs from 0 (`from`) to 1 (`to`). Playing moves it by deltaTime / duration each
// update (unscaledDeltaTime with ignoreTimeScale) and applies the blended value; `curve` maps
// progress to the blend factor, so 0.5 on an ease-in-out curve is still half-way in time.
// Progress 0 and 1 always apply exactly `from` and `to`, whatever the curve's ends are, and
// reaching the end it is heading for stops the tween.
//
// Targets, by kind:
//   Position, LocalPosition, Scale   its own transform (world position, local position,
//                                    local scale), from fromVector to toVector
//   AnchoredPosition   the anchored position of its RectTransform (x and y of the vectors):
//                      how interface elements slide
//   Color   the `colorProperty` of the object's Renderer (on the renderer's own material
//           copy, never the shared asset); without a renderer, the colour of its TextLabel;
//           from fromColor to toColor
//   Alpha   the alpha of the object's CanvasGroup, from fromAlpha to toAlpha
// A missing target is logged once; the tween still runs.

#include <string>

#include <glm/vec3.hpp>

#include "platform/objects/AnimationCurve.h"
#include "platform/objects/Color.h"
#include "platform/objects/Component.h"

namespace vantle {

enum class TweenKind { Position, LocalPosition, Scale, Color, Alpha, AnchoredPosition };

class Tween : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("kind", kind);
    v("fromVector", fromVector);
    v("toVector", toVector);
    v("fromColor", fromColor);
    v("toColor", toColor);
    v("colorProperty", colorProperty);
    v("fromAlpha", fromAlpha);
    v("toAlpha", toAlpha);
    v("duration", duration);
    v("curve", curve);
    v("ignoreTimeScale", ignoreTimeScale);
    v("playOnStart", playOnStart);
  }

  TweenKind kind = TweenKind::Position;      // which property of the object is driven
  glm::vec3 fromVector{0};                   // Position, LocalPosition, Scale, AnchoredPosition: at 0
  glm::vec3 toVector{0};                     // ... and at progress 1
  Color fromColor = Color::White();          // Color: the value at progress 0
  Color toColor = Color::White();            // ... and at progress 1
  std::string colorProperty = "_BaseColor";  // Color on a Renderer: the material property
  float fromAlpha = 0;                       // Alpha: 0..1 at progress 0
  float toAlpha = 1;                         // ... and at progress 1
  float duration = 1;                        // seconds from 0 to 1 [0, 60]; 0: jumps at the next update
  // Progress (0..1) to blend factor (0 = from, 1 = to; may overshoot). Linear by default; an
  // empty curve counts as linear.
  AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
  bool ignoreTimeScale = false;  // runs on unscaled time: keeps going at time scale 0 (pause menus)
  bool playOnStart = false;      // PlayForward from progress 0 when the component starts

  void OnStart() override;
  void OnUpdate() override;

  // Plays from the current progress towards 1 (`to`).
  void PlayForward();
  // Plays from the current progress towards 0 (`from`).
  void PlayBackward();
  // Jumps to progress t (clamped to 0..1), applies its value at once and stops playing.
  void GoTo(float t);
  // Stops where it is; the value stays as last applied.
  void Stop() { playing_ = false; }

  bool IsPlaying() const { return playing_; }
  float progress() const { return static_cast<float>(progress_); }  // 0..1

 private:
  void Apply(float blend);
  void ApplyAnchoredPosition(const glm::vec3& position);
  void ApplyColor(const Color& color);
  void ApplyAlpha(float alpha);
  void ReportMissing(const char* what);
  float BlendAt(float progress) const;

  double progress_ = 0;  // double, so long tweens do not lose small frame steps
  bool forward_ = true;
  bool playing_ = false;
  bool reported_ = false;  // a missing target was logged
};

}  // namespace vantle
