#pragma once
// TextPool: the floating texts, made from one template as children of the pool and reused.
// When every text is busy it grows by a batch of `poolsize` new ones and doubles `poolsize`,
// so with the default of 2 it holds 2, 4, 8, ... texts. Texts are never deactivated or
// destroyed by the pool; a finished one stays as its tween left it until it is reused.

#include <cstdint>
#include <vector>

#include "effects/TextPrefab.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class TextPool : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("prefab", prefab);
    v("instantiatedPrefabs", instantiatedPrefabs);
    v("poolsize", poolsize);
  }

  // Deactivates the template, so that every instance is made inactive, and makes the first batch.
  void OnStart() override { StartUp(); }

  // A free text, activated; grows the pool first when every text is busy.
  TextPrefab& GetAvailableTextPrefab();
  // Makes `poolsize` new instances of `prefab` under the pool and appends them.
  void CreatePool();
  // CreatePool, then doubles `poolsize`.
  void IncreasePool();

  Ref<TextPrefab> prefab;                            // the template of a floating text
  std::vector<Ref<TextPrefab>> instantiatedPrefabs;  // every instance, in creation order
  int32_t poolsize = 2;  // the next batch; after the first, the instance count [1, 200] in files

 private:
  // Runs once, at the first frame or at the first request before it, whichever comes first,
  // so an early request does not get a second first batch.
  void StartUp();
  TextPrefab* FindAvailable() const;

  bool _started = false;
};

}  // namespace vantle
