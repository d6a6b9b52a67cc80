// Levels built from pieces: each piece placed where the previous piece's path ends, on
// straight and curved paths, the level descriptions looked up by play position and by name,
// their lengths, and what a broken description does to the building.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <memory>
#include <string>
#include <vector>

#include "SceneText.h"
#include "flow/FinishChunk.h"
#include "flow/FlowTypes.h"
#include "flow/LevelCreator.h"
#include "flow/LevelData.h"
#include "platform/EngineRegistration.h"
#include "platform/content/ContentLibrary.h"
#include "platform/objects/Log.h"
#include "platform/objects/Transform.h"

namespace vantle::testing {
namespace {

// Allows 1e-3, since each position here is the end of a chain of evaluated paths and rotations.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-3f)); }
// The same orientation (q and -q are one rotation).
bool Near(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }
// Rotation about the vertical axis: 0 faces +z, 90 faces +x and 180 faces -z.
glm::quat Yaw(float degrees) { return QuatFromEuler({0, degrees, 0}); }

// Straight: 10 m along +z. Corner: from +z it turns right, ending 5 across and 5 on, facing +x.
// Finish: 4 m, with confetti. Scenery: a path but no Chunk.
struct Builder {
  Engine engine;
  // Declared after the engine because it is constructed from it, and members are initialised in
  // the order of their declaration.
  ContentLibrary library{engine, "tests/flow/content"};
  std::shared_ptr<LevelsData> levels;

  Builder() {
    // Both registrations have to come before the asset is read, since its pieces refer to
    // templates with flow components.
    RegisterEngineTypes();
    RegisterFlowTypes();
    levels = library.GetAsset<LevelsData>("Levels");
  }
  // The id has to be one of the Levels asset. The description comes back writable, so a test can
  // recompute or change it.
  LevelData& Level(const std::string& id) {
    auto level = levels->GetLevelData(id);
    EXPECT_TRUE(level) << id;
    return *level;
  }
  // Passes all three descriptions; tests that leave one out call CreateLevel themselves.
  bool Build(LevelCreator& creator, const std::string& id) {
    return creator.CreateLevel(&Level(id), &levels->StartPrefab(), &levels->FinishPrefab());
  }
};

std::vector<glm::vec3> Positions(const LevelCreator& creator) {
  std::vector<glm::vec3> out;
  for (const Ref<Chunk>& chunk : creator.Chunks()) out.push_back(chunk->transform().position());
  return out;
}

TEST(LevelContent, LevelAssetsReadTheirPiecesAndTemplates) {
  RegisterEngineTypes();
  RegisterFlowTypes();
  Engine engine;
  // Capturing starts before the library is made, so errors from reading any of its content count
  // too.
  LogCapture log;
  ContentLibrary library(engine, "tests/flow/content");
  auto levels = library.GetAsset<LevelsData>("Levels");
  EXPECT_EQ(log.ErrorCount(), 0);
  ASSERT_TRUE(levels);
  EXPECT_EQ(levels->StartPrefab().ChunkObject.Get(), library.Template("Straight"));
  ASSERT_NE(levels->FinishPrefab().Chunk(), nullptr);
  // The finish has to be the special kind of piece that ends a level, not just any Chunk.
  EXPECT_NE(dynamic_cast<FinishChunk*>(levels->FinishPrefab().Chunk()), nullptr);
  EXPECT_EQ(levels->GetLevelData("broken")->Chunks[1].Chunk(), nullptr);  // scenery, not a piece
  EXPECT_EQ(levels->GetLevelData("straights")->Chunks[1].ChunkThumbnail.Get(), library.Template("Straight"));
}

TEST(LevelCreator, ALevelWithoutPiecesIsTheStartAndTheFinishWhereTheStartEnds) {
  Builder f;
  LevelCreator creator;
  ASSERT_TRUE(f.Build(creator, "empty"));
  const auto& chunks = creator.Chunks();
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0]->data().ChunkObject, f.levels->StartPrefab().ChunkObject);
  EXPECT_EQ(chunks[1]->data().ChunkObject, f.levels->FinishPrefab().ChunkObject);
  EXPECT_NE(dynamic_cast<FinishChunk*>(chunks[1].Get()), nullptr);
  EXPECT_TRUE(Near(chunks[0]->transform().position(), {0, 0, 0}));
  // The finish stands at parameter 1 of the start's path, its far end; for the straight start of
  // 10 m that is (0, 0, 10).
  EXPECT_TRUE(Near(chunks[1]->transform().position(), chunks[0]->SplineComputer->EvaluatePosition(1)));
  EXPECT_TRUE(Near(chunks[1]->transform().position(), {0, 0, 10}));
  GameObject& level = creator.gameTransform()->gameObject();
  EXPECT_EQ(level.name(), "GameLevel");
  EXPECT_NE(level.GetComponent<LevelController>(), nullptr);
  EXPECT_EQ(level.transform().childCount(), 2);
}

