#pragma once
// MomentFeedback: the feel of the moments of play, bound in the world scene rather than
// called by gameplay. It listens to the events the game already raises and plays the
// effects of this folder:
//   a soldier joins the player's leader   "+1" over it, a pop whose pitch climbs with a run
//   a soldier lands a hit on a building   a hit sound from the building
//   the player's leader takes a building  a small shake, its sound, a medium haptic and a
//                                         burst over the building in the player's colour
//   the last rival is beaten              a slow motion back to normal, the victory sound
//   the player's leader is beaten         a big shake, the failure sound
// Each effect is skipped when its service is missing from the scene. The camera and clock
// effects hold back on their own while the player's reduce-motion switch is on.

#include <string>

#include "platform/objects/AnimationCurve.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class Building;
class MyPlayer;
class Player;

class MomentFeedback : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("recruitText", recruitText);
    v("recruitTextSize", recruitTextSize);
    v("recruitTextHeight", recruitTextHeight);
    v("recruitSound", recruitSound);
    v("recruitPitchIncrease", recruitPitchIncrease);
    v("recruitPitchReset", recruitPitchReset);
    v("recruitMaxPitch", recruitMaxPitch);
    v("hitSound", hitSound);
    v("captureSound", captureSound);
    v("burstHeight", burstHeight);
    v("victorySound", victorySound);
    v("slowMotionFrom", slowMotionFrom);
    v("slowMotionDuration", slowMotionDuration);
    v("slowMotionCurve", slowMotionCurve);
    v("failSound", failSound);
  }

  void OnStart() override;  // listens to the game-flow controller and the player's state
  // Follows the level's leader and buildings, which every level brings anew.
  void OnUpdate() override;

  void Recruited();
  void Hit(Building* building);
  void Captured();
  void LevelWon();
  void LeaderBeaten();

  std::string recruitText = "+1";
  float recruitTextSize = 40;
  float recruitTextHeight = 2.2f;  // above the soldier's feet
  std::string recruitSound = "Pop";
  float recruitPitchIncrease = 0.05f;
  float recruitPitchReset = 0.5f;  // seconds without a recruit before the pitch falls back
  float recruitMaxPitch = 2;
  std::string hitSound = "Hit";
  std::string captureSound = "Capture";
  float burstHeight = 3.2f;  // just over the tent, so the burst shows against the sky and grass
  std::string victorySound = "Victory";
  float slowMotionFrom = 0.2f;
  float slowMotionDuration = 1;  // seconds of game time
  AnimationCurve slowMotionCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  std::string failSound = "Fail";

  // The building `leader` has just taken: the one of its colour a hit has just emptied
  // (a capture leaves it at health 0 until it is handed over), else the nearest of its colour.
  static Building* TakenBuilding(const Player& leader);

 private:
  Ref<MyPlayer> _watched;
};

}  // namespace vantle
