#include "flow/LoadingWorldController.h"

#include "platform/store/Preferences.h"

namespace vantle {

Sequence LoadingWorldController::Load() {
  co_await WaitFrame();
  if (!Preferences::HasKey(WorldKey)) {
    Preferences::SetString(WorldKey, DefaultWorld);
    Preferences::Save();
  }
  // The stored name is outside input: the scene manager loads only names of the build
  // list, so anything else ends here with a logged error and the game stays put.
  const std::string world = Preferences::GetString(WorldKey, DefaultWorld);
  _asyncOperation = Scenes().LoadSceneAsync(world, LoadSceneMode::Single);
  if (_asyncOperation.failed()) {
    Log::Error("The world scene '{}' cannot be loaded; staying in the loading scene", world);
    co_return;
  }
  _asyncOperation.SetAllowSceneActivation(false);
  _timeLoading = 0;
  for (;;) {
    if (_asyncOperation.isDone()) co_return;
    _timeLoading += Time::deltaTime();
    if (_asyncOperation.progress() >= 0.9f && _timeLoading >= MinTimeLoading)
      _asyncOperation.SetAllowSceneActivation(true);
    co_await WaitFrame();
  }
}

}  // namespace vantle