TEST(LevelCreator, PiecesJoinEndToEndAlongCurvedPaths) {
  struct Case {
    const char* level;
    std::vector<glm::vec3> positions;  // start, the level's pieces, finish
    std::vector<float> yaws;
  };
  // In the U-turn the start ends at (0, 0, 10) facing +z. The first corner goes 5 on and 5 right
  // to (5, 0, 15), now facing +x; the second goes 5 along +x and 5 towards -z to (10, 0, 10),
  // facing -z.
  const Case cases[] = {
      {"straights", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}}, {0, 0, 0, 0}},
      // Two right-angle corners make a U-turn: the finish runs back along -z.
      {"u-turn", {{0, 0, 0}, {0, 0, 10}, {5, 0, 15}, {10, 0, 10}}, {0, 0, 90, 180}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Builder f;
    LevelCreator creator;
    ASSERT_TRUE(f.Build(creator, c.level));
    const auto& chunks = creator.Chunks();
    ASSERT_EQ(Positions(creator).size(), c.positions.size());
    for (size_t i = 0; i < chunks.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(Near(chunks[i]->transform().position(), c.positions[i]));
      EXPECT_TRUE(Near(chunks[i]->transform().rotation(), Yaw(c.yaws[i])));
      if (i == 0) continue;
      // The path goes on where the previous one ended, in the direction it was going.
      const Spline& before = *chunks[i - 1]->SplineComputer;
      const Spline& after = *chunks[i]->SplineComputer;
      // Measured on the paths themselves, so a piece whose path does not begin at its own origin
      // would be caught even with the right position.
      EXPECT_TRUE(Near(after.EvaluatePosition(0), before.EvaluatePosition(1)));
      EXPECT_TRUE(Near(after.EvaluateTangent(0), before.EvaluateTangent(1)));
    }
  }
}

TEST(LevelCreator, AClosedPathEndsAtItsLastPointNotBackAtItsStart) {
  Builder f;
  GameObject& loop = f.engine.CreateTemplate("Loop");
  Spline& path = loop.AddComponent<Spline>();
  path.points = {{0, 0, 0}, {0, 0, 5}, {5, 0, 5}, {5, 0, 0}};
  // On a closed path, parameter 1 would lead back to the first point and the finish would land on
  // top of the loop's beginning.
  path.closed = true;
  loop.AddComponent<Chunk>().SplineComputer = Ref<Spline>(&path);
  ChunkData piece;
  piece.ChunkObject = Ref<GameObject>(&loop);
  LevelData level;
  level.Chunks = {piece};
  LevelCreator creator;
  ASSERT_TRUE(creator.CreateLevel(&level, &f.levels->StartPrefab(), &f.levels->FinishPrefab()));
  // From (0,0,10) the loop's last point is 5 across; there it runs on round to its first point,
  // along the chord from the point before (back and to the left).
  EXPECT_TRUE(Near(creator.Chunks()[2]->transform().position(), {5, 0, 10}));
  // The heading is the first point minus the last but one: (0, 0, 0) - (5, 0, 5) = (-5, 0, -5),
  // which is a yaw of -135 degrees.
  EXPECT_TRUE(Near(creator.Chunks()[2]->transform().rotation(), Yaw(-135)));
}

TEST(LevelCreator, APieceWithoutAPathIsPlacedAndEndsTheBuilding) {
  Builder f;
  GameObject& bare = f.engine.CreateTemplate("Bare");
  bare.AddComponent<Chunk>();
  ChunkData piece;
  piece.ChunkObject = Ref<GameObject>(&bare);
  LevelData level;
  // The second entry is a sound one, so the count below shows that building stopped at the bare
  // piece rather than skipping it.
  level.Chunks = {piece, f.Level("straights").Chunks[0]};
  LevelCreator creator;
  LogCapture log;
  EXPECT_FALSE(creator.CreateLevel(&level, &f.levels->StartPrefab(), &f.levels->FinishPrefab()));
  EXPECT_TRUE(log.HasError("has no path"));
  // The start and the bare piece itself: it is placed before its lack of a path matters, and
  // nothing can be joined to it.
  EXPECT_EQ(creator.Chunks().size(), 2u);
}

