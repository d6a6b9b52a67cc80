/*
 * Shows and hides single windows and switches between them through the controller's list. Hide
 * only sets a flag, and OnUpdate does the fading, so a window being left is still active while the
 * next one appears.
 */
#include "ui/UiWindow.h"

#include <algorithm>

#include "flow/VantleController.h"
#include "platform/objects/GameObject.h"
#include "ui/Fading.h"

namespace vantle {

void UiWindow::Show() {
  if (CanvasGroup* group = canvasGroup.Get()) group->alpha = 1;
  hide = false;
  gameObject().SetActive(true);  // a window first switched on here is created here
  Play();
  onShow.Call();
}

void UiWindow::Hide() {
  hide = true;
  onHide.Call();
}

void UiWindow::OnUpdate() {
  if (hide) FadeStep(gameObject(), canvasGroup.Get(), hideSpeed);
}

void UiWindow::Play() { RestartTweens(tweens); }

void UiWindow::CleanTweens() {
  // Drops only the entries whose reference is empty; the others keep their order.
  std::erase_if(tweens, [](const Ref<Tween>& tween) { return tween.IsEmpty(); });
}

void UiWindow::GetTweens() {
  tweens.clear();
  for (Tween* tween : GetComponentsInChildren<Tween>(true)) tweens.emplace_back(tween);
}

void UiWindow::Reset() { canvasGroup = Ref<CanvasGroup>(GetComponent<CanvasGroup>()); }

void UiWindow::ShowMatching(const KindTest& isKind) {
  VantleController* controller = VantleController::Current();
  // Checked before anything changes: with no matching window, the loop below would hide every
  // screen and show none.
  if (!controller || !FindFirst(isKind)) return;
  // A handler may switch screens again; walk a copy so the list cannot move under us.
  const std::vector<Ref<UiWindow>> screens = controller->allScreens;
  for (const Ref<UiWindow>& entry : screens) {
    UiWindow* window = entry.Get();
    if (!window) continue;
    if (isKind(*window)) {
      window->Show();
      controller->onScreenLoaded.Call(window);
      // Stored after the event, so handlers still find the previous screen here. With several
      // matches the last one stays.
      controller->currentScreen = entry;
    } else {
      window->Hide();
    }
  }
}

UiWindow* UiWindow::FindFirst(const KindTest& isKind) {
  VantleController* controller = VantleController::Current();
  if (!controller) return nullptr;
  // List order decides which of several matching windows is returned.
  for (const Ref<UiWindow>& entry : controller->allScreens)
    if (UiWindow* window = entry.Get(); window && isKind(*window)) return window;
  return nullptr;
}

}  // namespace vantle
