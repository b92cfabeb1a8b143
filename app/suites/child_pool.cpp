/*
 * Runs many child processes side by side on one thread and captures what each writes. RunChildren
 * fills up to `width` places through Start, then alternates between Poll, which sleeps until some
 * pipe has news and lets Drain read it, and a sweep over the running children. A child counts as
 * finished once both of its pipes have reached their end; only then does Reap collect its exit
 * status. Each result goes to the callback, whose answer decides whether further jobs start.
 */
#include "suites/child_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace sc {

namespace {

using Clock = std::chrono::steady_clock;

struct Running {
  size_t job = 0;
  pid_t pid = -1;
  int out = -1, err = -1;  // read ends; -1 once at their end
  Clock::time_point start;
  ChildResult result;
};

void CloseBoth(int a, int b) {
  if (a >= 0) ::close(a);
  if (b >= 0) ::close(b);
}

// Starts one child with its outputs on two fresh pipes; false (with the reason in the result's
// err) when it cannot start.
bool Start(const std::string& program, const std::vector<std::string>& args, Running& r) {
  int outPipe[2], errPipe[2];
  // Close-on-exec keeps these descriptors out of children started later. A sibling holding a
  // copied write end would delay the end of this pipe until it exited too.
  if (::pipe2(outPipe, O_CLOEXEC) != 0) {
    r.result.err = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    r.result.err = std::string("cannot make a pipe: ") + std::strerror(errno);
    CloseBoth(outPipe[0], outPipe[1]);
    return false;
  }
  std::vector<std::string> words;
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  // These pointers lead into the strings of `words`, so that vector must be complete before this
  // point and outlive the spawn.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The copies made as 1 and 2 lack the close-on-exec flag, so they alone survive into the new
  // program.
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  r.start = Clock::now();
  int failed = ::posix_spawn(&r.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write ends, or reading would never meet the end of the pipes and
  // the child would never count as finished.
  CloseBoth(outPipe[1], errPipe[1]);
  // posix_spawn returns its error number instead of setting errno, hence strerror(failed).
  if (failed != 0) {
    r.result.err = "cannot start " + program + ": " + std::strerror(failed);
    CloseBoth(outPipe[0], errPipe[0]);
    return false;
  }
  r.out = outPipe[0];
  r.err = errPipe[0];
  return true;
}

// Reads what is there; closes the pipe at its end.
void Drain(int& fd, std::string& into) {
  char buf[65536];
  // One read per call: poll has just reported the descriptor, so this does not stall the other
  // children. Longer output is taken in over later rounds.
  ssize_t n = ::read(fd, buf, sizeof buf);
  if (n > 0) {
    into.append(buf, static_cast<size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    ::close(fd);
    fd = -1;
  }
}

// Blocks until the child has exited, retrying when a signal interrupts the wait. Status and signal
// keep their defaults of -1 and 0 unless the child's end sets them.
void Reap(Running& r) {
  int wstatus = 0;
  while (::waitpid(r.pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  r.result.seconds = std::chrono::duration<double>(Clock::now() - r.start).count();
  if (WIFEXITED(wstatus)) r.result.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) r.result.signal = WTERMSIG(wstatus);
}

// Waits for output from any child and takes it in.
void Poll(std::vector<Running>& running) {
  std::vector<pollfd> fds;
  for (const Running& r : running) {
    if (r.out >= 0) fds.push_back({r.out, POLLIN, 0});
    if (r.err >= 0) fds.push_back({r.err, POLLIN, 0});
  }
  if (fds.empty()) return;
  if (::poll(fds.data(), fds.size(), -1) < 0) return;  // EINTR: the caller polls again
  for (const pollfd& p : fds) {
    if (p.revents == 0) continue;
    for (Running& r : running) {
      if (r.out == p.fd) Drain(r.out, r.result.out);
      if (r.err == p.fd) Drain(r.err, r.result.err);
    }
  }
}

}  // namespace

// An ordinary exit, even with a nonzero status, gives an empty string. For a child that never
// started, `err` holds the reason written by Start.
std::string ChildResult::Failure() const {
  if (status >= 0) return "";
  if (signal != 0) return "crashed (signal " + std::to_string(signal) + ")";
  return err.empty() ? "did not start" : err;
}

std::string ThisProgram() {
  char buf[4096];
  // readlink adds no terminating zero, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "/proc/self/exe";
  return std::string(buf, static_cast<size_t>(n));
}

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void RunChildren(const std::string& program, const std::vector<std::vector<std::string>>& jobs,
                 int width, const std::function<bool(size_t, ChildResult)>& done) {
  width = std::max(1, width);
  std::vector<Running> running;
  size_t next = 0;
  bool more = true;
  while ((more && next < jobs.size()) || !running.empty()) {
    while (more && next < jobs.size() && static_cast<int>(running.size()) < width) {
      Running r;
      r.job = next++;
      if (Start(program, jobs[r.job], r)) {
        running.push_back(std::move(r));
      } else {
        more = done(r.job, std::move(r.result)) && more;
      }
    }
    Poll(running);
    for (size_t i = 0; i < running.size();) {
      Running& r = running[i];
      if (r.out >= 0 || r.err >= 0) {
        ++i;
        continue;
      }
      Reap(r);
      // The job number and result are taken out first because erase invalidates `r`. The next
      // child then slides into place `i`, which is why `i` stays put.
      size_t job = r.job;
      ChildResult result = std::move(r.result);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      // `done` stands before `&&` so that it is called even after an earlier false, and `more` can
      // never become true again.
      more = done(job, std::move(result)) && more;
    }
  }
}

}  // namespace sc
