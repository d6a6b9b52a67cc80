#pragma once
// ObjectBuilder: turns the object nodes of a scene or template file into objects of a scene
// that is not yet live. First every object, component and template copy is made (so that
// references can point forward), then every component's fields are read.

#include <map>
#include <string>
#include <vector>

#include "platform/content/FieldReader.h"

namespace vantle {

class ObjectBuilder {
 public:
  using Json = nlohmann::json;

  ObjectBuilder(ContentLibrary& library, const std::string& file, std::vector<ContentProblem>& problems,
                Scene target);

  // Pass one: the node and its children, under `parent`; nullptr when the node is unusable.
  GameObject* Build(const Json& node, const std::string& pointer, Transform* parent, int depth = 0);
  // Pass two: the fields of every component built.
  void ReadFields();
  // Everything built, so that a failed load can take it away again.
  const std::vector<GameObject*>& roots() const { return roots_; }

 private:
  struct Pending {
    Ref<Component> component;
    const Json* fields;
    std::string pointer;
  };

  GameObject* MakeObject(const Json& node, const std::string& pointer, Transform* parent);
  void ApplyCommon(GameObject& object, const Json& node, const std::string& pointer);
  void ReadTransform(Transform& transform, const Json& json, const std::string& pointer);
  void AddComponents(GameObject& object, const Json& list, const std::string& pointer);
  void ApplyOverrides(GameObject& instance, const Json& list, const std::string& pointer);
  void Queue(Component& component, const Json& entry, const std::string& pointer);
  // Counts a component built at `pointer` against its types' MostPerScene.
  void Count(const Component& component, const std::string& pointer);

  ContentLibrary& library_;
  Scene target_;
  std::map<std::string, GameObject*> ids_;
  LoadContext context_;
  std::vector<Pending> pending_;
  std::vector<GameObject*> roots_;
  std::map<std::string, int> counts_;  // components built, by registered type with a limit
};

}  // namespace vantle
