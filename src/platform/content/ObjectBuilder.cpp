/*
 * Builds the objects of a scene or template file in two passes over the same JSON. Build walks the
 * nodes recursively: it makes each object or template copy with its components, applies the common
 * keys and registers the id, then descends into the children. Component fields are not read on the
 * way but queued with a pointer into the JSON. ReadFields must therefore run after the last Build,
 * when ids_ is complete, and while the document is still alive and unchanged. Problems are
 * collected through the shared context_, and building carries on past them where it can, so one
 * load can report several.
 */
#include "platform/content/ObjectBuilder.h"

#include "platform/content/ContentLibrary.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Quoted.h"

namespace vantle {

namespace {

// The keys an object node may have, and those a template instance may have.
const std::initializer_list<std::string_view> kObjectKeys = {"name",   "id",        "tag",        "layer",
                                                             "active", "transform", "components", "children"};
// An instance has "overrides" where a plain object has "components": its components come from the
// template and can be adjusted, not listed anew.
const std::initializer_list<std::string_view> kInstanceKeys = {
    "template", "name", "id", "tag", "layer", "active", "transform", "overrides", "children"};

}  // namespace

// context_ keeps the addresses of the library, the problem list and this builder's own ids_. The
// first two must outlive the builder, and a copied builder would still look ids up in the
// original's map.
ObjectBuilder::ObjectBuilder(ContentLibrary& library, const std::string& file,
                             std::vector<ContentProblem>& problems, Scene target)
    : library_(library), target_(target) {
  context_.library = &library;
  context_.file = file;
  context_.problems = &problems;
  context_.ids = &ids_;
}

GameObject* ObjectBuilder::Build(const Json& node, const std::string& pointer, Transform* parent, int depth) {
  constexpr int kDeepest = 64;  // deeper hierarchies are a broken file, not a scene
  // The root has depth 0, so depth 64 is still built and 65 is refused. The limit also bounds this
  // function's recursion. Levels inside a template's copy are not counted here.
  if (depth > kDeepest) {
    context_.Problem(pointer, "objects are nested more than " + std::to_string(kDeepest) + " deep");
    return nullptr;
  }
  if (!node.is_object()) {
    context_.Problem(pointer, "expected an object, found " + Shown(node));
    return nullptr;
  }
  GameObject* object = MakeObject(node, pointer, parent);
  if (!object) return nullptr;
  // Only objects without a parent are recorded; the rest hang below one of these or below the
  // parent the caller passed in.
  if (!parent) roots_.push_back(object);
  // A template's copy brings its whole tree; a plain node's children count on their own.
  if (node.contains("template")) {
    // Runs before the node's own children are built. Each of those counts itself in its own Build
    // call, so counting after them would count them twice.
    for (Component* component : object->GetComponentsInChildren<Component>(true)) Count(*component, pointer);
  } else {
    for (const auto& component : object->components()) Count(*component, pointer);
  }
  ApplyCommon(*object, node, pointer);
  if (const auto found = node.find("children"); found != node.end()) {
    const Json& children = *found;
    if (!children.is_array()) {
      context_.Problem(pointer + "/children", "expected a list of objects");
    } else {
      // The result is ignored on purpose: an unusable child is skipped with its subtree, and its
      // siblings are still built and checked.
      for (size_t i = 0; i < children.size(); ++i)
        Build(children[i], pointer + "/children/" + std::to_string(i), &object->transform(), depth + 1);
    }
  }
  return object;
}

// Returns nullptr only for an instance whose template is misnamed or unavailable, and does so
// before copying, so no half-made object stays behind. Components are added here because Build
// counts them right after.
GameObject* ObjectBuilder::MakeObject(const Json& node, const std::string& pointer, Transform* parent) {
  Engine& engine = Engine::Current();
  const bool instance = node.contains("template");
  ReportUnknownKeys(node, pointer, instance ? kInstanceKeys : kObjectKeys,
                    instance ? " of a template instance" : " of an object", context_);
  if (!instance) {
    GameObject& object = engine.CreateObject("Object", target_);
    if (parent) object.transform().SetParent(parent, false);
    if (const auto found = node.find("components"); found != node.end())
      AddComponents(object, *found, pointer + "/components");
    return &object;
  }
  const Json& name = node["template"];
  if (!name.is_string()) {
    context_.Problem(pointer + "/template", "expected a template name, found " + Shown(name));
    return nullptr;
  }
  GameObject* source = library_.Template(name.get<std::string>(), context_, pointer + "/template");
  if (!source) return nullptr;
  GameObject& copy = engine.CopyTree(*source, target_, parent);
  // Applied while the copy holds just what the template gave it. The node's own "children" are
  // built later, so a child path in an override can't reach them.
  if (const auto found = node.find("overrides"); found != node.end())
    ApplyOverrides(copy, *found, pointer + "/overrides");
  return &copy;
}

// Starts from the object's current values, so a key left out keeps what the template's copy or the
// new object already had. Unknown keys are not reported here, since MakeObject has checked the
// node's keys.
void ObjectBuilder::ApplyCommon(GameObject& object, const Json& node, const std::string& pointer) {
  FieldReader reader(node, pointer, context_);
  std::string name = object.name();
  std::string tag = object.tag();
  int layer = object.layer();
  bool active = object.activeSelf();
  reader("name", name);
  reader("tag", tag);
  reader("layer", layer);
  reader("active", active);
  if (layer < 0 || layer > 31) context_.Problem(pointer + "/layer", "a layer is a number from 0 to 31");
  object.SetName(name);
  object.SetTag(tag);
  // A bad layer has been reported by now; clamping keeps the object valid while the rest of the
  // file is checked, so 40 becomes 31.
  object.SetLayer(std::clamp(layer, 0, 31));
  object.SetActive(active);
  if (const auto found = node.find("transform"); found != node.end())
    ReadTransform(object.transform(), *found, pointer + "/transform");
  if (const auto found = node.find("id"); found != node.end()) {
    const Json& id = *found;
    if (!id.is_string() || id.get_ref<const std::string&>().empty()) {
      context_.Problem(pointer + "/id", "expected an id text, found " + Shown(id));
    } else if (!ids_.emplace(id.get_ref<const std::string&>(), &object).second) {
      context_.Problem(pointer + "/id",
                       "the id " + Quoted(id.get_ref<const std::string&>()) + " is used twice in this file");
    }
  }
}

void ObjectBuilder::ReadTransform(Transform& transform, const Json& json, const std::string& pointer) {
  if (!json.is_object()) {
    context_.Problem(pointer, "expected {\"position\", \"rotation\", \"scale\"}, found " + Shown(json));
    return;
  }
  FieldReader reader(json, pointer, context_);
  // Beginning with the current values lets an instance move a template's copy without repeating
  // its rotation and scale.
  glm::vec3 position = transform.localPosition();
  glm::quat rotation = transform.localRotation();
  glm::vec3 scale = transform.localScale();
  reader("position", position);
  reader("rotation", rotation);
  // A single number scales all three axes: "scale": 2 gives (2, 2, 2). Any other form is read as a
  // vector.
  if (json.contains("scale") && json["scale"].is_number()) {
    float uniform = scale.x;
    reader("scale", uniform);
    scale = glm::vec3(uniform);
  } else {
    reader("scale", scale);
  }
  reader.ReportUnknown("Transform");
  transform.SetLocalPosition(position);
  transform.SetLocalRotation(rotation);
  transform.SetLocalScale(scale);
}

void ObjectBuilder::AddComponents(GameObject& object, const Json& list, const std::string& pointer) {
  if (!list.is_array()) {
    context_.Problem(pointer, "expected a list of components, found " + Shown(list));
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = pointer + "/" + std::to_string(i);
    const Json& entry = list[i];
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      context_.Problem(at, "expected a component {\"type\": name, \"fields\": {...}}");
      continue;
    }
    const std::string type = entry["type"].get<std::string>();
    const TypeEntry* registered = TypeRegistry::FindByName(type);
    // Tested before the registry result, so Transform gets its own message whether or not it is
    // registered.
    if (type == "Transform") {
      context_.Problem(at + "/type", "an object's Transform is given by \"transform\", not as a component");
    } else if (!registered || registered->kind != TypeEntry::Kind::Component) {
      context_.Problem(at + "/type", "unknown component type " + Quoted(type));
    } else if (!registered->addTo) {
      context_.Problem(at + "/type", type + " cannot be made from a file (it has no default constructor)");
    } else {
      // The component exists from here on, but its fields wait for ReadFields, because they may
      // refer to objects not yet built.
      Queue(registered->addTo(object), entry, at);
    }
  }
}

