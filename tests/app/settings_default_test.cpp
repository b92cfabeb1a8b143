// A scripted run is a test: without --settings its store lives in memory, so a once-only event
// goes out on every run and nothing is left behind; with --settings FILE the file is read and
// kept, and the event goes out once.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace sc::test {
namespace {

// Sets a variable for the test's children and puts it back afterwards.
class EnvironmentFor {
 public:
  EnvironmentFor(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvironmentFor() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }
  EnvironmentFor(const EnvironmentFor&) = delete;
  EnvironmentFor& operator=(const EnvironmentFor&) = delete;

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

const char* kTutorialScene = R"({"settings": {"socialSdkInitDelay": 0}, "objects": [
  {"name": "Analytics", "components": [{"type": "AnalyticEvents"}]}]})";

const char* kTutorialScript = R"({"dt": 0.1, "duration": 0.3, "steps": [
  {"at": 0.1, "call": "Analytics:AnalyticEvents.Log_Tutorial_Started_getEvent", "arg": "farm"},
  {"at": 0.2, "expectTrace": {"analytics": "engine", "event": "log_tutorial_started"}, "count": 1}]})";

TEST(SettingsDefault, ARunNeitherInheritsNorLeavesState) {
  FileFolder folder;
  std::string scene = folder.Write("tutorial.scene.json", kTutorialScene);
  std::string script = folder.Write("tutorial.script.json", kTutorialScript);
  // Were the default the user's data folder, it would be this one.
  std::string data = folder.Path("data");
  EnvironmentFor env("XDG_DATA_HOME", data), home("HOME", data);
  std::string run = "run " + scene + " --script " + script;
  for (int i = 0; i < 2; ++i) {
    RunResult r = RunBinary(folder, run);
    EXPECT_EQ(r.status, 0) << "run " << i << "\n" << r.messages;
  }
  EXPECT_FALSE(std::filesystem::exists(data)) << "a run without --settings left a store behind";

  std::string store = folder.Path("kept.db");
  EXPECT_EQ(RunBinary(folder, run + " --settings " + store).status, 0);
  RunResult again = RunBinary(folder, run + " --settings " + store);
  EXPECT_EQ(again.status, 1) << "the kept store should hold the tutorial start\n" << again.messages;
}

// An empty file is no store: refused like any damaged one, and left as it was.
TEST(SettingsDefault, AnEmptySettingsFileIsRefused) {
  FileFolder folder;
  std::string scene = folder.Write("tutorial.scene.json", kTutorialScene);
  std::string store = folder.Write("empty.db", "");
  RunResult r = RunBinary(folder, "run " + scene + " --settings " + store);
  EXPECT_EQ(r.status, 2) << r.messages;
  EXPECT_NE(r.messages.find("'" + store + "': the file is damaged (it is empty"), std::string::npos)
      << r.messages;
  EXPECT_EQ(std::filesystem::file_size(store), 0u);
  EXPECT_FALSE(std::filesystem::exists(store + "-wal"));
}

// Runs started together on a store that is not there yet all get it: the first makes it and
// the others wait their turn, as they do on a store that is there.
TEST(SettingsDefault, RunsStartedAtOnceOnANewStoreAllRun) {
  FileFolder folder;
  std::string scene = folder.Write("tutorial.scene.json", kTutorialScene);
  std::string store = folder.Path("new.db");
  constexpr int kRuns = 16;
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> runs;
  for (int i = 0; i < kRuns; ++i) {
    std::string script =
        folder.Write("run" + std::to_string(i) + ".script.json",
                     R"({"duration": 0.1, "store": {"run)" + std::to_string(i) + R"(": 1}})");
    std::string err = folder.Path("run" + std::to_string(i) + ".err");
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(go[1]);
      char byte;
      if (::read(go[0], &byte, 1) != 0) ::_exit(90);  // all start when the parent closes it
      if (!std::freopen(err.c_str(), "w", stderr)) ::_exit(91);
      ::execl(SC_BINARY, SC_BINARY, "run", scene.c_str(), "--script", script.c_str(), "--settings",
              store.c_str(), static_cast<char*>(nullptr));
      ::_exit(92);
    }
    runs.push_back(pid);
  }
  ::close(go[0]);
  ::close(go[1]);
  for (int i = 0; i < kRuns; ++i) {
    int status = 0;
    ::waitpid(runs[static_cast<size_t>(i)], &status, 0);
    std::ifstream in(folder.Path("run" + std::to_string(i) + ".err"));
    std::stringstream messages;
    messages << in.rdbuf();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "run " << i << " ended with " << status << "\n"
        << messages.str();
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::vector<std::string> rows;
  auto collect = [](void* out, int, char** values, char**) {
    static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "NULL");
    return 0;
  };
  EXPECT_EQ(sqlite3_exec(db, "PRAGMA integrity_check", collect, &rows, nullptr), SQLITE_OK);
  EXPECT_EQ(rows, std::vector<std::string>{"ok"});
  rows.clear();
  EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM settings", collect, &rows, nullptr), SQLITE_OK);
  EXPECT_EQ(rows, std::vector<std::string>{std::to_string(kRuns)});
  sqlite3_close(db);
}

}  // namespace
}  // namespace sc::test
