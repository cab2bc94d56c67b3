#pragma once
// The player's progress: 32-bit signed integers under string keys, kept in one SQLite file.
// Every SetInt is its own committed, synced transaction, so a write that returned true survives a
// crash. A write that cannot reach the disk (a full disk, a lock held too long) is never dropped:
// it stays pending in memory, reads see it, and it is written again at the next write, at Flush()
// (the program flushes at every scene change) and when the store closes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore final {
  struct PassKey {};

 public:
  // Opens the store at path, creating it and its folders when missing. A regular file that SQLite
  // finds is not a database, or a damaged one, is moved aside and replaced by a fresh store; when
  // the file cannot be used right now (read-only, folder not writable) the store lives in memory for
  // this run (InMemory() is then true). Every such case is logged. A path that must not be touched
  // (a folder, a device, another program's database) gives nullptr and the reason in refusal.
  static std::unique_ptr<KeyValueStore> Open(const std::string& path, std::string* refusal = nullptr);

  // A store that lives in memory only (headless runs that were given no file).
  static std::unique_ptr<KeyValueStore> OpenTemporary();

  // Only Open can build one (the pass key is private).
  KeyValueStore(PassKey, std::string path, sqlite3* db, bool inMemory);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The value stored under key, or defaultValue when there is none (or it cannot be read).
  int GetInt(std::string_view key, int defaultValue) const;
  // Stores value under key. True when it is durable on disk (or the store is InMemory()); false
  // when it could not be written now and stays pending (see the top of this file).
  bool SetInt(std::string_view key, int value);
  // True when a value is stored under key.
  bool HasKey(std::string_view key) const;
  // A number that changes whenever what GetInt answers may have changed: a write or DeleteAll
  // through this store, or a commit by another program (a second copy of the game) on the same
  // file. A reader that asks every frame keeps its last answer while this stays the same. Costs
  // one small read of SQLite's shared WAL index, no SQLite call; a file store that cannot use
  // WAL changes it on every call, so its readers read every time, as before. No two stores of one
  // run share a revision.
  std::uint64_t Revision() const;
  // Removes every key (pending like a write when the disk refuses it).
  bool DeleteAll();
  // Writes what is pending; true when nothing is pending any more.
  bool Flush();
  // Values (and a DeleteAll) written by the game that have not reached the disk yet.
  std::size_t PendingCount() const { return pending_.size() + (clearPending_ ? 1 : 0); }
  // Called once each time saving starts to fail (after having worked): the program tells the
  // player. The message says what happened.
  void SetProblemHandler(std::function<void(const std::string& message)> handler) {
    problemHandler_ = std::move(handler);
  }
  // Caps the file at this many pages, as a full disk would (tests); false when SQLite refused.
  bool LimitPages(long pages);
  // How long a statement waits for another process's lock (5 s; tests shorten it).
  void SetLockWait(int milliseconds);

  // The file this store was opened for (also when it fell back to memory).
  std::string Path() const { return path_; }
  // True when no file could be used and nothing written will outlive the program.
  bool InMemory() const { return inMemory_; }

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  Statement Prepare(const char* sql);
  // One transaction that writes every pending value; the SQLite result code.
  int WritePending();
  // Reads the disk only for keys that nothing pending answers.
  const int* PendingValue(std::string_view key) const;

  std::string path_;
  bool inMemory_;
  // Declared before the statements so that it is closed after they are finalised.
  std::unique_ptr<sqlite3, DbCloser> db_;
  Statement get_;
  Statement set_;
  Statement deleteAll_;
  Statement begin_;
  Statement commit_;
  Statement rollback_;
  // Writes the game made that are not on disk yet; clearPending_ when a DeleteAll comes first.
  std::map<std::string, int, std::less<>> pending_;
  bool clearPending_ = false;
  bool failing_ = false;
  std::function<void(const std::string&)> problemHandler_;
  // Revision(): the counter, the open WAL index file of a file store (-1: none), the first copy of
  // its header as last seen (every commit rewrites it), and whether every call must count as a
  // change (a file store without a readable WAL index).
  mutable std::uint64_t revision_ = 0;
  int walIndex_ = -1;
  mutable unsigned char walHeader_[48] = {};
  bool changesUnseen_ = false;
};

}  // namespace engine
