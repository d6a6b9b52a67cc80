/*
 * Counts the level's buildings every frame and redraws the progress bar when a count has changed.
 */
#include "ui/LevelProgressionWidget.h"

#include <string>

#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/MyPlayer.h"

namespace vantle {

void LevelProgressionWidget::OnUpdate() {
  const AiManager* registry = AiManager::TryInstance();
  const MyPlayer* leader = MyPlayer::instance.Get();
  int owned = 0;
  int all = 0;
  // Without a registry or a leader both counts stay 0, which hides the bar just as a level without
  // buildings does.
  if (registry && leader) {
    for (const Ref<Building>& entry : registry->buildings) {
      const Building* building = entry.Get();
      if (!building) continue;
      ++all;
      if (building->currentColor == leader->currentColor) ++owned;
    }
  }
  // The starting counts of -1 match no real count, so the first frame gets past this even at 0/0.
  if (owned == owned_ && all == all_) return;  // the bar and its text change only with the counts
  owned_ = owned;
  all_ = all;
  // With 3 of 12 buildings owned the share is 0.25; the test keeps an empty level from dividing by
  // zero.
  share_ = all > 0 ? static_cast<float>(owned) / static_cast<float>(all) : 0.0f;
  if (RectTransform* bar = fill.Get()) bar->anchorMax.x = share_;
  if (TextLabel* text = label.Get()) text->text = std::to_string(owned) + "/" + std::to_string(all);
  if (CanvasGroup* bar = group.Get()) bar->alpha = all > 0 ? 1.0f : 0.0f;
}

}  // namespace vantle
