/*
 * Passes a retry on to the game manager and leaves the screen itself untouched.
 */
#include "ui/FailedScreen.h"

#include "flow/GameManager.h"

namespace vantle {

void FailedScreen::Restart() { GameManager::Instance().Restart(); }

}  // namespace vantle
