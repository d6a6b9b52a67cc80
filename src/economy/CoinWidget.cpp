/*
 * Turns wallet changes into on-screen digits, with heldBack_ as the gap between the credited
 * balance and the shown count.
 */
#include "economy/CoinWidget.h"

#include <algorithm>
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
  const int shown = Shown();
  coinText->text = std::to_string(shown);
  if (shown == shown_) return;
  const bool first = shown_ < 0;
  shown_ = shown;
  // The first write replaces the -1, so listeners hear of later moves but not of the starting
  // count.
  if (!first) onShownChange.Call(shown);
}

void CoinWidget::HoldBack(int coins) { heldBack_ += std::max(0, coins); }

void CoinWidget::Land() {
  // ShowTotal may already have cleared the count; a late landing must not take it below zero.
  if (heldBack_ == 0) return;
  --heldBack_;
  UpdateWidget();
}

void CoinWidget::ShowTotal() {
  if (heldBack_ == 0) return;
  heldBack_ = 0;
  UpdateWidget();
}

int CoinWidget::Shown() const {
  // A balance of 230 with 5 held back shows 225.
  return std::max(0, CoinManager::Instance().coinCurrency.Value() - heldBack_);
}

}  // namespace vantle
