#pragma once
// FieldReader: a field visitor that reads a component's or asset's fields from the JSON
// object of a file. A field absent from the file keeps its default; a value of the wrong
// kind is reported with the file and its JSON pointer and leaves the field as it was.

#include <cmath>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/objects/AnimationCurve.h"
#include "platform/objects/Binding.h"
#include "platform/objects/Color.h"
#include "platform/objects/FieldTraits.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Quoted.h"
#include "platform/objects/TypeRegistry.h"

namespace vantle {

class ContentLibrary;

// A JSON value as messages quote it: whole when short, cut off when long; a long text as its
// start and its length, as Quoted (platform/objects/Quoted.h) gives every outside text.
std::string Shown(const nlohmann::json& value);

// A JSON pointer one step further down, escaping "~" and "/" in the key, for messages: a key
// longer than kQuotedBytes is cut there and ends in "…", a control character is a space.
std::string PointerTo(const std::string& pointer, const std::string& key);

// One problem found in a content file: where it is and what was expected.
struct ContentProblem {
  std::string file;
  std::string pointer;  // JSON pointer of the offending value ("" for the whole file)
  std::string message;
  // "file#/pointer: message" (the pointer as a URI fragment).
  std::string ToString() const { return file + "#" + pointer + ": " + message; }
};

// What a file's values are read against.
struct LoadContext {
  ContentLibrary* library = nullptr;
  std::string file;
  std::vector<ContentProblem>* problems = nullptr;
  const std::map<std::string, GameObject*>* ids = nullptr;  // nullptr: the file has no objects

  void Problem(const std::string& pointer, std::string message) const;
};

// Reports every key of `object` that is not in `known`, each at its own pointer under
// `pointer`, as "unknown key 'key'" followed by `suffix`.
void ReportUnknownKeys(const nlohmann::json& object, const std::string& pointer,
                       std::initializer_list<std::string_view> known, const std::string& suffix,
                       const LoadContext& context);

// The first of `object`'s components registered as `type` or as a type derived from it.
Component* FindComponentNamed(const GameObject& object, const std::string& type);

class FieldReader {
 public:
  using Json = nlohmann::json;

  // `type`: the registered type whose fields these are, for their field rules (ranges...).
  FieldReader(const Json& object, std::string pointer, const LoadContext& context,
              std::type_index type = typeid(void))
      : object_(object), pointer_(std::move(pointer)), context_(context), type_(type) {
    visited_.reserve(object.is_object() ? object.size() : 0);  // one allocation, not one per doubling
  }

  template <typename T>
  void operator()(const char* name, T& value) {
    // Rules belong to registered types; a reader of plain keys (typeid(void)) has none.
    const FieldRule* rule = type_ == typeid(void) ? nullptr : TypeRegistry::FindField(type_, name);
    if (rule) ruled_.push_back(name);
    auto found = object_.find(name);
    if (found == object_.end()) return;
    visited_.push_back(name);
    std::string pointer;
    pointer.reserve(pointer_.size() + 1 + std::strlen(name));
    pointer.append(pointer_).append(1, '/').append(name);
    const size_t before = ProblemCount();
    Read(*found, pointer, value);
    if (rule && ProblemCount() == before) Apply(*rule, *found, pointer, name, value);
  }

  // A key read some other way, so that ReportUnknown passes it over.
  void MarkKnown(const char* name) { visited_.push_back(name); }
  // After the visit: reports each key that named no field of `typeName`, and each field rule
  // of the type that named none of the fields visited.
  void ReportUnknown(const std::string& typeName) const;

  template <typename T>
  void Read(const Json& json, const std::string& pointer, T& out);

