#pragma once
// Registering types with the type registry. Each source folder has one function that
// registers its types; the app calls them all before the first scene loads.
//
//   class Door : public Component {
//    public:
//     template <typename V> void Fields(V& v) { v("speed", speed); v("hinge", hinge); }
//     void Open();
//     float speed = 1;
//     Ref<Transform> hinge;
//   };
//   Register<Door>("Door").Operation("Open", &Door::Open).Range("speed", 0, 10);
//   Register<SlidingDoor, Door>("SlidingDoor");   // a subtype: inherits Door's operations and ranges
//   Register<Hinge>("Hinge").Range("angle", -180, 180);  // a plain struct read inside fields
//   RegisterEnum<Colors>("Colors", {{"NEUTRAL", Colors::NEUTRAL}, {"BLUE", Colors::BLUE}});
//
// One Fields declaration serves loading from files, remapping Refs in copies and the
// content checker. A subtype's Fields calls its base's Fields first.
//
// Field rules say what plays, beyond what the C++ type holds:
//   Range(field, min, max)     the numbers accepted, both ends included: a whole-number or
//                              floating field, or each number of a glm vector or a list.
//                              The field's comment gives the same range as [min, max].
//   NamesFileIn(field, folder) the text names a file in that content folder ("sounds").
//   MostPerScene(count)        at most `count` of the component in one scene or template file,
//                              copies of templates included; a subtype counts for its base.
// A value outside a range and a scene over its count are problems like a value of the wrong
// kind: the file does not load and --check-content names the file, the JSON pointer and
// what is accepted. A file name is only checked by --check-content: a run without the file
// plays on without it. A rule that names no field of the type is itself reported wherever
// the type is read; one that does not fit its field's kind wherever a file gives the field.

#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/content/Asset.h"
#include "platform/content/FieldReader.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/RefRemapper.h"
#include "platform/objects/TypeRegistry.h"

namespace vantle {

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeEntry& entry) : entry_(entry) {}

  TypeBuilder& Operation(const std::string& name, void (T::*method)()) {
    return Add(name, ArgumentKind::None, [method](Component& c, const Argument&) { (Self(c).*method)(); });
  }
  TypeBuilder& Operation(const std::string& name, void (T::*method)(int)) {
    return Add(name, ArgumentKind::Int,
               [method](Component& c, const Argument& a) { (Self(c).*method)(std::get<int>(a)); });
  }
  TypeBuilder& Operation(const std::string& name, void (T::*method)(float)) {
    return Add(name, ArgumentKind::Float,
               [method](Component& c, const Argument& a) { (Self(c).*method)(std::get<float>(a)); });
  }
  TypeBuilder& Operation(const std::string& name, void (T::*method)(bool)) {
    return Add(name, ArgumentKind::Bool,
               [method](Component& c, const Argument& a) { (Self(c).*method)(std::get<bool>(a)); });
  }
  TypeBuilder& Operation(const std::string& name, void (T::*method)(const std::string&)) {
    return Add(name, ArgumentKind::String,
               [method](Component& c, const Argument& a) { (Self(c).*method)(std::get<std::string>(a)); });
  }

  TypeBuilder& Range(const std::string& field, double min, double max) {
    FieldRule& rule = entry_.fields[field];
    rule.ranged = true;
    rule.min = min;
    rule.max = max;
    return *this;
  }
  TypeBuilder& NamesFileIn(const std::string& field, const std::string& folder) {
    entry_.fields[field].fileFolder = folder;
    return *this;
  }
  TypeBuilder& MostPerScene(int count) {
    static_assert(std::is_base_of_v<Component, T>, "only components are counted in scenes");
    entry_.mostPerScene = count;
    return *this;
  }

 private:
  static T& Self(Component& component) { return static_cast<T&>(component); }
  TypeBuilder& Add(const std::string& name, ArgumentKind kind,
                   std::function<void(Component&, const Argument&)> call) {
    static_assert(std::is_base_of_v<Component, T>, "operations belong to components");
    entry_.operations[name] = {kind, std::move(call)};
    return *this;
  }
  TypeEntry& entry_;
};

struct RegistrationAccess {
  static void Name(TypeEntry& entry, std::type_index type, const std::string& name) {
    entry.name = name;
    TypeRegistry::Get().byName.insert_or_assign(name, type);
  }
  static void AddFileKind(ContentFileKind kind) {
    auto& kinds = TypeRegistry::Get().fileKinds;
    for (ContentFileKind& known : kinds) {
      if (known.folder == kind.folder && known.extension == kind.extension) {
        known = std::move(kind);
        return;
      }
    }
    kinds.push_back(std::move(kind));
  }
};

// Content files that are not JSON: --check-content reads every `folder/*extension` file (a
// directory, a pipe or a link loop there is reported too) and `check` says what is wrong
// with its bytes, "" when nothing is. Registering a folder and extension again replaces it.
inline void RegisterContentFiles(const std::string& folder, const std::string& extension,
                                 std::function<std::string(const std::string& bytes)> check) {
  RegistrationAccess::AddFileKind({folder, extension, std::move(check)});
}

template <typename T, typename Base = void>
TypeBuilder<T> Register(const std::string& name) {
  const std::type_index type(typeid(T));
  TypeEntry& entry = TypeRegistry::Entry(type);
  RegistrationAccess::Name(entry, type, name);
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, T>, "the base must be a base class");
    entry.base = std::type_index(typeid(Base));
  }
  constexpr bool hasFields = requires(T & t, FieldReader & r) { t.Fields(r); };
  if constexpr (std::is_base_of_v<Asset, T>) {
    entry.kind = TypeEntry::Kind::Asset;
    entry.create = [] { return std::static_pointer_cast<Asset>(std::make_shared<T>()); };
    if constexpr (hasFields) entry.readAsset = [](Asset& a, FieldReader& r) { static_cast<T&>(a).Fields(r); };
  } else if constexpr (!std::is_base_of_v<Component, T>) {
    static_assert(hasFields, "registered types are components, assets or structs with Fields");
    entry.kind = TypeEntry::Kind::Value;
  } else {
    entry.kind = TypeEntry::Kind::Component;
    if constexpr (std::is_default_constructible_v<T>)
      entry.addTo = [](GameObject& object) -> Component& { return object.AddComponent<T>(); };
    if constexpr (hasFields) {
      entry.readComponent = [](Component& c, FieldReader& r) { static_cast<T&>(c).Fields(r); };
      entry.remapComponent = [](Component& c, RefRemapper& r) { static_cast<T&>(c).Fields(r); };
    }
  }
  return TypeBuilder<T>(entry);
}

template <typename E>
void RegisterEnum(const std::string& name, std::initializer_list<std::pair<const char*, E>> values) {
  static_assert(std::is_enum_v<E>);
  EnumEntry& entry = TypeRegistry::Enum(std::type_index(typeid(E)));
  entry.name = name;
  entry.values.clear();
  for (const auto& [valueName, value] : values)
    entry.values.emplace_back(valueName, static_cast<long long>(value));
}

}  // namespace vantle
