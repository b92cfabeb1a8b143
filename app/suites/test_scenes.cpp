/*
 * Runs scene and script pairs in child processes and reports each result as a line, a count and,
 * if asked, a JUnit file. TestScenes finds the cases, keeps those of its shard, and gives each one
 * a trace path and a Finished slot at the same index. Cases with a problem are settled at once;
 * the others become jobs for RunChildren, whose callback fills the slot and prints whatever is
 * ready. The exit status is worked out from the slots once all children are through.
 */
#include "suites/test_scenes.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>

#include "suites/case_outcome.h"
#include "suites/child_pool.h"
#include "suites/junit.h"
#include "suites/scene_cases.h"
#include "suites/shard.h"

namespace sc {

namespace {

namespace fs = std::filesystem;

constexpr size_t kTraceTailLines = 20;

// The result slot of one case. done is set last, because printing goes by it.
struct Finished {
  bool done = false;
  double seconds = 0;
  CaseOutcome outcome;
  std::string err;  // all the run said
};

// Where the traces go: the folder asked for, or a fresh one that is removed at the end.
class TraceFolder {
 public:
  bool Open(const std::string& keep, std::string& why) {
    std::error_code ec;
    // A folder the caller named is created if needed and left in place, as temporary_ stays false.
    if (!keep.empty()) {
      dir_ = keep;
      fs::create_directories(dir_, ec);
      if (ec || !fs::is_directory(dir_, ec)) {
        why = "--keep-traces " + keep + ": cannot make the folder";
        return false;
      }
      return true;
    }
    std::string pattern = (fs::temp_directory_path(ec) / "sugarcorn-test-scenes-XXXXXX").string();
    // mkdtemp replaces the X's inside the string it is given, so pattern holds the real folder
    // name afterwards.
    if (ec || !::mkdtemp(pattern.data())) {
      why = "cannot make a folder for the traces under the temporary folder";
      return false;
    }
    dir_ = pattern;
    temporary_ = true;
    return true;
  }
  ~TraceFolder() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    if (temporary_) fs::remove_all(dir_, ec);
  }
  // "tests/scenarios/box_tween" as "tests_scenarios_box_tween.trace.jsonl", each file once.
  std::string PathFor(const std::string& name) {
    // Flattening can make two names equal: "a/b" and "a_b" both become "a_b", so the second gets
    // "a_b-2". Leading dots and underscores go, which turns "../x" into "x".
    std::string flat;
    for (char c : name) flat += (c == '/' || c == '\\') ? '_' : c;
    while (!flat.empty() && (flat[0] == '_' || flat[0] == '.')) flat.erase(0, 1);
    std::string file = flat;
    for (int n = 2; !used_.insert(file).second; ++n) file = flat + "-" + std::to_string(n);
    return (dir_ / (file + ".trace.jsonl")).string();
  }

 private:
  fs::path dir_;
  bool temporary_ = false;
  std::set<std::string> used_;
};

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", s);
  return buf;
}

void PrintLine(std::ostream& out, const SceneCase& c, const Finished& f) {
  bool ok = f.outcome.kind == CaseOutcome::Passed;
  out << (ok ? "ok      " : "FAILED  ") << c.name << "  (" << Seconds(f.seconds) << ")";
  if (!ok) out << "  " << f.outcome.first;
  out << "\n" << std::flush;
}

JunitCase ForJunit(const SceneCase& c, const Finished& f) {
  JunitCase j;
  j.name = c.name;
  j.classname = "sugarcorn.test-scenes";
  j.seconds = f.seconds;
  j.outcome = f.outcome.kind == CaseOutcome::Passed   ? JunitCase::Passed
              : f.outcome.kind == CaseOutcome::Failed ? JunitCase::Failed
                                                      : JunitCase::Broken;
  j.message = f.outcome.first;
  // A run that said nothing on its error stream still gets details, from the outcome's first line.
  j.details = f.err.empty() ? f.outcome.first : f.err;
  j.output = f.outcome.traceTail;
  return j;
}

