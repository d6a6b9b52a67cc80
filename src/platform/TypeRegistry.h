#pragma once
// The type registry: a name for each component type and its operations callable by name
// (Invoke, button bindings). Registration happens once per process, before the first scene.
//
//   TypeRegistry::Register<Door>("Door").Operation("Open", &Door::Open);
//   TypeRegistry::Register<SlidingDoor, Door>("SlidingDoor");   // inherits Door's operations

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <typeindex>

#include "platform/TypeName.h"

namespace vantle {

class Component;

class TypeRegistry {
 public:
  using Operation = std::function<void(Component&)>;

  struct Entry {
    std::string name;
    std::optional<std::type_index> base;
    std::map<std::string, Operation> operations;
  };

  template <typename T>
  class Builder {
   public:
    explicit Builder(Entry& entry) : entry_(entry) {}
    Builder& Operation(const std::string& name, void (T::*method)()) {
      entry_.operations[name] = [method](Component& target) { (static_cast<T&>(target).*method)(); };
      return *this;
    }

   private:
    Entry& entry_;
  };

  template <typename T, typename Base = void>
  static Builder<T> Register(const std::string& name) {
    Entry& entry = Entries()[std::type_index(typeid(T))];
    entry.name = name;
    if constexpr (!std::is_void_v<Base>) entry.base = std::type_index(typeid(Base));
    return Builder<T>(entry);
  }

  // The registered name, or the C++ name without namespaces.
  static std::string NameOf(std::type_index type);
  static std::string NameOf(const Component& component);
  // The operation of that name on the type or its registered bases; nullptr when there is none.
  static const Operation* FindOperation(std::type_index type, const std::string& name);

 private:
  // The engine's registry slot, shared by every engine of the process.
  static std::map<std::type_index, Entry>& Entries();
};

}  // namespace vantle
