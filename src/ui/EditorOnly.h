#pragma once
// EditorOnly: switches its object off when it is created outside editor mode, for controls
// whose service exists only there (the rewarded-video button).

#include "platform/objects/Engine.h"

namespace vantle {

class EditorOnly : public Component {
 public:
  void OnCreate() override {
    if (!Engine::Current().isEditor()) gameObject().SetActive(false);
  }
};

}  // namespace vantle
