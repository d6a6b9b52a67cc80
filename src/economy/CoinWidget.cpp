#include "economy/CoinWidget.h"

#include <string>

#include "economy/CoinManager.h"

namespace vantle {

void CoinWidget::OnStart() {
  UpdateWidget();
  CoinManager::Instance().onCoinChange.Register(*this, &CoinWidget::UpdateWidget);
}

void CoinWidget::UpdateWidget() {
  // A counter without a pulse still counts; one without a label is a configuration error.
  if (Tween* pulse = scaleAnimation.Get()) {
    pulse->GoTo(0);
    pulse->PlayForward();
  }
  coinText->text = std::to_string(CoinManager::Instance().coinCurrency.Value());
}

}  // namespace vantle
