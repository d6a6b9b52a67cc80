/*
 * A popup goes from popupQueue to currentPopup when OnUpdate finds nothing current, and its
 * onClose brings it back here to be taken off both. The time scale is stopped and restored along
 * the way, with pausedFrom_ holding the scale to return to for as long as the pause lasts.
 */
#include "ui/PopupManager.h"

#include "flow/VantleController.h"
#include "platform/interface/Input.h"
#include "platform/objects/Clock.h"
#include "platform/objects/GameObject.h"
#include "ui/InGameScreen.h"

namespace vantle {

void PopupManager::OnCreate() {
  instance = Ref<PopupManager>(this);
  popups.clear();
  for (UiPopup* popup : GetComponentsInChildren<UiPopup>(true)) popups.emplace_back(popup);
  for (const Ref<UiPopup>& entry : popups) {
    if (UiPopup* popup = entry.Get()) {
      popup->gameObject().SetActive(true);
      popup->onClose.Register(*this, &PopupManager::OnPopupClose);
    }
  }
}

void PopupManager::OnDestroy() {
  if (pausedFrom_) Resume();  // never leave the game frozen behind a popup that is gone
}

void PopupManager::OnUpdate() {
  // Keys are read before a new head is shown, so a popup shown in this update does not get the key
  // press of the same frame from here.
  ReadKeys();
  if (currentPopup.IsEmpty() && !popupQueue.empty()) {
    if (UiPopup* head = popupQueue.front().Get())
      ShowPopup(*head);
    else
      popupQueue.pop_front();  // its object went with a scene
  }
  // Play may start under a popup already showing (the screen changed under it): it pauses too.
  if (IsShowing()) PauseIfPlaying();
}

void PopupManager::AddPopupToQueue(UiPopup& popup) { popupQueue.emplace_back(&popup); }

void PopupManager::ShowPopup(UiPopup& popup) {
  if (currentPopup.Get() == &popup) return;
  currentPopup = Ref<UiPopup>(&popup);
  PauseIfPlaying();
  for (const Ref<UiPopup>& entry : popups)
    if (UiPopup* shown = entry.Get(); shown && &shown->gameObject() == &popup.gameObject()) shown->Show();
}

void PopupManager::HideAll() {
  for (const Ref<UiPopup>& entry : popups)
    if (UiPopup* popup = entry.Get()) popup->gameObject().SetActive(false);
  currentPopup = Ref<UiPopup>();
}

void PopupManager::OnPopupClose() {
  UiPopup* current = currentPopup.Get();
  // The popup's hide flag tells a real close of the current popup from a close reported by another
  // one while the current is still up.
  if (!current || !current->hide) return;  // not the one being shown: a second tap, say
  // A popup given straight to ShowPopup need not be the head, and its close then leaves the queue
  // as it is.
  if (!popupQueue.empty() && popupQueue.front().Get() == current) popupQueue.pop_front();
  currentPopup = Ref<UiPopup>();
  // Time stays stopped between queued popups: with A and B waiting, A's close leaves B in the
  // queue, and only B's close resumes.
  if (popupQueue.empty()) Resume();
}

bool PopupManager::IsShowing() const {
  const UiPopup* current = currentPopup.Get();
  return current && current->IsOpen();
}

bool PopupManager::IsUp() const {
  if (!popupQueue.empty()) return true;
  for (const Ref<UiPopup>& entry : popups)
    if (const UiPopup* popup = entry.Get(); popup && popup->gameObject().activeSelf()) return true;
  return false;
}

void PopupManager::ReadKeys() {
  UiPopup* current = currentPopup.Get();
  if (!current || !current->IsOpen()) return;
  if (Input::GetKeyDown(Key::Escape)) {
    current->Close();
  } else if (Input::GetKeyDown(Key::Return)) {
    if (Button* button = current->mainButton.Get()) button->Click();
  }
}

void PopupManager::PauseIfPlaying() {
  // Pausing twice would store the stopped scale of 0 as the one to go back to, so a pause already
  // held is left alone. OnUpdate relies on this, calling here on every frame a popup shows.
  if (!pauseDuringPlay || pausedFrom_) return;
  const VantleController* controller = VantleController::Current();
  if (!controller || !dynamic_cast<const InGameScreen*>(controller->currentScreen.Get())) return;
  pausedFrom_ = Time::timeScale();
  Time::SetTimeScale(0);
}

void PopupManager::Resume() {
  // The test is whether a scale is stored, not its value, so a stored 0 still counts as a pause.
  if (!pausedFrom_) return;
  Time::SetTimeScale(*pausedFrom_);
  pausedFrom_.reset();
}

}  // namespace vantle
