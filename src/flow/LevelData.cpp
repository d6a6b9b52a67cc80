/*
 * Sums a level's path lengths, keeps the totals current through listeners on its pieces, and finds
 * levels by identifier or play position. A play position is first turned into an identifier, which
 * is then searched for in the level table.
 */
#include "flow/LevelData.h"

#include <algorithm>

#include "platform/objects/Log.h"

namespace vantle {

void LevelData::CalculateLevelLength() {
  Length = 0;
  for (const ChunkData& entry : Chunks) {
    const Chunk* piece = entry.Chunk();
    const Spline* path = piece ? piece->SplineComputer.Get() : nullptr;
    if (path) Length += path->Length(0, 1);
  }
}

void LevelData::UpdateInfo() {
  // The time is copied from Length, so the length must be computed first.
  CalculateLevelLength();
  CalculateLevelTime();
}

void LevelData::AddCallback() {
  for (ChunkData& entry : Chunks) {
    // Dropping this level's earlier entry keeps a repeated call from doubling it; other owners'
    // entries stay.
    std::erase_if(entry.OnUpdate, [this](const ChunkData::Callback& c) { return c.owner == this; });
    // Level assets live as long as the content that loaded them, as do their pieces' lists.
    entry.OnUpdate.push_back({this, [this] { UpdateInfo(); }});
  }
  UpdateInfo();
}

std::shared_ptr<LevelData> LevelsData::GetLevelData(const std::string& id) const {
  for (const auto& level : _levelsData)
    if (level && level->Id == id) return level;
  return nullptr;
}

std::shared_ptr<LevelData> LevelsData::GetLevelData(int level) const {
  const int count = static_cast<int>(_levelsToPlay.size());
  if (count == 0) {
    Log::Error("LevelsData '{}' has no levels to play", assetName());
    return nullptr;
  }
  // With 5 levels, 7 gives 2 and -1 gives 4.
  const int position = ((level % count) + count) % count;  // a negative position wraps too
  return GetLevelData(_levelsToPlay[position].Id());
}

std::vector<std::string> LevelsData::GetLevelIds() const {
  std::vector<std::string> ids;
  // A null level yields an empty string, so indices still match Levels().
  for (const auto& level : _levelsData) ids.push_back(level ? level->Id : std::string());
  return ids;
}

}  // namespace vantle
