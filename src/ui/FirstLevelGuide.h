#pragma once
// FirstLevelGuide: the steps a new player is walked through on the first level, after the
// menu's hand has shown the stick: "Collect soldiers", "Take a building", "Beat the red
// leader", one at a time on the in-game screen's banner (held there while play runs, never
// in the way of a tap), each until the player has done it:
//   collect  the leader's army grows by a soldier that was neutral
//   take     a building falls to the player's team
//   beat     the red rival is beaten
// A step done before its turn (in the same play of the level) is passed over when it comes;
// a level's own hint on the banner goes first.
// The steps done are kept in the preference store ("GuideStep": how many), saved as each is
// done, so none comes back in a later play or after a restart; from the second level on the
// guide shows nothing. Set on the world's interface, next to the screens.

#include <string>
#include <vector>

#include "core/PersistentInt.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class EnemyAI;
class LevelHintBanner;
class MyPlayer;
class Soldier;

class FirstLevelGuide : public Component {
 public:
  static constexpr const char* kStepKey = "GuideStep";
  enum Step : int { Collect = 0, Take = 1, Beat = 2, Done = 3 };

  template <typename V>
  void Fields(V& v) {
    v("banner", banner);
    v("collectText", collectText);
    v("takeText", takeText);
    v("beatText", beatText);
  }

  void OnUpdate() override;

  // The first step not done yet, as stored (Done once all are).
  int CurrentStep() { return guideStep.Value(); }
  // Whether the guide still has a step for this play: a game-flow controller, the first
  // level and a step left.
  bool Pending();
  const std::string& TextOf(int step) const;

  Ref<LevelHintBanner> banner;  // the in-game screen's "Level Hint"
  std::string collectText = "Collect soldiers";
  std::string takeText = "Take a building";
  std::string beatText = "Beat the red leader";
  PersistentInt guideStep{kStepKey, 0, 0, Done};

 private:
  void Follow(MyPlayer* leader);  // each level brings its own leader
  void Watch(const MyPlayer& leader);
  void Took() { done_[Take] = true; }
  void StandDown();

  Ref<MyPlayer> watched_;
  bool done_[Done] = {};               // in this play of the level
  std::vector<Ref<Soldier>> neutral_;  // the neutral soldiers of the last frame
  Ref<EnemyAI> red_;
  int shown_ = -1;  // the step on the banner
};

}  // namespace vantle
