/*
 * Rewrites the level caption every frame, passing over a missing label.
 */
#include "ui/LevelText.h"

#include "flow/LevelManager.h"

namespace vantle {

void LevelText::OnUpdate() {
  if (TextLabel* shown = label.Get()) shown->text = "LEVEL " + LevelManager::Instance().GetLevelText();
}

}  // namespace vantle