 private:
  bool Expect(const Json& json, const std::string& pointer, bool ok, const char* what) const;
  // A number within [low, high] (whole numbers: [low, high)); false, reported, otherwise.
  bool ReadNumber(const Json& json, const std::string& pointer, double& out, double low, double high,
                  bool integral) const;
  bool ReadEnum(const Json& json, const std::string& pointer, std::type_index type, long long& out) const;
  void ReadFloats(const Json& json, const std::string& pointer, float* out, int count) const;
  void ReadQuat(const Json& json, const std::string& pointer, glm::quat& out) const;
  void ReadColor(const Json& json, const std::string& pointer, Color& out) const;
  void ReadCurve(const Json& json, const std::string& pointer, AnimationCurve& out) const;
  void ReadBinding(const Json& json, const std::string& pointer, Binding& out) const;
  // The object a reference names; `found` false (and a problem reported) when it names none.
  GameObject* ResolveObject(const Json& json, const std::string& pointer, bool& found) const;
  // The component a reference's "component" key names; nullptr when it has none (or names
  // a missing one, which is reported).
  Component* ResolveComponent(GameObject& object, const Json& json, const std::string& pointer) const;
  std::shared_ptr<Asset> ResolveAsset(const Json& json, const std::string& pointer) const;
  std::vector<Ref<Transform>> ChildrenOf(const Json& json, const std::string& pointer) const;

  template <typename T>
  void ReadRef(const Json& json, const std::string& pointer, Ref<T>& out);

  size_t ProblemCount() const { return context_.problems ? context_.problems->size() : 0; }
  // The field rule's checks on a value read without problems.
  template <typename T>
  void Apply(const FieldRule& rule, const Json& json, const std::string& pointer, const char* name,
             const T& value);
  void CheckRange(const FieldRule& rule, const Json& json, const std::string& pointer, const char* name,
                  double value) const;
  void CheckFileName(const FieldRule& rule, const std::string& pointer, const std::string& value) const;
  void Misapplied(const std::string& pointer, const char* name, const char* rule, const char* kind) const;

  const Json& object_;
  std::string pointer_;
  const LoadContext& context_;
  std::type_index type_;
  std::vector<const char*> visited_;
  std::vector<const char*> ruled_;  // the fields visited that have a rule
};

// ---- templates ----

template <typename T>
void FieldReader::Apply(const FieldRule& rule, const Json& json, const std::string& pointer, const char* name,
                        const T& value) {
  if (rule.ranged) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
      CheckRange(rule, json, pointer, name, static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                         std::is_same_v<T, glm::vec4>) {
      for (int i = 0; i < static_cast<int>(T::length()); ++i)
        CheckRange(rule, json[static_cast<size_t>(i)], pointer + "/" + std::to_string(i), name, value[i]);
    } else if constexpr (traits::IsVector<T>::value) {
      using Item = typename T::value_type;
      if constexpr (std::is_arithmetic_v<Item> && !std::is_same_v<Item, bool>) {
        for (size_t i = 0; i < value.size(); ++i)
          CheckRange(rule, json[i], pointer + "/" + std::to_string(i), name, static_cast<double>(value[i]));
      } else {
        Misapplied(pointer, name, "range", "numbers");
      }
    } else {
      Misapplied(pointer, name, "range", "numbers");
    }
  }
  if (!rule.fileFolder.empty()) {
    if constexpr (std::is_same_v<T, std::string>)
      CheckFileName(rule, pointer, value);
    else
      Misapplied(pointer, name, "file name", "texts");
  }
}

template <typename T>
void FieldReader::ReadRef(const Json& json, const std::string& pointer, Ref<T>& out) {
  bool found = false;
  GameObject* object = ResolveObject(json, pointer, found);
  if (!found) return;
  if (!object) {
    out = Ref<T>();
  } else if constexpr (std::is_same_v<T, GameObject>) {
    out = Ref<T>(object);
  } else if constexpr (std::is_same_v<T, Transform>) {
    out = Ref<T>(&object->transform());
  } else {
    Component* named = ResolveComponent(*object, json, pointer);  // an explicit "component"
    T* typed = named ? dynamic_cast<T*>(named) : object->GetComponent<T>();
    if (!typed) {
      if (!named && json.contains("component")) return;  // reported already
      context_.Problem(pointer,
                       Quoted(object->name()) + " has no component " + TypeRegistry::NameOf(typeid(T)));
      return;
    }
    out = Ref<T>(typed);
  }
}

