#include "economy/EconomyTypes.h"

#include "economy/CoinFeedback.h"
#include "economy/CoinManager.h"
#include "economy/CoinWidget.h"
#include "platform/content/Registration.h"

namespace vantle {

void RegisterEconomyTypes() {
  using Control = void (CoinManager::*)();  // the no-argument forms serve the controls
  Register<CoinManager>("CoinManager")
      .Operation("EarnCoins", static_cast<Control>(&CoinManager::EarnCoins))
      .Operation("SpendCoins", static_cast<Control>(&CoinManager::SpendCoins))
      .Operation("ResetCoins", &CoinManager::ResetCoins)
      .Operation("ResetEarnedCoinsInArea", &CoinManager::ResetEarnedCoinsInArea)
      .Operation("ResetEarnedCoinsInWorld", &CoinManager::ResetEarnedCoinsInWorld);
  Register<CoinWidget>("CoinWidget").Operation("UpdateWidget", &CoinWidget::UpdateWidget);
  Register<CoinFeedback>("CoinFeedback")
      .Range("quantity", 1, 200)
      .Range("totalTime", 0.05, 10)
      .Range("width", 0, 2000);
}

}  // namespace vantle
