/*
 * Checks that integers saved under string keys survive closing, kills, full disks, locks, damaged
 * files and several processes writing at once. The fixture gives a test its own folder and store
 * path; most tests write, close the store and open it again, because a fresh store shows what
 * really reached the disk. LogCapture collects the messages the player would get. Tests that start
 * child processes have no store open in the parent at that moment, since an SQLite connection must
 * not be carried across fork.
 */
#include "engine/store/key_value_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file cannot be opened, so callers that need the file to exist
// must check for that separately.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// can be read back or opened as a store right after the call.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs raw SQL on a file, for building stores the game itself would never write.
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves just this helper; the calling test goes on.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
  sqlite3_free(error);
  sqlite3_close(db);
}

// Opens the store in a child process, writes key=value, and dies by SIGKILL without closing.
void WriteThenKill(const std::string& path, const std::string& key, int value) {
  // The child gets a copy of the parent's memory, so the store is opened after the fork and
  // belongs to the child alone.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
    store->SetInt(key, value);
    // SIGKILL cannot be caught: no destructor runs, and what survives is what SetInt had already
    // handed to the system. The _exit below is reached only if raise fails, and the parent then
    // fails on WIFSIGNALED.
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

// Looks at the path itself without following a link, so a link with a missing target counts as
// existing too.
bool Exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, which is why it is given the string's own writable
    // buffer.
    std::string pattern = (fs::temp_directory_path() / "store-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/progress.db";
  }
  void TearDown() override {
    // With an error code remove_all reports a failed removal there instead of throwing out of
    // TearDown.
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
  // The default 7 is not among these values, so a lost write cannot pass for a good read. The two
  // limits of int would show a value cut short on its way through the file.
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
    // Writes an existing key again: after reopening, the 5 must have replaced the 3.
    store->SetInt("level_1", 5);
  }
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
  EXPECT_EQ(store->GetInt("level_1", 0), 5);
  EXPECT_EQ(store->GetInt("level_2", 0), -1);

  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("level_1"));
  EXPECT_EQ(store->GetInt("level_2", 9), 9);
  store.reset();
  // Opens the file once more to show that the deletion reached the disk and not just the open
  // store.
  EXPECT_EQ(KeyValueStore::Open(path_)->GetInt("level_1", 0), 0);
}

// A reader that keeps its last answer while the revision stays (the level's lives display) sees
// this store's writes and those of a second copy of the game, and nothing else moves it.
TEST_F(KeyValueStoreTest, TheRevisionMovesWithEveryChangeFromHereOrFromAnotherCopy) {
  // Two stores open on one file stand for two running copies of the game.
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
  std::unique_ptr<KeyValueStore> other = KeyValueStore::Open(path_);
  const std::uint64_t start = store->Revision();
  store->GetInt("Lives", 10);
  EXPECT_EQ(store->Revision(), start) << "reads change nothing";
  EXPECT_EQ(store->Revision(), start);

  store->SetInt("Lives", 9);
  const std::uint64_t written = store->Revision();
  EXPECT_NE(written, start);
  other->SetInt("Lives", 4);
  EXPECT_NE(store->Revision(), written) << "another copy's commit";
  EXPECT_EQ(store->GetInt("Lives", 10), 4);
  // Taken anew because the other store's SetInt has already moved the revision; compared with the
  // older number, the check after DeleteAll would prove nothing.
  const std::uint64_t seen = store->Revision();
  other->DeleteAll();
  EXPECT_NE(store->Revision(), seen);

  // In memory nobody else writes: only its own writes move it, and two stores never share one.
  std::unique_ptr<KeyValueStore> memory = KeyValueStore::OpenTemporary();
  const std::uint64_t fresh = memory->Revision();
  EXPECT_EQ(memory->Revision(), fresh);
  memory->DeleteAll();
  EXPECT_NE(memory->Revision(), fresh);
  EXPECT_NE(KeyValueStore::OpenTemporary()->Revision(), fresh);
}

TEST_F(KeyValueStoreTest, KeysAreStoredVerbatim) {
  // Quotes and SQL text would break a statement pasted together from strings, and the null byte
  // would cut a key handled as a C string. The values are index + 100, here 100 to 109, so none
  // equals the default -1.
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
  // Keys are compared whole, not as patterns: "%" finds nothing although "%_*" is stored.
  EXPECT_EQ(store->GetInt("%", -1), -1);
  // A default-constructed view has a null data pointer; it is still the empty key, not NULL.
  EXPECT_EQ(store->GetInt(std::string_view(), -1), static_cast<int>(keys.size()) + 99);
}

