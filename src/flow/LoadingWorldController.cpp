/*
 * Settles on a valid world name, starts its load with activation held back, then polls once a
 * frame until the scene may take over.
 */
#include "flow/LoadingWorldController.h"

#include "platform/objects/Quoted.h"
#include "platform/store/Preferences.h"

namespace vantle {

bool LoadingWorldController::IsWorldScene(const std::string& name) {
  // Searching back from position 0 can match only at the start, which makes this a prefix test.
  return name.rfind(WorldPrefix, 0) == 0 && Scenes().BuildIndexOf(name) >= 0;
}

Sequence LoadingWorldController::Load() {
  co_await WaitFrame();
  if (!Preferences::HasKey(WorldKey)) {
    Preferences::SetString(WorldKey, DefaultWorld);
    Preferences::Save();
  }
  std::string world = Preferences::GetString(WorldKey, "");
  if (!IsWorldScene(world)) {
    Log::Error("The stored {} {} names no world scene of this build; loading '{}' instead", WorldKey,
               Quoted(world), DefaultWorld);
    world = DefaultWorld;
  }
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
    // Both must hold: with MinTimeLoading at 2, a scene ready after 0.5 seconds still waits until
    // the summed frame times reach 2.
    if (_asyncOperation.progress() >= 0.9f && _timeLoading >= MinTimeLoading)
      _asyncOperation.SetAllowSceneActivation(true);
    co_await WaitFrame();
  }
}

}  // namespace vantle
