#include "flow/RunLevel.h"

#include <algorithm>

#include "carrying/House.h"
#include "core/DataManager.h"
#include "economy/LevelReward.h"
#include "flow/EndLevelStep.h"
#include "flow/FinishChunk.h"
#include "flow/LevelData.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace vantle {

// Built at creation, before any agent of the scene walks: the scene's navigation mesh is
// made from the walkable ground there is at its first use, and the pieces carry it.
void RunLevel::OnCreate() { Build(); }

void RunLevel::Build() {
  const std::shared_ptr<LevelsData> table =
      levels ? levels : LevelsDataOf(DataManager::Instance().GetGameData());
  if (!table) {
    Log::Error("RunLevel: no table of levels to build from");
    return;
  }
  const std::shared_ptr<LevelData> level = table->GetLevelData(levelId);
  if (!level) {
    Log::Error("RunLevel: no level '{}' to build", levelId);
    return;
  }
  creator_ = std::make_unique<LevelCreator>(gameObject().scene());
  creator_->CreateLevel(level.get(), &table->StartPrefab(), &table->FinishPrefab());
  for (const Ref<Chunk>& piece : creator_->Chunks())
    if (Chunk* chunk = piece.Get())
      for (House* house : chunk->gameObject().GetComponentsInChildren<House>(true)) {
        houses_.emplace_back(*house);
        house->onFilled.Register(*this, &RunLevel::HouseFilled);
      }
}

// The finish line lays its steps out before its first frame, so they are looked for until
// they are there.
void RunLevel::OnUpdate() {
  if (steps_.empty()) Listen();
}

void RunLevel::Listen() {
  if (!creator_) return;
  for (const Ref<Chunk>& piece : creator_->Chunks())
    if (Chunk* chunk = piece.Get())
      for (EndLevelStep* step : chunk->gameObject().GetComponentsInChildren<EndLevelStep>(false)) {
        steps_.emplace_back(*step);
        step->onReached.Register(*this, &RunLevel::Reached);
      }
}

void RunLevel::OnDestroy() {
  if (creator_) creator_->DeleteOldLevelIfCreated();
}

void RunLevel::Reached(EndLevelStep& step) {
  if (LevelReward* reward = LevelReward::TryInstance()) reward->SetMultiplier(step.number);
  for (const Ref<Chunk>& piece : creator_->Chunks())
    if (FinishChunk* finish = dynamic_cast<FinishChunk*>(piece.Get()))
      if (ParticleSystem* confetti = finish->ConfettiFx.Get()) confetti->Play();
}

// Each house pays once, and shows its roof.
void RunLevel::HouseFilled() {
  for (const Ref<House>& entry : houses_) {
    House* house = entry.Get();
    if (!house || !house->IsFull()) continue;
    if (std::find(paid_.begin(), paid_.end(), entry) != paid_.end()) continue;
    paid_.push_back(entry);
    if (LevelReward* reward = LevelReward::TryInstance()) reward->AddBonus(houseBonus);
    if (Transform* roof = house->transform().Find("Roof")) roof->gameObject().SetActive(true);
  }
}

}  // namespace vantle
