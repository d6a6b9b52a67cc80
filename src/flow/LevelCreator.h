#pragma once
// LevelCreator: builds a level from pieces under one "GameLevel" object, each piece placed
// where the previous piece's path ends, and removes them again. A plain object, made by
// whatever runs such a level.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "flow/Chunk.h"
#include "flow/LevelController.h"
#include "flow/LevelData.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Scene.h"

namespace vantle {

class LevelCreator {
 public:
  // The "GameLevel" object goes in the active scene.
  LevelCreator();
  // In `scene`, which a level that is still loading may not have made active yet.
  explicit LevelCreator(Scene scene);

  // Places the start piece, the level's pieces and the finish piece end to end from the
  // origin. A missing description, a piece without a template carrying a Chunk or a Chunk
  // without a path logs an error and ends the building there; the pieces placed so far stay. True when all
  // were placed. The pieces of an earlier call stay too: DeleteOldLevelIfCreated removes them.
  bool CreateLevel(const LevelData* level, const ChunkData* startPrefab, const ChunkData* finishPrefab);
  // Destroys the pieces of the last CreateLevel.
  void DeleteOldLevelIfCreated();

  const std::vector<Ref<Chunk>>& Chunks() const { return _chunks; }
  Transform* gameTransform() const { return _gameTransform.Get(); }
  LevelController* gameController() const { return _gameController.Get(); }

 private:
  void Adopt(GameObject& level);
  bool InstantiateChunk(const ChunkData& chunk, glm::vec3& lastPosition, glm::quat& lastRotation);

  Ref<Transform> _gameTransform;
  std::vector<Ref<Chunk>> _chunks;
  Ref<LevelController> _gameController;
};

// Where a piece's path ends, relative to the piece (its position and rotation, not its scale):
// the end of an open path, or the last control point of a closed one.
struct ChunkEnd {
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
};
ChunkEnd LocalEndOf(const Chunk& chunk);

}  // namespace vantle
