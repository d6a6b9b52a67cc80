#pragma once
// The type registry: for each component and asset type its name, a factory, its serialised
// fields, what those fields accept beyond their C++ type, and its operations callable by name
// (Invoke, button bindings); the names of the enumerations that files spell out; and the
// kinds of content file that are not JSON. Registration (platform/content/Registration.h)
// happens once per process, one function per source folder, called from the app before the
// first scene.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/objects/TypeName.h"

namespace vantle {

class Asset;
class Component;
class GameObject;
class FieldReader;
class RefRemapper;

// The argument of a one-argument operation, as a binding in a file gives it.
using Argument = std::variant<std::monostate, int, float, bool, std::string>;
enum class ArgumentKind { None, Int, Float, Bool, String };

struct OperationInfo {
  ArgumentKind argument = ArgumentKind::None;
  std::function<void(Component&, const Argument&)> call;
};

// What a field accepts from files beyond its C++ type (Registration.h: Range, NamesFileIn).
struct FieldRule {
  bool ranged = false;
  double min = 0;  // with `ranged`: the numbers accepted, both ends included
  double max = 0;
  std::string fileFolder;  // not empty: the text names a file in this content folder
};

// Content that is not JSON (sounds): the checker reads every `folder/*extension` file and
// `check` says what is wrong with its bytes, "" when nothing is.
struct ContentFileKind {
  std::string folder;
  std::string extension;  // with its dot: ".wav"
  std::function<std::string(const std::string& bytes)> check;
};

struct TypeEntry {
  // Value: a plain struct read inside other types' fields, registered for its field rules.
  enum class Kind { Component, Asset, Value };
  std::string name;
  Kind kind = Kind::Component;
  std::optional<std::type_index> base;
  std::function<Component&(GameObject&)> addTo;    // components that can be made from files
  std::function<std::shared_ptr<Asset>()> create;  // assets
  void (*readComponent)(Component&, FieldReader&) = nullptr;
  void (*remapComponent)(Component&, RefRemapper&) = nullptr;
  void (*readAsset)(Asset&, FieldReader&) = nullptr;
  std::map<std::string, OperationInfo> operations;
  std::map<std::string, FieldRule> fields;  // only the fields that have a rule
  int mostPerScene = 0;                     // > 0: at most this many in one scene or template file
};

struct EnumEntry {
  std::string name;
  std::vector<std::pair<std::string, long long>> values;
  std::optional<long long> ValueOf(const std::string& name) const;
  std::string List() const;  // "A, B, C" for messages
};

class TypeRegistry {
 public:
  static TypeEntry& Entry(std::type_index type);  // made on first use
  static const TypeEntry* Find(std::type_index type);
  static const TypeEntry* FindByName(const std::string& name);
  static EnumEntry& Enum(std::type_index type);
  static const EnumEntry* FindEnum(std::type_index type);

  // The registered name, or the C++ name without namespaces.
  static std::string NameOf(std::type_index type);
  static std::string NameOf(const Component& component);
  // True when `type` is registered as `name` or derives (through registered bases) from it.
  static bool IsA(std::type_index type, const std::string& name);
  // The operation on the type or its registered bases; nullptr when there is none.
  static const OperationInfo* FindOperation(std::type_index type, const std::string& name);
  // The rule of a field of the type or its registered bases; nullptr when it has none.
  static const FieldRule* FindField(std::type_index type, const std::string& name);
  // The entries of the type and its registered bases, the type first; empty when unregistered.
  static std::vector<const TypeEntry*> Chain(std::type_index type);
  static const std::vector<ContentFileKind>& FileKinds();

 private:
  struct Tables {
    std::map<std::type_index, TypeEntry> types;
    std::map<std::string, std::type_index> byName;
    std::map<std::type_index, EnumEntry> enums;
    std::vector<ContentFileKind> fileKinds;
  };
  friend struct RegistrationAccess;
  // The engine's registry slot, shared by every engine of the process.
  static Tables& Get();
};

}  // namespace vantle
