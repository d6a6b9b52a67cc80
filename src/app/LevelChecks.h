#pragma once
// What each kind of level needs to be played to an end, checked on a scene that was built but
// not yet woken (no entry point has run):
//   - a battle (a scene named "Level-N"): one player leader (MyPlayer), at least one rival
//     (EnemyAI) among those it fights, an army registry (AiManager) and buildings; with
//     `walks`, the scene's navigation mesh is baked as play bakes it and every building must
//     be reachable over it from the player leader's start;
//   - a run ("Run-N"): the player leader and a RunLevel whose track can be built to the end,
//     ending in a finish piece (a FinishChunk) holding something that ends the run when the
//     leader gets there (a multiplier step's trigger, or a trigger on the piece);
//   - a scene holding the play order (LevelManager's `levels`): a non-empty list naming battle
//     and run scenes of the build list.
// Each problem names the scene's file and the object at fault ("/objects/i", followed down
// plain nodes), or "/objects" for something the scene lacks.

#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/content/FieldReader.h"
#include "platform/objects/Scene.h"

namespace vantle {

class GameData;
class SceneManager;

enum class LevelKind { Battle, Run, Other };
LevelKind KindOfScene(const std::string& name);

struct LevelCheck {
  std::vector<std::string> buildList;  // the scenes the play order may name
  // Where a run without its own table of levels finds one (GameData.levelsData); may be null.
  std::shared_ptr<const GameData> gameData;
  bool walks = true;  // bake the navigation mesh and walk to every building
};

// The problems of `scene`, named `name` and built from `file`.
std::vector<ContentProblem> CheckLevelScene(const std::string& name, Scene scene, const std::string& file,
                                            const LevelCheck& check);

// --check-content's pass: every scene of the build list built again and checked with walks,
// and the build list must hold a play order. Nothing when build.json itself is unusable (its
// problems are the content check's).
std::vector<ContentProblem> CheckLevels(ContentLibrary& library, SceneManager& scenes);

// Play's check for ContentLibrary::RegisterBuild: every scene of `scenes`' build list is
// checked (without walks) as it is built; one that fails its check fails to load like a broken
// file, so the app shows its error screen rather than a level that never ends.
ContentLibrary::SceneCheck LevelCheckAsItLoads(const SceneManager& scenes);

}  // namespace vantle
