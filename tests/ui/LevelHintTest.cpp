// A level's one-time hint in the shipped world: the line shows on the banner of the in-game
// screen the first time its level is played, fades out after a few seconds, goes at once with
// the level or the screen, and never shows again once its key is stored, in this run or the
// next. Every level scene loaded here carries the same hint, as a generated level would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/TempDir.h"
#include "flow/GameFixture.h"
#include "platform/interface/RectTransform.h"
#include "platform/objects/Clock.h"
#include "platform/store/Preferences.h"
#include "platform/store/SqlitePreferences.h"
#include "ui/FirstLevelGuide.h"
#include "ui/LevelHint.h"
#include "ui/LevelHintBanner.h"
#include "ui/RivalMarkers.h"

namespace vantle::testing {
namespace {

constexpr const char* kKey = "SecondRival";
constexpr const char* kStored = "HintSecondRival";
constexpr const char* kText = "A second rival! Beat both to win.";
constexpr const char* kBanner = "InGame Screen/Content/Level Hint";

void AddHint(Engine& engine, Scene scene) {
  GameObject& object = engine.CreateObject("Hint");
  engine.scenes().MoveGameObjectToScene(object, scene);
  LevelHint& hint = object.AddComponent<LevelHint>();
  hint.key = kKey;
  hint.text = kText;
}

// The test's hint in place of whatever hint the shipped level has.
void UseTestHint(Engine& engine, Scene scene) {
  std::vector<LevelHint*> hints;
  for (GameObject* root : scene.GetRootGameObjects())
    for (LevelHint* hint : root->GetComponentsInChildren<LevelHint>(true)) hints.push_back(hint);
  if (hints.empty()) AddHint(engine, scene);
  for (LevelHint* hint : hints) {
    hint->key = kKey;
    hint->text = kText;
  }
}

struct HintGame : GameFixture {
  HintGame() {
    SkipGuide();
    engine.scenes().SubscribeSceneLoaded([this](Scene scene, LoadSceneMode) {
      const std::string name = scene.name();
      if (name.rfind("Level-", 0) == 0 || name.rfind("Run-", 0) == 0) UseTestHint(engine, scene);
    });
  }
  // The game's preferences in an SQLite file, as a run keeps them.
  explicit HintGame(const std::filesystem::path& store) : HintGame() {
    Preferences::SetStore(engine, std::make_unique<SqlitePreferences>(store.string()));
    SkipGuide();
  }
  // The first level's guide done, so the banner carries only the level's line.
  static void SkipGuide() { Preferences::SetInt(FirstLevelGuide::kStepKey, FirstLevelGuide::Done); }

