#pragma once
// A level built from pieces: ChunkData describes one piece (its template), Chunk is the
// component on a built piece, carrying the spline whose end is where the next piece starts.

#include <functional>
#include <vector>

#include "platform/motion/Spline.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Ref.h"

namespace vantle {

class Chunk;

// One piece of a level, kept inside the level assets.
struct ChunkData {
  // A listener told when the piece changes; `owner` tells one listener's entries from another's.
  struct Callback {
    const void* owner = nullptr;
    std::function<void()> call;
  };

  template <typename V>
  void Fields(V& v) {
    v("ChunkObject", ChunkObject);
    v("ChunkThumbnail", ChunkThumbnail);
  }

  // The Chunk on the template; nullptr without a template or when it carries none.
  vantle::Chunk* Chunk() const;
  // Tells the listeners, then shows the template as the preview.
  void AssignThumbnail();

  std::vector<Callback> OnUpdate;
  Ref<GameObject> ChunkObject;     // the piece's template, carrying a Chunk
  Ref<GameObject> ChunkThumbnail;  // the preview
};

class Chunk : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("SplineComputer", SplineComputer);
  }

  // Remembers what the piece was built from, then runs the piece's own set-up.
  void Init(const ChunkData& data);
  virtual void OnInit() {}
  const ChunkData& data() const { return _data; }

  Ref<Spline> SplineComputer;  // the piece's path; its last point is where the next one starts

 private:
  ChunkData _data;  // without the listeners: those belong to the level asset
};

}  // namespace vantle
