#pragma once
// Many runs of this same binary at once: each a child process started with posix_spawn (no
// shell), its standard input empty, both its outputs captured. At most `width` run at a time.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace sc {

struct ChildResult {
  int status = -1;  // the exit status; -1 when it did not exit (a signal, or it never started)
  int signal = 0;   // the signal that ended it, if one did
  std::string out, err;
  double seconds = 0;  // from its start to its end, real time
  // What ended it in a person's words when it did not exit: "crashed (signal 11)".
  std::string Failure() const;
};

// The binary that is running now, for children of the same program.
std::string ThisProgram();

// Runs `program` once for each argument list in `jobs` (the arguments after the program's own
// name). `done(i, result)` is called on this thread as each child ends, in the order they end;
// when it returns false no more are started (those running are waited for).
void RunChildren(const std::string& program, const std::vector<std::vector<std::string>>& jobs,
                 int width, const std::function<bool(size_t, ChildResult)>& done);

// The number of processors this process may use (at least 1).
int UsableCores();

}  // namespace sc
