/*
 * Checks that integer and text preferences keep their values, and that a save file which is
 * damaged, foreign, locked, read-only or on a full disk is neither lost nor silently ignored. One
 * group of tests runs against both the memory and the SQLite store through a factory function; the
 * others drive the SQLite store. Typically a test changes values, saves or lets the destructor
 * save, then judges by reopening the path, comparing raw bytes or counting log lines. The inner
 * blocks matter: a store holds its file until it is destroyed, and one opened meanwhile can read
 * but not save.
 */
#include "DiskFaults.h"
#include "platform/objects/Log.h"
#include "platform/store/MemoryPreferences.h"
#include "platform/store/SqlitePreferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace vantle {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same to the callers.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so a
// store may open the file on the next line.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The names of the files in `dir`, sorted.
std::vector<std::string> FileNames(const fs::path& dir) {
  // Sorted because a directory listing has no fixed order and the tests compare whole lists.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Lines at any level whose text holds `fragment`.
int CountAny(const LogCapture& log, const std::string& fragment) {
  return log.Count(spdlog::level::info, fragment) + log.Count(spdlog::level::err, fragment);
}

// A raw connection for arranging files and locks the way another program would.
class RawDatabase {
 public:
  // SQLite usually hands back a handle even when opening fails, and that one needs closing too, so
  // it is owned at once. The failure then shows in the first Exec.
  explicit RawDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    db_.reset(db);
  }
  void Exec(const std::string& sql) {
    char* error = nullptr;
    // The message belongs to SQLite: it is read for the report first and freed afterwards. It
    // stays null on success.
    int code = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(code, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
  }

 private:
  // Closing with the owner lets a test write RawDatabase(path).Exec(...) as one statement and have
  // the file released at its end.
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
      // create_directory returns false when the directory already exists, so the loop draws
      // another number until this test has made one itself. Runs at the same time therefore do not
      // share files.
      dir_ = fs::temp_directory_path() / ("vantle-preferences-" + std::to_string(entropy()));
    } while (!fs::create_directory(dir_));
  }
  void TearDown() override {
    // The error code form keeps a failed cleanup from throwing. The stores are locals of the test
    // body and are closed before this runs.
    std::error_code error;
    fs::remove_all(dir_, error);
  }
  std::string StorePath() const { return (dir_ / "prefs.db").string(); }

  fs::path dir_;
};

// What every store must do, whatever keeps it.
struct StoreKind {
  const char* name;
  // A plain function pointer keeps the parameter easy to copy, and one signature serves both
  // stores, whether or not they use the path.
  std::unique_ptr<PreferenceStore> (*make)(const std::string& path);
};

// GoogleTest finds this by the type's namespace and prints the name for a parameter instead of its
// raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

class PreferencesContractTest : public PreferencesTest, public ::testing::WithParamInterface<StoreKind> {
 protected:
  std::unique_ptr<PreferenceStore> Make() { return GetParam().make(StorePath()); }
};

TEST_P(PreferencesContractTest, KindsReplaceEachOtherAndMismatchesFallBack) {
  auto store = Make();
  store->SetInt("level", 5);
  EXPECT_EQ(store->GetInt("level", -1), 5);
  // A value of the other kind is not converted: the caller's fallback comes back as if the key
  // were missing.
  EXPECT_EQ(store->GetString("level", "none"), "none");

  // A key has one kind at a time. Writing text drops the 5, so the integer read falls back to -1
  // and does not find the old number.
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
  // Clearing must leave a store that still takes new keys.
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
  // Clearing is itself a change: without the flag, the saved key would come back at the next
  // start.
  store->DeleteAll();
  EXPECT_TRUE(store->HasUnsavedChanges());
}

