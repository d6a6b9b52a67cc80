#pragma once
// Scene: a value naming one scene of the running engine. It stays a valid value after its
// scene is unloaded (the name and build index still read), but isLoaded() turns false.

#include <cstdint>
#include <string>
#include <vector>

namespace vantle {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  Scene() = default;
  explicit Scene(uint32_t id) : id_(id) {}

  // Names a scene that this engine created at some time.
  bool IsValid() const;
  bool isLoaded() const;
  std::string name() const;
  int buildIndex() const;  // -1 for scenes outside the build list
  std::vector<GameObject*> GetRootGameObjects() const;
  uint32_t id() const { return id_; }

  friend bool operator==(Scene a, Scene b) = default;

 private:
  uint32_t id_ = 0;
};

}  // namespace vantle