TEST(LevelCreator, ANewLevelLeavesTheOldPiecesUntilTheyAreDeleted) {
  Builder f;
  LevelCreator creator;
  ASSERT_TRUE(f.Build(creator, "straights"));
  // Copied, because the creator's own list is replaced by the next build and would no longer name
  // these pieces.
  const std::vector<Ref<Chunk>> first = creator.Chunks();
  ASSERT_TRUE(f.Build(creator, "empty"));
  ASSERT_EQ(creator.Chunks().size(), 2u);
  for (const Ref<Chunk>& old : first) {
    EXPECT_TRUE(old);
    EXPECT_NE(old, creator.Chunks()[0]);
    EXPECT_NE(old, creator.Chunks()[1]);
  }
  // Both builds share one parent: four pieces of the first level and two of the second.
  EXPECT_EQ(creator.gameTransform()->childCount(), 6);

  const std::vector<Ref<Chunk>> second = creator.Chunks();
  creator.DeleteOldLevelIfCreated();
  // The list is empty at once, while the objects themselves go during the next frame; hence the
  // Frame before they are checked.
  EXPECT_TRUE(creator.Chunks().empty());
  f.engine.Frame(1.0 / 60);
  for (const Ref<Chunk>& gone : second) EXPECT_FALSE(gone);
  for (const Ref<Chunk>& kept : first) EXPECT_TRUE(kept);  // only the last level's pieces go
  // Of the six children the two of the last build are gone and the four older ones remain.
  EXPECT_EQ(creator.gameTransform()->childCount(), 4);
}

TEST(LevelCreator, BuildsInTheSceneItIsGivenEvenWhileAnotherIsActive) {
  Builder f;
  // World is loaded first and becomes the active scene, where pieces would end up if the creator
  // ignored the scene it was given.
  LoadSceneText(f.engine, f.library, "World", R"({"objects": []})", "World.json");
  f.engine.Frame(1.0 / 60);
  std::unique_ptr<LevelCreator> creator;
  // The creator is made inside the notification, where the scene just loaded is at hand, and
  // builds only later, while World is still active.
  f.engine.scenes().SubscribeSceneLoaded([&](Scene scene, LoadSceneMode) {
    if (scene.name() == "Run") creator = std::make_unique<LevelCreator>(scene);
  });
  LoadSceneText(f.engine, f.library, "Run", R"({"objects": []})", "Run.json", LoadSceneMode::Additive);
  f.engine.Frame(1.0 / 60);
  ASSERT_TRUE(creator);
  EXPECT_EQ(f.engine.scenes().GetActiveScene().name(), "World");
  ASSERT_TRUE(f.Build(*creator, "empty"));
  EXPECT_EQ(creator->gameTransform()->gameObject().scene().name(), "Run");
  EXPECT_EQ(creator->Chunks()[1]->gameObject().scene().name(), "Run");
  f.engine.scenes().UnloadSceneAsync(f.engine.scenes().GetSceneByName("Run"));
  f.engine.Frame(1.0 / 60);
  // The creator outlives its scene, so its references have to read as empty instead of pointing at
  // destroyed objects.
  EXPECT_EQ(creator->gameTransform(), nullptr);  // the pieces went with their scene
  EXPECT_FALSE(creator->Chunks()[1]);
}

