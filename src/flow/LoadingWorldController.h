#pragma once
// LoadingWorldController: the loading scene's one job. It loads the world scene named in the
// preference store ("World", "World-1" on first run) in the background and lets it replace
// the loading scene once it is ready and at least MinTimeLoading seconds have passed.

#include "platform/objects/Engine.h"

namespace vantle {

class LoadingWorldController : public Component {
 public:
  static constexpr const char* WorldKey = "World";
  static constexpr const char* DefaultWorld = "World-1";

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