// Each entry picks a component of the copy, on its root or on the child named by a path, and
// queues fields for it. A bad entry is skipped and the others still apply. Two overrides of one
// component are both queued and read in list order.
void ObjectBuilder::ApplyOverrides(GameObject& instance, const Json& list, const std::string& pointer) {
  if (!list.is_array()) {
    context_.Problem(pointer, "expected a list of overrides");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = pointer + "/" + std::to_string(i);
    const Json& entry = list[i];
    if (!entry.is_object() || !entry.contains("component") || !entry["component"].is_string()) {
      context_.Problem(at, "expected an override {\"component\": type, \"fields\": {...}}");
      continue;
    }
    GameObject* object = &instance;
    if (entry.contains("child")) {
      Transform* child =
          entry["child"].is_string() ? instance.transform().Find(entry["child"].get<std::string>()) : nullptr;
      if (!child) {
        context_.Problem(at + "/child", "the template has no child " + Shown(entry["child"]));
        continue;
      }
      object = &child->gameObject();
    }
    const std::string type = entry["component"].get<std::string>();
    Component* target = FindComponentNamed(*object, type);
    if (!target) {
      context_.Problem(at + "/component", Quoted(object->name()) + " has no component " + Quoted(type));
      continue;
    }
    Queue(*target, entry, at);
  }
}

