#pragma once
// NewcomerAutoplay: the autoplay bot playing as a first-time player, to measure how hard the
// levels are for one. It looks at the first menu a long while before touching anything, then
// taps through the screens at a person's pace. It never plans: every little while it picks
// the nearest thing that looks worth going for (a neutral soldier; a neutral building once the
// army is about half its health; a rival building once it has a few soldiers; its own building
// where soldiers wait; a rival leader close by), with no care for danger or army sizes. Its
// thumb lags what it saw by a reaction time and wobbles a little, slowly. It still walks round
// what it sees, by the navigation path, and a run level it plays along the track like the
// expert (RunAutoplay), with the same lag and wobble. The lag is in what it goes for: it
// heads for the place it saw a reaction time ago (a thing it has just chosen, or where a
// rival stood), from where its leader is now. A stick that merely lagged would circle a
// soldier for ever: each turn comes too late to catch it.

#include <cstdint>
#include <deque>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/RunAutoplay.h"
#include "platform/objects/Ref.h"

namespace vantle {

class AiManager;
class MyPlayer;
class Player;
class RunLevel;
class Transform;
class UiWindow;

class NewcomerAutoplay {
 public:
  // Seconds it looks at a screen before tapping it: the first menu of the run, later menus,
  // the victory and failure screens.
  static constexpr float MinimumFirstLookSeconds = 10;
  static constexpr float MaximumFirstLookSeconds = 30;
  static constexpr float MinimumMenuSeconds = 2;
  static constexpr float MaximumMenuSeconds = 5;
  static constexpr float MinimumEndSeconds = 1;
  static constexpr float MaximumEndSeconds = 3;
  // The stick follows what it saw this long ago.
  static constexpr double ReactionSeconds = 0.4;
  // Seconds between two looks round for the nearest thing to chase.
  static constexpr float MinimumThinkSeconds = 0.4f;
  static constexpr float MaximumThinkSeconds = 0.8f;
  // The thumb's wobble: at most this many degrees off, a new lean every so many seconds.
  static constexpr float WobbleDegrees = 20;
  static constexpr float MinimumWobbleSeconds = 0.6f;
  static constexpr float MaximumWobbleSeconds = 1.5f;
  // The army it takes to a rival building.
  static constexpr int32_t FewSoldiers = 3;
  // Metres within which a rival leader is chased.
  static constexpr float NearRival = 12;

  // Seconds it looks at `screen`, just shown, before tapping it; drawn from the engine's
  // generator.
  float LookSeconds(const UiWindow* screen) const;
  // It has tapped a screen: the run's first look is over.
  void Tapped() { tapped_ = true; }
  // The stick for this frame of play, on a battle level or the run level `run`.
  glm::vec2 Stick(MyPlayer& leader, const RunLevel* run);
  // No level is being played: what it saw and chased is forgotten.
  void Rest();

 private:
  // Where the thing it chases is; it looks round for the nearest now and then.
  std::optional<glm::vec3> Chase(const MyPlayer& leader, double now);
  Ref<Transform> LookRound(const Player& leader, const AiManager& registry) const;
  std::optional<glm::vec3> Delayed(const std::optional<glm::vec3>& goal, double now);
  glm::vec2 Wobbled(glm::vec2 stick, double now);

  struct Seen {
    double at;
    std::optional<glm::vec3> goal;  // nowhere: the stick let go
  };

  bool tapped_ = false;
  Ref<Transform> target_;  // what it chases until the next look round
  double thinkAt_ = 0;
  std::deque<Seen> seen_;  // places it meant to go, oldest first, back to the reaction time
  float wobbleFrom_ = 0;   // radians
  float wobbleTo_ = 0;
  double wobbleSince_ = 0;
  double wobbleUntil_ = 0;
  RunAutoplay run_;
};

}  // namespace vantle
