/*
 * Keeps one process-wide table from C++ type to registered name, base and operations, and answers
 * lookups by type.
 */
#include "platform/TypeRegistry.h"

#include "platform/Component.h"

namespace vantle {

// Built on first use, so registration works however early it runs.
std::map<std::type_index, TypeRegistry::Entry>& TypeRegistry::Entries() {
  static std::map<std::type_index, Entry> entries;
  return entries;
}

std::string TypeRegistry::NameOf(std::type_index type) {
  auto found = Entries().find(type);
  return found != Entries().end() ? found->second.name : DemangledName(type);
}

std::string TypeRegistry::NameOf(const Component& component) {
  // Component is polymorphic, so typeid yields the object's actual class, not Component.
  return NameOf(std::type_index(typeid(component)));
}

const TypeRegistry::Operation* TypeRegistry::FindOperation(std::type_index type, const std::string& name) {
  // Bounded walk up the registered bases (a cycle in registrations cannot hang us).
  for (int depth = 0; depth < 32; ++depth) {
    auto found = Entries().find(type);
    if (found == Entries().end()) return nullptr;
    // The type's own operations come before those of its base, so a derived type can replace an
    // inherited one by registering the same name.
    auto operation = found->second.operations.find(name);
    if (operation != found->second.operations.end()) return &operation->second;
    if (!found->second.base) return nullptr;
    type = *found->second.base;
  }
  return nullptr;
}

}  // namespace vantle