// Serves both AddComponents and ApplyOverrides, so it passes over the keys either of them has
// handled. "enabled" takes effect at once, while the fields are only remembered.
void ObjectBuilder::Queue(Component& component, const Json& entry, const std::string& pointer) {
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type" || key == "component" || key == "child" || key == "fields") continue;
    if (key == "enabled" && it->is_boolean()) {
      component.SetEnabled(it->get<bool>());
      continue;
    }
    context_.Problem(PointerTo(pointer, key), key == "enabled" ? "expected true or false, found " + Shown(*it)
                                                               : "unknown key '" + key + "' of a component");
  }
  if (!entry.contains("fields")) return;
  const Json& fields = entry["fields"];
  if (!fields.is_object()) {
    context_.Problem(pointer + "/fields", "expected an object of fields, found " + Shown(fields));
    return;
  }
  // Stores the address of the JSON, not a copy, which ties the queue to the lifetime of the
  // document given to Build.
  pending_.push_back({Ref<Component>(component), &fields, pointer + "/fields"});
}

void ObjectBuilder::Count(const Component& component, const std::string& pointer) {
  // Walks the type and its registered bases, so a subtype uses up its base's allowance too. A
  // limit of zero or less means no limit.
  for (const TypeEntry* entry : TypeRegistry::Chain(typeid(component))) {
    if (entry->mostPerScene <= 0) continue;
    // With a limit of 1, the first component makes the count 1 and passes, the second makes it 2
    // and is reported, and a third makes it 3 and is passed over.
    if (++counts_[entry->name] != entry->mostPerScene + 1) continue;  // said once, where it tips over
    context_.Problem(pointer, "one " + entry->name + " too many: a scene holds at most " +
                                  std::to_string(entry->mostPerScene));
  }
}

void ObjectBuilder::ReadFields() {
  for (const Pending& pending : pending_) {
    Component* component = pending.component.Get();
    // The Ref may have lost its component since it was queued; there is nothing left to fill then.
    if (!component) continue;
    const TypeEntry* entry = TypeRegistry::Find(typeid(*component));
    const std::string typeName = TypeRegistry::NameOf(*component);
    FieldReader reader(*pending.fields, pending.pointer, context_, typeid(*component));
    // A type registered without a Fields method has no readComponent. ReportUnknown still runs for
    // it, so the keys in its "fields" are checked all the same.
    if (entry && entry->readComponent) entry->readComponent(*component, reader);
    reader.ReportUnknown(typeName);
  }
}

}  // namespace vantle
