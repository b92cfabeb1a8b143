// A scripted run is a test: without --settings its store lives in memory, so a once-only event
// goes out on every run and nothing is left behind; with --settings FILE the file is read and
// kept, and the event goes out once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace sc::test
