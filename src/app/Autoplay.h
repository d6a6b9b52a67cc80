#pragma once
// Autoplay: a simple bot that plays the game as a person would. It reads only what shows on
// screen (the leaders, their army sizes, the soldiers and the buildings with their colours,
// health and stationed soldiers) and acts only through the stick axes, plus the taps a
// person gives the menu, victory and failure screens.
//
// Its plan, re-chosen twice a second or when the target goes: take a neutral building the
// army can finish, else attack a rival building the army outnumbers, else hunt a rival
// leader with a smaller army, else collect at an own building with three or more soldiers
// waiting, else gather the nearest neutral soldier, else go to an own building with any
// soldier waiting, else wait at home for production.

#include <optional>
#include <type_traits>

#include <glm/vec3.hpp>

#include "gameplay/Building.h"
#include "gameplay/Player.h"
#include "gameplay/Soldier.h"
#include "platform/objects/Ref.h"

namespace vantle {

class Autoplay {
 public:
  static constexpr double DecisionSeconds = 0.5;
  static constexpr double ScreenTapSeconds = 1;  // a person glances at a screen before tapping

  // Before each frame (after Input::BeginFrame): sets the stick for it.
  void Step();

 private:
  struct Target {
    template <typename T>
    static Target To(T& object) {
      Target target;
      if constexpr (std::is_base_of_v<Building, T>) target.building = Ref<Building>(object);
      if constexpr (std::is_base_of_v<Soldier, T>) target.soldier = Ref<Soldier>(object);
      if constexpr (std::is_base_of_v<Player, T>) target.leader = Ref<Player>(object);
      return target;
    }
    Ref<Building> building;
    Ref<Soldier> soldier;
    Ref<Player> leader;
    std::optional<glm::vec3> Position() const;
  };

  void Play(Player& leader);
  void HandleScreens();
  Target Choose(const Player& leader) const;
  bool StillWorthIt(const Player& leader) const;
  void Steer(const Player& leader, const glm::vec3& goal) const;

  Target target_;
  double decidedAt_ = -1e9;
  double screenSince_ = 0;
  const void* screen_ = nullptr;
};

}  // namespace vantle
