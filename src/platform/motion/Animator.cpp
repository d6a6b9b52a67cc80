/*
 * Keeps configured parameters apart from written values: a setter stores into a map by name, and a
 * getter falls back to the parameter's default while nothing is stored. Each access first goes
 * through Find, which checks name and kind, so a misuse neither stores nor reads a value. Triggers
 * are stored with the frame they were set in and expire by comparison with the engine's frame
 * count.
 */
#include "platform/motion/Animator.h"

#include "platform/objects/Engine.h"

namespace vantle {

namespace {

const char* KindName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "Float";
    case AnimatorParameterType::Int:
      return "Int";
    case AnimatorParameterType::Bool:
      return "Bool";
    case AnimatorParameterType::Trigger:
      return "Trigger";
  }
  return "?";
}

// Frames begun so far; 0 before the first frame or without an engine.
uint64_t CurrentFrame() {
  const Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->clock().frameCount : 0;
}

}  // namespace

void Animator::AddParameter(const AnimatorParameter& parameter) {
  // Dropped even when the name is replaced, or the old written value would hide the new default.
  values_.erase(parameter.name);
  for (AnimatorParameter& existing : parameters_) {
    if (existing.name == parameter.name) {
      existing = parameter;
      return;
    }
  }
  parameters_.push_back(parameter);
}

const AnimatorParameter* Animator::Find(const std::string& name, AnimatorParameterType type) const {
  for (const AnimatorParameter& parameter : parameters_) {
    if (parameter.name != name) continue;
    if (parameter.type == type) return &parameter;
    // Both messages share this set, so a name logged as missing is not logged again as the wrong
    // kind.
    if (reported_.insert(name).second)
      Log::Error("Animator on '{}': parameter '{}' is of kind {}, not {}", gameObject().name(), name,
                 KindName(parameter.type), KindName(type));
    return nullptr;
  }
  if (reported_.insert(name).second)
    Log::Error("Animator on '{}' has no parameter '{}'", gameObject().name(), name);
  return nullptr;
}

// Null means never written, which differs from a written zero: with default 1.5, SetFloat to 0
// reads 0, not 1.5.
const Animator::Value* Animator::Written(const std::string& name) const {
  auto found = values_.find(name);
  return found == values_.end() ? nullptr : &found->second;
}

void Animator::SetFloat(const std::string& name, float value) {
  // The check comes first because the map's operator[] would create an entry for an unknown name.
  if (Find(name, AnimatorParameterType::Float)) values_[name].number = value;
}

float Animator::GetFloat(const std::string& name) const {
  const AnimatorParameter* parameter = Find(name, AnimatorParameterType::Float);
  if (!parameter) return 0;
  const Value* written = Written(name);
  return written ? written->number : parameter->defaultFloat;
}

void Animator::SetInteger(const std::string& name, int value) {
  if (Find(name, AnimatorParameterType::Int)) values_[name].whole = value;
}

int Animator::GetInteger(const std::string& name) const {
  const AnimatorParameter* parameter = Find(name, AnimatorParameterType::Int);
  if (!parameter) return 0;
  const Value* written = Written(name);
  return written ? written->whole : parameter->defaultInt;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (Find(name, AnimatorParameterType::Bool)) values_[name].flag = value;
}

bool Animator::GetBool(const std::string& name) const {
  const AnimatorParameter* parameter = Find(name, AnimatorParameterType::Bool);
  if (!parameter) return false;
  const Value* written = Written(name);
  return written ? written->flag : parameter->defaultBool;
}

void Animator::SetTrigger(const std::string& name) {
  if (!Find(name, AnimatorParameterType::Trigger)) return;
  Value& value = values_[name];
  value.flag = true;
  // Setting a trigger that is still set renews its frame, so its time starts over.
  value.triggeredFrame = CurrentFrame();
}

void Animator::ResetTrigger(const std::string& name) {
  if (Find(name, AnimatorParameterType::Trigger)) values_[name].flag = false;
}

bool Animator::GetTrigger(const std::string& name) const {
  if (!Find(name, AnimatorParameterType::Trigger)) return false;
  const Value* written = Written(name);
  // Set in frame 10, it reads true in frames 10 and 11 and false from 12 on. Reading does not
  // consume it, so several readers can see the same trigger. The stored flag stays true after
  // expiry; only the frame comparison ends it.
  return written && written->flag && CurrentFrame() <= written->triggeredFrame + 1;
}

}  // namespace vantle
