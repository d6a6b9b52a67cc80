/*
 * Advances a progress value between 0 and 1 and writes the matching blend of two configured values
 * to one target. On each update while playing, OnUpdate moves progress_, BlendAt turns it into a
 * blend factor, and Apply picks the target by kind. PlayForward and PlayBackward only set the
 * direction and the playing flag, so their first write comes with the next update, while GoTo
 * writes at once.
 */
#include "platform/motion/Tween.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/interface/CanvasGroup.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"
#include "platform/objects/Engine.h"
#include "platform/render/Renderer.h"

namespace vantle {

namespace {
constexpr double kEndTolerance = 1e-6;  // progress this close to an end counts as there
}  // namespace

void Tween::OnStart() {
  if (!playOnStart) return;
  progress_ = 0;
  PlayForward();
}

void Tween::OnUpdate() {
  if (!playing_) return;
  const double step = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  const double end = forward_ ? 1.0 : 0.0;
  // A duration of 0 goes straight to the end and avoids the division. With duration 2, a step of
  // 0.5 takes progress 0.25 to 0.5 forwards or to 0 backwards.
  double moved = duration <= 0 ? end : progress_ + (forward_ ? step : -step) / duration;
  // Frame times are floats: n frames of 1/n s may sum to a hair short of the whole.
  if (std::abs(end - moved) < kEndTolerance) moved = end;
  progress_ = std::clamp(moved, 0.0, 1.0);
  Apply(BlendAt(static_cast<float>(progress_)));
  // The exact comparison works because the snap and the clamp leave precisely 0 or 1 at an end.
  // The final value has been applied by then.
  if (progress_ == end) playing_ = false;
}

void Tween::PlayForward() {
  forward_ = true;
  playing_ = true;
}

void Tween::PlayBackward() {
  forward_ = false;
  playing_ = true;
}

void Tween::GoTo(float t) {
  progress_ = std::clamp(t, 0.0f, 1.0f);
  playing_ = false;
  Apply(BlendAt(static_cast<float>(progress_)));
}

float Tween::BlendAt(float progress) const {
  // The ends are exact so that a finished tween leaves precisely `from` or `to` behind.
  if (progress <= 0) return 0;
  if (progress >= 1) return 1;
  return curve.length() == 0 ? progress : curve.Evaluate(progress);
}

void Tween::Apply(float blend) {
  switch (kind) {
    case TweenKind::Position:
      transform().SetPosition(glm::mix(fromVector, toVector, blend));
      break;
    case TweenKind::LocalPosition:
      transform().SetLocalPosition(glm::mix(fromVector, toVector, blend));
      break;
    case TweenKind::Scale:
      transform().SetLocalScale(glm::mix(fromVector, toVector, blend));
      break;
    case TweenKind::Color:
      ApplyColor(Lerp(fromColor, toColor, blend));
      break;
    case TweenKind::Alpha:
      // The blend may pass 1 on an overshooting curve: from 0.2 to 0.8, a blend of 1.1 gives 0.86.
      ApplyAlpha(fromAlpha + (toAlpha - fromAlpha) * blend);
      break;
    case TweenKind::AnchoredPosition:
      ApplyAnchoredPosition(glm::mix(fromVector, toVector, blend));
      break;
  }
}

void Tween::ApplyColor(const Color& color) {
  // The renderer takes precedence, so an object that has both leaves its label untouched.
  if (auto* renderer = GetComponent<Renderer>()) {
    renderer->material().SetColor(colorProperty, color);
  } else if (auto* label = GetComponent<TextLabel>()) {
    label->color = color;
  } else {
    ReportMissing("Renderer or TextLabel");
  }
}

void Tween::ApplyAlpha(float alpha) {
  if (auto* group = GetComponent<CanvasGroup>()) {
    group->alpha = alpha;
  } else {
    ReportMissing("CanvasGroup");
  }
}

void Tween::ApplyAnchoredPosition(const glm::vec3& position) {
  if (auto* layout = GetComponent<RectTransform>()) {
    layout->anchoredPosition = glm::vec2(position);
  } else {
    ReportMissing("RectTransform");
  }
}

void Tween::ReportMissing(const char* what) {
  if (reported_) return;
  // Set once per tween and not per kind, so a tween logs at most one missing target.
  reported_ = true;
  Log::Error("Tween on '{}' has no {} to drive", gameObject().name(), what);
}

}  // namespace vantle
