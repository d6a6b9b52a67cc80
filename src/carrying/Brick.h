#pragma once
// Brick: a loose brick that flies in an arc onto a backpack slot, and later jumps in an arc
// onto a place of a house. Both flights are timed sequences that step once a frame; a newer
// flight of the same brick ends the older one, so two never pull one brick apart.

#include <functional>
#include <memory>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"

namespace vantle {

class Backpack;
class Brick;
class GameData;
class GameplayData;
class Transform;

// Told with the brick when a flight has ended.
using BrickAction = std::function<void(Brick&)>;

class Brick : public Component {
 public:
  // Takes the shared tuning before the first frame.
  void OnStart() override;

  // Starts the flight onto the next slot of `backpack`: the brick counts as carried by it at
  // once, lands on its slot after `travelTime` seconds of game time wherever the backpack has
  // gone meanwhile, and becomes its child. `onFinish` (may be empty) is told on landing.
  void SendToBackpack(Backpack& backpack, BrickAction onFinish);
  // Starts the jump to `other`, taking `travelTime` seconds per unit of its distance now and
  // ending at its rotation now. `onFinish` (may be empty) is told on landing.
  void JumpToTransform(Transform& other, BrickAction onFinish);

  // Its slot index in a backpack, -1 when it is not in one.
  int currentPosition = -1;
  // Set by the first flight, never reset: a touched brick is not picked up again.
  bool collected = false;
  // Resting on its backpack slot: its flight there has ended and it has not left since.
  bool carried = false;

  std::shared_ptr<const GameData> _gameData;

 private:
  const GameplayData& Tuning();
  // The running flight's number; a flight that finds a newer one ends.
  int flight_ = 0;

  static Sequence FlyToBackpack(Ref<Brick> self, Ref<Backpack> backpack, BrickAction onFinish, int flight);
  static Sequence Jump(Ref<Brick> self, Ref<Transform> target, BrickAction onFinish, int flight);
};

}  // namespace vantle
