// The local store of outgoing analytics and social events.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DiskFaults.h"
#include "Recorder.h"
#include "platform/services/Analytics.h"
#include "platform/services/Social.h"
#include "platform/store/EventStore.h"

namespace vantle::testing {
namespace {

namespace fs = std::filesystem;

// A directory of the test's own, made fresh under a unique name: two runs at once (two build
// trees, two checkouts) never share one, so neither removes the other's files.
struct StoreDir {
  // The path is fixed when the object is made and belongs to it alone. A copy would give two
  // owners of one folder, and the first to be destroyed would remove it under the other.
  fs::path path = MakeUnique();
  ~StoreDir() {
    // The overload with an error code does not throw on a file system failure. An exception
    // leaving a destructor would end the whole test run.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  static fs::path MakeUnique() {
    std::string name = (fs::temp_directory_path() / "vantle-events-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so it needs the writable buffer of a non-const
    // string. ADD_FAILURE does not return: the test is marked failed but runs on.
    if (!mkdtemp(name.data())) ADD_FAILURE() << "no temporary directory: " << std::strerror(errno);
    return name;
  }
  std::string file() const { return (path / "events.db").string(); }
  // Directory iteration has no set order, so the names are sorted. Two listings taken at different
  // times can then be compared with ==.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(path)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  // Files set aside as unreadable.
  int aside() const {
    int count = 0;
    // A log set aside beside its database counts as well, so a result of 1 also says that no
    // second file went with it.
    for (const std::string& name : names()) count += name.find("unreadable") != std::string::npos;
    return count;
  }
};

std::string ReadBytes(const std::string& path) {
  // A file that cannot be opened reads as an empty string rather than failing here.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  char* error = nullptr;
  // sqlite3_exec runs every statement of the string in turn, so one call can create a table and
  // fill it. The error text stays null on success, which sqlite3_free accepts.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// A healthy store holding three events, closed.
void MakeThreeEvents(const std::string& path) {
  EventStore store(path, "earlier");
  // ASSERT_TRUE leaves only this helper: after a failed append the calling test is marked failed
  // but still goes on.
  for (const char* name : {"start", "complete", "start"}) ASSERT_TRUE(store.Append("progression", name, "0"));
}

int CountAny(const LogCapture& log, const std::string& fragment) {
  // Both levels are added up because a wrong claim about the file would be as wrong in an info
  // line as in an error.
  return log.Count(spdlog::level::info, fragment) + log.Count(spdlog::level::err, fragment);
}

TEST(EventStore, EventsGoOutWithTimeAndSessionAndSurviveAReopen) {
  StoreDir dir;
  {
    // The block ends the engine and the shared store before the reopen, since a store does not
    // open while another one holds the same file.
    Engine engine;
    auto store = std::make_shared<EventStore>(dir.file(), "session-1");
    engine.Service<AnalyticsService>().SetStore(store);
    engine.Service<SocialService>().SetStore(store);
    engine.Service<AnalyticsService>().NewProgressionEvent(ProgressionStatus::Complete, "0");
    engine.Service<SocialService>().LogAppEvent("fb_mobile_level_achieved", {{"fb_level", 0}});
  }
  EventStore reopened(dir.file(), "session-2");
  const auto events = reopened.All();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, "progression");
  EXPECT_EQ(events[0].name, "complete");
  EXPECT_EQ(events[0].payload, "0");
  EXPECT_EQ(events[1].name, "fb_mobile_level_achieved");
  EXPECT_EQ(events[1].payload, R"({"fb_level":0})");
  // An event keeps the session that wrote it, not that of the store reading it back.
  EXPECT_EQ(events[1].session, "session-1");
  // Only the length is checked: 10 for the date, 1 for the T, 8 for the time and 1 for the Z make
  // 20.
  EXPECT_EQ(events[0].time.size(), 20u);  // 2026-12-23T00:00:00Z
}

TEST(EventStore, PastItsCapTheOldestEventsGo) {
  StoreDir dir;
  EventStore store(dir.file(), "s", 64 * 1024);
  const std::string padding(200, 'x');
  // Each payload has 200 padding characters and up to four digits, so 2000 of them pass 400,000
  // bytes against a cap of 65,536. Old events have to go for the file to stay small.
  for (int i = 0; i < 2000; ++i) store.Append("progression", "start", std::to_string(i) + padding);
  const auto events = store.All();
  ASSERT_FALSE(events.empty());
  EXPECT_LT(events.size(), 2000u);
  EXPECT_EQ(events.back().payload, "1999" + padding);  // the newest stay
  // The bound is one and a half times the cap, which leaves some slack above it. Only the database
  // file is measured, not a log beside it.
  EXPECT_LE(fs::file_size(dir.file()), 96u * 1024);
}

TEST(EventStore, AnUnreadableFileIsSetAsideAndANewStoreTakesItsPlace) {
  StoreDir dir;
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the store opens it.
  std::ofstream(dir.file()) << "these bytes are no database at all, but they are somebody's";
  LogCapture log;
  EventStore store(dir.file(), "s");
  EXPECT_TRUE(store.IsOpen());
  EXPECT_TRUE(store.Append("app", "x", "{}"));
  EXPECT_TRUE(log.HasError("is not a readable store"));
  int asideFiles = 0;
  for (const auto& entry : fs::directory_iterator(dir.path))
    asideFiles += entry.path().filename().string().find("unreadable") != std::string::npos;
  EXPECT_EQ(asideFiles, 1);
}

TEST(EventStore, ALeftoverLogBesideAnUnreadableFileIsSetAsideWithIt) {
  StoreDir dir;
  std::ofstream(dir.file()) << "these bytes are no database at all, but they are somebody's";
  // SQLite names its write-ahead log after the database plus "-wal". Left in place, this old one
  // would sit where the fresh store's own log belongs.
  std::ofstream(dir.file() + "-wal") << "old log";
  LogCapture log;
  {
    EventStore store(dir.file(), "s");
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.Append("app", "x", "{}"));
  }
  std::string asideLog;
  for (const auto& entry : fs::directory_iterator(dir.path)) {
    const std::string name = entry.path().filename().string();
    if (name.find("unreadable") != std::string::npos && name.ends_with("-wal"))
      asideLog = entry.path().string();
  }
  ASSERT_FALSE(asideLog.empty());
  std::ifstream in(asideLog);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old log");
  EXPECT_FALSE(fs::exists(dir.file() + "-wal"));  // the fresh store's own log is gone once it closes
  EXPECT_EQ(EventStore(dir.file(), "s").All().size(), 1u);
}

// Someone else's SQLite file, or one of ours from another version: every write would fail.
TEST(EventStore, AFileWithTheWrongSchemaIsSetAsideLikeAnyUnreadableOne) {
  // All three are valid SQLite files, so the bytes alone do not give them away: the first has an
  // events table with other columns, the second a foreign table beside events, the third no events
  // table.
  for (const char* sql :
       {"CREATE TABLE events (id INTEGER PRIMARY KEY, what TEXT); INSERT INTO events VALUES (1, 'x')",
        "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, session TEXT NOT "
        "NULL, "
        "kind TEXT NOT NULL, name TEXT NOT NULL, payload TEXT NOT NULL); CREATE TABLE scores (points "
        "INTEGER)",
        "CREATE TABLE scores (points INTEGER)"}) {
    // A new folder for each case, so the count of files set aside starts from zero.
    StoreDir dir;
    Exec(dir.file(), sql);
    const std::string original = ReadBytes(dir.file());
    LogCapture log;
    {
      EventStore store(dir.file(), "s");
      EXPECT_TRUE(store.IsOpen()) << sql;
      EXPECT_TRUE(store.Append("app", "x", "{}")) << sql;
      EXPECT_EQ(log.ErrorCount(), 1) << sql;
      EXPECT_TRUE(log.HasError("is not a readable store")) << sql;
    }
    ASSERT_EQ(dir.aside(), 1) << sql;
    for (const std::string& name : dir.names()) {
      // Only the database itself has to match the original; the side files hold other content.
      if (name.find("unreadable") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
        EXPECT_TRUE(ReadBytes((dir.path / name).string()) == original) << "the bytes changed: " << sql;
    }
    EXPECT_EQ(EventStore(dir.file(), "s").All().size(), 1u) << sql;
  }
}

TEST(EventStore, InAReadOnlyFolderTheStoreStaysWhereItIsAndTheLogSaysSoOnce) {
  StoreDir dir;
  MakeThreeEvents(dir.file());
  const std::string original = ReadBytes(dir.file());
  const std::vector<std::string> files = dir.names();
  LogCapture log;
  {
    // When the block ends the store is destroyed first, then the two guards in reverse order. The
    // count of three at the end needs the folder writable again.
    ReadOnlyTree folder(dir.path);
    PermissionsBind bind;
    EventStore store(dir.file(), "s");
    EXPECT_FALSE(store.IsOpen());
    // Appending to a store that did not open returns false and logs nothing, so five tries still
    // leave the single line from opening.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(store.Append("app", "x", "{}"));
  }
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.HasError("can be read but not written"));
  // Both wordings are searched for, since "set aside" is not part of "set it aside".
  EXPECT_EQ(CountAny(log, "set aside"), 0);
  EXPECT_EQ(CountAny(log, "set it aside"), 0);
  EXPECT_EQ(dir.names(), files);
  EXPECT_TRUE(ReadBytes(dir.file()) == original) << "the bytes changed";
  EXPECT_EQ(EventStore(dir.file(), "s").All().size(), 3u);
}

TEST(EventStore, AnUnreadableFileInAReadOnlyFolderIsNotClaimedToBeSetAside) {
  StoreDir dir;
  std::ofstream(dir.file()) << "these bytes are no database at all, but they are somebody's";
  LogCapture log;
  {
    ReadOnlyTree folder(dir.path);
    PermissionsBind bind;
    EventStore store(dir.file(), "s");
    EXPECT_FALSE(store.IsOpen());
  }
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(log.HasError("could not be set aside"));
  // The expected error itself contains "set aside", so the search includes the "as" that would
  // come before a new name.
  EXPECT_EQ(CountAny(log, "set aside as"), 0);
  EXPECT_EQ(CountAny(log, "set it aside as"), 0);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"events.db"});
}