// Takes a path it does not need, so that its signature fits StoreKind::make.
std::unique_ptr<PreferenceStore> MakeMemory(const std::string&) {
  return std::make_unique<MemoryPreferences>();
}
std::unique_ptr<PreferenceStore> MakeSqlite(const std::string& path) {
  return std::make_unique<SqlitePreferences>(path);
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferencesContractTest,
                         ::testing::Values(StoreKind{"Memory", MakeMemory}, StoreKind{"Sqlite", MakeSqlite}),
                         [](const ::testing::TestParamInfo<StoreKind>& info) {
                           // Becomes the last part of the test's name, as in
                           // Stores/PreferencesContractTest.DeletingRemovesKeys/Sqlite. It must be
                           // unique within the suite and made of letters and digits.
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
    // The length is given because a plain C string would end at the zero byte and store just "a".
    store.SetString("with-nul", std::string("a\0b", 3));
    store.SetInt("switched", 3);
    store.SetString("switched", "three");
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    ASSERT_TRUE(store.Save());
  }
  // The block above has closed the first store, so these values come from disk and not from its
  // memory.
  SqlitePreferences reopened(StorePath());
  EXPECT_FALSE(reopened.HasUnsavedChanges());
  EXPECT_EQ(reopened.GetInt("volume"), 80);
  EXPECT_EQ(reopened.GetInt("lowest"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(reopened.GetInt("highest"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(reopened.GetString("name"), "Ada");
  EXPECT_TRUE(reopened.HasKey("empty"));
  // An empty text is a stored value, not a missing one, so the fallback must not appear.
  EXPECT_EQ(reopened.GetString("empty", "fallback"), "");
  EXPECT_EQ(reopened.GetString("with-nul"), std::string("a\0b", 3));
  EXPECT_EQ(reopened.GetString("switched"), "three");
  // The replaced integer must be gone from disk as well; a leftover 3 would show here.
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
  // While a store is open, saved data may still be in the write-ahead log and not yet in the main
  // file. Without the log the copy could lack even the saved 1. It has to take the copy's name, or
  // SQLite would not find it.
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
  // Save was never called, so the name can have reached the file through the destructor alone.
  EXPECT_EQ(SqlitePreferences(StorePath()).GetString("name"), "Grace");
}

TEST_F(PreferencesTest, DeleteAllThenSaveLeavesOnlyLaterKeys) {
  {
    SqlitePreferences store(StorePath());
    store.SetInt("old", 1);
    store.SetString("older", "x");
    ASSERT_TRUE(store.Save());
    // The clear and the later key wait for the same save, which has to remove the two rows already
    // on disk and still keep "new".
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
  // Changes the row behind the store's back, while its memory still says 1. A save that wrote
  // every key would put that 1 over the 99.
  RawDatabase(StorePath()).Exec("UPDATE preferences SET value = 99 WHERE key = 'theirs'");

  store.SetInt("mine", 2);
  ASSERT_TRUE(store.Save());
  // The first store is still alive, so this one cannot save, but it reads what has been committed.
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
    // The value repeats the key, so two keys mixed up with each other would show as a wrong value.
    for (const auto& key : keys) store.SetString(key, "value of " + key);
    ASSERT_TRUE(store.Save());
  }
  SqlitePreferences reopened(StorePath());
  for (const auto& key : keys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(reopened.GetString(key), "value of " + key);
  }
  // The key with a zero byte is 10 characters long. If it were cut at that byte, it would be found
  // here as "nul".
  EXPECT_FALSE(reopened.HasKey("nul"));
}

TEST_F(PreferencesTest, EmptyFileIsAFreshStore) {
  // To SQLite a file of zero length is a new, empty database, so nothing is set aside or reported.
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
       // Repeats 24 characters until 8,192 is reached: 342 times, 8,208 bytes, none of them a
       // SQLite header.
       std::string bytes;
       while (bytes.size() < 8192) bytes += "this is not a database; ";
       WriteBytes(path, bytes);
     }},
    {"ForeignPreferencesTable",
     [](const std::string& path) {
       // The table has the store's name but other columns. Its row mentions "volume" so that the
       // test would notice foreign data being taken over.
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
    {"DamagedPage",
     [](const std::string& path) {
       {
         // 300 values of 100 characters fill several pages. The store's destructor saves them and
         // closes the file before its bytes are read below.
         SqlitePreferences store(path);
         for (int i = 0; i < 300; ++i) store.SetString("volume" + std::to_string(i), std::string(100, 'v'));
       }
       std::string bytes = ReadBytes(path);
       ASSERT_GT(bytes.size(), 3 * 4096u);
       // With pages of 4,096 bytes this overwrites the second one, bytes 4,096 to 8,191. The first
       // page, with the header and the schema, stays whole, so the damage appears when the table
       // is read.
       bytes.replace(4096, 4096, std::string(4096, '\xff'));  // the table's root page
       WriteBytes(path, bytes);
     }},
};

void PrintTo(const UnreadableFile& file, std::ostream* out) { *out << file.name; }

class PreferencesUnreadableFileTest : public PreferencesTest,
                                      public ::testing::WithParamInterface<UnreadableFile> {};

TEST_P(PreferencesUnreadableFileTest, IsSetAsideIntactAndReplacedByAWorkingStore) {
  GetParam().make(StorePath());
  // A log left from making the file could bring good pages back over the damaged ones. Removing a
  // file that is not there is no error.
  fs::remove(StorePath() + "-wal");
  fs::remove(StorePath() + "-shm");
  const std::string original = ReadBytes(StorePath());

  LogCapture log;
  std::string aside;
  {
    SqlitePreferences store(StorePath());
    aside = store.SetAsidePath();
    // Finding the prefix at position 0 means that the path starts with it; what follows is the
    // time, which the test cannot know.
    ASSERT_EQ(aside.rfind(StorePath() + ".corrupt-", 0), 0u) << aside;
    EXPECT_EQ(ReadBytes(aside), original);
    EXPECT_TRUE(log.HasError(StorePath()));
    EXPECT_TRUE(store.IsOpen());
    // The damaged and foreign files mention "volume" too, so this shows that the new store starts
    // empty.
    EXPECT_FALSE(store.HasKey("volume"));
    store.SetInt("volume", 3);
    EXPECT_TRUE(store.Save());
  }
  SqlitePreferences reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("volume"), 3);
  // The path tells what this opening set aside. The second one finds a healthy store and reports
  // nothing.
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
  // The fresh store may already have a log of its own here, or none; it must just not be the old
  // one.
  EXPECT_NE(ReadBytes(StorePath() + "-wal"), "old log");
}

TEST_F(PreferencesTest, SetAsideNamesCountUpWhenTaken) {
  using namespace std::chrono;
  // 3:04:05.600 on 2 January 2024 gives "20240102-030405": the fraction of a second is dropped, so
  // two files set aside within one second need the counter.
  const auto when = sys_days{year{2024} / 1 / 2} + hours{3} + minutes{4} + seconds{5} + milliseconds{600};
  const std::string base = StorePath() + ".corrupt-20240102-030405";

  EXPECT_EQ(SqlitePreferences::SetAsideCandidate(StorePath(), when), base);
  // A taken companion name is enough to rule out the base name, since moving a log there would hit
  // the existing file.
  WriteBytes(base + "-wal", "");
  EXPECT_EQ(SqlitePreferences::SetAsideCandidate(StorePath(), when), base + "-2");
  WriteBytes(base + "-2", "");
  EXPECT_EQ(SqlitePreferences::SetAsideCandidate(StorePath(), when), base + "-3");
}

TEST_F(PreferencesTest, UnopenablePathRunsInMemoryAndKeepsChangesPending) {
  // SQLite creates a missing file but not a missing directory, so this path cannot be opened.
  const std::string path = (dir_ / "no-such-directory" / "prefs.db").string();
  LogCapture log;
  SqlitePreferences store(path);
  EXPECT_FALSE(store.IsOpen());
  EXPECT_TRUE(log.HasError(path));

  store.SetInt("volume", 5);
  EXPECT_EQ(store.GetInt("volume"), 5);
  // A failed save has to report false and leave the change pending; otherwise the caller would
  // believe it was stored.
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.HasUnsavedChanges());
}

TEST_F(PreferencesTest, SaveBlockedByAnotherWriterKeepsChangesPending) {
  SqlitePreferences store(StorePath());
  store.SetInt("volume", 5);
  {
    RawDatabase other(StorePath());
    // Holds the write lock until the COMMIT below, so the store's save falls inside another
    // program's transaction.
    other.Exec("BEGIN EXCLUSIVE");
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.HasError(StorePath()));
    EXPECT_TRUE(store.HasUnsavedChanges());
    other.Exec("COMMIT");
  }
  // No value is set again: the change kept from the failed save is what gets written now.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(SqlitePreferences(StorePath()).GetInt("volume"), 5);
}

TEST_F(PreferencesTest, SaveFailingHalfwayWritesNothingAndRetries) {
  SqlitePreferences store(StorePath());
  ASSERT_TRUE(store.IsOpen());
  RawDatabase other(StorePath());
  // The trigger makes one of the two inserts fail with a known message, whichever comes first.
  other.Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON preferences WHEN NEW.key = 'refused' "
      "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
  store.SetInt("accepted", 1);
  store.SetInt("refused", 2);

  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.HasError("refused by test"));
  EXPECT_TRUE(store.HasUnsavedChanges());
  // Save is all or nothing: an "accepted" row written before the refusal must be rolled back with
  // it.
  EXPECT_FALSE(SqlitePreferences(StorePath()).HasKey("accepted"));

  other.Exec("DROP TRIGGER refuse");
  EXPECT_TRUE(store.Save());
  SqlitePreferences reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("accepted"), 1);
  EXPECT_EQ(reopened.GetInt("refused"), 2);
}

