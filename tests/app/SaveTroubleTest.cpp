// The game as shipped, headless, on data directories that cannot save: read-only, unusable, or
// held by a second copy of the game, or a disk that fills up during the run. Each plays on
// what it could read, says why once in the log, on the menu and in a small note over play
// that takes nothing from the game, and leaves the files as they were.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "DiskFaults.h"
#include "app/App.h"
#include "app/TempDir.h"
#include "flow/GameFixture.h"
#include "gameplay/MyPlayer.h"
#include "platform/interface/Interface.h"
#include "platform/objects/Clock.h"
#include "platform/store/EventStore.h"
#include "platform/store/SqlitePreferences.h"

namespace vantle::testing {
namespace {

namespace fs = std::filesystem;

template <typename Done>
bool RunUntil(App& app, Done done, double seconds = 10) {
  const double until = Time::time() + seconds;
  while (!done() && Time::time() < until) app.RunFrame();
  return done();
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A data directory a run has left: level 3 done (the counter at 3), 500 coins, one event.
void MakeSave(const fs::path& dir) {
  fs::create_directories(dir);
  {
    SqlitePreferences store((dir / "preferences.db").string());
    store.SetString("World", "World-1");
    store.SetInt("Level", 3);
    store.SetInt("COINS", 500);
  }
  EventStore events((dir / "events.db").string(), "earlier");
  events.Append("progression", "complete", "2");
}

AppOptions Headless(const fs::path& dir) {
  AppOptions options;
  options.headless = true;
  options.seed = 5;
  options.dataDir = dir.string();
  return options;
}

int ErrorsAbout(const LogCapture& log, const std::string& fragment) {
  return log.Count(spdlog::level::err, fragment);
}

TEST(SaveTrouble, AReadOnlyDataDirectoryIsPlayedReadOnlyAndTheMenuSaysSo) {
  const TempDir temp;
  MakeSave(temp.path);
  const std::string prefs = ReadBytes(temp.path / "preferences.db");
  const std::string events = ReadBytes(temp.path / "events.db");
  LogCapture log;
  {
    ReadOnlyTree folder(temp.path);
    PermissionsBind bind;
    App app(Headless(temp.path));
    ASSERT_TRUE(app.ready());
    ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
    EXPECT_EQ(MenuScreen::instance->levelLabel->text, "LEVEL 4");
    EXPECT_EQ(CoinManager::Instance().coinCurrency.Value(), 500);
    EXPECT_TRUE(MenuScreen::instance->saveWarning->activeInHierarchy());
    EXPECT_EQ(MenuScreen::instance->saveWarningReason->text, "THE SAVE IS READ-ONLY");

    // A won level counts on in this run, however often the app tries to save it.
    Input::SetStick({0.6f, 0.6f});
    app.RunFrame();
    Input::SetStick({0, 0});
    VantleController::Current()->Victory();
    for (int i = 0; i < 5 * 60; ++i) app.RunFrame();
    EXPECT_EQ(LevelManager::Instance().Level(), 4);
  }
  EXPECT_EQ(ErrorsAbout(log, "preferences"), 1);
  EXPECT_EQ(ErrorsAbout(log, "preferences.db can be read but not written"), 1);
  EXPECT_EQ(ErrorsAbout(log, "events.db can be read but not written"), 1);
  EXPECT_EQ(ErrorsAbout(log, "Event store"), 1);
  EXPECT_EQ(ErrorsAbout(log, "set aside"), 0);
  EXPECT_EQ(ErrorsAbout(log, "set it aside"), 0);
  EXPECT_TRUE(ReadBytes(temp.path / "preferences.db") == prefs) << "the bytes changed";
  EXPECT_TRUE(ReadBytes(temp.path / "events.db") == events) << "the bytes changed";
}

TEST(SaveTrouble, ADataDirectoryThatCannotBeUsedIsSaidOnceNotEverySecond) {
  const TempDir temp;
  fs::create_directories(temp.path);
  std::ofstream(temp.path / "not-a-folder") << "a file where the data directory should be";
  LogCapture log;
  {
    App app(Headless(temp.path / "not-a-folder"));
    ASSERT_TRUE(app.ready());
    ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
    EXPECT_EQ(MenuScreen::instance->saveWarningReason->text, "THE SAVE FOLDER CANNOT BE USED");
    Input::SetStick({0.6f, 0.6f});
    app.RunFrame();
    Input::SetStick({0, 0});
    VantleController::Current()->Victory();
    for (int i = 0; i < 10 * 60; ++i) app.RunFrame();  // ten saves' worth
  }                                                    // and the saves at exit
  EXPECT_EQ(ErrorsAbout(log, "preferences"), 1);
  EXPECT_EQ(ErrorsAbout(log, "changes will not be saved"), 1);
  EXPECT_EQ(ErrorsAbout(log, "is not open"), 0);
  EXPECT_EQ(ErrorsAbout(log, "Event store"), 1);
  EXPECT_EQ(ErrorsAbout(log, "Cannot create the data directory"), 1);
}

// A second process holds the data directory, as the first copy of the game would.
class OtherCopy {
 public:
  explicit OtherCopy(const fs::path& dir) {
    int ready[2], release[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(release), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release[1]);
      {
        SqlitePreferences store((dir / "preferences.db").string());
        EventStore events((dir / "events.db").string(), "first");
        const char held = store.Access() == StoreAccess::kSaving && events.IsOpen() ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        char ignored;
        (void)!read(release[0], &ignored, 1);  // until the parent lets go
      }
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char held = 'n';
    EXPECT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    holds_ = held == 'y';
  }
  ~OtherCopy() {
    close(release_);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  bool holds() const { return holds_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool holds_ = false;
};

TEST(SaveTrouble, ASecondCopyOnTheSameDataDirectorySaysTheFirstHoldsTheSaveAndSavesNothing) {
  const TempDir temp;
  MakeSave(temp.path);
  LogCapture log;
  {
    OtherCopy first(temp.path);
    ASSERT_TRUE(first.holds());
    App app(Headless(temp.path));
    ASSERT_TRUE(app.ready());
    ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
    EXPECT_EQ(MenuScreen::instance->levelLabel->text, "LEVEL 4");
    EXPECT_EQ(MenuScreen::instance->saveWarningReason->text, "ANOTHER COPY OF THE GAME HOLDS THE SAVE");
    Input::SetStick({0.6f, 0.6f});
    app.RunFrame();
    Input::SetStick({0, 0});
    VantleController::Current()->Victory();
    for (int i = 0; i < 5 * 60; ++i) app.RunFrame();
  }
  EXPECT_EQ(ErrorsAbout(log, "preferences"), 1);
  EXPECT_EQ(ErrorsAbout(log, "another copy of the game holds"), 2);  // the save and the event store
  SqlitePreferences stored((temp.path / "preferences.db").string());
  EXPECT_EQ(stored.GetInt("Level"), 3);  // the second copy's win was never written over the first's save
  EXPECT_EQ(EventStore((temp.path / "events.db").string(), "later").All().size(), 1u);
}

// The note over play: its panel, whether it shows, and the reason it gives.
GameObject* SaveNotePanel() {
  Transform* panel = VantleController::Current()->transform().Find("InGame Screen/Content/Save Note/Panel");
  return panel ? &panel->gameObject() : nullptr;
}
bool SaveNoteShown() { return SaveNotePanel() && SaveNotePanel()->activeInHierarchy(); }
std::string SaveNoteReason() {
  Transform* reason = SaveNotePanel()->transform().Find("Reason");
  return reason ? reason->gameObject().GetComponent<TextLabel>()->text : "<no reason label>";
}
bool MenuWarningShown() { return MenuScreen::instance->saveWarning->activeInHierarchy(); }

// From the menu into play by the stick, with the note up: a press on the note is no press on a
// control (so it steers the floating stick as anywhere else), and the stick walks the leader.
void PlayUnderTheNote(App& app) {
  ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>() && MyPlayer::instance.Get(); }));
  Input::SetStick({0, 1});
  app.RunFrame();
  ASSERT_TRUE(Showing<InGameScreen>());
  const glm::vec3 from = MyPlayer::instance->transform().position();
  for (int i = 0; i < 40; ++i) app.RunFrame();
  Input::SetStick({0, 0});
  ASSERT_TRUE(SaveNoteShown());
  const glm::vec2 on = SaveNotePanel()->GetComponent<RectTransform>()->screenRect().center();
  EXPECT_EQ(app.engine().Service<InterfaceSystem>().ControlAt(on), nullptr) << "the note takes presses";
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_GT(glm::distance(MyPlayer::instance->transform().position(), from), 1.0f)
      << "the leader stood still under the note";
}

// What keeps a fault while it lives, and the data directory the game is given.
struct Fault {
  std::shared_ptr<void> keep;
  fs::path dataDir;
};
struct ReadOnlySave {
  explicit ReadOnlySave(const fs::path& dir) : tree(dir) {}
  ReadOnlyTree tree;
  PermissionsBind bind;  // made after the tree is read-only, and gone before it is writable again
};

TEST(SaveTrouble, InPlayASmallNoteSaysWhyProgressIsNotSavedAndPlayGoesOnUnderIt) {
  struct Case {
    const char* reason;
    std::function<Fault(const fs::path&)> make;
  };
  const Case cases[] = {
      {"THE SAVE IS READ-ONLY",
       [](const fs::path& dir) {
         MakeSave(dir);
         return Fault{std::make_shared<ReadOnlySave>(dir), dir};
       }},
      {"THE SAVE FOLDER CANNOT BE USED",
       [](const fs::path& dir) {
         fs::create_directories(dir);
         std::ofstream(dir / "not-a-folder") << "a file where the data directory should be";
         return Fault{nullptr, dir / "not-a-folder"};
       }},
      {"ANOTHER COPY OF THE GAME HOLDS THE SAVE",
       [](const fs::path& dir) {
         MakeSave(dir);
         auto first = std::make_shared<OtherCopy>(dir);
         EXPECT_TRUE(first->holds());
         return Fault{first, dir};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const TempDir temp;
    const LogCapture log;  // the faults' own errors are the other tests' business
    const Fault fault = c.make(temp.path);
    App app(Headless(fault.dataDir));
    ASSERT_TRUE(app.ready());
    ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>(); }));
    for (int i = 0; i < 30; ++i) app.RunFrame();  // the in-game screen the world starts with fades out
    EXPECT_TRUE(MenuWarningShown());
    EXPECT_FALSE(SaveNoteShown()) << "the note of play shows over the menu";
    PlayUnderTheNote(app);
    EXPECT_EQ(SaveNoteReason(), c.reason);
    VantleController::Current()->Victory();
    for (int i = 0; i < 30; ++i) app.RunFrame();  // the in-game screen fades out
    EXPECT_FALSE(SaveNoteShown()) << "the note stayed over the victory screen";
  }
}

TEST(SaveTrouble, SavesFailingOnAFullDiskShowTheNoteUntilASaveWorksAgainAndLoseNothing) {
  const TempDir temp;
  MakeSave(temp.path);
  const LogCapture log;
  App app(Headless(temp.path));
  ASSERT_TRUE(app.ready());
  ASSERT_TRUE(RunUntil(app, [] { return Showing<MenuScreen>() && MyPlayer::instance.Get(); }));
  EXPECT_FALSE(MenuWarningShown());
  PersistentInt& coins = CoinManager::Instance().coinCurrency;
  const auto runSeconds = [&](double seconds) {
    for (int i = 0; i < seconds * 60; ++i) app.RunFrame();
  };
  {
    FileSizeLimit full(0);
    coins.SetValue(510);
    runSeconds(2);  // two saves' worth
    EXPECT_TRUE(MenuWarningShown()) << "the menu does not say that saving fails";
    EXPECT_EQ(MenuScreen::instance->saveWarningReason->text, "SAVING FAILED, TRYING AGAIN");
  }
  runSeconds(2);
  EXPECT_FALSE(MenuWarningShown()) << "the warning stayed after a save worked";

  {
    FileSizeLimit full(0);
    coins.SetValue(520);
    runSeconds(2);
    PlayUnderTheNote(app);
    EXPECT_EQ(SaveNoteReason(), "SAVING FAILED, TRYING AGAIN");
  }
  runSeconds(2);
  EXPECT_TRUE(Showing<InGameScreen>());
  EXPECT_FALSE(SaveNoteShown()) << "the note stayed after a save worked";
  EXPECT_EQ(SqlitePreferences((temp.path / "preferences.db").string()).GetInt("COINS"), 520);
  EXPECT_EQ(log.Count(spdlog::level::err, "saving " + (temp.path / "preferences.db").string() + " failed"),
            2);
}

}  // namespace
}  // namespace vantle::testing
