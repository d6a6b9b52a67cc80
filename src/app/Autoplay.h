#pragma once
// Autoplay: a simple bot that plays the game as a person would. It reads only what shows on
// screen (the leaders, their army sizes, the soldiers and the buildings with their colours,
// health and stationed soldiers) and acts only through the stick axes, plus the taps a
// person gives the menu, victory and failure screens. It walks the way a person would, round
// the buildings rather than into them (the navigation mesh's path).
//
// Its plan, in order of preference: take a neutral building the army can finish, else hunt a
// rival leader with a smaller army, else attack a rival building the army outnumbers, else
// collect at an own building with three or more soldiers waiting, else gather the nearest
// neutral soldier, else wear down a rival leader that has no building left, else go to an own
// building with any soldier waiting, else wait at home for production. Places within reach of
// a rival leader whose army is no smaller are left alone: its fights would cost the army for
// nothing. A plan is kept until it is done or no longer worth it, so a rival whose army
// flickers between sizes does not turn the leader back and forth. After a long while without
// progress (no building gained, no rival beaten) it grows bold: nowhere is left alone, and
// any rival leader is worn down, since even trades move a level where every army has stopped
// growing. A run level it plays along its track (RunAutoplay). That is the expert; as a
// newcomer it plays as a first-time player instead (NewcomerAutoplay).

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/NewcomerAutoplay.h"
#include "app/RunAutoplay.h"
#include "gameplay/Building.h"
#include "gameplay/Player.h"
#include "gameplay/Soldier.h"
#include "platform/objects/Ref.h"

namespace vantle {

class AiManager;
class UiWindow;

// Who the bot plays as: `Expert` plays as well as it can; `Newcomer` as a first-time player.
enum class AutoplayProfile { Expert, Newcomer };

// "expert" or "newcomer"; nothing for any other name.
std::optional<AutoplayProfile> AutoplayProfileNamed(std::string_view name);
const char* AutoplayProfileName(AutoplayProfile profile);

class Autoplay {
 public:
  explicit Autoplay(AutoplayProfile profile = AutoplayProfile::Expert) : profile_(profile) {}
  AutoplayProfile profile() const { return profile_; }

  // A person takes a while to glance at a screen before tapping, and to think again; both
  // are drawn from the engine's generator, so each seed plays a game of its own.
  static constexpr float MinimumTapSeconds = 0.6f;
  static constexpr float MaximumTapSeconds = 1.4f;
  static constexpr float MinimumDecisionSeconds = 0.35f;
  static constexpr float MaximumDecisionSeconds = 0.65f;
  // A plan that has not come to an end by then is thought over again.
  static constexpr double LongestPlanSeconds = 8;
  // Seconds without progress after which the leader grows bold.
  static constexpr double PatienceSeconds = 45;
  // The smallest army sent to wear down a rival.
  static constexpr int32_t MinimumRaid = 3;
  static constexpr float CornerReached = 0.5f;  // metres: a corner this close is passed

  // Before each frame (after Input::BeginFrame): sets the stick for it.
  void Step();
  // Pushes the stick so the leader walks to `goal` by the way the navigation mesh gives.
  static void SteerTowards(const Player& leader, const glm::vec3& goal);
  // The stick that does so; zero once there.
  static glm::vec2 StickTowards(const Player& leader, const glm::vec3& goal);

 private:
  enum class Plan { None, TakeNeutral, Hunt, Attack, Collect, Gather, Raid, Wait };

  struct Target {
    template <typename T>
    static Target To(Plan plan, T& object) {
      Target target;
      target.plan = plan;
      if constexpr (std::is_base_of_v<Building, T>) target.building = Ref<Building>(object);
      if constexpr (std::is_base_of_v<Soldier, T>) target.soldier = Ref<Soldier>(object);
      if constexpr (std::is_base_of_v<Player, T>) target.leader = Ref<Player>(object);
      return target;
    }
    Plan plan = Plan::None;
    Ref<Building> building;
    Ref<Soldier> soldier;
    Ref<Player> leader;
    std::optional<glm::vec3> Position() const;
  };

  void Play(Player& leader);
  void HandleScreens();
  float LookSeconds(const UiWindow* screen) const;
  Target Choose(const Player& leader, const AiManager& registry) const;
  bool StillWorthIt(const Player& leader, const AiManager& registry) const;
  // No rival leader with an army at least `army` strong is within reach of `place`; anywhere
  // once bold.
  bool Safe(const AiManager& registry, const Component& place, int32_t army) const;
  void WatchProgress(const Player& leader, const AiManager& registry, double now);
  static glm::vec3 NextCorner(const Player& leader, const glm::vec3& goal);

  AutoplayProfile profile_;
  Target target_;
  Handle level_;           // the registry of the level being played
  int32_t buildings_ = 0;  // own buildings and rivals at the last look
  size_t rivals_ = 0;
  double progressAt_ = 0;
  bool bold_ = false;
  double decideAt_ = 0;  // a waiting plan is thought over from then
  double giveUpAt_ = 0;  // any plan is thought over from then
  double screenSince_ = 0;
  float tapAfter_ = 0;
  const void* screen_ = nullptr;
  RunAutoplay run_;            // the way through a run level
  NewcomerAutoplay newcomer_;  // all of the play as a newcomer, but for the taps themselves
};

}  // namespace vantle