// Values are outside input: one that does not read as its kind costs its key, not the store.
TEST_F(PreferencesTest, AValueThatDoesNotReadAsItsKindCostsThatKeyAloneAndNamesIt) {
  // The table shape the store accepts, without its CHECK, so that a foreign kind gets in too.
  RawDatabase(StorePath())
      .Exec(
          "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL);"
          "INSERT INTO preferences VALUES ('Level', 'int', 3), ('World', 'text', 'World-1'), "
          "('COINS', 'int', 'abc'), ('CoinsEarnedInArea', 'int', 99999999999), ('volume', 'float', 5), "
          "('name', 'text', 42), (x'6b6579', 'int', 1), ('CoinsEarnedInWorld', 'int', 12.5)");
  {
    // Starts after the table was built by hand, so the lines counted come from opening the store.
    LogCapture log;
    SqlitePreferences store(StorePath());
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(store.Access(), StoreAccess::kSaving);
    EXPECT_TRUE(store.SetAsidePath().empty());
    for (const std::string& name : FileNames(dir_))
      EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
    EXPECT_EQ(store.GetInt("Level"), 3);
    EXPECT_EQ(store.GetString("World"), "World-1");
    // Each fails in its own way: 'abc' is no number, 99999999999 is beyond the 32-bit maximum of
    // 2147483647, 12.5 is not whole, 'float' is no known kind, and "name" claims text but holds
    // the number 42. The value column has no declared type, so SQLite keeps them as given.
    for (const char* key : {"COINS", "CoinsEarnedInArea", "CoinsEarnedInWorld", "volume", "name"}) {
      EXPECT_FALSE(store.HasKey(key)) << key;
      EXPECT_EQ(store.GetInt(key, 225), 225) << key;
      EXPECT_TRUE(log.HasError("key '" + std::string(key) + "' holds no valid")) << key;
    }
    EXPECT_TRUE(log.HasError("holds no valid int value ('abc')"));
    EXPECT_TRUE(log.HasError("holds no valid 'float' value"));
    EXPECT_TRUE(log.HasError("a key that is not a text ('key')"));
    // Five named keys and the one whose key is a blob make six errors; the two good rows add none.
    EXPECT_EQ(log.ErrorCount(), 6);
    EXPECT_FALSE(store.HasUnsavedChanges());  // reading is no change: the rows stay as they are
    // A valid value written under the same key replaces the bad row, so the next opening no longer
    // complains about it.
    store.SetInt("COINS", 240);
    ASSERT_TRUE(store.Save());
  }
  LogCapture log;
  SqlitePreferences reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("COINS"), 240);
  EXPECT_EQ(reopened.GetInt("Level"), 3);
  EXPECT_FALSE(log.HasError("'COINS'"));
  EXPECT_TRUE(log.HasError("'volume'"));  // still there, still told
}

