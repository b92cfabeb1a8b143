#pragma once
// A virtual X display for the viewer's tests: Xvfb picks a free display number itself and
// tells it through a pipe, so tests running side by side never collide. Where Xvfb is not
// installed or cannot start, `why()` says so; in CI ($CI set) that is a failure, not a skip.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace sc::test {

inline std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

class VirtualDisplay {
 public:
  VirtualDisplay() { Start(); }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool up() const { return why_.empty(); }
  const std::string& why() const { return why_; }
  const std::string& name() const { return name_; }  // ":N"

 private:
  void Start() {
    std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) {
      why_ = "Xvfb is not installed (./sugarcorn installs the xvfb package)";
      return;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
      why_ = "no pipe for Xvfb";
      return;
    }
    std::vector<std::string> args = {xvfb,        "-displayfd", std::to_string(fds[1]),
                                     "-screen",   "0",          "1280x1024x24",
                                     "-nolisten", "tcp",        "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&pid_, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
      pid_ = -1;
      ::close(fds[0]);
      why_ = "Xvfb could not be started";
      return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Xvfb writes its display number and a newline once it accepts clients.
    while (number.find('\n') == std::string::npos && ::poll(&p, 1, 20000) > 0) {
      char buf[16];
      ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
      why_ = "Xvfb started but gave no display within 20 s";
      return;
    }
    name_ = ":" + number;
  }

  pid_t pid_ = -1;
  std::string name_;
  std::string why_;
};

}  // namespace sc::test