template <typename T>
void FieldReader::Read(const Json& json, const std::string& pointer, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (Expect(json, pointer, json.is_boolean(), "true or false")) out = json.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    long long value = 0;
    if (ReadEnum(json, pointer, typeid(T), value)) out = static_cast<T>(value);
  } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
    double value = static_cast<double>(out);
    constexpr bool integral = std::is_integral_v<T>;
    const double high = integral ? std::ldexp(1.0, std::numeric_limits<T>::digits)
                                 : static_cast<double>(std::numeric_limits<T>::max());
    ReadNumber(json, pointer, value, static_cast<double>(std::numeric_limits<T>::lowest()), high, integral);
    out = static_cast<T>(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (Expect(json, pointer, json.is_string(), "a text")) out = json.get<std::string>();
  } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                       std::is_same_v<T, glm::vec4>) {
    ReadFloats(json, pointer, &out[0], static_cast<int>(T::length()));
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    ReadQuat(json, pointer, out);
  } else if constexpr (std::is_same_v<T, Color>) {
    ReadColor(json, pointer, out);
  } else if constexpr (std::is_same_v<T, AnimationCurve>) {
    ReadCurve(json, pointer, out);
  } else if constexpr (std::is_same_v<T, Binding>) {
    ReadBinding(json, pointer, out);
  } else if constexpr (traits::IsRef<T>::value) {
    ReadRef(json, pointer, out);
  } else if constexpr (std::is_same_v<T, std::vector<Ref<Transform>>>) {
    if (json.is_object() && json.contains("childrenOf")) {
      out = ChildrenOf(json, pointer);
    } else if (Expect(json, pointer, json.is_array(), "a list, or {\"childrenOf\": reference}")) {
      out.assign(json.size(), {});
      for (size_t i = 0; i < json.size(); ++i) Read(json[i], pointer + "/" + std::to_string(i), out[i]);
    }
  } else if constexpr (traits::IsVector<T>::value) {
    if (!Expect(json, pointer, json.is_array(), "a list")) return;
    T items(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
      typename T::value_type item{};
      Read(json[i], pointer + "/" + std::to_string(i), item);
      items[i] = std::move(item);
    }
    out = std::move(items);
  } else if constexpr (traits::IsMap<T>::value) {
    using Key = typename T::key_type;
    if (!Expect(json, pointer, json.is_object(), "an object of entries")) return;
    T entries;
    for (auto it = json.begin(); it != json.end(); ++it) {
      const std::string entryPointer = PointerTo(pointer, it.key());
      typename T::mapped_type value{};
      Read(it.value(), entryPointer, value);
      if constexpr (std::is_enum_v<Key>) {
        long long key = 0;
        if (ReadEnum(Json(it.key()), entryPointer, typeid(Key), key))
          entries[static_cast<Key>(key)] = std::move(value);
      } else {
        static_assert(std::is_same_v<Key, std::string>, "dictionaries are keyed by text or an enumeration");
        entries[it.key()] = std::move(value);
      }
    }
    out = std::move(entries);
  } else if constexpr (traits::IsSharedPtr<T>::value) {
    using Target = typename traits::IsSharedPtr<T>::Target;
    static_assert(std::is_base_of_v<Asset, Target>, "shared fields hold assets");
    if (json.is_null()) {
      out.reset();
      return;
    }
    std::shared_ptr<Asset> asset = ResolveAsset(json, pointer);
    if (!asset) return;
    auto typed = std::dynamic_pointer_cast<Target>(asset);
    if (!typed) {
      context_.Problem(pointer, "asset '" + asset->assetName() + "' is a " +
                                    TypeRegistry::NameOf(typeid(*asset)) + ", expected a " +
                                    TypeRegistry::NameOf(typeid(Target)));
      return;
    }
    out = std::move(typed);
  } else if constexpr (requires(T & t, FieldReader & r) { t.Fields(r); }) {
    if (!Expect(json, pointer, json.is_object(), "an object of fields")) return;
    FieldReader nested(json, pointer, context_, typeid(T));
    out.Fields(nested);
    nested.ReportUnknown(TypeRegistry::NameOf(typeid(T)));
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be read from files");
  }
}

}  // namespace vantle