// How a data directory can refuse writes while its save stays readable.
struct RefusedWrites {
  const char* name;
  // SQLite makes its log and index files next to the database, so a closed folder stops writing
  // even when the file itself would allow it.
  bool folderReadOnly;
  bool fileReadOnly;
};

void PrintTo(const RefusedWrites& refused, std::ostream* out) { *out << refused.name; }

class PreferencesReadOnlyTest : public PreferencesTest,
                                public ::testing::WithParamInterface<RefusedWrites> {};

TEST_P(PreferencesReadOnlyTest, AReadableSaveIsPlayedReadOnlyWithOneWarningAndNothingMoved) {
  {
    // The destructor saves both values and closes the store, so the bytes and names taken next are
    // those of a file at rest.
    SqlitePreferences store(StorePath());
    store.SetInt("Level", 6);
    store.SetInt("COINS", 900);
  }
  const std::string original = ReadBytes(StorePath());
  const std::vector<std::string> files = FileNames(dir_);
  {
    std::error_code ignored;
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (GetParam().fileReadOnly) fs::permissions(StorePath(), write, fs::perm_options::remove);
    // The guard is optional because one case leaves the folder writable; when made, it lasts to
    // the end of the block.
    std::optional<testing::ReadOnlyTree> folder;
    if (GetParam().folderReadOnly) folder.emplace(dir_);
    testing::PermissionsBind bind;
    // Makes sure that the refusal really works. A process with enough rights ignores permission
    // bits, and then the store would simply save. The second probe appends, so a file that does
    // open is not emptied.
    if (GetParam().folderReadOnly)
      ASSERT_FALSE(std::ofstream(dir_ / "probe")) << "the folder takes new files";
    if (GetParam().fileReadOnly)
      ASSERT_FALSE(std::ofstream(StorePath(), std::ios::app)) << "the file takes writes";

    LogCapture log;
    SqlitePreferences store(StorePath());
    EXPECT_EQ(store.Access(), StoreAccess::kReadOnly);
    // False here although the values can be read: it speaks of a store that can save. Access tells
    // the two states apart.
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.GetInt("Level"), 6);
    EXPECT_EQ(store.GetInt("COINS"), 900);
    EXPECT_TRUE(store.SetAsidePath().empty());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count(spdlog::level::err, "can be read but not written"), 1);
    EXPECT_EQ(CountAny(log, "set it aside"), 0);
    EXPECT_EQ(CountAny(log, "set aside"), 0);

    store.SetInt("COINS", 950);
    for (int second = 0; second < 5; ++second) EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("COINS"), 950);  // played on in memory
    EXPECT_EQ(log.Lines().size(), 1u) << log.Lines().back().text;
    // The store still holds the unsaved 950 when the file becomes writable again. Its destructor
    // must not write it, which the comparison of bytes below confirms.
    fs::permissions(StorePath(), write, fs::perm_options::add, ignored);
  }
  EXPECT_TRUE(ReadBytes(StorePath()) == original) << "the bytes changed";
  // With just the file closed, the folder may gain new files, so its listing is not compared in
  // that case.
  if (GetParam().folderReadOnly) EXPECT_EQ(FileNames(dir_), files);
}

