#include "feedback/CaptureAnimation.h"

#include <algorithm>
#include <set>
#include <string>

#include "gameplay/Building.h"
#include "gameplay/TeamColors.h"
#include "platform/objects/Clock.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Renderer.h"

namespace vantle {

namespace {

// Every colour property either material has, blended; a property one lacks reads as white.
void BlendInto(Material& target, const Material& from, const Material& to, float t) {
  std::set<std::string> names;
  for (const auto& [name, color] : from.colors) names.insert(name);
  for (const auto& [name, color] : to.colors) names.insert(name);
  for (const std::string& name : names)
    target.SetColor(name, Lerp(from.GetColor(name), to.GetColor(name), t));
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

void CaptureAnimation::OnCreate() {
  Building* building = gameObject().GetComponent<Building>();
  if (!building) return;
  _building = Ref<Building>(*building);
  building->onTaken.Register(*this, &CaptureAnimation::Play);
  if (Renderer* tent = building->renderer.Get()) _tentRest = tent->transform().localScale();
  if (Transform* flag = emblem.Get()) _emblemRest = flag->localScale();
}

void CaptureAnimation::Play(Building* building, Colors former) {
  const ColorConfiguration& colors = TeamColors();
  // From what shows now: the former owner's materials, or the blend a capture before left.
  _tent = {building->renderer, ColorEntry(colors.ColorsConfigTent, former),
           ColorEntry(colors.ColorsConfigTent, building->currentColor)};
  _marker = {building->state, ColorEntry(colors.StateColorsConfig, former),
             ColorEntry(colors.StateColorsConfig, building->currentColor)};
  // The capture's pop stands in for the squash its last hit has just started.
  if (Tween* squash = building->conquerFeedback.Get()) squash->Stop();
  _elapsed = 0;
  Apply(0);
}

void CaptureAnimation::OnUpdate() {
  if (!IsPlaying()) return;
  _elapsed += Time::deltaTime();
  if (_elapsed >= duration) {
    Finish();
    return;
  }
  Apply(_elapsed / duration);
}

void CaptureAnimation::Apply(float progress) {
  const float blend = Smooth(std::clamp(progress, 0.0f, 1.0f));
  for (Blend* part : {&_tent, &_marker})
    if (Renderer* renderer = part->renderer.Get(); renderer && part->from && part->to)
      BlendInto(renderer->material(), *part->from, *part->to, blend);
  const float popped = pop.Evaluate(progress);
  if (Renderer* tent = _tent.renderer.Get(); tent && !Squashing())
    tent->transform().SetLocalScale(_tentRest * (1 + tentPop * popped));
  if (Transform* flag = emblem.Get()) flag->SetLocalScale(_emblemRest * (1 + emblemPop * popped));
}

// A later hit's squash has the tent while it plays.
bool CaptureAnimation::Squashing() const {
  const Building* building = _building.Get();
  const Tween* squash = building ? building->conquerFeedback.Get() : nullptr;
  return squash && squash->IsPlaying();
}

void CaptureAnimation::Finish() {
  _elapsed = -1;
  if (Building* building = _building.Get()) building->UpdateColor();  // the shared materials again
  if (Renderer* tent = _tent.renderer.Get(); tent && !Squashing()) tent->transform().SetLocalScale(_tentRest);
  if (Transform* flag = emblem.Get()) flag->SetLocalScale(_emblemRest);
}

}  // namespace vantle
