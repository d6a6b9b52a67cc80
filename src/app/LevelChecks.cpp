/*
 * Looks through built scenes for what would keep a level from being played to its end, and returns
 * each finding as a file, a JSON pointer and a message. CheckLevels builds the scenes of the build
 * list one at a time, checks and discards them; LevelCheckAsItLoads gives a callback that does the
 * same check on a scene already built, without the costly navigation part. Both end in
 * CheckLevelScene, where a SceneCheck picks its checks by the scene's name and gathers problems,
 * while FilePointers finds where an object stands in the file. GameData found in one scene is
 * handed on to later ones, so the order of scenes matters.
 */
#include "app/LevelChecks.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "core/ConfigAssets.h"
#include "core/DataManager.h"
#include "flow/EndLevelStep.h"
#include "flow/FinishChunk.h"
#include "flow/LevelData.h"
#include "flow/LevelManager.h"
#include "flow/RunLevel.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/BuildingTrigger.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/MyPlayer.h"
#include "platform/navigation/NavWorld.h"
#include "platform/objects/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Quoted.h"
#include "platform/physics/Collider.h"

namespace vantle {

namespace {

using Json = nlohmann::json;

// Where built objects stand in their scene file. The file is read again only when a problem
// needs a pointer.
class FilePointers {
 public:
  FilePointers(Scene scene, std::string file) : scene_(scene), file_(std::move(file)) {}

  // "/objects/i" of the object's root, followed down "/children/k" while the nodes are plain
  // objects (a template copy's children are the template's first).
  std::string Of(const GameObject& object) {
    // Cleared first, so that an early return below cannot leave the component overload reading the
    // node of an earlier call.
    object_ = nullptr;
    std::vector<const Transform*> chain;  // the object up to its root
    for (const Transform* at = &object.transform(); at; at = at->parent()) chain.push_back(at);
    const std::vector<GameObject*> roots = scene_.GetRootGameObjects();
    const auto root = std::find(roots.begin(), roots.end(), &chain.back()->gameObject());
    if (root == roots.end()) return "";
    const size_t index = static_cast<size_t>(root - roots.begin());
    std::string pointer = "/objects/" + std::to_string(index);
    const Json& objects = Objects();
    // A file that could not be read gives an empty array: the pointer then stops at the root's
    // index and object_ stays null.
    if (index >= objects.size()) return pointer;
    const Json* node = &objects[index];
    // Walks from the root, last in the chain, down to the object, first in it. The second child of
    // the third root gives "/objects/2/children/1".
    for (size_t up = chain.size() - 1; up > 0; --up) {
      const Transform& parent = *chain[up];
      const Json* children = node->is_object() && !node->contains("template") && node->contains("children")
                                 ? &(*node)["children"]
                                 : nullptr;
      // An index among the built children is also an index in the file only when both lists have
      // the same length; otherwise the pointer stays at the last ancestor that could be matched.
      if (!children || !children->is_array() || children->size() != parent.children().size()) break;
      const auto& list = parent.children();
      const size_t k = static_cast<size_t>(std::find(list.begin(), list.end(), chain[up - 1]) - list.begin());
      node = &(*children)[k];
      pointer += "/children/" + std::to_string(k);
    }
    object_ = node;
    return pointer;
  }

  // The component's own entry when its node lists it, else its object's pointer.
  std::string Of(const Component& component) {
    std::string pointer = Of(component.gameObject());
    // Set by the call just above, so the two must stay in this order.
    const Json* node = object_;
    if (!node || !node->is_object() || node->contains("template") || !node->contains("components"))
      return pointer;
    const Json& list = (*node)["components"];
    const std::string type = TypeRegistry::NameOf(component);
    // Entries are matched by registered type name, so the first entry of that type is the one
    // pointed to.
    for (size_t j = 0; list.is_array() && j < list.size(); ++j)
      if (list[j].is_object() && list[j].value("type", "") == type)
        return pointer + "/components/" + std::to_string(j);
    return pointer;
  }

  const std::string& file() const { return file_; }

 private:
  // Parses the file on first use and keeps the result. Parsing is told not to throw: a missing or
  // malformed file becomes an empty array, and the check still reports its problem with a shorter
  // pointer.
  const Json& Objects() {
    if (!objects_) {
      std::ifstream in(file_);
      Json scene = Json::parse(in, nullptr, false);
      objects_ = scene.is_object() && scene.contains("objects") && scene["objects"].is_array()
                     ? scene["objects"]
                     : Json::array();
    }
    return *objects_;
  }

