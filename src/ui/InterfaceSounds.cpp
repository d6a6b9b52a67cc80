#include "ui/InterfaceSounds.h"

#include "economy/CoinManager.h"
#include "effects/SoundManager.h"
#include "flow/VantleController.h"
#include "platform/interface/Button.h"
#include "platform/objects/GameObject.h"

namespace vantle {

void InterfaceSounds::OnStart() {
  // A configured call rather than a listener: rows that set themselves up again drop their
  // listeners, but keep their bindings.
  for (Button* button : gameObject().GetComponentsInChildren<Button>(true))
    button->onClick.push_back(Binding{Ref<Component>(this), "PlayClick", {}});
  // The controller shows its first screen before this start step: the game opens quietly.
  if (VantleController* controller = VantleController::Current())
    controller->onScreenLoaded.Register(*this, &InterfaceSounds::ScreenShown);
  CoinManager& wallet = CoinManager::Instance();
  _coins = wallet.coinCurrency.Value();
  wallet.onCoinChange.Register(*this, &InterfaceSounds::CoinsChanged);
}

void InterfaceSounds::PlayClick() { SoundManager::Instance().PlaySound(clickSound); }

void InterfaceSounds::ScreenShown(UiWindow*) { SoundManager::Instance().PlaySound(screenSound); }

void InterfaceSounds::CoinsChanged() {
  const int coins = CoinManager::Instance().coinCurrency.Value();
  const bool landed = coins > _coins;
  _coins = coins;
  if (landed)
    SoundManager::Instance().PlayAudioWithPitch(coinSound, 1, coinPitchIncrease, coinMaxPitch,
                                                coinPitchReset);
}

}  // namespace vantle