  GameObject& BannerObject() { return Controller().transform().Find(kBanner)->gameObject(); }
  LevelHintBanner& Banner() { return *BannerObject().GetComponent<LevelHintBanner>(); }
  bool BannerShows() { return BannerObject().activeInHierarchy(); }
  float BannerAlpha() { return Banner().group->alpha; }
  // Steps `seconds` of real time.
  void Wait(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
  // Loses the level and retries it, as the failure screen's button does.
  void Retry() {
    Controller().Fail();
    Step();
    Click("Failed Screen/Content/Retry Button");
    ASSERT_TRUE(StepUntil([&] { return Showing<InGameScreen>() && IsLevelScene(ActiveScene()); }));
    Step(2);
  }
};

TEST(LevelHint, ShowsItsLineOnTheFirstPlayFadingInAndOutThenNeverAgain) {
  HintGame game;
  game.ReachMenu();
  game.Step(5);
  EXPECT_FALSE(game.BannerShows());  // not on the menu
  EXPECT_FALSE(Preferences::HasKey(kStored));

  game.PushStick();
  ASSERT_TRUE(game.Showing<InGameScreen>());
  ASSERT_TRUE(game.BannerShows());
  EXPECT_EQ(game.Banner().firstLine->text, kText);
  EXPECT_EQ(game.Banner().secondLine->text, "");
  EXPECT_EQ(Preferences::GetInt(kStored), 1);

  Time::SetTimeScale(0.25f);  // a slowed game does not hold the banner longer
  game.Wait(0.2);
  EXPECT_GT(game.BannerAlpha(), 0.2f);
  EXPECT_LT(game.BannerAlpha(), 0.8f);
  game.Wait(1);
  EXPECT_FLOAT_EQ(game.BannerAlpha(), 1);
  game.Wait(3.6);
  EXPECT_TRUE(game.BannerShows());
  EXPECT_LT(game.BannerAlpha(), 1);  // fading out
  game.Wait(0.3);
  EXPECT_FALSE(game.BannerShows());
  Time::SetTimeScale(1);

  game.Retry();  // the level again, loaded anew under the in-game screen
  EXPECT_FALSE(game.BannerShows());
  game.Controller().Victory();  // and the next level, carrying the same hint
  game.Click("Victory Screen/Content/Claim Button");
  game.ReachMenu();
  game.PushStick();
  ASSERT_TRUE(game.Showing<InGameScreen>());
  game.Step(5);
  EXPECT_FALSE(game.BannerShows());
}

TEST(LevelHint, AGameStartedAgainOnTheSameStoreShowsNothing) {
  TempDir dir;
  std::filesystem::create_directories(dir.path);
  const std::filesystem::path store = dir.path / "preferences.db";
  {
    HintGame game(store);
    game.StartPlay();
    EXPECT_TRUE(game.BannerShows());
    const SqlitePreferences onDisk(store.string());  // what a crash now would leave
    EXPECT_EQ(onDisk.GetInt(kStored), 1);
  }
  HintGame game(store);
  game.StartPlay();
  game.Step(5);
  EXPECT_FALSE(game.BannerShows());
}

TEST(LevelHint, GoesAtOnceWhenPlayEnds) {
  struct Case {
    const char* what;
    void (*end)(HintGame&);
  };
  const Case cases[] = {
      {"the level is lost", [](HintGame& game) { game.Controller().Fail(); }},
      {"the level is won", [](HintGame& game) { game.Controller().Victory(); }},
      {"the level is unloaded", [](HintGame&) { LevelManager::Instance().DeleteOldLevel(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HintGame game;
    game.StartPlay();
    game.Wait(1);
    ASSERT_TRUE(game.BannerShows());
    c.end(game);
    game.Step();
    EXPECT_FALSE(game.BannerShows());
  }
}

TEST(LevelHint, WithoutABannerOrAGameFlowControllerNothingShowsAndNothingFails) {
  {
    SCOPED_TRACE("a world without the banner");
    HintGame game;
    game.ReachMenu();
    Destroy(game.BannerObject());
    LogCapture log;
    game.PushStick();
    ASSERT_TRUE(game.Showing<InGameScreen>());
    game.Step(10);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_FALSE(Preferences::HasKey(kStored));  // still to show where there is a banner
  }
  {
    SCOPED_TRACE("a level run by itself");
    Engine engine;
    RegisterTypes();
    LogCapture log;
    AddHint(engine, engine.scenes().GetActiveScene());
    for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_FALSE(Preferences::HasKey(kStored));
  }
}

// The banner stays clear of the HUD, inside the screen and out of the rival markers' band
// along the edges, on the phone shape it is laid out for and on a landscape window.
TEST(LevelHint, TheBannerClearsTheHudAndTheMarkersOnEveryScreenShape) {
  struct Shape {
    int width, height;
  };
  const Shape shapes[] = {{540, 960}, {800, 600}, {1080, 2340}, {1440, 3200}, {1920, 1080}};
  const char* hud[] = {"InGame Screen/Content/Level Panel", "InGame Screen/Content/Settings Button",
                       "InGame Screen/Content/Progress", "InGame Screen/Content/Progress/Count",
                       "Coin Counter"};
  HintGame game;
  game.StartPlay();
  game.Banner().Show("The big building needs a big army: gather first, then send it in!");  // two lines
  auto rectOf = [&](const std::string& path) {
    return game.Controller().transform().Find(path)->gameObject().GetComponent<RectTransform>()->canvasRect();
  };
  const RivalMarkers& markers = *game.Controller()
                                     .transform()
                                     .Find("InGame Screen/Content/Rival Markers")
                                     ->gameObject()
                                     .GetComponent<RivalMarkers>();
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    game.engine.screen() = {shape.width, shape.height};
    game.Step();
    const Rect banner = rectOf(kBanner);
    const Rect area = rectOf("InGame Screen/Content/Rival Markers");
    const float band = markers.margin + markers.size;
    EXPECT_GE(banner.min.x, area.min.x + band);
    EXPECT_LE(banner.max.x, area.max.x - band);
    EXPECT_LE(banner.max.y, area.max.y - markers.topMargin - markers.size);
    EXPECT_GE(banner.min.y, area.min.y + band);
    for (const char* path : hud) {
      const Rect other = rectOf(path);
      const bool apart = banner.max.x <= other.min.x || other.max.x <= banner.min.x ||
                         banner.max.y <= other.min.y || other.max.y <= banner.min.y;
      EXPECT_TRUE(apart) << path;
    }
  }
}

TEST(LevelHintBanner, BreaksALongTextIntoTwoEvenLinesAndShrinksOnlyWhatStillOverruns) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
    float fontSize;
  };
  const Case cases[] = {
      // a line of 20 characters
      {"Two rivals now!", {"Two rivals now!"}, 38},
      {"Beat both to win now", {"Beat both to win now"}, 38},
      {"Walls split the field: find gaps.", {"Walls split the", "field: find gaps."}, 38},
      {"Unbreakable-words-in-a-row-are-too-long",
       {"Unbreakable-words-in-a-row-are-too-long"},
       38.0f * 20 / 39},
      {"Short then averyveryveryverylongword", {"Short then", "averyveryveryverylongword"}, 38.0f * 20 / 25},
  };
  HintGame game;
  game.StartPlay();
  LevelHintBanner& banner = game.Banner();
  banner.lineLength = 20;
  const RectTransform& layout = *banner.GetComponent<RectTransform>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    banner.Show(c.text);
    EXPECT_EQ(banner.firstLine->text, c.lines[0]);
    EXPECT_EQ(banner.secondLine->text, c.lines.size() > 1 ? c.lines[1] : "");
    EXPECT_FLOAT_EQ(banner.firstLine->fontSize, c.fontSize);
    EXPECT_FLOAT_EQ(layout.sizeDelta.y,
                    banner.padding + banner.lineHeight * static_cast<float>(c.lines.size()));
  }
}

// What the level scenes give their hints fits the banner at its full size.
TEST(LevelHintBanner, EveryShippedHintHasAKeyAndFitsTwoLines) {
  GameFixture game;
  game.ReachMenu();
  const LevelHintBanner& banner =
      *game.Controller().transform().Find(kBanner)->gameObject().GetComponent<LevelHintBanner>();
  const auto length = static_cast<size_t>(banner.lineLength);
  // The list at `key` of a node, or nothing; pointers into the scene stay valid while it lives.
  auto each = [](const nlohmann::json& node, const char* key, auto&& visit) {
    if (!node.is_object() || !node.contains(key) || !node[key].is_array()) return;
    for (const nlohmann::json& item : node[key]) visit(item);
  };
  for (const auto& entry : std::filesystem::directory_iterator("content/scenes")) {
    std::ifstream file(entry.path());
    const nlohmann::json scene = nlohmann::json::parse(file, nullptr, false);
    std::vector<const nlohmann::json*> nodes;
    each(scene, "objects", [&](const nlohmann::json& object) { nodes.push_back(&object); });
    while (!nodes.empty()) {
      const nlohmann::json& node = *nodes.back();
      nodes.pop_back();
      each(node, "children", [&](const nlohmann::json& child) { nodes.push_back(&child); });
      each(node, "components", [&](const nlohmann::json& component) {
        if (component.value("type", "") != "LevelHint") return;
        const nlohmann::json fields = component.value("fields", nlohmann::json::object());
        const std::string text = fields.value("text", "");
        SCOPED_TRACE(entry.path().filename().string() + ": " + text);
        EXPECT_FALSE(fields.value("key", "").empty());
        for (const std::string& line : LevelHintBanner::Lines(text, length))
          EXPECT_LE(line.size(), length) << line;
      });
    }
  }
}

}  // namespace
}  // namespace vantle::testing