  Scene scene_;
  std::string file_;
  // object_ points into this value, so it must not be replaced once it is filled.
  std::optional<Json> objects_;
  const Json* object_ = nullptr;  // the node Of(object) ended at
};

// Components in the file that play would wake: enabled, on objects active up to their root.
bool Active(const Component& component) {
  // Reads the object's own switch and that of each ancestor, since one inactive parent is enough
  // to keep the component asleep.
  if (!component.enabled()) return false;
  for (const Transform* at = &component.transform(); at; at = at->parent())
    if (!at->gameObject().activeSelf()) return false;
  return true;
}

// Results follow the order of the scene's roots, so where a check takes the front one, it is the
// first in that order.
template <typename T>
std::vector<T*> ActiveIn(Scene scene) {
  std::vector<T*> found;
  for (const GameObject* root : scene.GetRootGameObjects())
    for (T* component : root->GetComponentsInChildren<T>(true))
      if (Active(*component)) found.push_back(component);
  return found;
}

// One check of one scene. It is made for a single Run, which calls the checks that fit the scene;
// they add to problems_ and carry on where they can, so that one pass reports as much as possible.
class SceneCheck {
 public:
  SceneCheck(const std::string& name, Scene scene, const std::string& file, const LevelCheck& check)
      : name_(name), scene_(scene), check_(check), pointers_(scene, file) {}

  std::vector<ContentProblem> Run() {
    // A play order is checked in whatever scene holds it, even one whose name makes it no level;
    // the battle and run checks depend on the name.
    for (LevelManager* order : ActiveIn<LevelManager>(scene_)) CheckPlayOrder(*order);
    const LevelKind kind = KindOfScene(name_);
    if (kind == LevelKind::Battle) CheckBattle();
    if (kind == LevelKind::Run) CheckRun();
    // Moves the member out, which a plain return would copy. The list is spent afterwards, so Run
    // is for one call.
    return std::move(problems_);
  }

 private:
  void Problem(const std::string& pointer, std::string message) {
    problems_.push_back({pointers_.file(), pointer, std::move(message)});
  }
  // For something absent there is no object to point to, so the pointer names the scene's whole
  // list of objects.
  void Lacks(std::string message) { Problem("/objects", name_ + " " + std::move(message)); }

  void CheckPlayOrder(const LevelManager& order) {
    const std::string at = pointers_.Of(order) + "/fields/levels";
    if (order.levels.empty()) Problem(at, "the play order names no level: there is nothing to play");
    for (size_t i = 0; i < order.levels.size(); ++i) {
      const std::string& level = order.levels[i];
      const auto& build = check_.buildList;
      // Being in the build list is tested first, so a misspelt name gives one message and not a
      // second one about its kind.
      if (std::find(build.begin(), build.end(), level) == build.end())
        Problem(at + "/" + std::to_string(i),
                Quoted(level) + " is not a scene of the build list (build.json)");
      else if (KindOfScene(level) == LevelKind::Other)
        Problem(
            at + "/" + std::to_string(i),
            Quoted(level) + " is no level scene: the play order names battles (Level-N) and runs (Run-N)");
    }
  }

  // The one player leader; nullptr (reported) when there is none.
  MyPlayer* PlayerLeader() {
    const std::vector<MyPlayer*> players = ActiveIn<MyPlayer>(scene_);
    if (players.empty()) {
      Lacks("has no player leader (an object with MyPlayer, as the Leader template has): no one plays it");
      return nullptr;
    }
    // Starts at 1: the first leader is the one the other checks go on with, and each further one
    // is reported at its own object.
    for (size_t i = 1; i < players.size(); ++i)
      Problem(pointers_.Of(players[i]->gameObject()),
              Quoted(players[i]->gameObject().name()) + " is a second player leader: a level has one");
    return players.front();
  }

