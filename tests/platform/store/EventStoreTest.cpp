// The local store of outgoing analytics and social events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Recorder.h"
#include "platform/services/Analytics.h"
#include "platform/services/Social.h"
#include "platform/store/EventStore.h"

namespace vantle::testing {
namespace {

namespace fs = std::filesystem;

struct StoreDir {
  fs::path path =
      fs::temp_directory_path() /
      ("vantle-events-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  StoreDir() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~StoreDir() { fs::remove_all(path); }
  std::string file() const { return (path / "events.db").string(); }
};

TEST(EventStore, EventsGoOutWithTimeAndSessionAndSurviveAReopen) {
  StoreDir dir;
  {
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
  EXPECT_EQ(events[1].session, "session-1");
  EXPECT_EQ(events[0].time.size(), 20u);  // 2026-12-23T00:00:00Z
}

TEST(EventStore, PastItsCapTheOldestEventsGo) {
  StoreDir dir;
  EventStore store(dir.file(), "s", 64 * 1024);
  const std::string padding(200, 'x');
  for (int i = 0; i < 2000; ++i) store.Append("progression", "start", std::to_string(i) + padding);
  const auto events = store.All();
  ASSERT_FALSE(events.empty());
  EXPECT_LT(events.size(), 2000u);
  EXPECT_EQ(events.back().payload, "1999" + padding);  // the newest stay
  EXPECT_LE(fs::file_size(dir.file()), 96u * 1024);
}

TEST(EventStore, AnUnreadableFileIsSetAsideAndANewStoreTakesItsPlace) {
  StoreDir dir;
  std::ofstream(dir.file()) << "these bytes are no database at all, but they are somebody's";
  LogCapture log;
  EventStore store(dir.file(), "s");
  EXPECT_TRUE(store.IsOpen());
  EXPECT_TRUE(store.Append("app", "x", "{}"));
  EXPECT_TRUE(log.HasError("is unreadable"));
  int asideFiles = 0;
  for (const auto& entry : fs::directory_iterator(dir.path))
    asideFiles += entry.path().filename().string().find("unreadable") != std::string::npos;
  EXPECT_EQ(asideFiles, 1);
}

TEST(EventStore, ALeftoverLogBesideAnUnreadableFileIsSetAsideWithIt) {
  StoreDir dir;
  std::ofstream(dir.file()) << "these bytes are no database at all, but they are somebody's";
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

}  // namespace
}  // namespace vantle::testing
