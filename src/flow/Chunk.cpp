#include "flow/Chunk.h"

namespace vantle {

vantle::Chunk* ChunkData::Chunk() const {
  const GameObject* object = ChunkObject.Get();
  return object ? object->GetComponent<vantle::Chunk>() : nullptr;
}

void ChunkData::AssignThumbnail() {
  // A listener may add or remove listeners; walk a copy.
  const std::vector<Callback> listeners = OnUpdate;
  for (const Callback& listener : listeners)
    if (listener.call) listener.call();
  if (ChunkObject) ChunkThumbnail = ChunkObject;
}

void Chunk::Init(const ChunkData& data) {
  _data = data;
  _data.OnUpdate.clear();
  OnInit();
}

}  // namespace vantle
