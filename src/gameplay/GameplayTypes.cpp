/*
 * Gives the gameplay enums and components their registered names, along with the methods offered
 * as operations, the ranges of fields and how many a scene may hold. The enums go first, then the
 * components, with Player ahead of MyPlayer and EnemyAI, which name it as their base. Names in
 * Range calls, such as speedFactor, repeat those in the type's Fields, so a rename has to change
 * both.
 */
#include "gameplay/GameplayTypes.h"

#include "gameplay/AiManager.h"
#include "gameplay/ArmyLabelLift.h"
#include "gameplay/Building.h"
#include "gameplay/BuildingTrigger.h"
#include "gameplay/CameraFollow.h"
#include "gameplay/CameraFraming.h"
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
  // A further state needs an entry here and a case in EnemyAI::OnUpdate, which throws for a value
  // without one.
  RegisterEnum<EnemyState>("EnemyState", {{"FIND_SOLDIERS", EnemyState::FIND_SOLDIERS},
                                          {"FIND_BUILDINGS", EnemyState::FIND_BUILDINGS}});
  // What a level may place: the crowd steps 500 soldiers in about a millisecond.
  Register<Soldier>("Soldier").Operation("UpdateColor", &Soldier::UpdateColor).MostPerScene(500);
  Register<Player>("Player")
      .MostPerScene(8)
      .Operation("Lose", &Player::Lose)
      .Operation("ShowLabel", &Player::ShowLabel)
      .Operation("FindBuilding", &Player::FindBuilding)
      .Operation("UpdateColor", &Player::UpdateColor);
  // Bounds the starting value: play counts fightDelay down past 0, and FightEnemiesInRange waits
  // until it is below.
  Register<MyPlayer, Player>("MyPlayer").Range("fightDelay", 0, 10);
  Register<EnemyAI, Player>("EnemyAI")
      .Operation("Decide", &EnemyAI::Decide)
      .Range("speedFactor", 0.25, 3)
      .Range("startingSoldiers", 0, 6);
  Register<Building>("Building")
      .Operation("UpdateColor", &Building::UpdateColor)
      .Operation("BlockBuilding", &Building::BlockBuilding)
      .Operation("CreateSoldier", &Building::CreateSoldier)
      .MostPerScene(64)
      .Range("currentHealth", 1, 100)
      .Range("timeToProduceSoldier", 0.1, 60);
  Register<BuildingTrigger>("BuildingTrigger");
  // At speed 0 no gap is closed; at 100 a frame of 10 ms or longer closes it whole.
  Register<CameraFollow>("CameraFollow").Operation("Test", &CameraFollow::Test).Range("speed", 0, 100);
  // A fieldSize of 0 makes the field's min equal its max, so it is not valid and CameraFollow
  // keeps to the offset.
  Register<CameraFraming>("CameraFraming").Range("pitch", 0, 90).Range("fieldSize", 0, 10000);
  Register<ArmyLabelLift>("ArmyLabelLift").Range("liftPerRootOfArmy", 0, 10).Range("maxLift", 0, 20);
  Register<PlayerDefeat>("PlayerDefeat");
  Register<TeamEmblem>("TeamEmblem");
  Register<AiManager>("AiManager").Operation("CheckWin", &AiManager::CheckWin);
}

}  // namespace vantle
