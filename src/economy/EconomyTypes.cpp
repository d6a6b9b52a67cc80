/*
 * Makes the economy's components, enum and upgrade tables known to the content system by name,
 * with the operations that can be called by name and the limits of numeric fields. One call to
 * RegisterEconomyTypes does it all, and each base is registered before the types that name it as
 * theirs. An upgrade's price ends at CoinManager::MostCoins because the wallet never holds more,
 * so a higher price could never be paid.
 */
#include "economy/EconomyTypes.h"

#include "economy/CoinFeedback.h"
#include "economy/CoinManager.h"
#include "economy/CoinWidget.h"
#include "economy/GlobalPriceConfig.h"
#include "economy/LevelReward.h"
#include "economy/PlayerUpgrades.h"
#include "economy/UpgradeConfigData.h"
#include "platform/content/Registration.h"

namespace vantle {

void RegisterEconomyTypes() {
  using Control = void (CoinManager::*)();  // the no-argument forms serve the controls
  // EarnCoins and SpendCoins each have an overload taking an amount, so the cast picks the form
  // without arguments; the resets have one form and need none.
  Register<CoinManager>("CoinManager")
      .Operation("EarnCoins", static_cast<Control>(&CoinManager::EarnCoins))
      .Operation("SpendCoins", static_cast<Control>(&CoinManager::SpendCoins))
      .Operation("ResetCoins", &CoinManager::ResetCoins)
      .Operation("ResetEarnedCoinsInArea", &CoinManager::ResetEarnedCoinsInArea)
      .Operation("ResetEarnedCoinsInWorld", &CoinManager::ResetEarnedCoinsInWorld);
  Register<CoinWidget>("CoinWidget").Operation("UpdateWidget", &CoinWidget::UpdateWidget);
  // The pool size also bounds how long a burst lasts, as each further coin flies 0.01 s longer:
  // with 200 entries and a totalTime of 0.5, the last takes 0.5 + 199 * 0.01 = 2.49 s.
  Register<CoinFeedback>("CoinFeedback")
      .Range("quantity", 1, 200)
      .Range("totalTime", 0.05, 10)
      .Range("width", 0, 2000);
  RegisterEnum<ProductEnum>("ProductEnum", {{"LEMON_BOTTLE", ProductEnum::LEMON_BOTTLE},
                                            {"GRAPES_BOTTLE", ProductEnum::GRAPES_BOTTLE},
                                            {"BANANA_BOTTLE", ProductEnum::BANANA_BOTTLE},
                                            {"BANANA_BREAD", ProductEnum::BANANA_BREAD},
                                            {"STRAWBERRY_BOTTLE", ProductEnum::STRAWBERRY_BOTTLE},
                                            {"STRAWBERRY_JAM", ProductEnum::STRAWBERRY_JAM},
                                            {"COCONUT_BOTTLE", ProductEnum::COCONUT_BOTTLE},
                                            {"TROPICAL_PUNCH", ProductEnum::TROPICAL_PUNCH}});
  Register<GlobalPriceConfigSO>("GlobalPriceConfigSO");
  Register<GlobalPriceConfig>("GlobalPriceConfig");
  // The ranges are given with their reasons beside the fields (economy/UpgradeConfigData.h).
  Register<UpgradeConfig>("UpgradeConfig").Range("price", 1, CoinManager::MostCoins);
  // The value has the same limits as GameplayData's playerSpeed, 0.5 to 30.
  Register<SpeedUpgradeLevel, UpgradeConfig>("SpeedUpgradeLevel").Range("value", 0.5, 30);
  Register<ProductionUpgradeLevel, UpgradeConfig>("ProductionUpgradeLevel").Range("value", 0.1, 2);
  Register<ArmyUpgradeLevel, UpgradeConfig>("ArmyUpgradeLevel").Range("value", 0, 12);
  Register<UpgradeConfigData>("UpgradeConfigData");
  Register<SpeedUpgradeData, UpgradeConfigData>("SpeedUpgradeData");
  Register<ProductionUpgradeData, UpgradeConfigData>("ProductionUpgradeData");
  Register<ArmyUpgradeData, UpgradeConfigData>("ArmyUpgradeData");
  Register<PlayerUpgrades>("PlayerUpgrades");
  Register<LevelReward>("LevelReward");
}

}  // namespace vantle
