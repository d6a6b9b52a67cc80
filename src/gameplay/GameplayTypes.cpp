#include "gameplay/GameplayTypes.h"

#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/BuildingTrigger.h"
#include "gameplay/CameraFollow.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/PlayerDefeat.h"
#include "gameplay/Soldier.h"
#include "gameplay/TeamEmblem.h"
#include "platform/content/Registration.h"

namespace vantle {

void RegisterGameplayTypes() {
  using SoldierState = Soldier::SoldierState;
  RegisterEnum<SoldierState>("SoldierState", {{"IDLE", SoldierState::IDLE},
                                              {"FOLLOW", SoldierState::FOLLOW},
                                              {"BUILDING", SoldierState::BUILDING},
                                              {"FIGHTING", SoldierState::FIGHTING}});
  using EnemyState = EnemyAI::EnemyState;
  RegisterEnum<EnemyState>("EnemyState", {{"FIND_SOLDIERS", EnemyState::FIND_SOLDIERS},
                                          {"FIND_BUILDINGS", EnemyState::FIND_BUILDINGS}});
  Register<Soldier>("Soldier").Operation("UpdateColor", &Soldier::UpdateColor);
  Register<Player>("Player")
      .Operation("Lose", &Player::Lose)
      .Operation("ShowLabel", &Player::ShowLabel)
      .Operation("FindBuilding", &Player::FindBuilding)
      .Operation("UpdateColor", &Player::UpdateColor);
  Register<MyPlayer, Player>("MyPlayer");
  Register<EnemyAI, Player>("EnemyAI").Operation("Decide", &EnemyAI::Decide);
  Register<Building>("Building")
      .Operation("UpdateColor", &Building::UpdateColor)
      .Operation("BlockBuilding", &Building::BlockBuilding)
      .Operation("CreateSoldier", &Building::CreateSoldier);
  Register<BuildingTrigger>("BuildingTrigger");
  Register<CameraFollow>("CameraFollow").Operation("Test", &CameraFollow::Test);
  Register<PlayerDefeat>("PlayerDefeat");
  Register<TeamEmblem>("TeamEmblem");
  Register<AiManager>("AiManager").Operation("CheckWin", &AiManager::CheckWin);
}

}  // namespace vantle
