// The settings store against real files: reopening, literal keys, damaged and foreign files,
// paths that cannot be opened, locks, a full disk, and a child process killed mid-run.
#include "platform/settings.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/query_path.h"
#include "platform/query_read.h"
#include "support/engine_world.h"

namespace sc {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// ---- Files and raw SQLite, for setting up and checking from outside the store

// A private folder per test, so parallel runs never share a file.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp overwrites the six X characters in place, so the pattern needs a writable buffer and
    // path_ is set only afterwards.
    std::string pattern = (fs::temp_directory_path() / "sc_settings_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    // Removal needs write permission on the folder, so the owner's rights are put back first. The
    // error_code overloads keep a failed cleanup from throwing out of a destructor.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const std::string& path) {
  // A file that does not exist reads as an empty string, which lets the damaged-file test compare
  // the -wal file whether or not there is one.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on its own connection; returns the first column of every row, or "error: ...".
std::vector<std::string> RawQuery(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  // Without SQLITE_OPEN_CREATE a missing file is an error here, not a new empty database that
  // would answer the query.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
    // A failed open still hands back a handle, which holds the error message and has to be closed.
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
  } else {
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(s, 0);
      rows.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    // A failure halfway through adds an error after the rows already read, so a partial result
    // cannot pass for a complete one.
    if (rc != SQLITE_DONE) rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

// SQLite answers the check with the single row "ok" or with one row per problem, so comparing the
// joined text with "ok" covers both.
std::string RawIntegrity(const std::string& path) {
  std::string out;
  for (const std::string& row : RawQuery(path, "PRAGMA integrity_check")) out += row;
  return out;
}

// Every stored pair, read past the store: what is really in the file.
std::map<std::string, int> RawContents(const std::string& path) {
  std::map<std::string, int> out;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW) {
    // Keys are read as blobs with their length, so one containing a zero byte comes back whole.
    // SQLite returns a null pointer for an empty blob, hence the fallback to "".
    const char* key = static_cast<const char*>(sqlite3_column_blob(s, 0));
    out[std::string(key ? key : "", sqlite3_column_bytes(s, 0))] = sqlite3_column_int(s, 1);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

std::unique_ptr<SettingsStore> OpenOk(const std::string& path) {
  std::string error;
  auto store = SettingsStore::Open(path, &error);
  // This records a failure but does not stop the test, so callers check the pointer again before
  // they use it.
  EXPECT_NE(store, nullptr) << error;
  return store;
}

// Fills a store and closes it, so everything sits in the main file with no log beside it.
void MakeStore(const std::string& path, int keys) {
  auto store = OpenOk(path);
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < keys; ++i) store->SetInt("key number " + std::to_string(i), i);
  store.reset();
  // SQLite removes the log when the last connection closes cleanly. A log left here would mean
  // that the main file alone does not hold all the keys, and the tests that edit its bytes need it
  // to.
  ASSERT_FALSE(fs::exists(path + "-wal"));
}

// ---- A child process, for kills, limits and another user

struct Pipe {
  // A value of -1 marks an end as closed, so closing early and then running the destructor never
  // closes a descriptor twice. After a fork each process owns both ends, and a reader sees end of
  // file only once every copy of the write end is closed.
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    read = fds[0];
    write = fds[1];
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  void CloseRead() {
    if (read >= 0) close(read);
    read = -1;
  }
  void CloseWrite() {
    if (write >= 0) close(write);
    write = -1;
  }
};

void WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // write may accept only part of the data, so the loop goes on from where it stopped. In a
    // child, exit status 90 tells the parent that the pipe failed.
    ssize_t n = ::write(fd, p, size);
    if (n <= 0) _exit(90);
    p += n;
    size -= static_cast<size_t>(n);
  }
}

// Reads one int; false at end of file.
bool ReadInt(int fd, int* value) {
  char* p = reinterpret_cast<char*>(value);
  size_t got = 0;
  while (got < sizeof(int)) {
    // A pipe may deliver the four bytes in pieces, so they are gathered until the int is whole.
    // End of file in the middle of one also returns false, with *value partly overwritten.
    ssize_t n = ::read(fd, p + got, sizeof(int) - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

// Reads until end of file, so the caller must first close its own write end of the pipe or this
// waits forever.
std::string ReadRest(int fd) {
  std::string out;
  char buffer[512];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  return out;
}

// Runs `body` in a child that never returns to the test; gives its exit status.
int RunChild(const std::function<void()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    try {
      // An exception must not escape, or the child would unwind into its copy of the test and
      // carry on running the suite. _exit also skips the exit handlers and buffered output
      // inherited from the parent.
      body();
    } catch (...) {
      _exit(91);
    }
    _exit(0);
  }
  int status = 0;
  // Callers read their pipe only after this returns, so everything the child writes has to fit in
  // the pipe's buffer, or the child blocks and the wait never ends. The largest user sends at most
  // 5000 ints of 4 bytes, 20000 bytes, and a message.
  waitpid(pid, &status, 0);
  return status;
}

std::string KeyAt(int i) {
  return "k" + std::to_string(i);
}
// Never 0 for an index from 0 up, so a lost key, which reads as 0, cannot pass for a stored one.
// ValueAt(0) is 1 and ValueAt(3) is 22.
int ValueAt(int i) {
  return i * 7 + 1;
}

// ---- Values

TEST(SettingsStore, ValuesSurviveReopeningAndMissingKeysReadZero) {
  TempFolder folder;
  const std::string path = folder.File("settings.db");
  const std::vector<std::pair<std::string, int>> values = {
      {"TutorialStarted", 1}, {"zero", 0}, {"negative", -42}, {"max", INT_MAX}, {"min", INT_MIN}};
  {
    // The end of this block closes the store, so the checks after it see only what reached the
    // file.
    auto store = OpenOk(path);
    ASSERT_NE(store, nullptr);
    // A missing key and a stored zero both read as 0. Only HasKey tells them apart, which is why
    // the "zero" row is checked with both calls below.
    EXPECT_EQ(store->GetInt("TutorialStarted"), 0);
    EXPECT_FALSE(store->HasKey("TutorialStarted"));
    store->SetInt("overwritten", 5);
    for (const auto& [key, value] : values) store->SetInt(key, value);
    store->SetInt("overwritten", 6);
  }
  auto store = OpenOk(path);
  ASSERT_NE(store, nullptr);
  for (const auto& [key, value] : values) {
    EXPECT_EQ(store->GetInt(key), value) << key;
    EXPECT_TRUE(store->HasKey(key)) << key;
  }
  EXPECT_EQ(store->GetInt("overwritten"), 6);
  EXPECT_EQ(store->GetInt("never written"), 0);
  EXPECT_FALSE(store->HasKey("never written"));
  // Five values and "overwritten" make six rows: the second write to that key must replace its row
  // and not add another.
  EXPECT_EQ(RawContents(path).size(), values.size() + 1);
}

TEST(SettingsStore, DeletedKeysStayDeletedAndDeletingAMissingKeyIsFine) {
  TempFolder folder;
  const std::string path = folder.File("settings.db");
  {
    auto store = OpenOk(path);
    ASSERT_NE(store, nullptr);
    store->SetInt("gone", 3);
    store->SetInt("kept", 4);
    // The deletion is checked in this store and again after reopening, so it has to reach the file
    // and not just the open connection.
    store->DeleteKey("gone");
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("gone"), 0);
  }
  auto store = OpenOk(path);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(store->GetInt("kept"), 4);
}

// Keys come from scenes: each must be its own key, byte for byte, and never reach SQL as text.
TEST(SettingsStore, KeysAreStoredLiterally) {
  // Many keys are near neighbours of another one, differing by case, a trailing space, or what
  // follows a zero byte. Others are SQL wildcards or quoting that would change a statement built
  // from text, and the last is longer than a 4096-byte page.
  const std::vector<std::string> keys = {
      "it's",
      "\"quoted\"",
      "'); DROP TABLE settings; --",
      "a' OR '1'='1",
      "x\"; DELETE FROM settings WHERE \"1\"=\"1",
      "%",
      "_",
      "*",
      "",
      std::string("a\0b", 3),
      "a",
      "A",
      "log_scene_join_getEvent",
      "log_scene_join_getEvent ",
      "log_scene_join_getEventfarm",
      "\xc3\xa9pi de ma\xc3\xafs",
      "\xff\xfe not utf-8",
      "line\nbreak",
      std::string(10000, 'k'),
  };
  TempFolder folder;
  const std::string path = folder.File("settings.db");
  {
    auto store = OpenOk(path);
    ASSERT_NE(store, nullptr);
    // Values start at 100, so none equals the 0 of a missing key, and two keys that merged would
    // show the later value. If "a\0b" were cut at its zero byte, row 9 would read 110, the value
    // of "a", and not 109.
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 100);
  }
  auto store = OpenOk(path);
  ASSERT_NE(store, nullptr);
  std::map<std::string, int> expected;
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 100);
    expected[keys[i]] = static_cast<int>(i) + 100;
  }
  // Comparing the whole table also catches rows that were added, dropped or renamed, which reading
  // key by key could miss.
  EXPECT_EQ(RawContents(path), expected);
}

