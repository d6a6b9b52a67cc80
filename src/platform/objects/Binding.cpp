/*
 * Resolves a configured call when it fires, looking the operation up by the target's dynamic type.
 */
#include "platform/objects/Binding.h"

#include "platform/objects/Engine.h"

namespace vantle {

void Binding::Invoke() const {
  Component* component = target.Get();
  if (!component) {
    Log::Error("Binding to '{}' has no target (it is gone or was never set)", operation);
    return;
  }
  const OperationInfo* info = TypeRegistry::FindOperation(typeid(*component), operation);
  if (!info) {
    Log::Error("Binding: {} has no operation '{}'", TypeRegistry::NameOf(*component), operation);
    return;
  }
  // A copy, because the operation may change or destroy this binding while the name is in use.
  const std::string entryPoint = operation;
  Engine::Guard(*component, entryPoint.c_str(), [&] { info->call(*component, argument); });
}

}  // namespace vantle