INSTANTIATE_TEST_SUITE_P(Refused, PreferencesReadOnlyTest,
                         ::testing::Values(RefusedWrites{"FolderAndFile", true, true},
                                           RefusedWrites{"FolderOnly", true, false},
                                           RefusedWrites{"FileOnly", false, true}),
                         [](const ::testing::TestParamInfo<RefusedWrites>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PreferencesTest, AnUnreadableFileInAReadOnlyFolderStaysAndTheLogSaysSo) {
  WriteBytes(StorePath(), std::string(8192, 'x'));
  LogCapture log;
  {
    testing::ReadOnlyTree folder(dir_);
    testing::PermissionsBind bind;
    SqlitePreferences store(StorePath());
    // Not kReadOnly, because there is nothing readable in the file. Values set now live in memory
    // and saving keeps failing.
    EXPECT_EQ(store.Access(), StoreAccess::kUnavailable);
    EXPECT_TRUE(store.SetAsidePath().empty());
    store.SetInt("Level", 1);
    EXPECT_FALSE(store.Save());
  }
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(log.HasError("could not be set aside"));
  EXPECT_TRUE(log.HasError("stays where it is"));
  // The expected message says "could not be set aside", so the search is for the wording that
  // would claim a move.
  EXPECT_EQ(CountAny(log, "set it aside as"), 0);
  EXPECT_TRUE(ReadBytes(StorePath()) == std::string(8192, 'x')) << "the bytes changed";
  EXPECT_EQ(FileNames(dir_), std::vector<std::string>{"prefs.db"});
}

// A full disk: nothing can grow, so no write-ahead log or index can be made or extended.
TEST_F(PreferencesTest, OnAFullDiskAHealthySaveIsReadNotSetAside) {
  {
    SqlitePreferences store(StorePath());
    store.SetInt("Level", 4);
  }
  const std::string original = ReadBytes(StorePath());
  LogCapture log;
  {
    // Capped at its present size, the file can still be read in full.
    testing::FileSizeLimit full(original.size());
    SqlitePreferences store(StorePath());
    EXPECT_EQ(store.Access(), StoreAccess::kReadOnly);
    EXPECT_EQ(store.GetInt("Level"), 4);
    EXPECT_TRUE(store.SetAsidePath().empty());
  }
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_EQ(CountAny(log, "set it aside"), 0);
  EXPECT_TRUE(ReadBytes(StorePath()) == original) << "the bytes changed";
  // Access is decided anew by each store that opens the file: with the limit gone, the same save
  // can be written again.
  SqlitePreferences later(StorePath());
  EXPECT_EQ(later.Access(), StoreAccess::kSaving);
  EXPECT_EQ(later.GetInt("Level"), 4);
}

TEST_F(PreferencesTest, SavesFailingOnAFullDiskAreToldOnceAndLoseNothing) {
  {
    SqlitePreferences store(StorePath());
    store.SetInt("Level", 1);
    ASSERT_TRUE(store.Save());
    LogCapture log;
    {
      testing::FileSizeLimit full(0);
      for (int second = 0; second < 5; ++second) {  // the app saves once a second
        // A new value each time leaves something to save on every round. The last one is 304,
        // which the reopened store has to show.
        store.SetInt("COINS", 300 + second);
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(store.HasUnsavedChanges());
      }
    }
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.HasError("saving " + StorePath() + " failed"));
    // A failed write is taken as passing: the store stays in saving mode, and the next Save tries
    // again.
    EXPECT_EQ(store.Access(), StoreAccess::kSaving);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(log.HasInfo("works again"));
    store.SetInt("Level", 2);
    EXPECT_TRUE(store.Save());
    // One error for five failures and one info line for the recovery; the save after that is
    // silent.
    EXPECT_EQ(log.Lines().size(), 2u);
  }
  SqlitePreferences reopened(StorePath());
  EXPECT_EQ(reopened.GetInt("COINS"), 304);
  EXPECT_EQ(reopened.GetInt("Level"), 2);
}

