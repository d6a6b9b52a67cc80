#pragma once
// MomentFeedback: the feel of the moments of play, bound in the world scene rather than
// called by gameplay. It listens to the events the game already raises and plays the
// effects the game offers:
//   a soldier joins the player's leader   "+1" over it, a pop whose pitch climbs with a run
//   a soldier lands a hit on a building   a hit sound from the building
//   the player takes a building           "CAPTURED!" in its colour, a burst in its colour,
//                                         a small camera punch, its sound and a medium haptic
//   a rival takes one of the player's     "LOST!" in the rival's colour, its sound and a
//                                         light haptic
//   the last rival is beaten              a slow motion back to normal, the victory sound
//   the player's leader is beaten         a big shake, the failure sound
// Each effect is skipped when its service is missing from the scene. The camera and clock
// effects hold back on their own while the player's reduce-motion switch is on. Every
// building's own change of colour is its CaptureAnimation's, whoever takes it.

#include <string>

#include <glm/vec3.hpp>

#include "core/Colors.h"
#include "platform/objects/AnimationCurve.h"
#include "platform/objects/Color.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class Building;
class MyPlayer;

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
    v("capturedText", capturedText);
    v("lostText", lostText);
    v("lostSound", lostSound);
    v("momentTextSize", momentTextSize);
    v("momentTextHeight", momentTextHeight);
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
  // A building changed hands; `former` is the colour it had.
  void Taken(Building* building, Colors former);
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
  std::string capturedText = "CAPTURED!";
  std::string lostText = "LOST!";
  std::string lostSound = "Lost";
  float momentTextSize = 72;
  float momentTextHeight = 5.4f;  // over the building's count and emblem
  float burstHeight = 3.2f;       // just over the tent, so the burst shows against the sky and grass
  std::string victorySound = "Victory";
  float slowMotionFrom = 0.2f;
  float slowMotionDuration = 1;  // seconds of game time
  AnimationCurve slowMotionCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  std::string failSound = "Fail";

 private:
  void Captured(Building& building, Colors team);
  void Lost(Building& building, Colors rival);
  void FloatText(const std::string& text, const glm::vec3& position, float size, const Color& color);

  Ref<MyPlayer> _watched;
};

}  // namespace vantle
