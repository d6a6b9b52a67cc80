#pragma once
// UpgradePopup: lists every upgrade that has a next level, one row each (rows below a
// bought-out upgrade move up), and rebuilds the rows after each purchase. Its tween opens it
// (forward) and closes it (backward). A push of the stick past half its range, Escape, or
// its object going off (the menu leaving, which also parks it closed at once) closes it.

#include <memory>
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "economy/UpgradeOption.h"
#include "platform/motion/Tween.h"
#include "ui/UpgradePopupEntry.h"

namespace vantle {

class UpgradePopup : public SceneSingleton<UpgradePopup> {
 public:
  static constexpr float CloseStick = 0.5f;  // the stick must pass this length to close it

  template <typename V>
  void Fields(V& v) {
    v("tween", tween);
    v("entries", entries);
  }

  void OnUpdate() override;
  void OnDisable() override;

  void Show(const std::vector<std::shared_ptr<UpgradeOption>>& options);
  // Shows the upgrades the game sells (PlayerUpgrades): what the menu's button does.
  void ShowPlayerUpgrades();
  void UpdateOptions(std::string name, int level);
  void Hide();

  static bool AnyOpen();

  Ref<Tween> tween;
  std::vector<Ref<UpgradePopupEntry>> entries;
  std::vector<std::shared_ptr<UpgradeOption>> currentOptions;
  bool isOpen = false;

 private:
  // The rows for the options with a next level; `listen` also follows their purchases.
  void FillRows(bool listen);
};

}  // namespace vantle
