// FieldReader: references to objects, components, templates and assets, and bindings.
#include <cmath>
#include <limits>

#include "platform/content/ContentLibrary.h"
#include "platform/content/FieldReader.h"
#include "platform/objects/Quoted.h"

namespace vantle {

namespace {

// Shared wording for the message ResolveObject gives when a value is neither null nor an object
// with one of the two keys.
const char* const kReferenceForm = "a reference: null, {\"object\": id} or {\"template\": name}";

// Stops at the first key outside the list and hands it back in `unknown`, so a caller can name it
// and point at it; an empty object passes. The iterator's key() only works on JSON objects, so
// callers must know they hold one before calling.
bool HasOnlyKeys(const nlohmann::json& json, std::initializer_list<const char*> keys, std::string& unknown) {
  for (auto it = json.begin(); it != json.end(); ++it) {
    bool known = false;
    for (const char* key : keys) known = known || it.key() == key;
    if (!known) {
      unknown = it.key();
      return false;
    }
  }
  return true;
}

}  // namespace

// Has three outcomes, and `found` tells apart the two that return nullptr. A JSON null is a valid
// empty reference: found is true and nothing is reported. A reference that can't be resolved
// leaves found false. Otherwise the object comes back with found true.
GameObject* FieldReader::ResolveObject(const Json& json, const std::string& pointer, bool& found) const {
  found = false;
  if (json.is_null()) {
    found = true;
    return nullptr;
  }
  std::string unknown;
  if (!json.is_object() || (!json.contains("object") && !json.contains("template"))) {
    context_.Problem(pointer, std::string("expected ") + kReferenceForm + ", found " + Shown(json));
    return nullptr;
  }
  // "component" is accepted here but not looked at; a caller that wants one passes the same JSON
  // on to ResolveComponent.
  if (!HasOnlyKeys(json, {"object", "template", "child", "component"}, unknown)) {
    context_.Problem(PointerTo(pointer, unknown), "unknown key " + Quoted(unknown) + " in a reference");
    return nullptr;
  }
  GameObject* object = nullptr;
  if (json.contains("object")) {
    const Json& id = json["object"];
    if (!Expect(id, pointer + "/object", id.is_string(), "an object id")) return nullptr;
    if (!context_.ids) {
      context_.Problem(pointer + "/object", "this file has no objects to refer to");
      return nullptr;
    }
    // The map holds only the ids registered so far. ObjectBuilder reads component fields after all
    // its objects are built, which is what lets a reference name an object that stands later in
    // the file.
    auto target = context_.ids->find(id.get<std::string>());
    if (target == context_.ids->end()) {
      context_.Problem(pointer + "/object",
                       "dangling reference: no object has the id " + Quoted(id.get<std::string>()));
      return nullptr;
    }
    object = target->second;
  } else {
    const Json& name = json["template"];
    if (!Expect(name, pointer + "/template", name.is_string(), "a template name")) return nullptr;
    object = context_.library->Template(name.get<std::string>(), context_, pointer + "/template");
    if (!object) return nullptr;
  }
  if (json.contains("child")) {
    const Json& path = json["child"];
    if (!Expect(path, pointer + "/child", path.is_string(), "a child path such as \"Body/Hand\""))
      return nullptr;
    // The path starts below the object or template just resolved, so {"template": "Guard",
    // "child": "Body/Hand"} ends at Hand inside the template itself, not inside a copy.
    Transform* child = object->transform().Find(path.get<std::string>());
    if (!child) {
      context_.Problem(pointer + "/child",
                       Quoted(object->name()) + " has no child " + Quoted(path.get<std::string>()));
      return nullptr;
    }
    object = &child->gameObject();
  }
  // Set only once every step has succeeded, so each early return above leaves it false.
  found = true;
  return object;
}

// Returns nullptr both when no "component" key is given, which reports nothing, and when the name
// is wrong or not found, which does. A caller that requires a component must test for the key
// itself first, as ReadBinding does.
Component* FieldReader::ResolveComponent(GameObject& object, const Json& json,
                                         const std::string& pointer) const {
  if (!json.contains("component")) return nullptr;
  const Json& name = json["component"];
  if (!Expect(name, pointer + "/component", name.is_string(), "a component type name")) return nullptr;
  if (Component* component = FindComponentNamed(object, name.get<std::string>())) return component;
  context_.Problem(pointer + "/component",
                   Quoted(object.name()) + " has no component " + Quoted(name.get<std::string>()));
  return nullptr;
}

std::shared_ptr<Asset> FieldReader::ResolveAsset(const Json& json, const std::string& pointer) const {
  std::string unknown;
  // The order matters: is_object comes first because HasOnlyKeys may only walk an object. Unlike
  // in ResolveObject, a surplus key gets the general message and is not named.
  if (!json.is_object() || !json.contains("asset") || !HasOnlyKeys(json, {"asset"}, unknown)) {
    context_.Problem(pointer, "expected an asset reference {\"asset\": name}, found " + Shown(json));
    return nullptr;
  }
  const Json& name = json["asset"];
  if (!Expect(name, pointer + "/asset", name.is_string(), "an asset name")) return nullptr;
  return context_.library->LoadAsset(name.get<std::string>(), context_, pointer + "/asset");
}

// Expects an object that has the key "childrenOf", which it reads without checking. The list is
// empty after a problem, but also, with nothing reported, when "childrenOf" is null or the parent
// has no children.
std::vector<Ref<Transform>> FieldReader::ChildrenOf(const Json& json, const std::string& pointer) const {
  std::vector<Ref<Transform>> children;
  std::string unknown;
  if (!HasOnlyKeys(json, {"childrenOf"}, unknown)) {
    context_.Problem(PointerTo(pointer, unknown), "unknown key " + Quoted(unknown) + " beside childrenOf");
    return children;
  }
  bool found = false;
  GameObject* parent = ResolveObject(json["childrenOf"], pointer + "/childrenOf", found);
  if (parent)
    for (Transform* child : parent->transform().children()) children.emplace_back(child);
  return children;
}

// Checks shape, target, component, operation and argument in that order and stops at the first
// failure. `out` is assigned only at the very end, so a refused binding leaves it as it was.
void FieldReader::ReadBinding(const Json& json, const std::string& pointer, Binding& out) const {
  if (!Expect(json, pointer, json.is_object(), "a binding {\"target\": reference, \"operation\": name}"))
    return;
  std::string unknown;
  if (!HasOnlyKeys(json, {"target", "operation", "argument"}, unknown)) {
    context_.Problem(PointerTo(pointer, unknown), "unknown key " + Quoted(unknown) + " in a binding");
    return;
  }
  if (!json.contains("target") || !json.contains("operation")) {
    context_.Problem(pointer, "a binding needs a \"target\" and an \"operation\"");
    return;
  }
  const Json& target = json["target"];
  bool found = false;
  GameObject* object = ResolveObject(target, pointer + "/target", found);
  if (!object) {
    // A null target resolves without a complaint, so it has to be reported here; with found false
    // a second message would only repeat the failure.
    if (found) context_.Problem(pointer + "/target", "a binding needs a target");
    return;
  }
  // Tested before ResolveComponent, which would return nullptr for the absent key without a word.
  if (!target.contains("component")) {
    context_.Problem(pointer + "/target",
                     "a binding's target names its component: {\"object\": id, \"component\": type}");
    return;
  }
  Component* component = ResolveComponent(*object, target, pointer + "/target");
  if (!component) return;
  const Json& operation = json["operation"];
  if (!Expect(operation, pointer + "/operation", operation.is_string(), "an operation name")) return;
  const std::string typeName = TypeRegistry::NameOf(*component);
  // typeid of the dereferenced component gives its runtime type, so the lookup starts from the
  // subtype actually on the object, not from Component.
  const OperationInfo* info = TypeRegistry::FindOperation(typeid(*component), operation.get<std::string>());
  if (!info) {
    context_.Problem(pointer + "/operation",
                     typeName + " has no operation " + Quoted(operation.get<std::string>()));
    return;
  }
  Argument argument;
  const std::string argumentPointer = pointer + "/argument";
  const bool given = json.contains("argument");
  // Without an "argument", value merely refers to the whole binding so that the reference has
  // something to bind to. It is not read then: the next check returns for kinds that need an
  // argument, and the None case doesn't use it.
  const Json& value = given ? json["argument"] : json;
  if (info->argument != ArgumentKind::None && !given) {
    context_.Problem(pointer, typeName + "." + operation.get<std::string>() + " needs an \"argument\"");
    return;
  }
  // The type stored must match the registered kind exactly, since the callers made by
  // TypeBuilder::Operation fetch it with std::get<int>, std::get<float> and so on. For None,
  // `argument` keeps its default value.
  switch (info->argument) {
    case ArgumentKind::None:
      if (given) {
        context_.Problem(argumentPointer,
                         typeName + "." + operation.get<std::string>() + " takes no argument");
        return;
      }
      break;
    case ArgumentKind::Int: {
      double whole = 0;
      if (!ReadNumber(value, argumentPointer, whole, std::numeric_limits<int>::lowest(), std::ldexp(1.0, 31),
                      true))
        return;
      argument = static_cast<int>(whole);
      break;
    }
    case ArgumentKind::Float: {
      double number = 0;
      // JSON numbers arrive as doubles. With float's own limits as bounds, 1e39 is out of range
      // here, before the cast, whose result would be undefined for it.
      if (!ReadNumber(value, argumentPointer, number, -std::numeric_limits<float>::max(),
                      std::numeric_limits<float>::max(), false))
        return;
      argument = static_cast<float>(number);
      break;
    }
    case ArgumentKind::Bool:
      if (!Expect(value, argumentPointer, value.is_boolean(), "true or false")) return;
      argument = value.get<bool>();
      break;
    case ArgumentKind::String:
      if (!Expect(value, argumentPointer, value.is_string(), "a text")) return;
      argument = value.get<std::string>();
      break;
  }
  out = Binding{Ref<Component>(component), operation.get<std::string>(), std::move(argument)};
}

}  // namespace vantle
