#pragma once
// RunLevel: the scene component of a run level. When its scene loads it builds the level its
// `levelId` names from its table of such levels (`levels`, else GameData.levelsData): the start
// piece, the level's pieces and the finish piece, end to end; when the scene goes it removes
// them. It turns what the player does on the track into the victory reward: the multiplier
// of the finish step reached, and `houseBonus` coins for a house filled on the way.

#include <memory>
#include <string>
#include <vector>

#include "flow/LevelCreator.h"
#include "flow/LevelData.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class EndLevelStep;
class House;

class RunLevel : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("levels", levels);
    v("levelId", levelId);
    v("houseBonus", houseBonus);
  }

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // The built level, or nullptr when it could not be built (logged).
  const LevelCreator* creator() const { return creator_.get(); }
  // The built pieces' houses and finish steps (the steps once their finish line has laid
  // them out, before the first frame of play).
  const std::vector<Ref<House>>& houses() const { return houses_; }
  const std::vector<Ref<EndLevelStep>>& steps() const { return steps_; }

  // The table the level comes from. Named by the run level's scene rather than by the game
  // data, which every scene and test loads: the track pieces load only with a run level.
  std::shared_ptr<LevelsData> levels;
  std::string levelId;  // the LevelData to build
  int houseBonus = 30;  // coins for each house filled [0, 1000]

 private:
  void Build();
  void Listen();
  void Reached(EndLevelStep& step);
  void HouseFilled();

  std::unique_ptr<LevelCreator> creator_;
  std::vector<Ref<House>> houses_;
  std::vector<Ref<EndLevelStep>> steps_;
  std::vector<Ref<House>> paid_;
};

}  // namespace vantle
