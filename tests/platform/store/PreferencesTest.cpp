#include "platform/objects/Log.h"
#include "platform/store/MemoryPreferences.h"
#include "platform/store/SqlitePreferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace vantle {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A raw connection for arranging files and locks the way another program would.
class RawDatabase {
 public:
  explicit RawDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    db_.reset(db);
  }
  void Exec(const std::string& sql) {
    char* error = nullptr;
    int code = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(code, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
  }

 private:
  struct Close {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
  };
  std::unique_ptr<sqlite3, Close> db_;
};

// Each test gets its own directory, removed afterwards.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device entropy;
    do {
      dir_ = fs::temp_directory_path() / ("vantle-preferences-" + std::to_string(entropy()));
    } while (!fs::create_directory(dir_));
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(dir_, error);
  }
  std::string StorePath() const { return (dir_ / "prefs.db").string(); }

  fs::path dir_;
};

// What every store must do, whatever keeps it.
struct StoreKind {
  const char* name;
  std::unique_ptr<PreferenceStore> (*make)(const std::string& path);
};

void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

class PreferencesContractTest : public PreferencesTest, public ::testing::WithParamInterface<StoreKind> {
 protected:
  std::unique_ptr<PreferenceStore> Make() { return GetParam().make(StorePath()); }
};

TEST_P(PreferencesContractTest, KindsReplaceEachOtherAndMismatchesFallBack) {
  auto store = Make();
  store->SetInt("level", 5);
  EXPECT_EQ(store->GetInt("level", -1), 5);
  EXPECT_EQ(store->GetString("level", "none"), "none");

  store->SetString("level", "five");
  EXPECT_EQ(store->GetString("level"), "five");
  EXPECT_EQ(store->GetInt("level", -1), -1);

  store->SetInt("level", 7);
  EXPECT_EQ(store->GetInt("level"), 7);
  EXPECT_EQ(store->GetString("level", "none"), "none");

  EXPECT_EQ(store->GetInt("missing", 42), 42);
  EXPECT_EQ(store->GetString("missing", "x"), "x");
  EXPECT_FALSE(store->HasKey("missing"));
}

TEST_P(PreferencesContractTest, DeletingRemovesKeys) {
  auto store = Make();
  store->SetInt("a", 1);
  store->SetString("b", "two");
  store->DeleteKey("a");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", -1), -1);
  EXPECT_TRUE(store->HasKey("b"));

  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("b"));
  store->SetInt("c", 3);
  EXPECT_EQ(store->GetInt("c"), 3);
}

TEST_P(PreferencesContractTest, SaveClearsThePendingFlag) {
  auto store = Make();
  EXPECT_FALSE(store->HasUnsavedChanges());
  store->SetInt("a", 1);
  EXPECT_TRUE(store->HasUnsavedChanges());
  EXPECT_TRUE(store->Save());
  EXPECT_FALSE(store->HasUnsavedChanges());
  store->DeleteAll();
  EXPECT_TRUE(store->HasUnsavedChanges());
}

