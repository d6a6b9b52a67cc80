#pragma once
// Manager<T>: the find-or-create lookup of a service component. `Instance()` returns the
// live instance: the one last created, else the first found in the loaded scenes, else a new
// one on a new object named after T. It never fails, but an instance it had to create has
// none of the values a scene would have given it, so configured services live in the world
// scene. A derived class that extends OnCreate calls Manager<T>::OnCreate() first.

#include "platform/objects/Engine.h"

namespace vantle {

template <typename T>
class Manager : public Component {
 public:
  static T& Instance() {
    if (T* live = _instance.Get()) return *live;
    _instance = FindFirst<T>();
    if (T* found = _instance.Get()) return *found;
    GameObject& object = CreateObject(TypeRegistry::NameOf(typeid(T)));
    return object.AddComponent<T>();  // its OnCreate fills the slot
  }

  // The creation step: the newest instance wins.
  void OnCreate() override { _instance = Ref<T>(static_cast<T*>(this)); }

 protected:
  static inline Ref<T> _instance;
};

}  // namespace vantle