bool WriteJunitFile(const std::string& path, const std::vector<SceneCase>& cases,
                    const std::vector<Finished>& finished, std::ostream& err) {
  std::vector<JunitCase> junit;
  for (size_t i = 0; i < cases.size(); ++i) junit.push_back(ForJunit(cases[i], finished[i]));
  std::ofstream file(path, std::ios::binary);
  if (file) WriteJunit(file, "sugarcorn test-scenes", junit);
  // Closing before the test brings out errors in the buffered end of the file; a file that never
  // opened fails the same test.
  file.close();
  if (!file) {
    err << "sugarcorn test-scenes: cannot write --junit " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace

int TestScenes(const TestScenesOptions& options, std::ostream& out, std::ostream& err) {
  std::string why;
  Shard shard;
  if (!options.shard.empty()) {
    std::optional<Shard> s = ParseShard(options.shard, why);
    if (!s) {
      err << "sugarcorn test-scenes: " << why << "\n";
      return 2;
    }
    shard = *s;
  }
  std::vector<SceneCase> all, cases;
  TraceFolder traces;
  // The cases are looked up first, so a bad path ends here before any trace folder is made.
  if (!FindSceneCases(options.words, all, why) || !traces.Open(options.keepTraces, why)) {
    err << "sugarcorn test-scenes: " << why << "\n";
    return 2;
  }
  for (SceneCase& c : all) {
    if (shard.Takes(c.name)) cases.push_back(std::move(c));
  }

  // Sized once and never grown, so the callback can hold a reference to a slot and index it by
  // case.
  std::vector<Finished> finished(cases.size());
  std::vector<std::string> tracePaths(cases.size());
  std::vector<std::vector<std::string>> jobs;
  // Maps a job back to its case, since cases with a problem get no job: if case 1 of 0, 1, 2 is
  // bad, jobs 0 and 1 are cases 0 and 2.
  std::vector<size_t> jobCase;
  for (size_t i = 0; i < cases.size(); ++i) {
    tracePaths[i] = traces.PathFor(cases[i].name);
    if (!cases[i].problem.empty()) {
      finished[i].done = true;
      finished[i].outcome.kind = CaseOutcome::Broken;
      finished[i].outcome.first = cases[i].problem;
      continue;
    }
    jobs.push_back({"run", cases[i].scene, "--script", cases[i].script, "--settings",
                    ":memory:", "--trace", tracePaths[i]});
    jobCase.push_back(i);
  }

  // Lines come out in name order, each as soon as every case before it is done.
  size_t printed = 0;
  auto printReady = [&] {
    while (printed < cases.size() && finished[printed].done) {
      PrintLine(out, cases[printed], finished[printed]);
      ++printed;
    }
  };
  // Prints the bad cases at the front now; if every case is bad there are no jobs whose callback
  // would print them.
  printReady();
  int width = options.jobs > 0 ? options.jobs : UsableCores();
  RunChildren(ThisProgram(), jobs, width, [&](size_t job, ChildResult r) {
    size_t i = jobCase[job];
    Finished& f = finished[i];
    // The outcome is read while r is still whole; its err text is moved away further down.
    f.outcome = ReadOutcome(r);
    // The tail is copied now because a temporary trace folder is gone once TestScenes returns.
    f.outcome.traceTail = FileTail(tracePaths[i], kTraceTailLines);
    f.seconds = r.seconds;
    f.err = std::move(r.err);
    f.done = true;
    printReady();
    return true;
  });

  size_t passed = 0, failed = 0;
  bool broken = false;
  for (const Finished& f : finished) {
    if (f.outcome.kind == CaseOutcome::Passed) {
      ++passed;
    } else {
      // A broken case counts as failed in the closing line, but it raises the exit status from 1
      // to 2.
      ++failed;
      broken = broken || f.outcome.kind == CaseOutcome::Broken;
    }
  }
  out << passed << " passed, " << failed << " failed\n";
  // An unwritable JUnit file gives 2 even when every case passed.
  if (!options.junit.empty() && !WriteJunitFile(options.junit, cases, finished, err)) return 2;
  if (broken) return 2;
  return failed > 0 ? 1 : 0;
}

}  // namespace sc
