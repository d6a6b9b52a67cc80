#pragma once
// UpgradePopupEntry: one row of the upgrades popup: icon, "{name} Lv.{n}" with n the level
// the row sells (UpgradeOption::NextLevel), that level's price and the buy button, which
// takes taps only while the wallet holds the price (and is drawn in `disabledColor` then).

#include <memory>

#include "economy/UpgradeOption.h"
#include "platform/interface/Button.h"
#include "platform/interface/Image.h"
#include "platform/interface/TextLabel.h"
#include "platform/objects/Component.h"

namespace vantle {

class UpgradePopupEntry : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("icon", icon);
    v("description", description);
    v("value", value);
    v("button", button);
    v("buttonImage", buttonImage);
    v("enabledColor", enabledColor);
    v("disabledColor", disabledColor);
  }

  // Fills the row for `option` and makes its purchase the button's one listener. The balance
  // is read now: the button changes only at the next Setup.
  void Setup(const std::shared_ptr<UpgradeOption>& option);

  Ref<Image> icon;
  Ref<TextLabel> description;
  Ref<TextLabel> value;
  Ref<Button> button;
  Ref<Image> buttonImage;
  Color enabledColor = Color::White();
  Color disabledColor = Color(0.55f, 0.57f, 0.62f, 1);
};

}  // namespace vantle
