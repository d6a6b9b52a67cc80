#pragma once
// ItemTrigger: the trigger volume round a loose brick. When the player's leader walks into
// it carrying a backpack with room, the brick flies onto the backpack; a full backpack leaves
// it lying, and a brick already collected is never picked up again.

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class Backpack;
class Brick;
class Player;

// The first backpack on the leader's object or its children, or nullptr.
Backpack* BackpackOf(const Player& leader);

class ItemTrigger : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("brick", brick);
  }

  void OnTriggerEnter(Collider& other) override;

  Ref<Brick> brick;
};

}  // namespace vantle