// A full disk: nothing can grow, so the write-ahead log and its index cannot be made.
TEST(EventStore, OnAFullDiskAHealthyStoreIsLeftAsItIs) {
  StoreDir dir;
  MakeThreeEvents(dir.file());
  const std::string original = ReadBytes(dir.file());
  LogCapture log;
  {
    // The limit is the present size of the database and is in force while the store opens, so here
    // the opening fails and not just a later write.
    FileSizeLimit full(original.size());
    EventStore store(dir.file(), "s");
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.Append("app", "x", "{}"));
  }
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(log.HasError("events of this run are not kept"));
  EXPECT_EQ(CountAny(log, "unreadable"), 0);
  EXPECT_EQ(CountAny(log, "set aside"), 0);
  EXPECT_EQ(dir.aside(), 0);
  // With the comparison inside EXPECT_TRUE a mismatch prints the short message instead of the
  // bytes of both files.
  EXPECT_TRUE(ReadBytes(dir.file()) == original) << "the bytes changed";
  EXPECT_EQ(EventStore(dir.file(), "s").All().size(), 3u);
}

TEST(EventStore, WritesFailingOnAFullDiskAreToldOnceAndTheStoreIsKept) {
  StoreDir dir;
  LogCapture log;
  {
    EventStore store(dir.file(), "s");
    // The store opens and writes once before the limit comes, so the failure falls on Append. The
    // limit ends while the same store is still open, which lets the test see it recover.
    ASSERT_TRUE(store.Append("app", "before", "{}"));
    {
      FileSizeLimit full(0);
      for (int i = 0; i < 5; ++i) EXPECT_FALSE(store.Append("app", "lost", std::string(5000, 'x')));
    }
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.HasError("the event could not be written"));
    EXPECT_TRUE(store.Append("app", "after", "{}"));
    EXPECT_TRUE(log.HasInfo("events are written again"));
  }
  EXPECT_EQ(dir.aside(), 0);
  const auto events = EventStore(dir.file(), "s").All();
  // Only "before" and "after" are left: none of the five failed writes turns up later.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].name, "after");
}

TEST(EventStore, ASecondCopyOnTheSameFolderKeepsNoEventsAndSaysWhy) {
  StoreDir dir;
  EventStore first(dir.file(), "first");
  ASSERT_TRUE(first.IsOpen());
  // The capture starts once the first store is open, so the one line expected below comes from the
  // second.
  LogCapture log;
  {
    EventStore second(dir.file(), "second");
    EXPECT_FALSE(second.IsOpen());
    EXPECT_FALSE(second.Append("app", "x", "{}"));
  }
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.HasError("another copy of the game holds it"));
  // The refused copy has been destroyed by now, and the first store must still be able to write.
  // Its single event is "y"; nothing of "x" got in.
  EXPECT_TRUE(first.Append("app", "y", "{}"));
  EXPECT_EQ(first.All().size(), 1u);
}

}  // namespace
}  // namespace vantle::testing