TEST(SettingsStore, MemoryPathKeepsNothing) {
  auto first = OpenOk(SettingsStore::kMemoryPath);
  ASSERT_NE(first, nullptr);
  first->SetInt("TutorialStarted", 1);
  EXPECT_EQ(first->GetInt("TutorialStarted"), 1);

  auto second = OpenOk(SettingsStore::kMemoryPath);  // even while the first is open
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->HasKey("TutorialStarted"));
  first.reset();
  auto third = OpenOk(SettingsStore::kMemoryPath);
  ASSERT_NE(third, nullptr);
  EXPECT_FALSE(third->HasKey("TutorialStarted"));
  // The special name must not be taken for a file name and leave a file in the working folder.
  EXPECT_FALSE(fs::exists(SettingsStore::kMemoryPath));
}

TEST(SettingsStore, DefaultPathFollowsTheDataFolderRules) {
  TempFolder folder;
  const std::string xdg = folder.File("xdg");
  const std::string home = folder.File("home");
  struct Row {
    const char* xdg;  // null: unset
    std::string expected;
  };
  // Only an absolute XDG_DATA_HOME counts. Unset, empty and relative values all fall back to
  // .local/share under HOME.
  const std::vector<Row> rows = {
      {xdg.c_str(), xdg + "/sugarcorn/settings.db"},
      {nullptr, home + "/.local/share/sugarcorn/settings.db"},
      {"", home + "/.local/share/sugarcorn/settings.db"},
      {"relative/data", home + "/.local/share/sugarcorn/settings.db"},
  };
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  const char* old_home = std::getenv("HOME");
  // setenv may invalidate what getenv returned, so the text is copied before the first change.
  // Afterwards the old pointers are only tested for null, to tell a variable that was unset from
  // one that was empty.
  const std::string saved_xdg = old_xdg ? old_xdg : "", saved_home = old_home ? old_home : "";
  setenv("HOME", home.c_str(), 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    if (rows[i].xdg) {
      setenv("XDG_DATA_HOME", rows[i].xdg, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    const std::string path = SettingsStore::DefaultPath();
    EXPECT_EQ(path, rows[i].expected);
    // Neither the xdg nor the home folder exists beforehand, so DefaultPath must have created the
    // whole chain of parents.
    EXPECT_TRUE(fs::is_directory(fs::path(path).parent_path()));
    EXPECT_NE(OpenOk(path), nullptr);
  }
  // The environment belongs to the whole process, so later tests would otherwise look for their
  // data in a deleted folder.
  old_xdg ? setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  old_home ? setenv("HOME", saved_home.c_str(), 1) : unsetenv("HOME");
}

// ---- Damaged and foreign files: refused with the path, and left byte for byte as they were

struct DamagedFile {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::function<void(const std::string& path)> make;
  const char* message;
};

// GoogleTest finds this by argument type and prints the name in its output instead of the struct's
// raw bytes.
void PrintTo(const DamagedFile& file, std::ostream* out) {
  *out << file.name;
}

class SettingsDamagedFile : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(SettingsDamagedFile, IsReportedAndLeftUntouched) {
  TempFolder folder;
  const std::string path = folder.File("settings.db");
  GetParam().make(path);
  // An ASSERT inside make only leaves that function, so a failed setup has to be caught here
  // before the checks run on a file that was never damaged as planned.
  if (HasFailure()) return;
  const std::string before = ReadBytes(path), log_before = ReadBytes(path + "-wal");
  auto namesBeside = [&] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  };
  // Taken after the file is prepared and before the first Open, so a name that differs later can
  // only come from Open.
  const std::set<std::string> beside = namesBeside();

  for (int attempt = 0; attempt < 2; ++attempt) {  // a second try finds the same, not a new file
    std::string error;
    EXPECT_EQ(SettingsStore::Open(path, &error), nullptr);
    EXPECT_THAT(error, HasSubstr(path));
    EXPECT_THAT(error, HasSubstr(GetParam().message));
  }
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(ReadBytes(path + "-wal"), log_before);
  EXPECT_EQ(namesBeside(), beside);  // no log or shared-memory file made next to a refused one
}

std::string Garbage(size_t size) {
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Keys long enough that the table spans several pages.
void MakeManyPageStore(const std::string& path) {
  auto store = OpenOk(path);
  ASSERT_NE(store, nullptr);
  // The 400 keys alone take 10*61 + 90*62 + 300*63 = 25090 bytes, more than the six pages of 4096
  // (24576 bytes) asserted below. The cases that damage the fourth page or cut the file after the
  // third rely on that size.
  for (int i = 0; i < 400; ++i) store->SetInt(std::string(60, 'p') + std::to_string(i), i);
  store.reset();
  ASSERT_FALSE(fs::exists(path + "-wal"));
  ASSERT_GE(fs::file_size(path), 6u * 4096u);
}

void RawExec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // Unlike RawQuery, this creates a missing file, and the foreign database case depends on it.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << message;
  sqlite3_free(message);
  sqlite3_close(db);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsDamagedFile,
    ::testing::Values(
        DamagedFile{"Garbage", [](const std::string& p) { WriteBytes(p, Garbage(8192)); },
                    "damaged"},
        // SQLite would read it as a new database; a store we made is never empty.
        DamagedFile{"Empty", [](const std::string& p) { WriteBytes(p, ""); }, "is empty"},
        DamagedFile{"TextFile", [](const std::string& p) { WriteBytes(p, "TutorialStarted=1\n"); },
                    "file is not a database"},
        DamagedFile{"HeaderOnly",
                    [](const std::string& p) {
                      MakeStore(p, 3);
                      WriteBytes(p, ReadBytes(p).substr(0, 100));
                    },
                    "damaged"},
        DamagedFile{"PageOverwritten",
                    [](const std::string& p) {
                      MakeManyPageStore(p);
                      std::string bytes = ReadBytes(p);
                      bytes.replace(3 * 4096, 4096, Garbage(4096));
                      WriteBytes(p, bytes);
                    },
                    "damaged"},
        // Reads still work here; only the check on open sees that lookups would miss keys.
        DamagedFile{"KeyOutOfOrder",
                    [](const std::string& p) {
                      MakeManyPageStore(p);
                      std::string bytes = ReadBytes(p);
                      const size_t at = bytes.find(std::string(60, 'p') + "123");
                      ASSERT_NE(at, std::string::npos);
                      bytes[at] = 'z';
                      WriteBytes(p, bytes);
                    },
                    "integrity check: row not in PRIMARY KEY order"},
        // A crash left committed writes in the log; refusing the file must not fold them in.
        DamagedFile{"KeyOutOfOrderWithLogBeside",
                    [](const std::string& p) {
                      MakeManyPageStore(p);
                      std::string bytes = ReadBytes(p);
                      bytes[bytes.find(std::string(60, 'p') + "123")] = 'z';
                      WriteBytes(p, bytes);
                      sqlite3* db = nullptr;
                      ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
                      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                      EXPECT_EQ(sqlite3_exec(db, "INSERT INTO settings VALUES(x'7a7a', 5)", nullptr,
                                             nullptr, nullptr),
                                SQLITE_OK);
                      sqlite3_close(db);
                      ASSERT_GT(fs::file_size(p + "-wal"), 0u);
                    },
                    "integrity check: row not in PRIMARY KEY order"},
        DamagedFile{"Truncated",
                    [](const std::string& p) {
                      MakeManyPageStore(p);
                      fs::resize_file(p, 3 * 4096);
                    },
                    "damaged"},
        DamagedFile{"ForeignDatabase",
                    [](const std::string& p) {
                      RawExec(p,
                              "CREATE TABLE players(name TEXT); INSERT INTO players VALUES('x')");
                    },
                    "another program"},
        DamagedFile{"ForeignTableInOurFile",
                    [](const std::string& p) {
                      MakeStore(p, 2);
                      RawExec(p, "CREATE TABLE extra(x)");
                    },
                    "not the settings layout"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Paths that cannot be opened

TEST(SettingsStore, UnopenablePathsAreReportedWithThePath) {
  TempFolder folder;
  WriteBytes(folder.File("plain_file"), "x");
  fs::create_directory(folder.File("a_folder"));
  struct Row {
    std::string path;
    const char* message;
  };
  // The rows are a missing parent folder, a plain file where a folder should be, a folder in place
  // of the file, and an empty path.
  const std::vector<Row> rows = {
      {folder.File("missing_folder/settings.db"), "cannot be opened"},
      {folder.File("plain_file/settings.db"), "cannot be opened"},
      {folder.File("a_folder"), "cannot open settings file"},
      {"", "no settings file given"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    std::string error;
    EXPECT_EQ(SettingsStore::Open(row.path, &error), nullptr);
    EXPECT_THAT(error, HasSubstr(row.path));
    EXPECT_THAT(error, HasSubstr(row.message));
  }
  // Open must not create the folders above the file; DefaultPath does that for its own path.
  EXPECT_FALSE(fs::exists(folder.File("missing_folder")));
}

// Root may write anything, so the child gives up root before it tries.
TEST(SettingsStore, ReadOnlyFileIsRefused) {
  TempFolder folder;
  const std::string path = folder.File("settings.db");
  MakeStore(path, 2);
  const std::string before = ReadBytes(path);
  // mkdtemp makes a folder only its owner can enter. The child may run as another user, and
  // without this it would fail to reach the file at all, not be refused for lack of write
  // permission.
  chmod(folder.path().c_str(), 0755);
  chmod(path.c_str(), 0444);

  Pipe out;
  const int status = RunChild([&] {
    out.CloseRead();
    // The group has to change first, since a process that has given up root can no longer change
    // it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(92);
    std::string error;
    auto store = SettingsStore::Open(path, &error);
    // A failed EXPECT in the child would never reach the parent's results, so the outcome travels
    // as text. "opened" matches neither message expected below and fails the test.
    if (store != nullptr) error = "opened";
    WriteAll(out.write, error.data(), error.size());
  });
  out.CloseWrite();
  const std::string error = ReadRest(out.read);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_THAT(error, HasSubstr(path));
  EXPECT_THAT(error, HasSubstr("may not be written"));
  EXPECT_EQ(ReadBytes(path), before);
}

// ---- Locks

TEST(SettingsStore, WriteLockedByAnotherConnectionIsReportedAndReadsGoOn) {
  TempFolder folder;
  const std::string path = folder.File("settings.db");
  auto store = OpenOk(path);
  ASSERT_NE(store, nullptr);
  store->SetInt("kept", 1);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without having to change anything.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  std::string error;
  auto short_wait = SettingsStore::Open(path, &error, 20);
  ASSERT_NE(short_wait, nullptr) << error;  // the log lets readers in while another writes
  try {
    short_wait->SetInt("blocked", 2);
    ADD_FAILURE() << "a write under another writer's lock returned";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), HasSubstr(path));
    EXPECT_THAT(e.what(), HasSubstr("\"blocked\""));
    EXPECT_THAT(e.what(), HasSubstr("locked by another process"));
  }
  // The failed write must leave this connection usable, and readers are not held up by the other
  // writer's lock.
  EXPECT_EQ(short_wait->GetInt("kept"), 1);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  short_wait->SetInt("after", 3);  // the lock is gone, and the store was not left stuck
  // Read through the first store, so the write made by the second one has to be visible across
  // connections.
  EXPECT_EQ(store->GetInt("after"), 3);
  EXPECT_FALSE(store->HasKey("blocked"));
  sqlite3_close(other);
}

TEST(SettingsStore, OpenOfAFileHeldExclusivelyIsReported) {
  TempFolder folder;
  const std::string path = folder.File("settings.db");
  MakeStore(path, 2);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // Exclusive locking mode shuts out readers too, unlike the plain write lock in the test above,
  // so even opening must fail. The cast is needed because keys are stored as blobs, and SQLite
  // never treats a blob as equal to text.
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                         " UPDATE settings SET value = 9 WHERE key = CAST('key number 1' AS BLOB)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::string error;
  EXPECT_EQ(SettingsStore::Open(path, &error, 20), nullptr);
  EXPECT_THAT(error, HasSubstr(path));
  EXPECT_THAT(error, HasSubstr("locked by another process"));
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  // In exclusive locking mode the commit alone does not let go of the file; closing the connection
  // does, so this has to come before the store is opened again.
  sqlite3_close(other);

  auto store = OpenOk(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("key number 0"), 0);
  EXPECT_EQ(store->GetInt("key number 1"), 9);
}

// A read that SQLite refuses (here: another process dropped the table) is the store's fault,
// thrown as a scene fault; a script's query of the key reads it as the query's error.
TEST(SettingsStore, AReadSQLiteRefusesIsAFaultAndAQueryError) {
  TempFolder folder;
  const std::string path = folder.File("settings.db");
  MakeStore(path, 1);
  auto store = OpenOk(path);
  ASSERT_NE(store, nullptr);
  test::EngineWorld w;
  w.scene->Provide<SettingsStore>(store.get());
  std::string error;
  auto query = ParseQueryPath("settings:key number 0", w.registry, &error);
  ASSERT_TRUE(query) << error;
  // Read once while the table exists, so the error further down can only come from dropping it.
  EXPECT_EQ(ReadQuery(*w.scene, *query).value, 0);

  // RawQuery returns errors as rows, so an empty result means that the table is really gone.
  ASSERT_THAT(RawQuery(path, "DROP TABLE settings"), ::testing::IsEmpty());
  EXPECT_THROW(store->GetInt("key number 0"), SceneFault);
  QueryValue refused = ReadQuery(*w.scene, *query);
  EXPECT_TRUE(refused.value.is_null());
  EXPECT_THAT(refused.error, HasSubstr("cannot read key \"key number 0\""));
  EXPECT_THAT(refused.error, HasSubstr(path));
}

// A short hold by another writer is waited out, not reported.
TEST(SettingsStore, BriefLockIsWaitedOut) {
  TempFolder folder;
  const std::string path = folder.File("settings.db");
  auto store = OpenOk(path);
  ASSERT_NE(store, nullptr);
  std::atomic<bool> holding{false};
  std::thread holder([&] {
    sqlite3* other = nullptr;
    sqlite3_open(path.c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Set only after BEGIN IMMEDIATE, so the main thread starts its write while the lock is held
    // and not before.
    holding = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  });
  while (!holding) std::this_thread::yield();
  EXPECT_NO_THROW(store->SetInt("waited", 1));
  holder.join();
  EXPECT_EQ(store->GetInt("waited"), 1);
}

// ---- Many processes opening one store at once

// What the folder holds besides the store and its log: a file made half or left behind.
std::set<std::string> StrayNames(const TempFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name != "settings.db" && name != "settings.db-wal" && name != "settings.db-shm")
      names.insert(name);
  }
  return names;
}

// Each child opens the store and writes its own key the moment the parent lets them all go;
// none may be refused for the others, as one process waits out another's short write.
TEST(SettingsStore, ProcessesOpeningOneStoreAtOnceAllGetIt) {
  struct Start {
    const char* name;
    std::function<void(const std::string& path)> make;
  };
  const Start starts[] = {
      {"a file not there yet", [](const std::string&) {}},
      // An older store in the rollback journal: each open switches it to the log, and SQLite
      // answers a switch under another's lock with a busy the busy handler never sees.
      {"a store in the rollback journal",
       [](const std::string& p) {
         MakeStore(p, 2);
         RawExec(p, "PRAGMA journal_mode=DELETE");
       }},
  };
  constexpr int kProcesses = 16;
  for (const Start& start : starts) {
    SCOPED_TRACE(start.name);
    TempFolder folder;
    const std::string path = folder.File("settings.db");
    start.make(path);
    if (HasFailure()) return;
    Pipe go, errors;
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        go.CloseWrite();
        errors.CloseRead();
        char byte;
        if (::read(go.read, &byte, 1) != 0) _exit(80);  // the parent's close lets all go
        std::string error;
        auto store = SettingsStore::Open(path, &error);
        try {
          if (store != nullptr) store->SetInt(KeyAt(i), ValueAt(i));
        } catch (const std::exception& e) {
          error = e.what();
        }
        if (store == nullptr || !error.empty()) {
          error += "\n";
          WriteAll(errors.write, error.data(), error.size());
          _exit(1);
        }
        _exit(0);
      }
      children.push_back(pid);
    }
    go.CloseWrite();
    errors.CloseWrite();
    const std::string messages = ReadRest(errors.read);
    for (const pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(messages, "");
    EXPECT_EQ(RawIntegrity(path), "ok");
    std::map<std::string, int> contents = RawContents(path);
    for (int i = 0; i < kProcesses; ++i) EXPECT_EQ(contents[KeyAt(i)], ValueAt(i)) << i;
    EXPECT_EQ(StrayNames(folder), std::set<std::string>());
  }
}

// ---- A full disk: the file size limit fails the log's writes from below, as a full disk would

class SettingsWriteFailure : public ::testing::TestWithParam<int> {};

TEST_P(SettingsWriteFailure, IsThrownAndEarlierWritesSurvive) {
  TempFolder folder;
  const std::string path = folder.File("settings.db");
  // Created before any limit applies, so these three keys are the earlier writes that must
  // survive.
  MakeStore(path, 3);
  const int limit = GetParam();

  Pipe out;
  const int status = RunChild([&] {
    out.CloseRead();
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of killing us
    std::string error;
    // Opened before the limit is set, so the failure falls on a SetInt and not on Open.
    auto store = SettingsStore::Open(path, &error);
    if (store == nullptr) _exit(93);
    // The limit applies to this child alone and only to files, so the pipe still carries reports
    // and the parent can open the store freely afterwards.
    rlimit r{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(94);
    for (int i = 0; i < 5000; ++i) {
      try {
        store->SetInt(KeyAt(i), ValueAt(i));
      } catch (const std::runtime_error& e) {
        // Failure is sent as a negative number so it cannot be confused with the index of a write
        // that returned. A failure at 12 is sent as -13 and decoded as -1 - (-13) = 12; a failure
        // at 0 is sent as -1.
        const int failed = -1 - i;
        WriteAll(out.write, &failed, sizeof failed);
        WriteAll(out.write, e.what(), std::strlen(e.what()));
        _exit(0);
      }
      // Sent only after SetInt has returned, so each index the parent receives stands for a write
      // that must still be there.
      WriteAll(out.write, &i, sizeof i);
    }
    _exit(95);  // the limit never showed: writes are not reaching the file
  });
  out.CloseWrite();
  int last_returned = -1, value = 0, failed = -1;
  while (ReadInt(out.read, &value)) {
    if (value < 0) {
      failed = -1 - value;
      break;
    }
    last_returned = value;
  }
  const std::string message = ReadRest(out.read);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // No write may go unreported between the last success and the failure. If the very first write
  // fails, last_returned is still -1 and failed is 0.
  ASSERT_EQ(failed, last_returned + 1);
  EXPECT_THAT(message, HasSubstr(path));
  EXPECT_THAT(message, HasSubstr("cannot write key \"" + KeyAt(failed) + "\""));

  // Checked before the store opens the file, so the verdict is SQLite's own on what the child left
  // behind.
  EXPECT_EQ(RawIntegrity(path), "ok");
  auto store = OpenOk(path);
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(store->GetInt("key number " + std::to_string(i)), i);
  for (int i = 0; i <= last_returned; ++i) EXPECT_EQ(store->GetInt(KeyAt(i)), ValueAt(i)) << i;
  EXPECT_FALSE(store->HasKey(KeyAt(failed)));  // its commit frame never reached the log whole
}

// With 4096-byte pages the log has a 32-byte header and frames of 24 + 4096 bytes. The first frame
// ends at byte 4152, so the smallest limit stops the first write, while 100 * 1024 leaves room for
// 24 frames.
INSTANTIATE_TEST_SUITE_P(FileSizeLimit, SettingsWriteFailure,
                         ::testing::Values(4096, 16 * 1024, 40 * 1024, 100 * 1024),
                         [](const auto& info) { return std::to_string(info.param) + "bytes"; });

// ---- Crash safety: a child writes k0, k1, ... and reports each returned write; we kill it

// Written before the child runs: a kill at any moment must never cost these.
const std::map<std::string, int> kEarlierKeys = {
    {"TutorialStarted", 1}, {"log_scene_join_getEventfarm", 1}, {"coins", 250}};
// The child writes until it is killed; this only bounds a child that somehow is not.
constexpr int kChildWriteLimit = 1000000;

// KillPointName uses the mode as an index into its table of names, so the two must keep the same
// order.
struct KillPoint {
  enum Mode {
    AfterReturn,   // the child waits after each reported write; killed while waiting
    WhileRunning,  // the child runs on; killed as soon as write `at` is reported
    AfterDelay,    // killed `at` microseconds after the fork, wherever it is
  };
  Mode mode;
  // An index into the child's writes for the first two modes, and a time in microseconds for
  // AfterDelay.
  int at;
};

void PrintTo(const KillPoint& point, std::ostream* out) {
  *out << "mode " << point.mode << " at " << point.at;
}

class SettingsKill : public ::testing::TestWithParam<KillPoint> {};

TEST_P(SettingsKill, ReturnedWritesAndEarlierKeysSurvive) {
  const KillPoint point = GetParam();
  TempFolder folder;
  const std::string path = folder.File("settings.db");
  {
    // Closed at the end of this block, before the fork, because an SQLite connection must not be
    // carried into a child process.
    auto store = OpenOk(path);
    ASSERT_NE(store, nullptr);
    for (const auto& [key, value] : kEarlierKeys) store->SetInt(key, value);
  }

  // Indices of returned writes go from child to parent through reports; permission to go on comes
  // back through acks.
  Pipe reports, acks;
  const pid_t pid = fork();
  if (pid == 0) {
    reports.CloseRead();
    acks.CloseWrite();
    try {
      std::string error;
      auto store = SettingsStore::Open(path, &error);
      if (store == nullptr) _exit(96);
      for (int i = 0; i < kChildWriteLimit; ++i) {
        store->SetInt(KeyAt(i), ValueAt(i));
        WriteAll(reports.write, &i, sizeof i);
        char go;
        // Blocking here keeps the child from starting another write before the parent answers. For
        // a kill at 2, writes 0 and 1 are acknowledged and 2 is not, so the child dies waiting and
        // write 3 never begins.
        if (point.mode == KillPoint::AfterReturn && ::read(acks.read, &go, 1) != 1) _exit(97);
      }
    } catch (...) {
      _exit(98);
    }
    _exit(0);
  }
  // The parent's copy has to go, or the loop that drains the reports after the child's death would
  // never see end of file.
  reports.CloseWrite();
  acks.CloseRead();

  int last_returned = -1, value = 0;
  if (point.mode == KillPoint::AfterDelay) {
    // Nothing is read during the delay; reports that arrive meanwhile wait in the pipe and are
    // collected after the child is dead. The kill may even land before the store is open, which
    // leaves last_returned at -1.
    std::this_thread::sleep_for(std::chrono::microseconds(point.at));
    kill(pid, SIGKILL);
  } else {
    // If the child ends early, the loop stops at end of file without a kill, and the WIFSIGNALED
    // check below reports its exit status.
    while (ReadInt(reports.read, &value)) {
      last_returned = value;
      if (value >= point.at) {
        kill(pid, SIGKILL);
        break;
      }
      if (point.mode == KillPoint::AfterReturn) WriteAll(acks.write, "g", 1);
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Writes reported after our kill order still returned before the child died.
  while (ReadInt(reports.read, &value)) last_returned = value;
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed but ended with " << status;
  // Only this mode fixes the number exactly. In the others the child may complete more writes
  // before the signal takes effect.
  if (point.mode == KillPoint::AfterReturn) {
    EXPECT_EQ(last_returned, point.at);
  }

  EXPECT_EQ(RawIntegrity(path), "ok");
  auto store = OpenOk(path);
  ASSERT_NE(store, nullptr);
  for (const auto& [key, value] : kEarlierKeys) EXPECT_EQ(store->GetInt(key), value) << key;
  for (int i = 0; i <= last_returned; ++i) {
    ASSERT_EQ(store->GetInt(KeyAt(i)), ValueAt(i)) << "returned write " << i << " was lost";
  }
  // The file holds exactly the earlier keys and the returned writes, plus at most the one
  // write in flight, whole.
  std::map<std::string, int> expected = kEarlierKeys;
  for (int i = 0; i <= last_returned; ++i) expected[KeyAt(i)] = ValueAt(i);
  std::map<std::string, int> contents = RawContents(path);
  // The child can die after a write is committed but before it is reported. With the 3 earlier
  // keys and last_returned at 9, 13 rows are expected; a 14th may only be k10 with the value 71.
  // Two extra rows, or a wrong value, fail the comparison.
  if (contents.size() == expected.size() + 1)
    expected[KeyAt(last_returned + 1)] = ValueAt(last_returned + 1);
  EXPECT_EQ(contents, expected);
}

std::string KillPointName(const ::testing::TestParamInfo<KillPoint>& info) {
  static const char* const kModes[] = {"AfterReturnedWrite", "WhileRunningAfterWrite", "AfterUs"};
  // Gives names such as AfterReturnedWrite3 or AfterUs300. Mode and number together must be
  // unique, since GoogleTest does not accept two tests of the same name.
  return kModes[info.param.mode] + std::to_string(info.param.at);
}

// Past write 1000 the log is folded into the file, so those points kill around a checkpoint.
INSTANTIATE_TEST_SUITE_P(
    Points, SettingsKill,
    ::testing::Values(
        KillPoint{KillPoint::AfterReturn, 0}, KillPoint{KillPoint::AfterReturn, 1},
        KillPoint{KillPoint::AfterReturn, 2}, KillPoint{KillPoint::AfterReturn, 3},
        KillPoint{KillPoint::AfterReturn, 10}, KillPoint{KillPoint::AfterReturn, 99},
        KillPoint{KillPoint::WhileRunning, 0}, KillPoint{KillPoint::WhileRunning, 1},
        KillPoint{KillPoint::WhileRunning, 7}, KillPoint{KillPoint::WhileRunning, 50},
        KillPoint{KillPoint::WhileRunning, 300}, KillPoint{KillPoint::WhileRunning, 999},
        KillPoint{KillPoint::WhileRunning, 1000}, KillPoint{KillPoint::WhileRunning, 1001},
        KillPoint{KillPoint::WhileRunning, 1500}, KillPoint{KillPoint::AfterDelay, 0},
        KillPoint{KillPoint::AfterDelay, 300}, KillPoint{KillPoint::AfterDelay, 1000},
        KillPoint{KillPoint::AfterDelay, 3000}, KillPoint{KillPoint::AfterDelay, 10000},
        KillPoint{KillPoint::AfterDelay, 30000}),
    KillPointName);

}  // namespace
}  // namespace sc
