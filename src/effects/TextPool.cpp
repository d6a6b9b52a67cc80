#include "effects/TextPool.h"

#include "platform/objects/Engine.h"

namespace vantle {

void TextPool::StartUp() {
  if (_started) return;
  _started = true;
  prefab->gameObject().SetActive(false);
  CreatePool();
}

TextPrefab& TextPool::GetAvailableTextPrefab() {
  StartUp();
  TextPrefab* found = FindAvailable();
  if (!found) {
    IncreasePool();
    found = FindAvailable();  // the first of the new batch
  }
  found->gameObject().SetActive(true);
  return *found;
}

void TextPool::CreatePool() {
  // A batch of none would leave a full pool unable to grow.
  if (poolsize < 1) poolsize = 1;
  const GameObject& source = prefab->gameObject();
  for (int32_t i = 0; i < poolsize; ++i) {
    GameObject& copy = Engine::Current().Instantiate(source, &transform());
    instantiatedPrefabs.emplace_back(copy.GetComponent<TextPrefab>());
  }
}

void TextPool::IncreasePool() {
  CreatePool();
  poolsize *= 2;
}

TextPrefab* TextPool::FindAvailable() const {
  for (const Ref<TextPrefab>& instance : instantiatedPrefabs) {
    TextPrefab* text = instance.Get();  // one destroyed by someone else is passed over
    if (text && text->IsAvailable()) return text;
  }
  return nullptr;
}

}  // namespace vantle
