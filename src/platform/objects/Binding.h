#pragma once
// Binding: a control's configured call, "operation `operation` of component `target`, with
// `argument`", as a scene file sets it on a button or a trigger.

#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/TypeRegistry.h"

namespace vantle {

struct Binding {
  Ref<Component> target;
  std::string operation;
  Argument argument;  // std::monostate: the operation takes none

  // Calls the operation inside the callback boundary. A gone target or an unknown operation
  // is logged; nothing else happens.
  void Invoke() const;
};

}  // namespace vantle
