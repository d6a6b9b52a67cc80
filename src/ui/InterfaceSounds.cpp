#include "ui/InterfaceSounds.h"

#include <algorithm>

#include "economy/CoinWidget.h"
#include "effects/SoundManager.h"
#include "effects/VibrationManager.h"
#include "flow/VantleController.h"
#include "platform/audio/Haptics.h"
#include "platform/interface/Button.h"
#include "platform/objects/Clock.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"

namespace vantle {

namespace {
constexpr const char* kClickOperation = "PlayClick";
}  // namespace

void InterfaceSounds::OnStart() {
  Wire();
  // The controller shows its first screen before this start step: the game opens quietly.
  if (VantleController* controller = VantleController::Current())
    controller->onScreenLoaded.Register(*this, &InterfaceSounds::ScreenShown);
  // The counter, not the wallet: a reward is credited in one step and its coins land one by one.
  if (CoinWidget* counter = FindFirst<CoinWidget>()) {
    _coins = counter->Shown();
    counter->onShownChange.Register(*this, &InterfaceSounds::CoinsChanged);
  }
}

void InterfaceSounds::OnUpdate() {
  if (++_framesSinceWire >= kWireFrames) Wire();
}

bool InterfaceSounds::Clicks(const Button& button) const {
  return std::any_of(button.onClick.begin(), button.onClick.end(), [&](const Binding& binding) {
    return binding.target.Get() == this && binding.operation == kClickOperation;
  });
}

// A configured call rather than a listener: rows that set themselves up again drop their
// listeners but keep their bindings, and a copy of a wired button keeps its binding, so
// nothing clicks twice. The last binding, so a switch's tap reads the setting it just set.
void InterfaceSounds::Wire() {
  _framesSinceWire = 0;
  for (Button* button : gameObject().GetComponentsInChildren<Button>(true))
    if (!Clicks(*button)) button->onClick.push_back(Binding{Ref<Component>(this), kClickOperation, {}});
}

// The tap goes straight to the haptics: the light impact's spacing counts game time, which
// stands still under a popup over play, and would swallow every tap after the first there.
void InterfaceSounds::PlayClick() {
  SoundManager::Instance().PlaySound(clickSound);
  Log::Debug("Moment button at frame {}, {:.3f} s", Time::frameCount(), Time::realtimeSinceStartup());
  if (VibrationManager::Instance().useVibration)
    Engine::Current().Service<Haptics>().Play(HapticKind::LightImpact);
}

void InterfaceSounds::ScreenShown(UiWindow*) {
  SoundManager::Instance().PlaySound(screenSound);
  Wire();
}

void InterfaceSounds::CoinsChanged(int coins) {
  const bool landed = coins > _coins;
  _coins = coins;
  if (landed)
    SoundManager::Instance().PlayAudioWithPitch(coinSound, 1, coinPitchIncrease, coinMaxPitch,
                                                coinPitchReset);
}

}  // namespace vantle
