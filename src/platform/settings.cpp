#include "platform/settings.h"

#include "platform/fault.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace sc {

namespace {

// Marks our files in the SQLite header, so a stranger's database given by mistake is refused
// instead of gaining a table.
constexpr int kApplicationId = 0x73636f72;  // "scor"

// The value check keeps the file to what GetInt can return, even when edited by hand.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    " key BLOB PRIMARY KEY NOT NULL,"
    " value INTEGER NOT NULL"
    " CHECK(typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
    ") WITHOUT ROWID";

std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

// Keys may hold any bytes; a message shows them readably on one line.
std::string Printable(const std::string& key) {
  std::string out = "\"";
  for (unsigned char c : key) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// What a failure means for the player, then SQLite's own words and the system's.
std::string Explain(int rc, const std::string& sqlite_message, int system_errno) {
  const char* meaning = nullptr;
  const char* advice = "";
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      meaning = "the file is damaged";
      advice = "; it was left untouched: move it away to start with empty settings";
      break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      meaning = "the file is locked by another process";
      break;
    case SQLITE_CANTOPEN:
      meaning = "the file cannot be opened";
      advice = "; does its folder exist, and may it be written?";
      break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      meaning = "the file may not be written";
      break;
    case SQLITE_FULL:
      meaning = "the disk is full";
      break;
    case SQLITE_IOERR:
      meaning = "reading or writing the file failed";
      break;
    default:
      meaning = "SQLite failed";
      break;
  }
  std::string out = std::string(meaning) + " (" + sqlite_message;
  // The system's reason only where the file itself failed; elsewhere it may be a stale one.
  const int primary = rc & 0xff;
  const bool file_failed = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN ||
                           primary == SQLITE_FULL || primary == SQLITE_READONLY;
  if (file_failed && system_errno != 0) out += std::string(": ") + std::strerror(system_errno);
  return out + ")" + advice;
}

std::string OpenFailure(const std::string& path, int rc, const std::string& sqlite_message,
                        int system_errno = 0) {
  return "cannot open settings file " + Quoted(path) + ": " +
         Explain(rc, sqlite_message, system_errno);
}

void CloseQuietly(sqlite3* db) {
  // Nothing is prepared on a connection we give up on, so close cannot be refused.
  if (db != nullptr) sqlite3_close(db);
}

// Runs one statement of setup SQL and collects the first column of every row.
int Query(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    if (rows == nullptr) continue;
    const unsigned char* text = sqlite3_column_text(s, 0);
    rows->push_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The file's schema, owner and pages, read only: what makes a file ours and whole.
std::string CheckContent(sqlite3* db, const std::string& path, bool* freshOut) {
  auto fail = [&](int rc) {
    return OpenFailure(path, rc, sqlite3_errmsg(db), sqlite3_system_errno(db));
  };
  // Reading the schema is the first touch of the file: garbage fails here, before any write.
  std::vector<std::string> objects;
  if (int rc = Query(db, "SELECT type || ' ' || name FROM sqlite_master", &objects)) {
    return fail(rc);
  }
  std::vector<std::string> app_id;
  if (int rc = Query(db, "PRAGMA application_id", &app_id)) return fail(rc);
  const bool fresh = objects.empty();
  *freshOut = fresh;
  if (!fresh) {
    if (app_id.empty() || app_id[0] != std::to_string(kApplicationId)) {
      return "cannot open settings file " + Quoted(path) +
             ": it is an SQLite database of another program; it was left untouched";
    }
    if (objects.size() != 1 || objects[0] != "table settings") {
      return "cannot open settings file " + Quoted(path) +
             ": its tables are not the settings layout; it was left untouched";
    }
  }

  std::vector<std::string> problems;
  if (int rc = Query(db, "PRAGMA integrity_check(20)", &problems)) return fail(rc);
  if (problems.size() != 1 || problems[0] != "ok") {
    std::string joined;
    for (const std::string& p : problems) joined += (joined.empty() ? "" : "; ") + p;
    return OpenFailure(path, SQLITE_CORRUPT, "integrity check: " + joined);
  }

  return {};
}

// A file already there is checked through a connection that cannot write and makes no log or
// shared-memory file beside it, so a refused file is left alone with nothing new next to it.
// A log left beside it by a crash is the store's own data: that file is checked by the open
// that replays the log.
std::string CheckBeforeWriting(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::exists(path + "-wal", ec)) {
    return {};
  }
  // SQLite reads an empty file as a new database; a store is never empty (it is made whole
  // before it takes its name), so an empty one is a cut copy or a mistake, and is refused.
  if (std::filesystem::file_size(path, ec) == 0 && !ec) {
    return "cannot open settings file " + Quoted(path) +
           ": the file is damaged (it is empty, where a store always starts with its header)"
           "; it was left untouched: move it away to start with empty settings";
  }
  std::string uri = "file:";
  for (char ch : path) {
    if (ch == '%' || ch == '?' || ch == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(ch));
      uri += escaped;
    } else {
      uri += ch;
    }
  }
  uri += "?mode=ro&immutable=1";
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db != nullptr
                              ? OpenFailure(path, rc, sqlite3_errmsg(db), sqlite3_system_errno(db))
                              : OpenFailure(path, rc, "out of memory");
    CloseQuietly(db);
    return message;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  bool fresh = false;
  std::string problem = CheckContent(db, path, &fresh);
  CloseQuietly(db);
  return problem;
}

