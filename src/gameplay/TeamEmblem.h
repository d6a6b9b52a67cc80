#pragma once
// TeamEmblem: the team's emblem over a leader or a building, so that teams are told apart by
// shape as well as colour (a player who does not see red from green still reads the field).
// It shows on a SpriteRenderer the emblem of the colour of the Building or Player it belongs
// to (itself or a parent), tinted in the team's text colour, and follows every change of
// owner.

#include <map>
#include <optional>
#include <string>

#include "core/Colors.h"
#include "platform/objects/Ref.h"
#include "platform/render/SpriteRenderer.h"

namespace vantle {

class Building;
class Player;

class TeamEmblem : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("sprite", sprite);
    v("emblems", emblems);
  }

  void OnCreate() override;  // finds the owner
  void OnUpdate() override;  // follows its colour

  // The colour of the owner; NEUTRAL without one.
  Colors OwnerColor() const;

  Ref<SpriteRenderer> sprite;
  // One shape per team: the sprite ids.
  std::map<Colors, std::string> emblems = DefaultEmblems();

  // The shipped shapes, also for whatever else shows a team by its emblem (the HUD, which
  // reads them every frame: made once).
  static const std::map<Colors, std::string>& DefaultEmblems() {
    static const std::map<Colors, std::string> shipped = {{Colors::NEUTRAL, "emblem-ring"},
                                                          {Colors::BLUE, "emblem-star"},
                                                          {Colors::RED, "emblem-triangle"},
                                                          {Colors::YELLOW, "emblem-diamond"},
                                                          {Colors::GREEN, "emblem-plus"}};
    return shipped;
  }

 private:
  void Show(Colors team);

  Ref<Building> building_;
  Ref<Player> player_;
  std::optional<Colors> shown_;  // the team last shown; none before the first
};

}  // namespace vantle