TEST(LevelCreator, APieceWithoutAChunkOrAMissingDescriptionStopsTheBuildingThere) {
  struct Case {
    const char* what;
    bool level, start, finish;
    const char* id;
    size_t built;
  };
  // The building runs start, level pieces, finish and stops at the first gap: "broken" keeps the
  // start and one piece, a missing level only the start, and a missing finish the start and both
  // straights.
  const Case cases[] = {
      {"the third entry has no Chunk", true, true, true, "broken", 2},
      {"no start piece", true, false, true, "straights", 0},
      {"no level", false, true, true, "straights", 1},
      {"no finish piece", true, true, false, "straights", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Builder f;
    LevelCreator creator;
    LogCapture log;
    EXPECT_FALSE(creator.CreateLevel(c.level ? &f.Level(c.id) : nullptr,
                                     c.start ? &f.levels->StartPrefab() : nullptr,
                                     c.finish ? &f.levels->FinishPrefab() : nullptr));
    // One gap gives one error, so nothing after it is attempted.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(creator.Chunks().size(), c.built);
    EXPECT_EQ(creator.gameTransform()->childCount(), static_cast<int>(c.built));  // placed ones stay
  }
}

TEST(LevelsData, PlayPositionsWrapAndIdentifiersMatchExactly) {
  Builder f;
  struct Case {
    int level;
    const char* id;
  };
  // Three levels are in the play order, so 5 wraps to 2 and -1 counts back from the end to 2 as
  // well, instead of giving a negative index.
  for (const Case& c :
       {Case{0, "empty"}, Case{1, "straights"}, Case{2, "u-turn"}, Case{5, "u-turn"}, Case{-1, "u-turn"}}) {
    SCOPED_TRACE(c.level);
    auto level = f.levels->GetLevelData(c.level);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Id, c.id);
  }
  EXPECT_EQ(f.levels->GetLevelData("broken")->Id, "broken");
  EXPECT_EQ(f.levels->GetLevelData("U-turn"), nullptr);
  EXPECT_EQ(f.levels->GetLevelData("nowhere"), nullptr);
  // The list of ids also holds "broken", which can be looked up by name though no play position
  // leads to it.
  EXPECT_EQ(f.levels->GetLevelIds(), (std::vector<std::string>{"empty", "straights", "u-turn", "broken"}));
  EXPECT_TRUE(f.levels->LevelsToPlay()[0].GetAllChunksId().empty());

  // With no levels to play there is nothing to wrap around, so the lookup has to give null and one
  // error.
  LevelsData unordered;
  LogCapture log;
  EXPECT_EQ(unordered.GetLevelData(0), nullptr);
  EXPECT_EQ(log.ErrorCount(), 1);
}

TEST(LevelData, LengthSumsThePiecesPathsAndTimeFollowsIt) {
  Builder f;
  // The corner's length is taken from its path instead of being written down, as a curve has no
  // round figure; its chord is about 7.07, the diagonal of 5 by 5.
  const float corner = f.Level("u-turn").Chunks[0].Chunk()->SplineComputer->Length();
  EXPECT_GT(corner, 5 * 1.41f);  // a bend, longer than its chord
  struct Case {
    const char* id;
    float length;
  };
  // Only the level's own pieces count, not the start or the finish: "empty" is 0 and "straights"
  // is 2 x 10.
  for (const Case& c : {Case{"empty", 0}, Case{"straights", 20}, Case{"u-turn", 2 * corner},
                        Case{"broken", 20}}) {  // the piece without a Chunk adds nothing
    SCOPED_TRACE(c.id);
    LevelData& level = f.Level(c.id);
    level.UpdateInfo();
    EXPECT_NEAR(level.Length, c.length, 1e-3f);
    // The time is the length taken as it is, one unit of time for each unit of path.
    EXPECT_EQ(level.TimeToComplete, level.Length);
  }
}

TEST(LevelData, CallbacksAreAddedOncePerPieceAndAChangeRecomputesTheLength) {
  Builder f;
  LevelData& level = f.Level("straights");
  int foreign = 0;
  // A listener is an owner's address with a function. The address tells listeners apart, so the
  // level can find its own entry and leave this one alone.
  level.Chunks[0].OnUpdate.push_back({&foreign, [&foreign] { ++foreign; }});
  level.AddCallback();
  // The second call must find the level already listed; a duplicate would recompute the length
  // twice for each change.
  level.AddCallback();
  EXPECT_EQ(level.Chunks[0].OnUpdate.size(), 2u);  // the other listener and this level, once
  EXPECT_EQ(level.Chunks[1].OnUpdate.size(), 1u);
  // Adding the callbacks also works out the length, without waiting for a first change.
  EXPECT_FLOAT_EQ(level.Length, 20);

  // Impossible values, so the 20 below can only come from a new computation.
  level.Length = level.TimeToComplete = -1;
  level.Chunks[1].ChunkThumbnail = Ref<GameObject>();
  // Sets the emptied thumbnail back to the piece's own object and tells the listeners of this
  // piece, through which the level recomputes.
  level.Chunks[1].AssignThumbnail();
  EXPECT_FLOAT_EQ(level.Length, 20);
  EXPECT_FLOAT_EQ(level.TimeToComplete, 20);
  EXPECT_EQ(level.Chunks[1].ChunkThumbnail, level.Chunks[1].ChunkObject);
  // The other listener sits on the first piece, and only the second one changed.
  EXPECT_EQ(foreign, 0);
}

}  // namespace
}  // namespace vantle::testing