  void CheckBattle() {
    MyPlayer* player = PlayerLeader();
    const std::vector<EnemyAI*> rivals = ActiveIn<EnemyAI>(scene_);
    if (rivals.empty())
      Lacks("has no rival (an object with EnemyAI, as the Rival template has): the battle cannot be won");
    // Without a leader there is no enemyAis list to compare with, and PlayerLeader has already
    // reported that.
    if (player)
      for (EnemyAI* rival : rivals) {
        const auto& fought = player->enemyAis;
        if (std::none_of(fought.begin(), fought.end(),
                         [&](const Ref<EnemyAI>& e) { return e.Get() == rival; }))
          Problem(pointers_.Of(rival->gameObject()), "the rival " + Quoted(rival->gameObject().name()) +
                                                         " is not among the player leader's enemyAis: it "
                                                         "cannot be fought");
      }
    if (ActiveIn<AiManager>(scene_).empty())
      Lacks("has no army registry (an object with AiManager): no one ever wins or loses");
    const std::vector<Building*> buildings = ActiveIn<Building>(scene_);
    if (buildings.empty()) Lacks("has no buildings (the Building template): there is nothing to take");
    // Baking a mesh is slow work, so it waits until the caller asks for it and there is both a
    // start and a destination.
    if (check_.walks && player && !buildings.empty()) CheckWalks(*player, buildings);
  }

  // The mesh baked from the scene's surfaces and obstacles, as play bakes it when the first
  // agent joins; every building's trigger volume reachable from the player leader's start.
  void CheckWalks(const MyPlayer& player, const std::vector<Building*>& buildings) {
    const NavGeometry geometry = CollectNavGeometry(scene_);
    // Returns here, and at the two tests below, because one missing ground would otherwise be
    // reported again as each building being out of reach.
    if (geometry.surfaces.empty()) {
      Lacks("has no walkable ground (a NavMeshSurface): no leader can move");
      return;
    }
    const NavWorld world(scene_, BuildNavMesh(geometry), geometry.settings.agentRadius);
    if (!world.hasMesh()) {
      Lacks("leaves nothing walkable on its navigation mesh: no leader can move");
      return;
    }
    const glm::vec3 start = player.transform().position();
    if (!world.NearestPoint(start, 2)) {
      Problem(pointers_.Of(player.gameObject()),
              "the player leader " + Quoted(player.gameObject().name()) + " starts off the navigation mesh");
      return;
    }
    for (const Building* building : buildings) {
      const Collider* volume = TriggerOf(*building);
      const std::string named = Quoted(building->gameObject().name());
      if (!volume) {
        Problem(
            pointers_.Of(building->gameObject()),
            named +
                " has no trigger volume (a BuildingTrigger with a trigger collider): no leader can take it");
        continue;
      }
      const glm::vec3 at = building->transform().position();
      const std::vector<glm::vec3> way = world.FindPath(start, at);
      // A way can end short of its goal, so its last point decides. The building's centre need not
      // be walkable: with a trigger box 6 m wide centred on it, a way that ends 2.5 m to the side
      // still counts, as 2.5 is within 3.
      if (!way.empty() && Inside(*volume, way.back())) continue;
      std::ostringstream message;
      message << named << " cannot be reached from the player leader's start over the navigation mesh";
      // The distance leaves out height and is rounded to a tenth: 3.27 becomes 32.7, then 33, then
      // 3.3. With no way at all there is no end to measure from, and the message stops before it.
      if (!way.empty())
        message << ": the nearest the way comes is "
                << std::round(glm::length(glm::vec2(way.back().x - at.x, way.back().z - at.z)) * 10) / 10
                << " m from it";
      Problem(pointers_.Of(building->gameObject()), message.str());
    }
  }

  // The collider a leader must stand in to act on the building.
  static const Collider* TriggerOf(const Building& building) {
    // The trigger must name this very building, so one that belongs to another building nested
    // below it is passed over. Both the trigger and its collider have to be active; the first such
    // collider is taken.
    for (const BuildingTrigger* trigger : building.GetComponentsInChildren<BuildingTrigger>(true))
      if (Active(*trigger) && trigger->building.Get() == &building)
        for (const Collider* collider : trigger->gameObject().GetComponents<Collider>())
          if (collider->isTrigger && Active(*collider)) return collider;
    return nullptr;
  }

  // Whether `point` stands within the volume's footprint, in its local frame (heights aside:
  // the way runs on the ground; a sphere or an upright capsule by its radius).
  static bool Inside(const Collider& volume, const glm::vec3& point) {
    // The volume's centre is given in its local frame, so it is subtracted after the point is
    // brought there. In that frame a turned box lies along the axes, and comparing with half its
    // size is enough.
    const glm::vec3 local = volume.transform().InverseTransformPoint(point) - volume.center;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&volume))
      return std::abs(local.x) <= box->size.x / 2 && std::abs(local.z) <= box->size.z / 2;
    const auto* sphere = dynamic_cast<const SphereCollider*>(&volume);
    const auto* capsule = dynamic_cast<const CapsuleCollider*>(&volume);
    // A collider of another shape gets radius 0, which accepts nothing but its exact centre.
    const float radius = sphere ? sphere->radius : capsule ? capsule->radius : 0;
    return glm::length(glm::vec2(local.x, local.z)) <= radius;
  }

