#pragma once
// GatherHint: says why walking the leader alone into a building does nothing. Whenever the
// player's leader, with no soldier in its army, stands in the trigger volume of a building it
// could send soldiers to (a neutral or a rival's one) for `dwell` seconds of play, the
// building's hint shows `text` for `showFor` seconds, at most once every `interval` seconds of
// game time. One stay counts once: the leader leaves or gains a soldier before it is told
// again. Set on the world's interface; it tells nothing outside play.

#include <string>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class Building;
class BuildingTrigger;
class Player;

class GatherHint : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("text", text);
    v("interval", interval);
    v("dwell", dwell);
    v("showFor", showFor);
  }

  void OnUpdate() override;

  // The building of another colour in whose trigger volume `leader` stands, or nullptr.
  static Building* BuildingReached(const Player& leader);

  std::string text = "Gather soldiers first";
  float interval = 10;  // seconds of game time from one showing to the next at the earliest [0, 600]
  // Seconds the leader stands there first, so a soldier still running in can take it [0, 10].
  float dwell = 0.5f;
  float showFor = 3;  // seconds of game time the line stays [0.5, 30]

 private:
  struct Site {
    Ref<Building> building;
    std::vector<Ref<BuildingTrigger>> triggers;  // shown or not
  };
  Building* Reached(const Player& leader);

  std::vector<Site> sites_;  // the registry's buildings, in its order
  std::vector<BuildingTrigger*> live_;
  Ref<Building> at_;   // where the empty-handed leader stands
  double since_ = 0;   // game time it came there
  bool told_ = false;  // this stay has had its turn
  bool shown_ = false;
  double lastShown_ = 0;  // game time
};

}  // namespace vantle
