/*
 * Hands an enabled framing to the first CameraFollow found; without one, nothing happens.
 */
#include "gameplay/CameraFraming.h"

#include "gameplay/CameraFollow.h"
#include "platform/objects/Engine.h"

namespace vantle {

void CameraFraming::OnEnable() {
  if (CameraFollow* follow = FindFirst<CameraFollow>()) follow->Use(*this);
}

}  // namespace vantle
