/*
 * Registers the flow's components, level assets and plain data records under text names, in one
 * function. Some entries add operations, bound to member functions, or limits on a field. Those
 * names are strings, so renaming a class, method or field in C++ leaves them unchanged here, and a
 * limit such as FinishLine's "count" has to match the name used in that type's Fields.
 */
#include "flow/FlowTypes.h"

#include "flow/Chunk.h"
#include "flow/EndLevelStep.h"
#include "flow/FinishChunk.h"
#include "flow/FinishLine.h"
#include "flow/GameManager.h"
#include "flow/LevelController.h"
#include "flow/LevelData.h"
#include "flow/LevelManager.h"
#include "flow/LevelTriggers.h"
#include "flow/LoadingWorldController.h"
#include "flow/PlayerController.h"
#include "flow/RunLevel.h"
#include "flow/TempFinishLine.h"
#include "flow/VantleController.h"
#include "flow/VantlePlayer.h"
#include "platform/content/Registration.h"

namespace vantle {

void RegisterFlowTypes() {
  // Restart has an empty body here; the operation that reloads the level is GameManager's.
  Register<LevelManager>("LevelManager")
      .Operation("CreateNewLevel", &LevelManager::CreateNewLevel)
      .Operation("DeleteOldLevel", &LevelManager::DeleteOldLevel)
      .Operation("GoToLevel", &LevelManager::GoToLevel)
      .Operation("NextLevel", &LevelManager::NextLevel)
      .Operation("Restart", &LevelManager::Restart);
  Register<LevelController>("LevelController");
  Register<LoadingWorldController>("LoadingWorldController").Range("MinTimeLoading", 0, 10);
  Register<GameManager>("GameManager")
      .Operation("Victory", &GameManager::Victory)
      .Operation("Fail", &GameManager::Fail)
      .Operation("Restart", &GameManager::Restart);
  // Victory called here skips GameManager::Victory's own call to the player.
  Register<VantleController>("VantleController")
      .Operation("StartGame", &VantleController::StartGame)
      .Operation("WinLevel", &VantleController::WinLevel)
      .Operation("Victory", &VantleController::Victory)
      .Operation("ShowVictory", &VantleController::ShowVictory)
      .Operation("Fail", &VantleController::Fail)
      .Operation("LoadMenuWindow", &VantleController::LoadMenuWindow)
      .Operation("Get200Money", &VantleController::Get200Money);
  Register<VantlePlayer>("VantlePlayer")
      .Operation("Init", &VantlePlayer::Init)
      .Operation("Reset", &VantlePlayer::Reset)
      .Operation("StartGame", &VantlePlayer::StartGame)
      .Operation("Die", &VantlePlayer::Die)
      .Operation("Revive", &VantlePlayer::Revive)
      .Operation("Victory", &VantlePlayer::Victory)
      .Operation("StopGame", &VantlePlayer::StopGame);
  Register<RunLevel>("RunLevel").Range("houseBonus", 0, 1000).MostPerScene(1);
  Register<PlayerController>("PlayerController")
      .Operation("FindPlayerAndChangeIt", &PlayerController::FindPlayerAndChangeIt);

  // Levels built from pieces, and what ends them.
  Register<ChunkData>("ChunkData");
  Register<Chunk>("Chunk");
  // The second type argument is the C++ base. ChunkData::Chunk() asks a template for a Chunk, and
  // a finish piece carries this derived type.
  Register<FinishChunk, Chunk>("FinishChunk");
  Register<LevelData>("LevelData");
  Register<LevelSelectData>("LevelSelectData");
  Register<LevelsData>("LevelsData");
  // The lower limit keeps scale off zero, which FinishLine::Setup divides by; 0.01 gives the label
  // an x scale of 300.
  Register<EndLevelConfig>("EndLevelConfig").Range("number", 0, 1000).Range("scale", 0.01, 100);
  // Run by name, AnimateColor acts as if the leader had arrived: it ends the level, unless a step
  // of the line was reached before.
  Register<EndLevelStep>("EndLevelStep")
      .Operation("AnimateColor", &EndLevelStep::AnimateColor)
      .Range("number", 0, 1000);
  Register<EndLevelStepTrigger>("EndLevelStepTrigger");
  // Setup can be run again because it starts over from RowStart. count is read by Build at start,
  // so a later change adds no steps.
  Register<FinishLine>("FinishLine").Operation("Setup", &FinishLine::Setup).Range("count", 0, 100);
  Register<TempFinishLine>("TempFinishLine").Operation("Finish", &TempFinishLine::Finish);
  Register<VictoryTrigger>("VictoryTrigger");
  Register<FailTrigger>("FailTrigger");
}

}  // namespace vantle
