/*
 * Fills a fixed set of rows from a list of upgrade options and keeps them current while open. Show
 * stores the list, fills the rows and starts listening; a purchase comes back through
 * UpdateOptions, which refills them; Hide stops listening.
 */
#include "ui/UpgradePopup.h"

#include <glm/geometric.hpp>

#include "economy/PlayerUpgrades.h"
#include "platform/interface/Input.h"
#include "platform/objects/GameObject.h"

namespace vantle {

void UpgradePopup::OnUpdate() {
  const glm::vec2 stick(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
  if (isOpen && (glm::length(stick) > CloseStick || Input::GetKeyDown(Key::Escape))) Hide();
}

void UpgradePopup::OnDisable() {
  if (isOpen) Hide();
  if (Tween* animation = tween.Get()) animation->GoTo(0);  // closed for the next showing
}

void UpgradePopup::Show(const std::vector<std::shared_ptr<UpgradeOption>>& options) {
  currentOptions = options;
  FillRows(true);
  if (Tween* animation = tween.Get()) animation->PlayForward();
  isOpen = true;
}

void UpgradePopup::ShowPlayerUpgrades() {
  if (const PlayerUpgrades* upgrades = FindFirst<PlayerUpgrades>()) Show(upgrades->options());
}

// Refills without listening again, since Show has already registered the handler. Any purchase
// rebuilds all rows, so the name and level are not needed.
void UpgradePopup::UpdateOptions(std::string /*name*/, int /*level*/) { FillRows(false); }

void UpgradePopup::Hide() {
  if (Tween* animation = tween.Get()) animation->PlayBackward();
  isOpen = false;
  // Covers options bought out while open as well: they have no row left but still hold the
  // handler.
  for (const std::shared_ptr<UpgradeOption>& option : currentOptions)
    option->onUpgradeOption.Unregister(*this, &UpgradePopup::UpdateOptions);
}

bool UpgradePopup::AnyOpen() {
  const UpgradePopup* popup = TryInstance();
  return popup && popup->isOpen && popup->gameObject().activeInHierarchy();
}

void UpgradePopup::FillRows(bool listen) {
  for (const Ref<UpgradePopupEntry>& entry : entries)
    if (UpgradePopupEntry* row = entry.Get()) row->gameObject().SetActive(false);
  size_t next = 0;
  for (const std::shared_ptr<UpgradeOption>& option : currentOptions) {
    if (!option->HasUpgrade()) continue;
    // Registered before the row limit is tested. With 3 rows and 4 upgrades the fourth is followed
    // too, and gets a row once another is bought out.
    if (listen) option->onUpgradeOption.Register(*this, &UpgradePopup::UpdateOptions);
    if (next >= entries.size()) continue;  // more upgrades than rows: the rest wait for room
    if (UpgradePopupEntry* row = entries[next++].Get()) row->Setup(option);
  }
}

}  // namespace vantle
