#pragma once
// Animator: named parameters (float, int, bool, trigger) that game code writes and drawers
// read to pick poses and clips. There is no state machine: it only holds the values.
//
// Triggers: SetTrigger marks a trigger set; it reads set for the rest of the frame in which it
// was set and the whole frame after, then clears by itself (ResetTrigger clears it at once).
// So whatever runs after the setter in that frame, or anywhere in the next, sees it once the
// frame's drawing is done, without anyone needing to clear it.
//
// A name that no parameter has, or a parameter used as another kind, is logged once per name
// and per animator; reads of it give 0 / false and writes change nothing.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/objects/Component.h"

namespace vantle {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// One parameter as configured. Only the default of the parameter's own kind is used.
struct AnimatorParameter {
  std::string name;  // unique within the animator
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;    // Float: the starting value
  int defaultInt = 0;        // Int: the starting value
  bool defaultBool = false;  // Bool: the starting value (a Trigger always starts clear)

  template <typename V>
  void Fields(V& v) {
    v("name", name);
    v("type", type);
    v("defaultFloat", defaultFloat);
    v("defaultInt", defaultInt);
    v("defaultBool", defaultBool);
  }
};

class Animator : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("parameters", parameters_);
  }

  // The configured parameters with their kinds and defaults, in file order.
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  // Adds (or, for a name already present, replaces) a parameter; its value becomes the default.
  void AddParameter(const AnimatorParameter& parameter);

  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;

 private:
  // The current value of a parameter that was written; unwritten ones read their default.
  struct Value {
    float number = 0;
    int whole = 0;
    bool flag = false;
    uint64_t triggeredFrame = 0;  // Trigger: the frame SetTrigger ran in
  };

  // The parameter `name` if it exists and is of `type`; otherwise logs (once per name) and
  // gives nullptr.
  const AnimatorParameter* Find(const std::string& name, AnimatorParameterType type) const;
  const Value* Written(const std::string& name) const;

  std::vector<AnimatorParameter> parameters_;
  std::map<std::string, Value> values_;
  mutable std::set<std::string> reported_;  // names already logged as misused
};

}  // namespace vantle
