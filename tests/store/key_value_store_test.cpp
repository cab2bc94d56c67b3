#include "engine/store/key_value_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs raw SQL on a file, for building stores the game itself would never write.
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
  sqlite3_free(error);
  sqlite3_close(db);
}

// Opens the store in a child process, writes key=value, and dies by SIGKILL without closing.
void WriteThenKill(const std::string& path, const std::string& key, int value) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
    store->SetInt(key, value);
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "store-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/progress.db";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  std::string folder_;
  std::string path_;
};

TEST_F(KeyValueStoreTest, ReadsBackWhatWasWrittenAndDefaultsOtherwise) {
  LogCapture log;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
  EXPECT_FALSE(store->InMemory());
  EXPECT_EQ(store->Path(), path_);
  EXPECT_EQ(store->GetInt("coins", 7), 7);
  EXPECT_FALSE(store->HasKey("coins"));

  const int kMin = std::numeric_limits<int>::min();
  const int kMax = std::numeric_limits<int>::max();
  for (int value : {0, 12, -3, kMin, kMax}) {
    store->SetInt("coins", value);
    EXPECT_EQ(store->GetInt("coins", 7), value);
  }
  EXPECT_TRUE(store->HasKey("coins"));
  EXPECT_EQ(store->GetInt("Coins", 7), 7) << "keys are case-sensitive";
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(KeyValueStoreTest, ReopeningKeepsValuesAndDeleteAllClearsThem) {
  {
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
    store->SetInt("level_1", 3);
    store->SetInt("level_2", -1);
    store->SetInt("level_1", 5);
  }
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
  EXPECT_EQ(store->GetInt("level_1", 0), 5);
  EXPECT_EQ(store->GetInt("level_2", 0), -1);

  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("level_1"));
  EXPECT_EQ(store->GetInt("level_2", 9), 9);
  store.reset();
  EXPECT_EQ(KeyValueStore::Open(path_)->GetInt("level_1", 0), 0);
}

TEST_F(KeyValueStoreTest, KeysAreStoredVerbatim) {
  const std::vector<std::string> keys = {
      "it's",  "a\"b",   "x;y",          "'); DROP TABLE progress; --", "%_*",
      "ключ",  "  ",     "a\nb",         std::string("nul\0inside", 10),
      "",
  };
  {
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 100);
  }
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key " << keys[i];
  }
  // Distinct keys that a lossy binding would merge.
  EXPECT_EQ(store->GetInt("nul", -1), -1);
  EXPECT_EQ(store->GetInt("%", -1), -1);
  // A default-constructed view has a null data pointer; it is still the empty key, not NULL.
  EXPECT_EQ(store->GetInt(std::string_view(), -1), static_cast<int>(keys.size()) + 99);
}

TEST_F(KeyValueStoreTest, ValueWrittenJustBeforeAKillSurvives) {
  {
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
    store->SetInt("checkpoint", 1);
  }
  WriteThenKill(path_, "checkpoint", 2);
  WriteThenKill(path_, "lives", 3);

  LogCapture log;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
  EXPECT_FALSE(store->InMemory());
  EXPECT_EQ(store->GetInt("checkpoint", 0), 2);
  EXPECT_EQ(store->GetInt("lives", 0), 3);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

struct BadFile {
  const char* name;
  // Turns the (absent) file at path into a bad store.
  void (*make)(const std::string& path);
};

const BadFile kBadFiles[] = {
    {"garbage",
     [](const std::string& path) { WriteBytes(path, "this is not a database\x01\x02"); }},
    {"foreign database",
     [](const std::string& path) {
       RunSql(path, "CREATE TABLE songs (title TEXT); INSERT INTO songs VALUES ('a')");
     }},
    {"progress table without a key",
     [](const std::string& path) {
       RunSql(path, "CREATE TABLE progress (key TEXT, value INTEGER)");
     }},
    {"damaged page",
     [](const std::string& path) {
       {
         std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
         for (int i = 0; i < 50; ++i) store->SetInt("key_" + std::to_string(i), i);
       }
       // Page 2 holds the progress table; the header on page 1 stays intact.
       std::string bytes = ReadBytes(path);
       ASSERT_GE(bytes.size(), 8192u);
       for (size_t i = 4096; i < 8192; ++i) bytes[i] = '\xA5';
       WriteBytes(path, bytes);
     }},
};

TEST_F(KeyValueStoreTest, BadFileIsMovedAsideAndAFreshStoreStarts) {
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    bad.make(path_);
    const std::string original = ReadBytes(path_);
    const std::string movedTo = path_ + ".corrupt-1";

    LogCapture log;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
    EXPECT_FALSE(store->InMemory());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.HasPart(path_ + " is not a usable store"));
    EXPECT_TRUE(log.HasPart("moved it to " + movedTo));
    EXPECT_EQ(ReadBytes(movedTo), original);

    store->SetInt("coins", 4);
    store.reset();
    EXPECT_EQ(KeyValueStore::Open(path_)->GetInt("coins", 0), 4);
  }
}