  // From the RunLevel on, each step needs what the one before it found, so the first gap is
  // reported and ends the check.
  void CheckRun() {
    // Called for what it reports; nothing below needs the leader.
    PlayerLeader();
    const std::vector<RunLevel*> runs = ActiveIn<RunLevel>(scene_);
    if (runs.empty()) {
      Lacks("has no RunLevel to build its track from: the run has no finish");
      return;
    }
    const RunLevel& run = *runs.front();
    const std::string at = pointers_.Of(run);
    const std::string lacking = "the run has no finish: ";
    std::shared_ptr<const LevelsData> table = run.levels;
    // The run's own table wins over the shared one. The cast gives null when levelsData holds
    // another type, which is then reported like having no table.
    if (!table && check_.gameData)
      table = std::dynamic_pointer_cast<const LevelsData>(check_.gameData->levelsData);
    if (!table) {
      Problem(at, lacking + "it has no table of levels (its 'levels', or GameData's levelsData)");
      return;
    }
    const std::string from = "the table " + Quoted(table->assetName());
    const std::shared_ptr<LevelData> level = table->GetLevelData(run.levelId);
    if (!level) {
      Problem(at, lacking + from + " has no level " + Quoted(run.levelId) + " to build");
      return;
    }
    // The pieces as LevelCreator places them, each where the one before it ends: a piece
    // that cannot be placed ends the track there.
    std::vector<const ChunkData*> pieces{&table->StartPrefab()};
    for (const ChunkData& piece : level->Chunks) pieces.push_back(&piece);
    pieces.push_back(&table->FinishPrefab());
    // With three chunks the list holds five pieces: 0 is the start, 1 to 3 are the chunks and 4 is
    // the finish. Messages count chunks from 0, as the level's Chunks list does, hence the i - 1.
    for (size_t i = 0; i < pieces.size(); ++i) {
      const Chunk* chunk = pieces[i]->Chunk();
      if (chunk && chunk->SplineComputer) continue;
      const GameObject* made = pieces[i]->ChunkObject.Get();
      const std::string piece = i == 0 ? "start piece"
                                : i + 1 == pieces.size()
                                    ? "finish piece"
                                    : "piece " + std::to_string(i - 1) + " of " + Quoted(run.levelId);
      Problem(at, lacking + "the track stops at its " + piece + ", which " + from + " gives " +
                      (!made    ? std::string("no template")
                       : !chunk ? "as " + Quoted(made->name()) + ", a template without a Chunk"
                                : "as " + Quoted(made->name()) + ", a Chunk without a path"));
      return;
    }
    // The loop returned unless each piece had a Chunk with a path, so the cast fails here just
    // when the finish piece's Chunk is no FinishChunk.
    const auto* finish = dynamic_cast<const FinishChunk*>(table->FinishPrefab().Chunk());
    const std::string named = Quoted(table->FinishPrefab().ChunkObject->name());
    if (!finish)
      Problem(at, lacking + from + " ends the track with " + named + ", a piece without a FinishChunk");
    else if (!EndsTheRun(*finish))
      Problem(at, lacking + named + ", the finish piece of " + from +
                      ", holds nothing the leader reaches (a trigger collider on the piece, or a "
                      "multiplier step's EndLevelStepTrigger with one)");
  }

  // Looks at the object itself and not at its children, so a trigger collider further down does
  // not count.
  static bool HasTrigger(const GameObject& object) {
    const std::vector<Collider*> colliders = object.GetComponents<Collider>();
    return std::any_of(colliders.begin(), colliders.end(),
                       [](const Collider* c) { return c->isTrigger && Active(*c); });
  }

  // One way to finish is enough: the piece's own trigger, or a single step trigger that is active,
  // stands under an EndLevelStep and has a trigger collider on its own object.
  static bool EndsTheRun(const FinishChunk& finish) {
    if (HasTrigger(finish.gameObject())) return true;
    for (const EndLevelStepTrigger* step : finish.GetComponentsInChildren<EndLevelStepTrigger>(true))
      if (Active(*step) && step->GetComponentInParent<EndLevelStep>() && HasTrigger(step->gameObject()))
        return true;
    return false;
  }

