/*
 * Turns game events into sounds, shakes, texts, bursts and slow motion. OnStart subscribes once to
 * the game-flow controller and the player state, while OnUpdate watches for a new leader and then
 * subscribes to it and to the registered buildings. Recruited and Captured read the leader back
 * from _watched, so it is set before they are registered.
 */
#include "effects/MomentFeedback.h"

#include <glm/geometric.hpp>

#include "effects/CameraShake.h"
#include "effects/EffectsController.h"
#include "effects/SoundManager.h"
#include "effects/TextManager.h"
#include "effects/TimeManager.h"
#include "effects/VibrationManager.h"
#include "flow/VantleController.h"
#include "flow/VantlePlayer.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/FirstMinimum.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/Soldier.h"
#include "gameplay/TeamColors.h"

namespace vantle {

void MomentFeedback::OnStart() {
  if (VantleController* controller = VantleController::Current())
    controller->onLevelWon.Register(*this, &MomentFeedback::LevelWon);
  VantlePlayer::Instance().onDie.Register(*this, &MomentFeedback::LeaderBeaten);
}

void MomentFeedback::OnUpdate() {
  MyPlayer* leader = MyPlayer::instance.Get();
  // Registration runs once per change of leader rather than every frame; while there is no leader,
  // the last one stays in _watched.
  if (!leader || leader == _watched.Get()) return;
  _watched = Ref<MyPlayer>(leader);
  leader->onGetSoldier.Register(*this, &MomentFeedback::Recruited);
  leader->onGetBuilding.Register(*this, &MomentFeedback::Captured);
  // A level's buildings have all joined its registry by its leader's first frame.
  if (AiManager* registry = AiManager::TryInstance())
    for (const Ref<Building>& entry : registry->buildings)
      if (Building* building = entry.Get()) building->onHit.Register(*this, &MomentFeedback::Hit);
}

void MomentFeedback::Hit(Building* building) {
  SoundManager::Instance().PlayAudio(hitSound, building->transform());
}

void MomentFeedback::Recruited() {
  const MyPlayer& leader = *_watched;
  // Relies on the soldier being appended before the event is raised. An empty list or a destroyed
  // last entry skips both the text and the sound.
  if (leader.soldiers.empty()) return;
  const Soldier* soldier = leader.soldiers.back().Get();  // the one that just joined
  if (!soldier) return;
  if (TextManager* texts = TextManager::TryInstance())
    texts->PlayText(recruitText, soldier->transform().position() + glm::vec3(0, recruitTextHeight, 0),
                    recruitTextSize);
  // With the default fields, a quick run of recruits sounds at 1, 1.05, 1.1 and so on, reaching
  // the ceiling of 2 after about twenty rises.
  SoundManager::Instance().PlayAudioWithPitch(recruitSound, 1, recruitPitchIncrease, recruitMaxPitch,
                                              recruitPitchReset);
}

void MomentFeedback::Captured() {
  const MyPlayer& leader = *_watched;
  Building* building = TakenBuilding(leader);
  // When no building is found, the sound and the burst are placed at the leader instead.
  Transform& where = building ? building->transform() : leader.transform();
  if (CameraShakeUI* shaker = CameraShakeUI::TryInstance()) shaker->SetSmallShake();
  SoundManager::Instance().PlayAudio(captureSound, where);
  VibrationManager::Instance().MediumVibration();
  if (EffectsController* effects = EffectsController::TryInstance())
    effects->PlayExplosion(where.position() + glm::vec3(0, burstHeight, 0),
                           ColorEntry(TeamColors().TextConfig, leader.currentColor));
}

void MomentFeedback::LevelWon() {
  if (TimeManager* time = TimeManager::TryInstance())
    time->StartSlowMotionWithCurve(slowMotionDuration, slowMotionFrom, &slowMotionCurve);
  SoundManager::Instance().PlaySound(victorySound);
}

void MomentFeedback::LeaderBeaten() {
  if (CameraShakeUI* shaker = CameraShakeUI::TryInstance()) shaker->SetBigShake();
  SoundManager::Instance().PlaySound(failSound);
}

Building* MomentFeedback::TakenBuilding(const Player& leader) {
  const AiManager* registry = AiManager::TryInstance();
  if (!registry) return nullptr;
  // A building at health 0 wins over a closer one: if the leader owns a tent with 10 health beside
  // it and one with 0 further off, the further one is returned. Among several at 0, the first in
  // registry order is taken.
  for (const Ref<Building>& entry : registry->buildings)
    if (Building* building = entry.Get();
        building && building->currentColor == leader.currentColor && building->currentHealth <= 0)
      return building;
  // Reached when no building of the leader's colour is at 0 health, for example once the handover
  // has refilled it.
  return Nearest(registry->buildings, leader.transform().position(),
                 [&](const Building& building) { return building.currentColor == leader.currentColor; });
}

}  // namespace vantle