// The store in the inner block is closed before the first fork. The second child opens a file
// whose last writer was killed, so recovery after a kill is exercised there as well as in the
// final open.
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

// One row of a table of prepared paths, used both for files that are replaced and for paths that
// are refused. The lambdas capture nothing, so they convert to the plain function pointer.
struct BadFile {
  const char* name;
  // Turns the (absent) file at path into a bad store.
  void (*make)(const std::string& path);
};

const BadFile kBadFiles[] = {
    {"garbage",
     [](const std::string& path) { WriteBytes(path, "this is not a database\x01\x02"); }},
    {"damaged page",
     [](const std::string& path) {
       {
         // The block closes the store before the bytes are read, so that the 50 keys are in the
         // main file and not still in its write-ahead log.
         std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
         for (int i = 0; i < 50; ++i) store->SetInt("key_" + std::to_string(i), i);
       }
       // Page 2 holds the progress table; the header on page 1 stays intact.
       std::string bytes = ReadBytes(path);
       ASSERT_GE(bytes.size(), 8192u);
       // With pages of 4096 bytes, offsets 4096 to 8191 are exactly the second page. The size
       // check above keeps the loop inside the string.
       for (size_t i = 4096; i < 8192; ++i) bytes[i] = '\xA5';
       WriteBytes(path, bytes);
     }},
};

TEST_F(KeyValueStoreTest, BadFileIsMovedAsideAndAFreshStoreStarts) {
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    // A clean folder for each row, so that the moved-aside file gets the number 1 again.
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    bad.make(path_);
    // Read before Open, which moves the file away; the copy must match it byte for byte.
    const std::string original = ReadBytes(path_);
    const std::string movedTo = path_ + ".corrupt-1";

    LogCapture log;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
    EXPECT_FALSE(store->InMemory());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.HasPart(path_ + " is not a usable store"));
    EXPECT_TRUE(log.HasPart("moved it to " + movedTo));
    EXPECT_EQ(ReadBytes(movedTo), original);

    // The replacement has to be a working store on disk, not just an object that opens.
    store->SetInt("coins", 4);
    store.reset();
    EXPECT_EQ(KeyValueStore::Open(path_)->GetInt("coins", 0), 4);
  }
}

// Paths that are no store of ours are refused and left exactly as they were.
const BadFile kRefusedPaths[] = {
    {"folder (a typo such as --store ~)",
     [](const std::string& path) {
       fs::create_directory(path);
       WriteBytes(path + "/keep.txt", "mine");
     }},
    {"device", [](const std::string& path) { fs::create_symlink("/dev/null", path); }},
    {"foreign database",
     [](const std::string& path) {
       RunSql(path, "CREATE TABLE songs (title TEXT); INSERT INTO songs VALUES ('a')");
     }},
    {"progress table of another shape",
     [](const std::string& path) { RunSql(path, "CREATE TABLE progress (key TEXT, value INTEGER)"); }},
};

// Unlike a bad file, which is moved aside and replaced, these paths give no store at all: Open
// returns null and puts the reason in refusal.
TEST_F(KeyValueStoreTest, PathsThatAreNoStoreAreRefusedAndLeftAlone) {
  for (const BadFile& bad : kRefusedPaths) {
    SCOPED_TRACE(bad.name);
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    bad.make(path_);
    // symlink_status sees the device row as a link, while is_regular_file follows the link to
    // /dev/null and says no, so its contents are not read.
    const auto before = fs::symlink_status(path_).type();
    const std::string bytes = fs::is_regular_file(path_) ? ReadBytes(path_) : "";

    LogCapture log;
    std::string refusal;
    EXPECT_EQ(KeyValueStore::Open(path_, &refusal), nullptr);
    EXPECT_NE(refusal.find(path_ + " cannot be a progress store"), std::string::npos) << refusal;
    EXPECT_EQ(fs::symlink_status(path_).type(), before);
    if (fs::is_regular_file(path_)) {
      EXPECT_EQ(ReadBytes(path_), bytes);
    }
    if (fs::is_directory(path_)) {
      EXPECT_EQ(ReadBytes(path_ + "/keep.txt"), "mine");
    }
    EXPECT_FALSE(Exists(path_ + ".corrupt-1"));
  }
}

