#pragma once
// The descriptions of levels built from pieces: LevelData is one level's pieces in order,
// LevelSelectData names a level in the play order, LevelsData holds them all with the start
// and finish pieces that frame every level.

#include <memory>
#include <string>
#include <vector>

#include "core/ConfigAssets.h"
#include "flow/Chunk.h"
#include "platform/content/Asset.h"

namespace vantle {

class LevelData : public Asset {
 public:
  template <typename V>
  void Fields(V& v) {
    v("Id", Id);
    v("Chunks", Chunks);
  }

  // Length: the pieces' path lengths summed; a piece without a template, a Chunk or a spline
  // adds nothing.
  void CalculateLevelLength();
  void CalculateLevelTime() { TimeToComplete = Length; }
  void UpdateInfo();
  // Has every piece report its changes to UpdateInfo, each exactly once, then runs it.
  void AddCallback();

  std::string Id;
  float Length = 0;               // scene units, computed
  float TimeToComplete = 0;       // computed, equal to Length
  std::vector<ChunkData> Chunks;  // without the start and finish pieces
};

struct LevelSelectData {
  static constexpr const char* GameDataPath = "Assets/Data/GameData.asset";

  template <typename V>
  void Fields(V& v) {
    v("_id", _id);
  }

  const std::string& Id() const { return _id; }
  std::vector<std::string> GetAllChunksId() const { return {}; }

  std::string _id;
};

class LevelsData : public Asset {
 public:
  template <typename V>
  void Fields(V& v) {
    v("_levelsToPlay", _levelsToPlay);
    v("_levelsData", _levelsData);
    v("_startPrefab", _startPrefab);
    v("_finishPrefab", _finishPrefab);
  }

  const std::vector<LevelSelectData>& LevelsToPlay() const { return _levelsToPlay; }
  const std::vector<std::shared_ptr<LevelData>>& Levels() const { return _levelsData; }
  void SetLevels(std::vector<std::shared_ptr<LevelData>> levels) { _levelsData = std::move(levels); }
  const ChunkData& StartPrefab() const { return _startPrefab; }
  const ChunkData& FinishPrefab() const { return _finishPrefab; }

  // The first level with this identifier (exact text), or nullptr.
  std::shared_ptr<LevelData> GetLevelData(const std::string& id) const;
  // The level at play position `level`; the play order wraps round. nullptr, with a logged
  // error, when there is no play order.
  std::shared_ptr<LevelData> GetLevelData(int level) const;
  std::vector<std::string> GetLevelIds() const;

  std::vector<LevelSelectData> _levelsToPlay;
  std::vector<std::shared_ptr<LevelData>> _levelsData;
  ChunkData _startPrefab;
  ChunkData _finishPrefab;
};

// GameData's table of such levels (core holds it untyped); nullptr when it has none.
inline std::shared_ptr<LevelsData> LevelsDataOf(const GameData& data) {
  return std::dynamic_pointer_cast<LevelsData>(data.levelsData);
}

}  // namespace vantle