std::unique_ptr<PreferenceStore> MakeMemory(const std::string&) {
  return std::make_unique<MemoryPreferences>();
}
std::unique_ptr<PreferenceStore> MakeSqlite(const std::string& path) {
  return std::make_unique<SqlitePreferences>(path);
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferencesContractTest,
                         ::testing::Values(StoreKind{"Memory", MakeMemory}, StoreKind{"Sqlite", MakeSqlite}),
                         [](const ::testing::TestParamInfo<StoreKind>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PreferencesTest, SavedValuesSurviveReopen) {
  {
    SqlitePreferences store(StorePath());
    EXPECT_TRUE(store.IsOpen());
    store.SetInt("volume", 80);
    store.SetInt("lowest", std::numeric_limits<int32_t>::min());
    store.SetInt("highest", std::numeric_limits<int32_t>::max());
    store.SetString("name", "Ada");
    store.SetString("empty", "");
    store.SetString("with-nul", std::string("a\0b", 3));
    store.SetInt("switched", 3);
    store.SetString("switched", "three");
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    ASSERT_TRUE(store.Save());
  }
  SqlitePreferences reopened(StorePath());
  EXPECT_FALSE(reopened.HasUnsavedChanges());
  EXPECT_EQ(reopened.GetInt("volume"), 80);
  EXPECT_EQ(reopened.GetInt("lowest"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(reopened.GetInt("highest"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(reopened.GetString("name"), "Ada");
  EXPECT_TRUE(reopened.HasKey("empty"));
  EXPECT_EQ(reopened.GetString("empty", "fallback"), "");
  EXPECT_EQ(reopened.GetString("with-nul"), std::string("a\0b", 3));
  EXPECT_EQ(reopened.GetString("switched"), "three");
  EXPECT_EQ(reopened.GetInt("switched", -1), -1);
  EXPECT_FALSE(reopened.HasKey("gone"));
  EXPECT_TRUE(reopened.SetAsidePath().empty());
}

TEST_F(PreferencesTest, UnsavedChangesAreNotOnDiskAfterACrash) {
  SqlitePreferences store(StorePath());
  store.SetInt("saved", 1);
  ASSERT_TRUE(store.Save());
  store.SetInt("saved", 2);
  store.SetInt("unsaved", 3);

  // Copy what is on disk while the store still lives: what a crash or power cut leaves.
  fs::path crashed = dir_ / "crashed.db";
  fs::copy_file(StorePath(), crashed);
  if (fs::exists(StorePath() + "-wal")) fs::copy_file(StorePath() + "-wal", crashed.string() + "-wal");

  SqlitePreferences afterCrash(crashed.string());
  EXPECT_EQ(afterCrash.GetInt("saved"), 1);
  EXPECT_FALSE(afterCrash.HasKey("unsaved"));
}

TEST_F(PreferencesTest, DestructorSavesPendingChanges) {
  {
    SqlitePreferences store(StorePath());
    store.SetString("name", "Grace");
  }
  EXPECT_EQ(SqlitePreferences(StorePath()).GetString("name"), "Grace");
}

TEST_F(PreferencesTest, DeleteAllThenSaveLeavesOnlyLaterKeys) {
  {
    SqlitePreferences store(StorePath());
    store.SetInt("old", 1);
    store.SetString("older", "x");
    ASSERT_TRUE(store.Save());
    store.DeleteAll();
    store.SetInt("new", 2);
    ASSERT_TRUE(store.Save());
  }
  SqlitePreferences reopened(StorePath());
  EXPECT_FALSE(reopened.HasKey("old"));
  EXPECT_FALSE(reopened.HasKey("older"));
  EXPECT_EQ(reopened.GetInt("new"), 2);
}

TEST_F(PreferencesTest, SaveWritesOnlyChangedKeys) {
  SqlitePreferences store(StorePath());
  store.SetInt("mine", 1);
  store.SetInt("theirs", 1);
  ASSERT_TRUE(store.Save());
  RawDatabase(StorePath()).Exec("UPDATE preferences SET value = 99 WHERE key = 'theirs'");

  store.SetInt("mine", 2);
  ASSERT_TRUE(store.Save());
  SqlitePreferences reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("mine"), 2);
  EXPECT_EQ(reopened.GetInt("theirs"), 99);
}

TEST_F(PreferencesTest, AwkwardKeysRoundTrip) {
  const std::vector<std::string> keys = {
      "it's",       "say \"hi\"", "a; DROP TABLE preferences; --", "%_*?", "ünïcödé ключ 鍵 🎮",
      "with space", "",           std::string("nul\0inside", 10)};
  {
    SqlitePreferences store(StorePath());
    for (const auto& key : keys) store.SetString(key, "value of " + key);
    ASSERT_TRUE(store.Save());
  }
  SqlitePreferences reopened(StorePath());
  for (const auto& key : keys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(reopened.GetString(key), "value of " + key);
  }
  EXPECT_FALSE(reopened.HasKey("nul"));
}

TEST_F(PreferencesTest, EmptyFileIsAFreshStore) {
  WriteBytes(StorePath(), "");
  LogCapture log;
  SqlitePreferences store(StorePath());
  EXPECT_TRUE(store.IsOpen());
  EXPECT_TRUE(store.SetAsidePath().empty());
  EXPECT_EQ(log.ErrorCount(), 0);
}

// Files that are not a readable store, made the way they might turn up on a player's disk.
struct UnreadableFile {
  const char* name;
  void (*make)(const std::string& path);
};

const UnreadableFile kUnreadableFiles[] = {
    {"GarbageBytes",
     [](const std::string& path) {
       std::string bytes;
       while (bytes.size() < 8192) bytes += "this is not a database; ";
       WriteBytes(path, bytes);
     }},
    {"ForeignPreferencesTable",
     [](const std::string& path) {
       RawDatabase(path).Exec(
           "CREATE TABLE preferences (name TEXT, setting TEXT);"
           "INSERT INTO preferences VALUES ('volume', 'loud')");
     }},
    {"UnrelatedTables",
     [](const std::string& path) {
       RawDatabase(path).Exec(
           "CREATE TABLE scores (player TEXT, points INTEGER);"
           "INSERT INTO scores VALUES ('volume', 10)");
     }},
    {"UnknownKind",
     [](const std::string& path) {
       RawDatabase(path).Exec(
           "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, "
           "value NOT NULL);"
           "INSERT INTO preferences VALUES ('volume', 'float', 5)");
     }},
    {"DamagedPage",
     [](const std::string& path) {
       {
         SqlitePreferences store(path);
         for (int i = 0; i < 300; ++i) store.SetString("volume" + std::to_string(i), std::string(100, 'v'));
       }
       std::string bytes = ReadBytes(path);
       ASSERT_GT(bytes.size(), 3 * 4096u);
       bytes.replace(4096, 4096, std::string(4096, '\xff'));  // the table's root page
       WriteBytes(path, bytes);
     }},
};

void PrintTo(const UnreadableFile& file, std::ostream* out) { *out << file.name; }

class PreferencesUnreadableFileTest : public PreferencesTest,
                                      public ::testing::WithParamInterface<UnreadableFile> {};

TEST_P(PreferencesUnreadableFileTest, IsSetAsideIntactAndReplacedByAWorkingStore) {
  GetParam().make(StorePath());
  fs::remove(StorePath() + "-wal");
  fs::remove(StorePath() + "-shm");
  const std::string original = ReadBytes(StorePath());

  LogCapture log;
  std::string aside;
  {
    SqlitePreferences store(StorePath());
    aside = store.SetAsidePath();
    ASSERT_EQ(aside.rfind(StorePath() + ".corrupt-", 0), 0u) << aside;
    EXPECT_EQ(ReadBytes(aside), original);
    EXPECT_TRUE(log.HasError(StorePath()));
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.HasKey("volume"));
    store.SetInt("volume", 3);
    EXPECT_TRUE(store.Save());
  }
  SqlitePreferences reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("volume"), 3);
  EXPECT_TRUE(reopened.SetAsidePath().empty());
  EXPECT_EQ(ReadBytes(aside), original);
}

INSTANTIATE_TEST_SUITE_P(Files, PreferencesUnreadableFileTest, ::testing::ValuesIn(kUnreadableFiles),
                         [](const ::testing::TestParamInfo<UnreadableFile>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PreferencesTest, CompanionFilesMoveWithTheSetAsideFile) {
  WriteBytes(StorePath(), std::string(4096, 'x'));
  WriteBytes(StorePath() + "-wal", "old log");
  WriteBytes(StorePath() + "-shm", "old index");

  SqlitePreferences store(StorePath());
  ASSERT_FALSE(store.SetAsidePath().empty());
  EXPECT_EQ(ReadBytes(store.SetAsidePath() + "-wal"), "old log");
  // SQLite rebuilds the shared-memory index when it looks at the file; only its place matters.
  EXPECT_TRUE(fs::exists(store.SetAsidePath() + "-shm"));
  EXPECT_NE(ReadBytes(StorePath() + "-wal"), "old log");
}

TEST_F(PreferencesTest, SetAsideNamesCountUpWhenTaken) {
  using namespace std::chrono;
  const auto when = sys_days{year{2024} / 1 / 2} + hours{3} + minutes{4} + seconds{5} + milliseconds{600};
  const std::string base = StorePath() + ".corrupt-20240102-030405";

  EXPECT_EQ(SqlitePreferences::SetAsideCandidate(StorePath(), when), base);
  WriteBytes(base + "-wal", "");
  EXPECT_EQ(SqlitePreferences::SetAsideCandidate(StorePath(), when), base + "-2");
  WriteBytes(base + "-2", "");
  EXPECT_EQ(SqlitePreferences::SetAsideCandidate(StorePath(), when), base + "-3");
}

TEST_F(PreferencesTest, UnopenablePathRunsInMemoryAndKeepsChangesPending) {
  const std::string path = (dir_ / "no-such-directory" / "prefs.db").string();
  LogCapture log;
  SqlitePreferences store(path);
  EXPECT_FALSE(store.IsOpen());
  EXPECT_TRUE(log.HasError(path));

  store.SetInt("volume", 5);
  EXPECT_EQ(store.GetInt("volume"), 5);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.HasUnsavedChanges());
}

TEST_F(PreferencesTest, SaveBlockedByAnotherWriterKeepsChangesPending) {
  SqlitePreferences store(StorePath());
  store.SetInt("volume", 5);
  {
    RawDatabase other(StorePath());
    other.Exec("BEGIN EXCLUSIVE");
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.HasError(StorePath()));
    EXPECT_TRUE(store.HasUnsavedChanges());
    other.Exec("COMMIT");
  }
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(SqlitePreferences(StorePath()).GetInt("volume"), 5);
}

TEST_F(PreferencesTest, SaveFailingHalfwayWritesNothingAndRetries) {
  SqlitePreferences store(StorePath());
  ASSERT_TRUE(store.IsOpen());
  RawDatabase other(StorePath());
  other.Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON preferences WHEN NEW.key = 'refused' "
      "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
  store.SetInt("accepted", 1);
  store.SetInt("refused", 2);

  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.HasError("refused by test"));
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_FALSE(SqlitePreferences(StorePath()).HasKey("accepted"));

  other.Exec("DROP TRIGGER refuse");
  EXPECT_TRUE(store.Save());
  SqlitePreferences reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("accepted"), 1);
  EXPECT_EQ(reopened.GetInt("refused"), 2);
}

}  // namespace
}  // namespace vantle
