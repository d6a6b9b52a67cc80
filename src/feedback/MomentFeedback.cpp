/*
 * Turns gameplay events into sound, floating text, camera, haptic and slow-motion effects. OnStart
 * binds the controller's win and the player's death, while OnUpdate binds the leader and the
 * buildings whenever a different leader appears. Taken sorts a change of ownership into Captured,
 * Lost or nothing by comparing colours with the leader held in _watched. That reference is the
 * state the handlers share, so OnUpdate sets it before it registers them.
 */
#include "feedback/MomentFeedback.h"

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
#include "gameplay/MyPlayer.h"
#include "gameplay/Soldier.h"
#include "gameplay/TeamColors.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Log.h"

namespace vantle {

void MomentFeedback::OnStart() {
  // Looked up once, so the controller has to exist by now for the victory effects to be bound.
  if (VantleController* controller = VantleController::Current())
    controller->onLevelWon.Register(*this, &MomentFeedback::LevelWon);
  VantlePlayer::Instance().onDie.Register(*this, &MomentFeedback::LeaderBeaten);
}

void MomentFeedback::OnUpdate() {
  MyPlayer* leader = MyPlayer::instance.Get();
  if (!leader || leader == _watched.Get()) return;
  // Storing the leader limits the registrations below to one pass per leader; without it they
  // would be repeated every frame.
  _watched = Ref<MyPlayer>(leader);
  leader->onGetSoldier.Register(*this, &MomentFeedback::Recruited);
  // A level's buildings have all joined its registry by its leader's first frame.
  if (AiManager* registry = AiManager::TryInstance())
    for (const Ref<Building>& entry : registry->buildings)
      if (Building* building = entry.Get()) {
        building->onHit.Register(*this, &MomentFeedback::Hit);
        building->onTaken.Register(*this, &MomentFeedback::Taken);
      }
}

namespace {

// A line of the debug log for each moment the player hears, with when it happened, so a
// recording of the game can be checked against it.
void Note(const char* moment) {
  // Recruited, Captured and LevelWon write this line; hits, losses and the leader's defeat do not.
  Log::Debug("Moment {} at frame {}, {:.3f} s", moment, Time::frameCount(), Time::realtimeSinceStartup());
}

}  // namespace

void MomentFeedback::Hit(Building* building) {
  SoundManager::Instance().PlayAudio(hitSound, building->transform());
}

void MomentFeedback::Recruited() {
  // The unchecked dereference relies on OnUpdate having set _watched before registering this
  // handler.
  const MyPlayer& leader = *_watched;
  if (leader.soldiers.empty()) return;
  const Soldier* soldier = leader.soldiers.back().Get();  // the one that just joined
  if (!soldier) return;
  FloatText(recruitText, soldier->transform().position() + glm::vec3(0, recruitTextHeight, 0),
            recruitTextSize, Color::White());
  SoundManager::Instance().PlayAudioWithPitch(recruitSound, 1, recruitPitchIncrease, recruitMaxPitch,
                                              recruitPitchReset);
  Note("recruit");
}

// Only what concerns the player is played up: its own captures and its own losses.
// Captures among rivals show in the building's colour change alone.
void MomentFeedback::Taken(Building* building, Colors former) {
  const MyPlayer* player = _watched.Get();
  if (!player || !building) return;
  // This relies on currentColor already holding the new owner. With a blue player, red to blue is
  // a capture, blue to red is a loss shown in red, and red to green matches neither branch.
  if (building->currentColor == player->currentColor)
    Captured(*building, player->currentColor);
  else if (former == player->currentColor)
    Lost(*building, building->currentColor);
}

void MomentFeedback::Captured(Building& building, Colors team) {
  const Color color = ColorEntry(TeamColors().TextConfig, team);
  const glm::vec3 where = building.transform().position();
  // Both heights are offsets from the building's own position: with the defaults, a building at y
  // = 0 gets its text at 5.4 and its burst at 3.2.
  FloatText(capturedText, where + glm::vec3(0, momentTextHeight, 0), momentTextSize, color);
  if (CameraShakeUI* shaker = CameraShakeUI::TryInstance()) shaker->SetSmallShake();
  SoundManager::Instance().PlayAudio(captureSound, building.transform());
  Note("capture");
  VibrationManager::Instance().MediumVibration();
  if (EffectsController* effects = EffectsController::TryInstance())
    effects->PlayExplosion(where + glm::vec3(0, burstHeight, 0), color);
}

void MomentFeedback::Lost(Building& building, Colors rival) {
  FloatText(lostText, building.transform().position() + glm::vec3(0, momentTextHeight, 0), momentTextSize,
            ColorEntry(TeamColors().TextConfig, rival));
  SoundManager::Instance().PlayAudio(lostSound, building.transform());
  VibrationManager::Instance().SmallVibration();
}

void MomentFeedback::FloatText(const std::string& text, const glm::vec3& position, float size,
                               const Color& color) {
  if (TextManager* texts = TextManager::TryInstance()) texts->PlayText(text, position, size, color);
}

void MomentFeedback::LevelWon() {
  // The manager receives a pointer to this component's own curve, so the curve must stay alive for
  // as long as the manager reads it.
  if (TimeManager* time = TimeManager::TryInstance())
    time->StartSlowMotionWithCurve(slowMotionDuration, slowMotionFrom, &slowMotionCurve);
  SoundManager::Instance().PlaySound(victorySound);
  Note("victory");
}

void MomentFeedback::LeaderBeaten() {
  if (CameraShakeUI* shaker = CameraShakeUI::TryInstance()) shaker->SetBigShake();
  SoundManager::Instance().PlaySound(failSound);
}

}  // namespace vantle