// One transaction, so the table and the mark that makes the file ours come together.
int CreateTable(sqlite3* db) {
  const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                             "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                             "; COMMIT;";
  const int rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return rc;
}

// A new name is on disk only once its folder is synced, as a returned write is.
void SyncFolder(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the file is there; only its survival of a power cut is less sure
  fsync(fd);
  close(fd);
}

// Some of SQLite's answers are a plain busy, never handed to the busy handler (a change of
// journal mode among them): such a step is tried again until the busy timeout has passed.
template <class Attempt>
int RetryWhileBusy(int busy_timeout_ms, Attempt attempt) {
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(busy_timeout_ms);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    const int rc = attempt();
    if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= give_up) return rc;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
}

// Everything SQLite's open needs beyond the file itself is checked before anything is written.
std::string Prepare(sqlite3* db, const std::string& path, bool in_memory, int busy_timeout_ms) {
  auto fail = [&](int rc) {
    return OpenFailure(path, rc, sqlite3_errmsg(db), sqlite3_system_errno(db));
  };

  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, busy_timeout_ms);
  // Until the file passes, closing must not fold a log left by a crash into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Our SQL is fixed, so the file's schema may never run code or bend the format.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

  if (!in_memory && sqlite3_db_readonly(db, "main") == 1) {
    return OpenFailure(path, SQLITE_READONLY, "opened read-only by the system");
  }

  bool fresh = false;
  if (std::string problem = CheckContent(db, path, &fresh); !problem.empty()) return problem;

  if (!in_memory) {
    std::vector<std::string> mode;
    int rc = RetryWhileBusy(busy_timeout_ms, [&] {
      mode.clear();
      return Query(db, "PRAGMA journal_mode=WAL", &mode);
    });
    if (rc != SQLITE_OK) return fail(rc);
    if (mode.empty() || mode[0] != "wal") {
      return "cannot open settings file " + Quoted(path) +
             ": SQLite refused the WAL journal (journal mode is " +
             (mode.empty() ? std::string("unknown") : mode[0]) + ")";
    }
  }
  // FULL syncs the log at every commit: a returned write survives power loss, not only a kill.
  if (int rc = Query(db, "PRAGMA synchronous=FULL", nullptr)) return fail(rc);

  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  // An empty database of our own making (or one replayed from a log) gets its table here.
  if (fresh) {
    if (int rc = RetryWhileBusy(busy_timeout_ms, [&] { return CreateTable(db); })) return fail(rc);
  }
  return {};
}

