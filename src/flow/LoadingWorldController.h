#pragma once
// LoadingWorldController: the loading scene's one job. It loads the world scene named in the
// preference store ("World", "World-1" on first run) in the background and lets it replace
// the loading scene once it is ready and at least MinTimeLoading seconds have passed.
//
// The stored name is outside input: only a world scene of the build list (a name starting
// "World-" that the build lists) is loaded. Anything else (a world this build does not have, a
// path, a level scene) is logged once and the default world loads in its place; the stored
// value is left as it is.

#include "platform/objects/Engine.h"

namespace vantle {

class LoadingWorldController : public Component {
 public:
  static constexpr const char* WorldKey = "World";
  static constexpr const char* DefaultWorld = "World-1";
  static constexpr const char* WorldPrefix = "World-";

  // Whether `name` is a world scene of the current build.
  static bool IsWorldScene(const std::string& name);

  template <typename V>
  void Fields(V& v) {
    v("MinTimeLoading", MinTimeLoading);
  }

  void OnStart() override { StartSequence(Load()); }

  float MinTimeLoading = 0;  // seconds [0, 10]
  float _timeLoading = 0;
  AsyncOperation _asyncOperation;

 private:
  Sequence Load();
};

}  // namespace vantle
