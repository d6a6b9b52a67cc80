/*
 * Hooks the soldier's onFight event at creation and answers it with one sound at this object's
 * transform.
 */
#include "feedback/FightSound.h"

#include "effects/SoundManager.h"
#include "gameplay/Soldier.h"
#include "platform/objects/GameObject.h"

namespace vantle {

void FightSound::OnCreate() {
  // An object without a Soldier registers nothing and stays silent.
  if (Soldier* soldier = gameObject().GetComponent<Soldier>())
    soldier->onFight.Register(*this, &FightSound::Play);
}

void FightSound::Play(Soldier*) { SoundManager::Instance().PlayAudio(sound, transform()); }

}  // namespace vantle
