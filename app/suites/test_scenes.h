#pragma once
// `sugarcorn test-scenes PATH...`: every scene and script pair under the paths, run in
// parallel child processes of this binary; one line a case in name order, a closing count, and
// if asked a JUnit file and the traces.
#include <iosfwd>
#include <string>
#include <vector>

namespace sc {

struct TestScenesOptions {
  std::vector<std::string> words;  // folders, scene files and SCENE --script SCRIPT pairs
  int jobs = 0;                    // 0: one per processor
  std::string junit;               // empty: none
  std::string keepTraces;          // empty: the traces go to a folder removed at the end
  std::string shard;               // empty: every case
};

// 0 all passed, 1 a case failed, 2 a case was bad input or the arguments were.
int TestScenes(const TestScenesOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sc