TEST_F(KeyValueStoreTest, EarlierMovedAsideFilesAreNeverOverwritten) {
  LogCapture log;
  WriteBytes(path_, "first bad file");
  WriteBytes(path_ + ".corrupt-2", "someone else's");
  KeyValueStore::Open(path_);
  WriteBytes(path_, "second bad file");
  KeyValueStore::Open(path_);

  EXPECT_EQ(ReadBytes(path_ + ".corrupt-1"), "first bad file");
  EXPECT_EQ(ReadBytes(path_ + ".corrupt-2"), "someone else's");
  EXPECT_EQ(ReadBytes(path_ + ".corrupt-3"), "second bad file");
  EXPECT_TRUE(log.HasPart("moved it to " + path_ + ".corrupt-3"));
}

TEST_F(KeyValueStoreTest, LastCommitOfABadFileIsKeptInTheMovedAsideCopy) {
  KeyValueStore::Open(path_)->SetInt("kept", 1);
  // A killed writer leaves its last commit in the -wal file only.
  WriteThenKill(path_, "stale", 2);
  ASSERT_FALSE(ReadBytes(path_ + "-wal").empty());
  std::string bytes = ReadBytes(path_);
  const std::string header = bytes.substr(0, 16);
  bytes.replace(0, 16, "not a database!!");
  WriteBytes(path_, bytes);

  LogCapture log;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
  EXPECT_FALSE(store->InMemory());
  EXPECT_FALSE(store->HasKey("stale"));
  store.reset();

  // Mending the header of the moved-aside copy (with its log, if any) gives everything back.
  const std::string movedTo = path_ + ".corrupt-1";
  bytes = ReadBytes(movedTo);
  bytes.replace(0, 16, header);
  WriteBytes(movedTo, bytes);
  std::unique_ptr<KeyValueStore> mended = KeyValueStore::Open(movedTo);
  EXPECT_EQ(mended->GetInt("kept", 0), 1);
  EXPECT_EQ(mended->GetInt("stale", 0), 2);
}

TEST_F(KeyValueStoreTest, FolderThatCannotHoldAFileFallsBackToMemory) {
  // A plain file where the folder should be: nothing can be created below it, even as root.
  WriteBytes(folder_ + "/blocker", "x");
  const std::string path = folder_ + "/blocker/progress.db";

  LogCapture log;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
  EXPECT_TRUE(store->InMemory());
  EXPECT_TRUE(log.HasPart("error: store: cannot use " + path));
  EXPECT_TRUE(log.HasPart("kept in memory"));
  store->SetInt("coins", 8);
  EXPECT_EQ(store->GetInt("coins", 0), 8);
  EXPECT_EQ(ReadBytes(folder_ + "/blocker"), "x");
}

TEST_F(KeyValueStoreTest, CreatesMissingFolders) {
  const std::string path = folder_ + "/a/b/progress.db";
  KeyValueStore::Open(path)->SetInt("coins", 1);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(KeyValueStore::Open(path)->GetInt("coins", 0), 1);
}

}  // namespace
}  // namespace engine