TEST_F(PreferencesTest, AStoreThatCannotOpenSaysSoOnceHoweverOftenItIsSaved) {
  const std::string path = (dir_ / "no-such-directory" / "prefs.db").string();
  LogCapture log;
  SqlitePreferences store(path);
  EXPECT_EQ(store.Access(), StoreAccess::kUnavailable);
  // The single line comes from opening. Repeating it would fill the log of a game that saves every
  // second.
  for (int second = 0; second < 10; ++second) {
    store.SetInt("COINS", second);
    EXPECT_FALSE(store.Save());
  }
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.HasError("changes will not be saved"));
}

// Two copies of the game on one data directory: the second reads, says so, and never writes.
TEST_F(PreferencesTest, ASecondCopyOnTheSameStoreSaysTheFirstHoldsItAndSavesNothing) {
  SqlitePreferences first(StorePath());
  ASSERT_EQ(first.Access(), StoreAccess::kSaving);
  first.SetInt("Level", 8);
  first.SetInt("COINS", 700);
  ASSERT_TRUE(first.Save());
  {
    LogCapture log;
    // The first store is still open, so this one gets the committed values but no right to save.
    SqlitePreferences second(StorePath());
    EXPECT_EQ(second.Access(), StoreAccess::kHeldByAnother);
    EXPECT_EQ(second.GetInt("Level"), 8);
    EXPECT_EQ(second.GetInt("COINS"), 700);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.HasError("another copy of the game holds " + StorePath()));
    EXPECT_TRUE(log.HasError("saves nothing this run"));
    second.SetInt("COINS", 5);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(second.Save());
    // The first store goes on saving while the second is open, and neither that nor the five
    // refused saves add a line.
    first.SetInt("COINS", 720);
    EXPECT_TRUE(first.Save());
    EXPECT_EQ(log.Lines().size(), 1u);
  }  // the second's destructor saves nothing either
  // The second store has closed by now, and the first must still be able to write.
  first.SetInt("Level", 9);
  EXPECT_TRUE(first.Save());
}

