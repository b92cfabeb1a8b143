// Every file a command writes reaches its place whole, or the command says which file failed and
// ends with status 2: a trace, what a command prints, and files written whole (a record, a
// picture) when the disk is full or the output is gone.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "run/whole_file.h"

namespace sc::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string messages;
};

// The binary with `args`, its standard output sent by `out` (a shell redirection).
Outcome RunWithOutput(const FileFolder& folder, const std::string& args, const std::string& out) {
  const std::string err = folder.Path("binary.err");
  const std::string command = std::string(SC_BINARY) + " " + args + " " + out + " 2>" + err;
  const int raw = std::system(command.c_str());
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

std::string Scenario(const std::string& name) {
  return std::string(SC_SOURCE_DIR) + "/tests/scenarios/" + name;
}

// A script that writes a trace line every frame for as long as it runs.
const char* kChattyScript = R"({"dt": 0.01, "duration": 60, "steps": [
  {"every": 0.01, "query": "time.frame"}]})";

// A file system of 48 KiB of its own, or a reason it cannot be had here.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& path) : path_(path) {
    fs::create_directories(path_);
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=48k") == 0) {
      mounted_ = true;
    } else {
      why_ = std::string("cannot mount a small file system here: ") + std::strerror(errno);
    }
  }
  ~SmallDisk() {
    if (mounted_) ::umount(path_.c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string why_;
  bool mounted_ = false;
};

TEST(WrittenFiles, ATraceThatCannotBeWrittenEndsTheRunWithStatus2) {
  FileFolder folder;
  const std::string script = folder.Write("chatty.script.json", kChattyScript);
  const std::string run = "run " + Scenario("box_tween.scene.json") + " --script " + script;
  struct Row {
    const char* name;
    std::string args, out, words;
  };
  const std::vector<Row> rows = {
      {"a full device", run + " --trace /dev/full", ">/dev/null",
       "cannot write the trace to /dev/full: No space left on device"},
      {"the screen on a full device", run + " --trace -", ">/dev/full",
       "cannot write the trace to standard output: No space left on device"},
      {"the screen closed", run + " --trace -", ">&-",
       "cannot write the trace to standard output: Bad file descriptor"},
  };
  for (const Row& row : rows) {
    Outcome r = RunWithOutput(folder, row.args, row.out);
    EXPECT_EQ(r.status, 2) << row.name << "\n" << r.messages;
    EXPECT_NE(r.messages.find(row.words), std::string::npos) << row.name << "\n" << r.messages;
    EXPECT_NE(r.messages.find("stopped by a trace it could not write"), std::string::npos)
        << row.name << "\n"
        << r.messages;
    // The run ends where its lines were lost: its unreached steps are not judged.
    EXPECT_EQ(r.messages.find("not reached"), std::string::npos) << row.name << "\n" << r.messages;
  }
}

// The disk fills up in the middle of the run, after many lines went through.
TEST(WrittenFiles, ATraceThatFillsTheDiskMidRunEndsWithStatus2) {
  FileFolder folder;
  SmallDisk disk(folder.Path("disk"));
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  const std::string script = folder.Write("chatty.script.json", kChattyScript);
  const std::string trace = disk.File("run.trace.jsonl");
  Outcome r = RunWithOutput(
      folder,
      "run " + Scenario("box_tween.scene.json") + " --script " + script + " --trace " + trace,
      ">/dev/null");
  EXPECT_EQ(r.status, 2) << r.messages;
  EXPECT_NE(r.messages.find("cannot write the trace to " + trace + ": No space left on device"),
            std::string::npos)
      << r.messages;
  EXPECT_GT(ReadLines(trace).size(), 100u) << "the disk should fill mid-run, not at once";
}

TEST(WrittenFiles, ACommandWhoseOutputCannotBeWrittenEndsWithStatus2) {
  FileFolder folder;
  const std::vector<std::string> commands = {
      "types", "reference", "describe GameManager",
      "validate " + std::string(SC_SOURCE_DIR) + "/scenes/farm.json"};
  for (const std::string& command : commands) {
    for (const char* out : {">/dev/full", ">&-"}) {
      Outcome r = RunWithOutput(folder, command, out);
      EXPECT_EQ(r.status, 2) << command << " " << out << "\n" << r.messages;
      EXPECT_NE(r.messages.find("cannot write to standard output"), std::string::npos)
          << command << " " << out << "\n"
          << r.messages;
    }
    EXPECT_EQ(RunWithOutput(folder, command, ">/dev/null").status, 0) << command;
  }
}

// A file written whole: on a full disk the old file stays as it was and nothing is left beside.
TEST(WrittenFiles, AWholeFileOnAFullDiskLeavesTheOldOne) {
  FileFolder folder;
  SmallDisk disk(folder.Path("disk"));
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  const std::string path = disk.File("play.script.json");
  std::string error;
  ASSERT_TRUE(WriteWholeFile(path, "the old record\n", &error)) << error;
  EXPECT_FALSE(WriteWholeFile(path, std::string(100 * 1024, 'x'), &error));
  EXPECT_EQ(error, "cannot write " + path + ": No space left on device");
  EXPECT_EQ(ReadLines(path), std::vector<std::string>{"the old record"});
  EXPECT_FALSE(fs::exists(path + ".part"));
  ASSERT_TRUE(WriteWholeFile(path, "a new record\n", &error)) << error;
  EXPECT_EQ(ReadLines(path), std::vector<std::string>{"a new record"});
}

}  // namespace
}  // namespace sc::test
