#pragma once
// Settings store: integers under text keys, kept in one SQLite file so they outlive the run.
//
// Why so:
// - A write that returned is on disk: one transaction per write, WAL journal, synchronous=FULL.
//   Killing the process at any moment keeps every returned write and the keys before it.
// - Keys come from scenes, so they only ever reach SQL as bound parameters. They are stored as
//   bytes (a BLOB), so any byte string is a key of its own, quotes and NULs included.
// - A new file is made whole under a name of its own and then linked to its place, so no
//   process sees it half made, and processes creating one store at once all open the one
//   that won. An empty file is therefore never a store: it is refused as damaged.
// - A damaged, foreign or unreadable file is reported, never recreated or truncated: Open runs
//   an integrity check before it writes anything, and a refused file and its log are left as
//   they were, so the user's keys stay there to be rescued.
// - Errors after Open (disk full, read-only, locked past the busy timeout, I/O) are thrown as
//   SceneFault with the path and SQLite's message, from every operation, reads
//   included: a read that failed is not a key that is missing. A write that threw may be lost
//   (or, if only the final sync failed, be found later); every key written before it stays.
//   A SceneFault, so a store failing under a component's step is reported against it and the
//   frame goes on.
// Use from the main thread only; one store object is one connection.
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace sc {

class SettingsStore {
 public:
  // Long enough to ride out another process's short write; a longer hold is reported.
  static constexpr int kDefaultBusyTimeoutMs = 2000;
  // The special path that keeps nothing: every Open of it starts empty.
  static constexpr const char* kMemoryPath = ":memory:";

  // ---- Opening
  // Opens or creates the store at `path`. On failure returns null and sets *error (when given)
  // to a sentence with the path and SQLite's message; the file is left as it was.
  static std::unique_ptr<SettingsStore> Open(const std::string& path, std::string* error,
                                             int busy_timeout_ms = kDefaultBusyTimeoutMs);
  // $XDG_DATA_HOME/sugarcorn/settings.db, else $HOME/.local/share/sugarcorn/settings.db; the
  // folder is created when missing. Empty when no home folder is known (Open then refuses).
  static std::string DefaultPath();

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // ---- Values (each throws SceneFault when SQLite fails)
  int GetInt(const std::string& key) const;  // 0 for a missing key
  bool HasKey(const std::string& key) const;
  void SetInt(const std::string& key, int value);  // durable once it returns
  void DeleteKey(const std::string& key);          // a missing key is no error

  const std::string& path() const { return path_; }

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  SettingsStore(std::string path, sqlite3* db);
  // Runs `s` (already bound) to its end; throws with `what` on failure. Resets `s` either way.
  void RunWrite(sqlite3_stmt* s, const char* what, const std::string& key);
  // Steps `s` once; true when it gave a row. Throws with `what` on failure. Caller resets.
  bool StepRead(sqlite3_stmt* s, const char* what, const std::string& key) const;
  [[noreturn]] void Fail(const char* what, const std::string& key, int rc) const;

  std::string path_;
  sqlite3* db_ = nullptr;
  Statement get_;
  Statement set_;
  Statement delete_;
};

}  // namespace sc
