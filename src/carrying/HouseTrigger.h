#pragma once
// HouseTrigger: the trigger volume by a house where the player's leader unloads its backpack,
// one brick every `interval` seconds of game time, the last picked up first. A brick still
// flying onto the backpack is not thrown on; the next one goes as soon as it has landed.

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class House;

class HouseTrigger : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("house", house);
    v("interval", interval);
  }

  // The first brick goes as the leader steps in.
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

  Ref<House> house;
  float interval = 0.15f;  // seconds of game time from one brick to the next [0, 10]

 private:
  float wait_ = 0;  // game time left until the next brick may go
};

}  // namespace vantle