TEST_F(KeyValueStoreTest, WritesOnAFullDiskStayPendingAndReachTheDiskOnceThereIsRoom) {
  LogCapture log;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
  int problems = 0;
  store->SetProblemHandler([&](const std::string&) { ++problems; });
  ASSERT_TRUE(store->SetInt("before", 1));
  // The file may not grow by a single page from here on.
  ASSERT_TRUE(store->LimitPages(1));
  // 300 keys of over 3000 bytes come to about 900 KB, far more than the free space in the pages
  // the file already has. Some early writes may still fit, so the test asks only that at least one
  // was refused.
  const std::string big(3000, 'k');
  int refused = 0;
  for (int i = 0; i < 300; ++i) {
    if (!store->SetInt(big + std::to_string(i), i)) ++refused;
  }
  EXPECT_GT(refused, 0);
  // Many writes can fail in a row, but the handler and the log report the trouble once, not once
  // per write.
  EXPECT_EQ(problems, 1) << "the player is told once";
  EXPECT_EQ(log.Count("error: store: " + path_ +
                      ": cannot save progress right now (database or disk is full); it is kept and "
                      "saving is tried again"),
            1);
  EXPECT_GT(store->PendingCount(), 0u);
  EXPECT_EQ(store->GetInt(big + "299", -1), 299) << "reads see what is pending";
  // The page limit still holds, so a retry has to fail and keep what is pending.
  EXPECT_FALSE(store->Flush());

  ASSERT_TRUE(store->LimitPages(1'000'000));
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(store->PendingCount(), 0u);
  EXPECT_TRUE(log.HasPart("saving works again"));
  // Without the reset, the assignment below would open the new store before closing the old one,
  // and the file would be read while its writer was still alive.
  store.reset();
  store = KeyValueStore::Open(path_);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(store->GetInt(big + std::to_string(i), -1), i) << i;
  EXPECT_EQ(store->GetInt("before", 0), 1);
}

TEST_F(KeyValueStoreTest, AWriteThatFindsTheStoreLockedStaysPendingUntilTheLockIsFree) {
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
  // Shortens the wait for a lock, so the refused writes below return soon.
  store->SetLockWait(50);
  // Another program holds the write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, and holds it
  // until the COMMIT below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture log;
  EXPECT_FALSE(store->SetInt("coins", 5));
  EXPECT_FALSE(store->SetInt("lives", 2)) << "still locked";
  // The value comes from the pending writes, as the file does not have it yet.
  EXPECT_EQ(store->GetInt("coins", 0), 5);
  EXPECT_TRUE(log.HasPart("cannot save progress right now (database is locked)"));
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(store->SetInt("stars", 3)) << "the next write takes the pending ones along";
  EXPECT_EQ(store->PendingCount(), 0u);
  store.reset();
  store = KeyValueStore::Open(path_);
  EXPECT_EQ(store->GetInt("coins", 0), 5);
  EXPECT_EQ(store->GetInt("lives", 0), 2);
  EXPECT_EQ(store->GetInt("stars", 0), 3);
}

TEST_F(KeyValueStoreTest, PendingWritesAreSavedWhenTheStoreCloses) {
  LogCapture log;
  {
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
    store->SetInt("kept", 1);
    ASSERT_TRUE(store->LimitPages(1));
    // SetInt runs only if DeleteAll returned true, and the read of 2 below needs it to have run.
    // So the write refused here is the one with the 5000-byte key.
    EXPECT_FALSE(store->DeleteAll() && store->SetInt(std::string(5000, 'x'), 2));
    EXPECT_FALSE(store->HasKey("kept")) << "a pending DeleteAll hides the disk";
    EXPECT_EQ(store->GetInt(std::string(5000, 'x'), 0), 2);
    // Room is made before the block ends and Flush is not called, so saving the pending write is
    // left to the closing store.
    ASSERT_TRUE(store->LimitPages(1'000'000));
  }
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
  EXPECT_FALSE(store->HasKey("kept"));
  EXPECT_EQ(store->GetInt(std::string(5000, 'x'), 0), 2);
}

