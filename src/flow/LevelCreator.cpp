#include "flow/LevelCreator.h"

#include <glm/geometric.hpp>

#include "platform/objects/Engine.h"
#include "platform/objects/Log.h"
#include "platform/objects/Transform.h"

namespace vantle {

namespace {

constexpr const char* kLevelObject = "GameLevel";

// The world end of the path and the direction of travel there. An open path ends at percent 1;
// a closed one comes back to its start there, so it is read at its last control point, where a
// Catmull-Rom path runs along the chord from the point before it to the first.
void WorldEnd(const Spline& path, glm::vec3& position, glm::quat& rotation) {
  const int count = path.pointCount();
  if (!path.closed || count < 2) {
    position = path.EvaluatePosition(1);
    rotation = path.EvaluateRotation(1);
    return;
  }
  position = path.PointAt(count - 1);
  const glm::vec3 along = path.PointAt(0) - path.PointAt(count - 2);
  const float length = glm::length(along);
  rotation = length < 1e-6f ? path.transform().rotation() : LookRotation(along / length);
}

}  // namespace

ChunkEnd LocalEndOf(const Chunk& chunk) {
  const Transform& piece = chunk.transform();
  const Spline* path = chunk.SplineComputer.Get();
  if (!path) return {};
  glm::vec3 position(0);
  glm::quat rotation(1, 0, 0, 0);
  WorldEnd(*path, position, rotation);
  // The path answers in world space; the placing composes the piece's own rotation with the
  // end's, so the end is taken relative to the piece.
  const glm::quat inverse = glm::inverse(piece.rotation());
  return {inverse * (position - piece.position()), glm::normalize(inverse * rotation)};
}

LevelCreator::LevelCreator() { Adopt(CreateObject(kLevelObject)); }

LevelCreator::LevelCreator(Scene scene) { Adopt(CurrentEngine().CreateObject(kLevelObject, scene)); }

void LevelCreator::Adopt(GameObject& level) {
  _gameController = Ref<LevelController>(&level.AddComponent<LevelController>());
  _gameTransform = Ref<Transform>(&level.transform());
}

bool LevelCreator::CreateLevel(const LevelData* level, const ChunkData* startPrefab,
                               const ChunkData* finishPrefab) {
  _chunks.clear();
  glm::vec3 position(0);
  glm::quat rotation(1, 0, 0, 0);
  if (!startPrefab) {
    Log::Error("A level cannot be built without its start piece");
    return false;
  }
  if (!InstantiateChunk(*startPrefab, position, rotation)) return false;
  if (!level) {
    Log::Error("A level cannot be built without its description");
    return false;
  }
  for (const ChunkData& chunk : level->Chunks)
    if (!InstantiateChunk(chunk, position, rotation)) return false;
  if (!finishPrefab) {
    Log::Error("Level '{}' cannot be finished without its finish piece", level->Id);
    return false;
  }
  return InstantiateChunk(*finishPrefab, position, rotation);
}

bool LevelCreator::InstantiateChunk(const ChunkData& chunk, glm::vec3& lastPosition,
                                    glm::quat& lastRotation) {
  const Chunk* source = chunk.Chunk();
  if (!source) {
    Log::Error("Level piece {} has no template with a Chunk; the rest of the level is not built",
               _chunks.size());
    return false;
  }
  GameObject& object = Instantiate(source->gameObject(), lastPosition, lastRotation, &*_gameTransform);
  Chunk& copy = *object.GetComponent<Chunk>();
  copy.Init(chunk);
  _chunks.emplace_back(&copy);
  if (!copy.SplineComputer) {
    Log::Error("Level piece {} has no path, so nothing can follow it", _chunks.size() - 1);
    return false;
  }
  const ChunkEnd end = LocalEndOf(copy);
  const Transform& placed = copy.transform();
  lastPosition = placed.rotation() * end.position + placed.position();
  lastRotation = glm::normalize(placed.rotation() * end.rotation);
  return true;
}

void LevelCreator::DeleteOldLevelIfCreated() {
  for (const Ref<Chunk>& chunk : _chunks)
    if (Chunk* piece = chunk.Get()) Destroy(piece->gameObject());
  _chunks.clear();
}

}  // namespace vantle
