#include "ui/FirstLevelGuide.h"

#include <algorithm>

#include "flow/LevelManager.h"
#include "flow/VantleController.h"
#include "gameplay/AiManager.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/Soldier.h"
#include "platform/objects/Log.h"
#include "platform/store/Preferences.h"
#include "ui/LevelHintBanner.h"

namespace vantle {

bool FirstLevelGuide::Pending() {
  return VantleController::Current() && LevelManager::Instance().Level() == 0 && CurrentStep() < Done;
}

const std::string& FirstLevelGuide::TextOf(int step) const {
  switch (step) {
    case Collect:
      return collectText;
    case Take:
      return takeText;
    default:
      return beatText;
  }
}

void FirstLevelGuide::Follow(MyPlayer* leader) {
  watched_ = Ref<MyPlayer>(leader);
  std::fill(std::begin(done_), std::end(done_), false);
  neutral_.clear();
  red_.Reset();
  if (leader) leader->onGetBuilding.Register(*this, &FirstLevelGuide::Took);
}

void FirstLevelGuide::Watch(const MyPlayer& leader) {
  const AiManager* registry = AiManager::TryInstance();
  if (!registry) return;
  if (!done_[Collect]) {
    // A soldier neutral in the last frame that follows the leader now: collected in the field,
    // not from a building of its own.
    done_[Collect] = std::any_of(neutral_.begin(), neutral_.end(), [&](const Ref<Soldier>& entry) {
      const Soldier* soldier = entry.Get();
      return soldier && soldier->currentLeader.Get() == &leader;
    });
    neutral_.clear();
    for (const Ref<Soldier>& entry : registry->soldiers)
      if (const Soldier* soldier = entry.Get(); soldier && soldier->currentColor == Colors::NEUTRAL)
        neutral_.push_back(entry);
  }
  if (!done_[Beat]) {
    // The registry lists the rivals not yet beaten: one it listed and no longer lists is beaten.
    const auto listed = [&](const EnemyAI* rival) {
      return std::any_of(registry->enemyAis.begin(), registry->enemyAis.end(),
                         [&](const Ref<EnemyAI>& entry) { return entry.Get() == rival; });
    };
    if (const EnemyAI* rival = red_.Get())
      done_[Beat] = !listed(rival);
    else
      for (const Ref<EnemyAI>& entry : registry->enemyAis)
        if (EnemyAI* candidate = entry.Get(); candidate && candidate->currentColor == Colors::RED)
          red_ = entry;
  }
}

void FirstLevelGuide::StandDown() {
  if (LevelHintBanner* line = banner.Get(); line && shown_ >= 0 && line->Showing()) line->Release();
  shown_ = -1;
}

void FirstLevelGuide::OnUpdate() {
  MyPlayer* leader = MyPlayer::instance.Get();
  if (leader != watched_.Get()) Follow(leader);
  if (!leader || !Pending()) {
    StandDown();
    return;
  }
  Watch(*leader);
  int step = CurrentStep();
  while (step < Done && done_[step]) {
    Log::Info("Guide step done: {}", TextOf(step));
    guideStep.SetValue(++step);
    Preferences::Save();  // kept even if the game stops before its next save
  }
  if (step >= Done) {
    StandDown();
    return;
  }
  // Off play the banner has gone with the in-game screen; it comes back with it.
  LevelHintBanner* line = banner.Get();
  if (!line || !VantleController::GameplayRunning()) return;
  if (shown_ == step && line->Showing()) return;
  if (line->Showing() && !line->held()) return;  // a level's own hint has the banner first
  line->ShowHeld(TextOf(step));
  shown_ = step;
  Log::Info("Guide: {}", TextOf(step));
}

}  // namespace vantle
