#pragma once
// VictoryTrigger and FailTrigger: zones that recognise the player's leader entering them and
// do nothing more; a level that wants them to end play binds that itself.

#include "platform/objects/Component.h"

namespace vantle {

class VictoryTrigger : public Component {
 public:
  template <typename V>
  void Fields(V&) {}
  void OnTriggerEnter(Collider& other) override;
};

class FailTrigger : public Component {
 public:
  template <typename V>
  void Fields(V&) {}
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace vantle
