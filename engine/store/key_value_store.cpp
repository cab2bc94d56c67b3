#include "engine/store/key_value_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// How long one statement waits for another process's lock. A second copy of the game holds it for
// a commit (milliseconds); a write that still cannot get it stays pending and is retried, so this
// only bounds how long one frame can stall.
constexpr int kBusyTimeoutMs = 5000;
// Two copies of the game creating the same new store at once can find it mid-creation, where
// SQLite reports the lock at once instead of waiting; opening tries again this many times, a
// little later each time, before giving up on the file.
constexpr int kOpenAttempts = 20;
constexpr auto kOpenRetryStep = std::chrono::milliseconds(10);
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
  Bad,       // a regular file that is not a database, or a damaged one: move it aside
  Foreign,   // a database of something else, or not a file at all: never touch it
  Unusable,  // maybe fine but cannot be used now (locked, read-only, folder not writable): leave it
};

struct Attempt {
  Verdict verdict = Verdict::Unusable;
  Db db;
  std::string reason;
  bool busy = false;  // another process held a lock: worth trying again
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

bool IsBusy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

Attempt Judge(Attempt attempt, const Outcome& outcome) {
  attempt.busy = IsBusy(outcome.rc);
  return Judge(std::move(attempt), IsDamage(outcome.rc) ? Verdict::Bad : Verdict::Unusable,
               outcome.message);
}

// Opens path and checks, without changing the file, that it is a sound progress store (or empty);
// only then switches it to WAL and creates the table.
Attempt TryOpenFile(const std::string& path) {
  Attempt attempt;
  std::error_code error;
  // Only a regular file (or nothing yet) can be a store; a folder or a device is a wrong path.
  const fs::file_status status = fs::status(path, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    return Judge(std::move(attempt), Verdict::Foreign,
                 fs::is_directory(status) ? "it is a folder, not a file" : "it is not a regular file");
  }
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  attempt.db.reset(raw);
  if (rc != SQLITE_OK) {
    std::string reason = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    // A file that cannot be opened (permissions) or created (the folder) may be fine later.
    attempt.busy = IsBusy(rc);
    return Judge(std::move(attempt), Verdict::Unusable, reason);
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

  // One statement, so both counts come from the same moment: a second copy of the game may be
  // creating the table right now.
  Outcome tables = Run(raw,
                       "SELECT (SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = "
                       "'progress') || ' ' || (SELECT count(*) FROM sqlite_schema)");
  if (tables.rc != SQLITE_OK) return Judge(std::move(attempt), tables);
  if (tables.firstValue.starts_with("1 ")) {
    // Our statements must compile against the table as it is (columns, unique key).
    for (const char* sql : {kGetSql, kSetSql, kDeleteAllSql}) {
      sqlite3_stmt* probe = nullptr;
      const int prepared = sqlite3_prepare_v2(raw, sql, -1, &probe, nullptr);
      sqlite3_finalize(probe);
      if (prepared == SQLITE_ERROR) {
        return Judge(std::move(attempt), Verdict::Foreign,
                     std::string("a progress table of another shape: ") + sqlite3_errmsg(raw));
      }
      if (prepared != SQLITE_OK) {
        return Judge(std::move(attempt), Outcome{prepared, sqlite3_errmsg(raw), {}});
      }
    }
  } else if (tables.firstValue != "0 0") {
    return Judge(std::move(attempt), Verdict::Foreign,
                 "a database of something else, with no progress table");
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

// Tries the file again while another process holds it mid-creation.
Attempt TryOpenFilePatiently(const std::string& path) {
  Attempt attempt = TryOpenFile(path);
  for (int i = 1; i < kOpenAttempts && attempt.verdict == Verdict::Unusable && attempt.busy; ++i) {
    attempt.db.reset();
    std::this_thread::sleep_for(kOpenRetryStep * i);
    attempt = TryOpenFile(path);
  }
  return attempt;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path, std::string* refusal) {
  const std::string keptInMemory =
      "; progress is kept in memory for this run and will not be saved";
  std::error_code error;
  const fs::path folder = fs::path(path).parent_path();
  // A failure here shows up, with a better message, when the file is opened.
  if (!folder.empty()) fs::create_directories(folder, error);

  Attempt attempt = TryOpenFilePatiently(path);
  if (attempt.verdict == Verdict::Foreign) {
    const std::string why = path + " cannot be a progress store: " + attempt.reason;
    LogError("store: " + why);
    if (refusal != nullptr) *refusal = why;
    return nullptr;
  }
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
    attempt = TryOpenFilePatiently(path);
  }
  if (attempt.verdict != Verdict::Good) {
    LogError("store: cannot use " + path + " (" + attempt.reason + ")" + keptInMemory);
    return std::make_unique<KeyValueStore>(PassKey{}, path, OpenInMemory().release(), true);
  }
  return std::make_unique<KeyValueStore>(PassKey{}, path, attempt.db.release(), false);
}

KeyValueStore::KeyValueStore(PassKey, std::string path, sqlite3* db, bool inMemory)
    : path_(std::move(path)), inMemory_(inMemory), db_(db) {
  // Each store counts from a start of its own, so a reader handed another store (one made at the
  // same address, say) never mistakes its revision for the one it remembers.
  static std::uint64_t stores = 0;
  revision_ = ++stores << 40;
  if (db_ == nullptr) return;
  get_ = Prepare(kGetSql);
  set_ = Prepare(kSetSql);
  deleteAll_ = Prepare(kDeleteAllSql);
  // The write lock is taken when the transaction begins, where the busy wait applies; a plain
  // statement would take it halfway and fail at once when another process wrote in between.
  begin_ = Prepare("BEGIN IMMEDIATE");
  commit_ = Prepare("COMMIT");
  rollback_ = Prepare("ROLLBACK");
  if (inMemory_) return;  // nobody else can write it
  // Every commit, by any connection, rewrites the header at the start of the WAL index
  // ("<file>-shm", next to the file SQLite resolved); it exists once the file is in WAL mode and
  // lives as long as a connection (ours) is open.
  changesUnseen_ = true;
  if (Run(db_.get(), "PRAGMA journal_mode").firstValue != "wal") return;
  const char* file = sqlite3_db_filename(db_.get(), "main");
  if (file == nullptr || *file == '\0') return;
  walIndex_ = ::open((std::string(file) + "-shm").c_str(), O_RDONLY | O_CLOEXEC);
  if (walIndex_ < 0) return;
  changesUnseen_ = false;
  Revision();
}

KeyValueStore::~KeyValueStore() {
  if (walIndex_ >= 0) ::close(walIndex_);
  if (Flush()) return;
  LogError("store: " + path_ + ": " + std::to_string(PendingCount()) +
           " saved values could not be written before closing; they are lost");
}

KeyValueStore::Statement KeyValueStore::Prepare(const char* sql) {
  sqlite3_stmt* raw = nullptr;
  // Kept for the life of the store and reused by every call.
  const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  if (rc != SQLITE_OK) {
    LogError("store: cannot prepare \"" + std::string(sql) + "\": " + sqlite3_errmsg(db_.get()));
  }
  return Statement(raw);
}

const int* KeyValueStore::PendingValue(std::string_view key) const {
  auto at = pending_.find(key);
  return at != pending_.end() ? &at->second : nullptr;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  if (const int* value = PendingValue(key)) return *value;
  sqlite3_stmt* statement = get_.get();
  if (statement == nullptr || clearPending_) return defaultValue;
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
  if (PendingValue(key) != nullptr) return true;
  sqlite3_stmt* statement = get_.get();
  if (statement == nullptr || clearPending_) return false;
  BindKey(statement, key);
  const bool found = sqlite3_step(statement) == SQLITE_ROW;
  Rewind(statement);
  return found;
}

std::uint64_t KeyValueStore::Revision() const {
  if (walIndex_ >= 0) {
    unsigned char header[sizeof walHeader_];
    const ssize_t got = ::pread(walIndex_, header, sizeof header, 0);
    if (got != static_cast<ssize_t>(sizeof header)) {
      ++revision_;  // unreadable for now: every call counts as a change
    } else if (std::memcmp(header, walHeader_, sizeof header) != 0) {
      std::memcpy(walHeader_, header, sizeof header);
      ++revision_;
    }
  } else if (changesUnseen_) {
    ++revision_;
  }
  return revision_;
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
  ++revision_;
  auto at = pending_.find(key);
  if (at != pending_.end()) at->second = value;
  else pending_.emplace(std::string(key), value);
  return Flush();
}

bool KeyValueStore::DeleteAll() {
  ++revision_;
  pending_.clear();
  clearPending_ = true;
  return Flush();
}

int KeyValueStore::WritePending() {
  sqlite3* db = db_.get();
  auto step = [&](sqlite3_stmt* statement) {
    const int rc = statement != nullptr ? sqlite3_step(statement) : SQLITE_MISUSE;
    if (statement != nullptr) sqlite3_reset(statement);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
  };
  int rc = step(begin_.get());
  if (rc == SQLITE_DONE && clearPending_) rc = step(deleteAll_.get());
  for (auto it = pending_.begin(); rc == SQLITE_DONE && it != pending_.end(); ++it) {
    sqlite3_stmt* statement = set_.get();
    if (statement == nullptr) {
      rc = SQLITE_MISUSE;
      break;
    }
    BindKey(statement, it->first);
    sqlite3_bind_int64(statement, 2, it->second);
    rc = sqlite3_step(statement);
    Rewind(statement);
  }
  if (rc == SQLITE_DONE) rc = step(commit_.get());
  if (rc == SQLITE_DONE) return SQLITE_OK;
  // Keep the message before the rollback replaces it.
  const int failed = rc;
  if (sqlite3_get_autocommit(db) == 0) step(rollback_.get());
  return failed;
}

bool KeyValueStore::Flush() {
  if (pending_.empty() && !clearPending_) return true;
  if (db_ == nullptr) return false;
  const int rc = WritePending();
  if (rc == SQLITE_OK) {
    ++revision_;  // the disk now answers what was pending
    pending_.clear();
    clearPending_ = false;
    if (failing_) Log("store: " + path_ + ": saving works again; everything pending is saved");
    failing_ = false;
    return true;
  }
  if (!failing_) {
    failing_ = true;
    const std::string message = std::string("cannot save progress right now (") + sqlite3_errstr(rc) +
                                "); it is kept and saving is tried again";
    LogError("store: " + path_ + ": " + message);
    if (problemHandler_) problemHandler_(message);
  }
  return false;
}

void KeyValueStore::SetLockWait(int milliseconds) {
  if (db_ != nullptr) sqlite3_busy_timeout(db_.get(), milliseconds);
}

bool KeyValueStore::LimitPages(long pages) {
  if (db_ == nullptr) return false;
  const std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
  return Run(db_.get(), sql.c_str()).rc == SQLITE_OK;
}

}  // namespace engine
