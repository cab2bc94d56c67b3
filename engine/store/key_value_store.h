#pragma once
// The player's progress: 32-bit signed integers under string keys, kept in one SQLite file.
// Every SetInt is its own committed, synced transaction, so a write that returned survives a crash.

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore final {
  struct PassKey {};

 public:
  // Opens the store at path, creating it and its folders when missing. Never fails: a bad file is
  // moved aside and replaced by a fresh store, and when no file can be used at all the store lives
  // in memory for this run (InMemory() is then true). Every such case is logged.
  static std::unique_ptr<KeyValueStore> Open(const std::string& path);

  // A store that lives in memory only (headless runs that were given no file).
  static std::unique_ptr<KeyValueStore> OpenTemporary();

  // Only Open can build one (the pass key is private).
  KeyValueStore(PassKey, std::string path, sqlite3* db, bool inMemory);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The value stored under key, or defaultValue when there is none (or it cannot be read).
  int GetInt(std::string_view key, int defaultValue) const;
  // Stores value under key; durable on disk when this returns (unless InMemory()).
  void SetInt(std::string_view key, int value);
  // True when a value is stored under key.
  bool HasKey(std::string_view key) const;
  // Removes every key.
  void DeleteAll();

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

  std::string path_;
  bool inMemory_;
  // Declared before the statements so that it is closed after they are finalised.
  std::unique_ptr<sqlite3, DbCloser> db_;
  Statement get_;
  Statement set_;
  Statement deleteAll_;
};

}  // namespace engine