// Gives `from` the name `to` unless `to` is there already (then someone else's file won: true
// too). A file system without hard links may still rename without replacing.
bool LinkIfFree(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) == 0 || errno == EEXIST) return true;
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return false;
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ||
         errno == EEXIST;
}

// The file is made whole under a name of this process's own, then linked to its place: no
// other process ever sees it half made, and when two make one at once the first link wins and
// the other opens that one. The table is written before the switch to the log, so the file
// holds all of it even if the last close could not fold a log back in.
std::string CreateWhole(const std::string& path) {
  const std::string own = path + "-new" + std::to_string(getpid());
  auto remove_own = [&] {
    for (const char* end : {"", "-journal", "-wal", "-shm"}) unlink((own + end).c_str());
  };
  remove_own();  // left by a process of this number that was killed while making one
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(own.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::string problem;
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    std::vector<std::string> mode;
    if ((rc = Query(db, "PRAGMA synchronous=FULL", nullptr)) == SQLITE_OK &&
        (rc = CreateTable(db)) == SQLITE_OK &&
        (rc = Query(db, "PRAGMA journal_mode=WAL", &mode)) == SQLITE_OK &&
        (mode.empty() || mode[0] != "wal")) {
      problem = "cannot create settings file " + Quoted(path) + ": SQLite refused the WAL journal";
    }
  }
  if (rc != SQLITE_OK) {
    problem = db != nullptr ? OpenFailure(path, rc, sqlite3_errmsg(db), sqlite3_system_errno(db))
                            : OpenFailure(path, rc, "out of memory");
  }
  if (db != nullptr && sqlite3_close(db) != SQLITE_OK && problem.empty()) {
    problem = OpenFailure(path, SQLITE_IOERR, "closing the new file failed");
  }
  if (problem.empty() && !LinkIfFree(own, path)) {
    problem = OpenFailure(path, SQLITE_CANTOPEN, "cannot give the new file its name", errno);
  }
  if (problem.empty()) SyncFolder(path);
  remove_own();
  return problem;
}

// Resets a statement when leaving a scope, so no read transaction outlives its call.
struct ResetOnExit {
  sqlite3_stmt* s;
  ~ResetOnExit() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

}  // namespace

void SettingsStore::StatementDeleter::operator()(sqlite3_stmt* s) const {
  sqlite3_finalize(s);
}