TEST_F(PreferencesTest, WhatASecondCopyChangedNeverReachesTheFile) {
  {
    SqlitePreferences first(StorePath());
    first.SetInt("COINS", 700);
    ASSERT_TRUE(first.Save());
    // Declared later, the second store is destroyed first, with 5 and 30 still pending. The first
    // then saves its changed Level alone, so a 5 written by the second would remain in the file
    // and be seen below.
    SqlitePreferences second(StorePath());
    second.SetInt("COINS", 5);
    second.SetInt("Level", 30);
    EXPECT_FALSE(second.Save());
    first.SetInt("Level", 9);
  }
  SqlitePreferences reopened(StorePath());
  EXPECT_EQ(reopened.Access(), StoreAccess::kSaving);
  EXPECT_EQ(reopened.GetInt("COINS"), 700);
  EXPECT_EQ(reopened.GetInt("Level"), 9);
}

TEST_F(PreferencesTest, TheLockGoesWithTheStoreThatHeldIt) {
  { SqlitePreferences(StorePath()).SetInt("Level", 2); }
  SqlitePreferences again(StorePath());
  // The temporary store above saved in its destructor and let go of the file. A lock that outlived
  // it would give kHeldByAnother here.
  EXPECT_EQ(again.Access(), StoreAccess::kSaving);
  EXPECT_EQ(again.GetInt("Level"), 2);
}

}  // namespace
}  // namespace vantle
