#pragma once
// PlayerDefeat: the rule that beats the human player, the mirror of the one that beats a
// computer leader. While the in-game screen shows, the player has lost once nothing of its
// colour is left on the field: no soldier (following, stationed, running into a building or
// fighting) and no building. It then calls VantlePlayer::Die, once.
//
// It judges only a leader it has seen holding something, so the empty leader of a level
// scene that is still being replaced (a retry reloads it) never counts as beaten.

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class Player;

class PlayerDefeat : public Component {
 public:
  template <typename V>
  void Fields(V&) {}

  void OnUpdate() override;

  // Whether anything of `leader`'s colour is left in the level.
  static bool HasAnythingLeft(const Player& leader);

 private:
  Ref<Player> _watched;  // the leader last seen holding something
};

}  // namespace vantle
