/*
 * Fills one row from an upgrade option and rebinds its buy button, so the same row can be set up
 * again for another option.
 */
#include "ui/UpgradePopupEntry.h"

#include <string>

#include "economy/CoinManager.h"
#include "platform/objects/GameObject.h"

namespace vantle {

void UpgradePopupEntry::Setup(const std::shared_ptr<UpgradeOption>& option) {
  gameObject().SetActive(true);
  if (Image* picture = icon.Get()) picture->sprite = option->datas->icon;
  if (TextLabel* label = description.Get())
    label->text = option->datas->name + " Lv." + std::to_string(option->NextLevel());
  const int price = option->GetPrice();
  if (TextLabel* label = value.Get()) label->text = std::to_string(price);
  const bool affordable = price <= CoinManager::Instance().coinCurrency.Value();
  if (Image* face = buttonImage.Get()) face->color = affordable ? enabledColor : disabledColor;
  if (Button* buy = button.Get()) {
    buy->interactable = affordable;
    // Without this, a second Setup would leave the earlier listener in place and one tap would buy
    // twice.
    buy->RemoveAllListeners();
    buy->AddListener([option] { option->Upgrade(); });
  }
}

}  // namespace vantle
