/*
 * Links the player's onDie event to a tween, which must be assigned before OnStart dereferences
 * it.
 */
#include "feedback/PlayFail.h"

#include "flow/VantlePlayer.h"

namespace vantle {

void PlayFail::OnStart() { VantlePlayer::Instance().onDie.Register(*fail, &Tween::PlayForward); }

}  // namespace vantle
