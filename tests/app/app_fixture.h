#pragma once
// Running scenes and scripts from strings: in this process (through Runner, with any registry)
// or through the real binary. Files go to a fresh folder per fixture.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_types.h"
#include "platform/registry.h"
#include "run/runner.h"

namespace sc::test {

// Every game type, registered once for the whole test program (a registry is read-only once
// filled, so the tests can share it).
struct RunResult {
  int status = -1;
  std::string messages;            // what the runner said to people
  std::vector<std::string> trace;  // the trace, line by line
  std::string TraceText() const {
    std::string out;
    for (const std::string& l : trace) out += l + "\n";
    return out;
  }
  bool HasLine(const std::string& fragment) const {
    for (const std::string& l : trace) {
      if (l.find(fragment) != std::string::npos) return true;
    }
    return false;
  }
};

class FileFolder {
 public:
  FileFolder() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    dir_ = std::filesystem::temp_directory_path() /
           ("sugarcorn_app_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~FileFolder() { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs `scene` with `script` (empty: none) in this process.
inline RunResult RunInProcess(const Registry& registry, const FileFolder& folder,
                              const std::string& scene, const std::string& script,
                              RunOptions options = {}) {
  options.scene = folder.Write("run.scene.json", scene);
  if (!script.empty()) options.script = folder.Write("run.script.json", script);
  options.trace = folder.Path("run.trace.jsonl");
  if (options.settings.empty()) options.settings = ":memory:";
  std::ostringstream messages;
  RunResult result;
  {
    Runner runner(registry, options, messages);
    result.status = runner.Run();
  }
  result.messages = messages.str();
  result.trace = ReadLines(options.trace);
  return result;
}

// Runs the real binary with `args`, after the shell runs `before` (empty, or a limit such as
// "ulimit -v N; "); its error output is kept in `messages`.
inline RunResult RunBinary(const FileFolder& folder, const std::string& args,
                           const std::string& before = "") {
  std::string err = folder.Path("binary.err");
  std::string out = folder.Path("binary.out");
  std::string command = before + std::string(SC_BINARY) + " " + args + " >" + out + " 2>" + err;
  int raw = std::system(command.c_str());
  RunResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  result.messages = text.str();
  result.trace = ReadLines(out);
  return result;
}

// The bundled farm, run in this process with `script` (none when empty) and an in-memory
// settings store; `options` may ask for more (strict, seconds).
inline const std::string& FarmScene() {
  static const std::string path = std::string(SC_SOURCE_DIR) + "/scenes/farm.json";
  return path;
}

inline RunOptions Strict() {
  RunOptions options;
  options.strict = true;
  return options;
}

inline RunResult RunFarm(const FileFolder& folder, const std::string& script,
                         RunOptions options = RunOptions()) {
  options.scene = FarmScene();
  if (!script.empty()) options.script = folder.Write("farm.script.json", script);
  options.trace = folder.Path("farm.trace.jsonl");
  options.settings = ":memory:";
  std::ostringstream messages;
  RunResult result;
  {
    Runner runner(GameRegistry(), options, messages);
    result.status = runner.Run();
  }
  result.messages = messages.str();
  result.trace = ReadLines(options.trace);
  return result;
}

}  // namespace sc::test
