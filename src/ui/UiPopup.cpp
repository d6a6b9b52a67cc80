/*
 * Shows a popup at once and lets OnUpdate fade it after Close. Close only sets `hide` and fires
 * onClose, so handlers run before the fade does. Show clears `hide` and restores the alpha, so it
 * can interrupt a fade.
 */
#include "ui/UiPopup.h"

#include "platform/objects/GameObject.h"
#include "ui/Fading.h"
#include "ui/PopupManager.h"

namespace vantle {

void UiPopup::Show() {
  if (CanvasGroup* group = canvasGroup.Get()) group->alpha = 1;
  hide = false;
  gameObject().SetActive(true);
  Play();
  onShow.Call();
}

void UiPopup::Close() {
  hide = true;
  onClose.Call();
}

void UiPopup::OnUpdate() {
  if (hide) FadeStep(gameObject(), canvasGroup.Get(), hideSpeed);
}

void UiPopup::Play() { RestartTweens(tweens); }

void UiPopup::Rewind() {
  for (const Ref<Tween>& entry : tweens)
    if (Tween* tween = entry.Get()) tween->PlayBackward();
}

void UiPopup::AddPopup() {
  if (PopupManager* manager = PopupManager::instance.Get()) manager->AddPopupToQueue(*this);
}

void UiPopup::GetTweens() {
  // Emptied first, so a repeated call lists no tween twice.
  tweens.clear();
  for (Tween* tween : GetComponentsInChildren<Tween>(true)) tweens.emplace_back(tween);
}

void UiPopup::Reset() { canvasGroup = Ref<CanvasGroup>(GetComponent<CanvasGroup>()); }

}  // namespace vantle