// Runs body in count child processes at once; each child exits 0 when body returned true.
void InChildren(int count, const std::function<bool(int child)>& body) {
  std::vector<pid_t> children;
  for (int c = 0; c < count; ++c) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // _exit ends the child without running the exit handlers and static destructors it copied from
    // the parent. A store opened inside body is already closed by then, because body has returned.
    if (child == 0) _exit(body(c) ? 0 : 1);
    children.push_back(child);
  }
  // Waiting starts after the last child is launched, so that the children overlap instead of
  // running one after another.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child lost a write or its file";
  }
}

TEST_F(KeyValueStoreTest, TwoCopiesOfTheGameWritingOneStoreLoseNothing) {
  constexpr int kWrites = 300;
  // The temporary store closes at the end of this statement, so the file exists but the parent
  // holds no connection when it forks.
  KeyValueStore::Open(path_)->SetInt("start", 1);
  InChildren(2, [&](int child) {
    LogCapture quiet;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
    bool all = !store->InMemory();
    for (int i = 0; i < kWrites; ++i) {
      // SetInt stands before && all so that it runs even after an earlier write has failed. Child
      // 1 writes its third value under "c1_2", so the two children never share a key.
      all = store->SetInt("c" + std::to_string(child) + "_" + std::to_string(i), i) && all;
    }
    return all;
  });
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
  int found = 0;
  for (int c = 0; c < 2; ++c) {
    // The comparison adds 1 for a right value and 0 otherwise; two children with 300 writes make
    // 600.
    for (int i = 0; i < kWrites; ++i) found += store->GetInt("c" + std::to_string(c) + "_" + std::to_string(i), -1) == i;
  }
  EXPECT_EQ(found, 2 * kWrites);
}

TEST_F(KeyValueStoreTest, CopiesCreatingANewStoreAtOnceAllGetTheFile) {
  // Whether the children collide while creating the file depends on timing, so the race is run ten
  // times, from an empty folder each time.
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    InChildren(4, [&](int child) {
      LogCapture quiet;
      std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
      return store != nullptr && !store->InMemory() && store->SetInt("k" + std::to_string(child), child);
    });
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(store->GetInt("k" + std::to_string(c), -1), c);
    // A file that another copy is still creating must not be taken for a bad one and moved aside.
    EXPECT_FALSE(Exists(path_ + ".corrupt-1"));
  }
}

TEST_F(KeyValueStoreTest, EarlierMovedAsideFilesAreNeverOverwritten) {
  LogCapture log;
  WriteBytes(path_, "first bad file");
  // Leaves a gap in the numbers: the first bad file gets the free 1, and the second must skip the
  // taken 2 and become 3.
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
  // If the log were empty, "stale" would already be in the main file and the test would show
  // nothing about saving the log.
  ASSERT_FALSE(ReadBytes(path_ + "-wal").empty());
  std::string bytes = ReadBytes(path_);
  const std::string header = bytes.substr(0, 16);
  // The replacement is 16 characters long, the same as SQLite's header string, so the rest of the
  // file keeps its offsets.
  bytes.replace(0, 16, "not a database!!");
  WriteBytes(path_, bytes);

  LogCapture log;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path_);
  EXPECT_FALSE(store->InMemory());
  // The old log must not be replayed into the fresh store that now has the original name.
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
  // The path leads through a plain file, so creating folders fails as well as opening the
  // database.
  const std::string path = folder_ + "/blocker/progress.db";

  LogCapture log;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
  EXPECT_TRUE(store->InMemory());
  EXPECT_TRUE(log.HasPart("error: store: cannot use " + path));
  EXPECT_TRUE(log.HasPart("kept in memory"));
  // The fallback store still answers for the running game, though its values end with it.
  store->SetInt("coins", 8);
  EXPECT_EQ(store->GetInt("coins", 0), 8);
  EXPECT_EQ(ReadBytes(folder_ + "/blocker"), "x");
}

TEST_F(KeyValueStoreTest, CreatesMissingFolders) {
  // Two folder levels are missing, so creating just the last one would not be enough.
  const std::string path = folder_ + "/a/b/progress.db";
  KeyValueStore::Open(path)->SetInt("coins", 1);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(KeyValueStore::Open(path)->GetInt("coins", 0), 1);
}

}  // namespace
}  // namespace engine