SettingsStore::SettingsStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SettingsStore::~SettingsStore() {
  get_.reset();
  set_.reset();
  delete_.reset();
  // Closing the last connection folds the log back into the file; a failure leaves the log
  // beside it, which the next open replays.
  sqlite3_close(db_);
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path, std::string* error,
                                                   int busy_timeout_ms) {
  auto report = [&](std::string message) {
    if (error != nullptr) *error = std::move(message);
    return nullptr;
  };
  if (path.empty()) {
    // SQLite would give an unnamed temporary file: settings that vanish without a word.
    return report("no settings file given (and no home folder to keep one in)");
  }
  const bool in_memory = path == kMemoryPath;
  if (!in_memory) {
    struct stat there {};
    if (stat(path.c_str(), &there) != 0 && errno == ENOENT) {
      if (std::string problem = CreateWhole(path); !problem.empty()) {
        return report(problem);
      }
    }
    if (std::string problem = CheckBeforeWriting(path); !problem.empty()) return report(problem);
  }

  // A file is only ever made whole (above): what is not there now is not made empty here.
  const int flags = SQLITE_OPEN_READWRITE | (in_memory ? SQLITE_OPEN_CREATE : 0);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db != nullptr
                              ? OpenFailure(path, rc, sqlite3_errmsg(db), sqlite3_system_errno(db))
                              : OpenFailure(path, rc, "out of memory");
    CloseQuietly(db);
    return report(std::move(message));
  }
  if (std::string message = Prepare(db, path, in_memory, busy_timeout_ms); !message.empty()) {
    CloseQuietly(db);
    return report(std::move(message));
  }

  std::unique_ptr<SettingsStore> store(new SettingsStore(path, db));
  auto prepare = [&](const char* sql, Statement* out) {
    sqlite3_stmt* s = nullptr;
    int prc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    out->reset(s);
    return prc;
  };
  if ((rc = prepare("SELECT value FROM settings WHERE key = ?1", &store->get_)) ||
      (rc = prepare("INSERT INTO settings(key, value) VALUES(?1, ?2)"
                    " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                    &store->set_)) ||
      (rc = prepare("DELETE FROM settings WHERE key = ?1", &store->delete_))) {
    return report(OpenFailure(path, rc, sqlite3_errmsg(db), sqlite3_system_errno(db)));
  }
  return store;
}

std::string SettingsStore::DefaultPath() {
  namespace fs = std::filesystem;
  fs::path base;
  // A relative XDG_DATA_HOME is invalid by its own rules and is ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    std::string home_dir = home != nullptr ? home : "";
    if (home_dir.empty()) {
      passwd entry{};
      passwd* found = nullptr;
      std::vector<char> buffer(16384);
      if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
          found != nullptr && found->pw_dir != nullptr) {
        home_dir = found->pw_dir;
      }
    }
    if (home_dir.empty()) return {};
    base = fs::path(home_dir) / ".local" / "share";
  }
  const fs::path dir = base / "sugarcorn";
  std::error_code ignored;  // a folder that cannot be made is reported by Open, with the path
  fs::create_directories(dir, ignored);
  return (dir / "settings.db").string();
}

[[noreturn]] void SettingsStore::Fail(const char* what, const std::string& key, int rc) const {
  throw SceneFault("cannot " + std::string(what) + " key " + Printable(key) + " in settings file " +
                   Quoted(path_) + ": " +
                   Explain(rc, sqlite3_errmsg(db_), sqlite3_system_errno(db_)));
}

namespace {

int BindKey(sqlite3_stmt* s, const std::string& key) {
  // A zero-length blob still needs a non-null pointer, which std::string always gives.
  return sqlite3_bind_blob64(s, 1, key.data(), key.size(), SQLITE_TRANSIENT);
}

}  // namespace

bool SettingsStore::StepRead(sqlite3_stmt* s, const char* what, const std::string& key) const {
  if (int rc = BindKey(s, key)) Fail(what, key, rc);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(what, key, rc);
}

void SettingsStore::RunWrite(sqlite3_stmt* s, const char* what, const std::string& key) {
  ResetOnExit reset{s};
  int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) return;
  // A failed statement in autocommit rolls itself back; make sure nothing stays open.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  Fail(what, key, rc);
}

int SettingsStore::GetInt(const std::string& key) const {
  ResetOnExit reset{get_.get()};
  if (!StepRead(get_.get(), "read", key)) return 0;
  // The table's check keeps values in range; clamping only guards a file made elsewhere.
  const int64_t v = sqlite3_column_int64(get_.get(), 0);
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

bool SettingsStore::HasKey(const std::string& key) const {
  ResetOnExit reset{get_.get()};
  return StepRead(get_.get(), "read", key);
}

void SettingsStore::SetInt(const std::string& key, int value) {
  sqlite3_stmt* s = set_.get();
  int rc = BindKey(s, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, value);
  if (rc != SQLITE_OK) {
    sqlite3_clear_bindings(s);
    Fail("write", key, rc);
  }
  RunWrite(s, "write", key);
}

void SettingsStore::DeleteKey(const std::string& key) {
  sqlite3_stmt* s = delete_.get();
  if (int rc = BindKey(s, key)) {
    sqlite3_clear_bindings(s);
    Fail("delete", key, rc);
  }
  RunWrite(s, "delete", key);
}

}  // namespace sc
