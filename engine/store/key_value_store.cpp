#include "engine/store/key_value_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Long enough to ride out another process's commit, short enough not to look like a hang at start.
constexpr int kBusyTimeoutMs = 2000;
// Moved-aside copies are numbered from 1; past this many something else is wrong with the folder.
constexpr int kMaxMovedAside = 1000;

constexpr const char* kCreateTableSql =
    "CREATE TABLE IF NOT EXISTS progress ("
    "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT, WITHOUT ROWID";
constexpr const char* kGetSql = "SELECT value FROM progress WHERE key = ?1";
constexpr const char* kSetSql =
    "INSERT INTO progress (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteAllSql = "DELETE FROM progress";

struct Closer {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, Closer>;

struct Finalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// What one attempt at opening a file found.
enum class Verdict {
  Good,      // a progress store, ready to use
  Bad,       // not a database, damaged, unreadable or someone else's: move it aside
  Unusable,  // maybe fine but cannot be used now (locked, read-only, folder not writable): leave it
};

struct Attempt {
  Verdict verdict = Verdict::Unusable;
  Db db;
  std::string reason;
};

struct Outcome {
  int rc = SQLITE_OK;
  std::string message;
  // First column of the first row, for statements that answer (pragmas, counts).
  std::string firstValue;
};

// Prepares and runs one statement to the end.
Outcome Run(sqlite3* db, const char* sql) {
  Outcome outcome;
  sqlite3_stmt* raw = nullptr;
  outcome.rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  std::unique_ptr<sqlite3_stmt, Finalizer> statement(raw);
  if (outcome.rc == SQLITE_OK) {
    bool first = true;
    while ((outcome.rc = sqlite3_step(raw)) == SQLITE_ROW) {
      if (first) {
        const unsigned char* text = sqlite3_column_text(raw, 0);
        outcome.firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        first = false;
      }
    }
    if (outcome.rc == SQLITE_DONE) outcome.rc = SQLITE_OK;
  }
  if (outcome.rc != SQLITE_OK) outcome.message = sqlite3_errmsg(db);
  return outcome;
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Attempt Judge(Attempt attempt, Verdict verdict, std::string reason) {
  attempt.verdict = verdict;
  attempt.reason = std::move(reason);
  if (verdict != Verdict::Good) attempt.db.reset();
  return attempt;
}

Attempt Judge(Attempt attempt, const Outcome& outcome) {
  return Judge(std::move(attempt), IsDamage(outcome.rc) ? Verdict::Bad : Verdict::Unusable,
               outcome.message);
}

// Opens path and checks, without changing the file, that it is a sound progress store (or empty);
// only then switches it to WAL and creates the table.
Attempt TryOpenFile(const std::string& path) {
  Attempt attempt;
  std::error_code error;
  const bool existed = fs::exists(path, error);
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  attempt.db.reset(raw);
  if (rc != SQLITE_OK) {
    std::string reason = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    // A file that is there but cannot be opened at all is unreadable; a missing one that cannot be
    // created means the folder is the problem.
    return Judge(std::move(attempt), existed ? Verdict::Bad : Verdict::Unusable, reason);
  }
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  if (sqlite3_db_readonly(raw, "main") == 1) {
    return Judge(std::move(attempt), Verdict::Unusable, "the file is read-only");
  }

  Outcome check = Run(raw, "PRAGMA quick_check");
  if (check.rc != SQLITE_OK) return Judge(std::move(attempt), check);
  if (check.firstValue != "ok") {
    return Judge(std::move(attempt), Verdict::Bad, "quick_check: " + check.firstValue);
  }

  Outcome ours =
      Run(raw, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'progress'");
  if (ours.rc != SQLITE_OK) return Judge(std::move(attempt), ours);
  if (ours.firstValue == "1") {
    // Our statements must compile against the table as it is (columns, unique key).
    for (const char* sql : {kGetSql, kSetSql, kDeleteAllSql}) {
      sqlite3_stmt* probe = nullptr;
      const int prepared = sqlite3_prepare_v2(raw, sql, -1, &probe, nullptr);
      sqlite3_finalize(probe);
      if (prepared == SQLITE_ERROR) {
        return Judge(std::move(attempt), Verdict::Bad,
                     std::string("wrong schema: ") + sqlite3_errmsg(raw));
      }
      if (prepared != SQLITE_OK) {
        return Judge(std::move(attempt), Outcome{prepared, sqlite3_errmsg(raw), {}});
      }
    }
  } else {
    Outcome others = Run(raw, "SELECT count(*) FROM sqlite_schema");
    if (others.rc != SQLITE_OK) return Judge(std::move(attempt), others);
    if (others.firstValue != "0") {
      return Judge(std::move(attempt), Verdict::Bad,
                   "a database of something else, with no progress table");
    }
  }

  // WAL with FULL sync: each commit is synced to the log before SetInt returns.
  Outcome mode = Run(raw, "PRAGMA journal_mode=WAL");
  if (mode.rc != SQLITE_OK) return Judge(std::move(attempt), mode);
  if (mode.firstValue != "wal") {
    LogWarning("store: " + path + " cannot use WAL (journal mode is " + mode.firstValue +
               "); writes stay durable but slower");
  }
  for (const char* sql : {"PRAGMA synchronous=FULL", kCreateTableSql}) {
    Outcome setup = Run(raw, sql);
    if (setup.rc != SQLITE_OK) return Judge(std::move(attempt), setup);
  }
  return Judge(std::move(attempt), Verdict::Good, {});
}

Db OpenInMemory() {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK || Run(raw, kCreateTableSql).rc != SQLITE_OK) {
    LogError("store: cannot even open a store in memory; progress is not kept at all");
    return nullptr;
  }
  return db;
}

// Renames from to to unless to already exists; sets errno on failure.
bool MoveNoReplace(const std::string& from, const std::string& to) {
#ifdef __linux__
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // Filesystems without no-replace renames: check first (only a race with a second copy of the
  // game repairing the same store at the same moment could slip through).
  std::error_code error;
  if (fs::exists(to, error)) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Moves the bad store, with its log and journal, to the first free "<path>.corrupt-<n>". Returns
// the new name, or "" and a reason.
std::string MoveAside(const std::string& path, std::string& why) {
  for (int n = 1; n <= kMaxMovedAside; ++n) {
    const std::string target = path + ".corrupt-" + std::to_string(n);
    if (Exists(target) || Exists(target + "-wal") || Exists(target + "-journal")) continue;
    if (!MoveNoReplace(path, target)) {
      if (errno == EEXIST) continue;
      why = std::strerror(errno);
      return {};
    }
    // SQLite deletes a log or journal it finds beside an empty file, and with it the bad file's
    // last commits: they go along.
    for (const char* suffix : {"-wal", "-journal"}) {
      const std::string side = path + suffix;
      if (Exists(side) && !MoveNoReplace(side, target + suffix)) {
        why = "cannot move " + side + ": " + std::strerror(errno);
        return {};
      }
    }
    // The shared-memory index is rebuilt from the log on every open; it belongs to no file.
    std::error_code ignored;
    fs::remove(path + "-shm", ignored);
    return target;
  }
  why = "too many moved-aside stores already";
  return {};
}

void Rewind(sqlite3_stmt* statement) {
  sqlite3_reset(statement);
  // Keys are bound without a copy; drop them before the caller's buffer goes away.
  sqlite3_clear_bindings(statement);
}

void BindKey(sqlite3_stmt* statement, std::string_view key) {
  // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
  const char* text = key.data() != nullptr ? key.data() : "";
  sqlite3_bind_text64(statement, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

void KeyValueStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void KeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenTemporary() {
  return std::make_unique<KeyValueStore>(PassKey{}, ":memory:", OpenInMemory().release(), true);
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path) {
  const std::string keptInMemory =
      "; progress is kept in memory for this run and will not be saved";
  std::error_code error;
  const fs::path folder = fs::path(path).parent_path();
  // A failure here shows up, with a better message, when the file is opened.
  if (!folder.empty()) fs::create_directories(folder, error);

  Attempt attempt = TryOpenFile(path);
  if (attempt.verdict == Verdict::Bad) {
    std::string why;
    const std::string movedTo = MoveAside(path, why);
    if (movedTo.empty()) {
      LogError("store: " + path + " is not a usable store (" + attempt.reason +
               ") and cannot be moved aside (" + why + ")" + keptInMemory);
      return std::make_unique<KeyValueStore>(PassKey{}, path, OpenInMemory().release(), true);
    }
    LogWarning("store: " + path + " is not a usable store (" + attempt.reason + "); moved it to " +
               movedTo + " and started a fresh store");
    attempt = TryOpenFile(path);
  }
  if (attempt.verdict != Verdict::Good) {
    LogError("store: cannot use " + path + " (" + attempt.reason + ")" + keptInMemory);
    return std::make_unique<KeyValueStore>(PassKey{}, path, OpenInMemory().release(), true);
  }
  return std::make_unique<KeyValueStore>(PassKey{}, path, attempt.db.release(), false);
}

KeyValueStore::KeyValueStore(PassKey, std::string path, sqlite3* db, bool inMemory)
    : path_(std::move(path)), inMemory_(inMemory), db_(db) {
  if (db_ == nullptr) return;
  get_ = Prepare(kGetSql);
  set_ = Prepare(kSetSql);
  deleteAll_ = Prepare(kDeleteAllSql);
}

KeyValueStore::~KeyValueStore() = default;

KeyValueStore::Statement KeyValueStore::Prepare(const char* sql) {
  sqlite3_stmt* raw = nullptr;
  // Kept for the life of the store and reused by every call.
  const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  if (rc != SQLITE_OK) {
    LogError("store: cannot prepare \"" + std::string(sql) + "\": " + sqlite3_errmsg(db_.get()));
  }
  return Statement(raw);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  sqlite3_stmt* statement = get_.get();
  if (statement == nullptr) return defaultValue;
  BindKey(statement, key);
  int value = defaultValue;
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const sqlite3_int64 stored = sqlite3_column_int64(statement, 0);
    if (stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max()) {
      value = static_cast<int>(stored);
    } else {
      LogWarning("store: value under \"" + std::string(key) +
                 "\" does not fit 32 bits; using the default");
    }
  } else if (rc != SQLITE_DONE) {
    LogError("store: cannot read \"" + std::string(key) + "\": " + sqlite3_errmsg(db_.get()));
  }
  Rewind(statement);
  return value;
}

bool KeyValueStore::HasKey(std::string_view key) const {
  sqlite3_stmt* statement = get_.get();
  if (statement == nullptr) return false;
  BindKey(statement, key);
  const bool found = sqlite3_step(statement) == SQLITE_ROW;
  Rewind(statement);
  return found;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  sqlite3_stmt* statement = set_.get();
  if (statement == nullptr) return;
  BindKey(statement, key);
  sqlite3_bind_int64(statement, 2, value);
  if (sqlite3_step(statement) != SQLITE_DONE) {
    LogError("store: cannot save \"" + std::string(key) + "\": " + sqlite3_errmsg(db_.get()));
  }
  Rewind(statement);
}

void KeyValueStore::DeleteAll() {
  sqlite3_stmt* statement = deleteAll_.get();
  if (statement == nullptr) return;
  if (sqlite3_step(statement) != SQLITE_DONE) {
    LogError("store: cannot delete all keys: " + std::string(sqlite3_errmsg(db_.get())));
  }
  Rewind(statement);
}

}  // namespace engine