  // Held by reference, as check_ is, so a SceneCheck must not outlive the arguments it was made
  // from.
  const std::string& name_;
  Scene scene_;
  const LevelCheck& check_;
  FilePointers pointers_;
  std::vector<ContentProblem> problems_;
};

}  // namespace

// A search that may match only at position 0 is a prefix test. "Level-3" is a battle and "Run-12"
// a run, while "MyLevel-3" and "level-3" are neither.
LevelKind KindOfScene(const std::string& name) {
  if (name.rfind("Level-", 0) == 0) return LevelKind::Battle;
  if (name.rfind("Run-", 0) == 0) return LevelKind::Run;
  return LevelKind::Other;
}

// The name alone chooses the checks, so a scene of kind Other is examined just for a play order.
// The result is empty when nothing was found.
std::vector<ContentProblem> CheckLevelScene(const std::string& name, Scene scene, const std::string& file,
                                            const LevelCheck& check) {
  return SceneCheck(name, scene, file, check).Run();
}

namespace {

// Forward slashes on each platform, so that reported paths read the same everywhere.
std::string SceneFile(const ContentLibrary& library, const std::string& name) {
  return (library.root() / "scenes" / (name + ".json")).generic_string();
}

// The first active DataManager that has data set; null when there is none, and callers then look
// elsewhere.
std::shared_ptr<const GameData> GameDataIn(Scene scene) {
  for (const DataManager* data : ActiveIn<DataManager>(scene))
    if (data->_gameData) return data->_gameData;
  return nullptr;
}

}  // namespace

std::vector<ContentProblem> CheckLevels(ContentLibrary& library, SceneManager& scenes) {
  // When registering the build list reports anything, no scene is examined, so an empty result
  // here does not mean the levels passed.
  if (!library.RegisterBuild(scenes).empty()) return {};
  LevelCheck check{scenes.buildList(), nullptr, true};
  std::vector<ContentProblem> problems;
  bool ordered = false;
  bool unbuilt = false;  // a scene that may hold the play order did not build
  // The other scenes first: the world's GameData serves the runs that have no table.
  for (const bool levels : {false, true})
    for (const std::string& name : check.buildList) {
      // Skips what belongs to the other pass: in the first, "Level-1" is a level while levels is
      // false, so it waits for the second.
      if ((KindOfScene(name) != LevelKind::Other) != levels) continue;
      Scene scene = scenes.CreateScene(name, -1, false);
      if (library.BuildScene(name, scene).empty()) {  // a broken file is the content check's
        // Done before the check, so a scene's own GameData can serve it too. The first one found
        // is kept for the scenes that follow.
        if (!check.gameData) check.gameData = GameDataIn(scene);
        ordered = ordered || !ActiveIn<LevelManager>(scene).empty();
        std::vector<ContentProblem> found = CheckLevelScene(name, scene, SceneFile(library, name), check);
        problems.insert(problems.end(), found.begin(), found.end());
      } else {
        unbuilt = unbuilt || !levels;
      }
      // Also done after a failed build, so that what was made of one scene is gone before the next
      // is created.
      scenes.DiscardScene(scene);
    }
  // If a scene outside the levels did not build, the play order may be in it, and calling it
  // missing could be false.
  if (!ordered && !unbuilt)
    problems.push_back(
        {(library.root() / "build.json").generic_string(), "/scenes",
         "no scene of the build list holds the play order (a LevelManager): nothing can be played"});
  return problems;
}

// The returned function keeps a reference to the scene manager, which must outlive it. The build
// list and GameData are read at each call, so what was loaded after the function was made counts
// as well.
ContentLibrary::SceneCheck LevelCheckAsItLoads(const SceneManager& scenes) {
  return [&scenes](const std::string& name, Scene built, const std::string& file) {
    std::shared_ptr<const GameData> data = GameDataIn(built);
    // The scene's own data comes first, then that of a DataManager already loaded. If both are
    // missing, a run needs its own table to pass.
    if (const DataManager* loaded = FindFirst<DataManager>(); !data && loaded) data = loaded->_gameData;
    return CheckLevelScene(name, built, file, {scenes.buildList(), data, false});
  };
}

}  // namespace vantle
