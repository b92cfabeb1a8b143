#include "suites/sweep.h"

#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "platform/files/scene_loader.h"
#include "suites/child_pool.h"
#include "suites/csv.h"
#include "suites/shard.h"
#include "suites/sweep_file.h"
#include "suites/sweep_grid.h"
#include "suites/sweep_progress.h"
#include "suites/sweep_run.h"

namespace sc {

namespace {

// Long enough for the load and the sets at time 0 to run: one frame.
constexpr double kProbeSeconds = 1.0 / 60;

std::string Number(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

bool ReadGrid(const SweepOptions& o, SweepGrid& grid, std::ostream& err) {
  grid.seeds = o.seeds;
  for (const std::string& text : o.vary) {
    Vary v;
    std::string why;
    if (!ParseVary(text, v, why)) {
      err << "sugarcorn sweep: " << why << "\n";
      return false;
    }
    grid.varies.push_back(std::move(v));
  }
  if (o.seeds < 1 || grid.size() == 0) {
    err << "sugarcorn sweep: --seeds must be 1 or more, and the runs (the --vary values "
           "multiplied, times the seeds) at most "
        << kMaxSweepRuns << "\n";
    return false;
  }
  if (!(o.seconds > 0 && o.seconds <= kMaxDuration)) {
    err << "sugarcorn sweep: --seconds must be more than 0 and at most 1000000\n";
    return false;
  }
  return true;
}

// Every value of every --vary, read as a set step, then tried on the scene for one frame:
// a path the scene lacks or a value it cannot take stops the sweep before any run.
bool CheckVaries(const Registry& registry, const SweepOptions& o, const SweepGrid& grid,
                 std::ostream& err) {
  std::vector<FileProblem> problems = ValidateSceneFile(registry, o.scene);
  for (const FileProblem& p : problems) err << p.Text() << "\n";
  if (!problems.empty()) return false;
  std::set<std::string> told;
  bool ok = true;
  std::vector<std::vector<size_t>> tries{std::vector<size_t>(grid.varies.size(), 0)};
  for (size_t i = 0; i < grid.varies.size(); ++i) {
    for (size_t k = 1; k < grid.varies[i].values.size(); ++k) {
      tries.push_back(tries[0]);
      tries.back()[i] = k;
    }
  }
  for (const std::vector<size_t>& at : tries) {
    std::vector<std::string> why;
    std::optional<std::vector<Step>> sets = VarySteps(registry, grid.varies, at, why);
    for (const std::string& w : why) {
      if (told.insert(w).second) err << "sugarcorn sweep: " << w << "\n";
    }
    if (!sets) {
      ok = false;
      continue;
    }
    std::ostringstream said;
    if (!PlaySweepRun(registry, {o.scene, kProbeSeconds, 1, *sets}, said)) {
      // The runner's own words, without its closing "stopped by bad input" line.
      std::string first = said.str().substr(0, said.str().find('\n'));
      // A wrong value's message names the step twice ("W: W.value: ..."): once is enough.
      if (first.rfind(": ", 0) == 0) first.erase(0, 2);
      if (size_t again = first.find("--vary '", 1); again != std::string::npos) {
        first.erase(0, again);
      }
      if (told.insert(first).second) err << "sugarcorn sweep: " << first << "\n";
      ok = false;
    }
  }
  return ok;
}

int OneRun(const Registry& registry, const SweepOptions& o, const SweepGrid& grid,
           std::ostream& out, std::ostream& err) {
  if (*o.run < 0 || static_cast<size_t>(*o.run) >= grid.size()) {
    err << "sugarcorn sweep: --run " << *o.run << " is not a run of this sweep (0 to "
        << grid.size() - 1 << ")\n";
    return 2;
  }
  size_t r = static_cast<size_t>(*o.run);
  std::vector<std::string> why;
  std::optional<std::vector<Step>> sets = VarySteps(registry, grid.varies, grid.Values(r), why);
  for (const std::string& w : why) err << "sugarcorn sweep: " << w << "\n";
  if (!sets) return 2;
  std::optional<Figures> figures =
      PlaySweepRun(registry, {o.scene, o.seconds, grid.Seed(r), std::move(*sets)}, err);
  if (!figures) return 2;
  std::vector<std::string> names, values;
  for (auto& [name, value] : *figures) {
    names.push_back(name);
    values.push_back(value);
  }
  out << CsvRow(names) << CsvRow(values);
  return 0;
}

std::vector<std::string> ChildArgs(const SweepOptions& o, size_t run) {
  std::vector<std::string> args{"sweep", o.scene};
  for (const std::string& v : o.vary) {
    args.push_back("--vary");
    args.push_back(v);
  }
  args.insert(args.end(), {"--seeds", std::to_string(o.seeds), "--seconds", Number(o.seconds),
                           "--run", std::to_string(run)});
  return args;
}

// A child's two lines: the figures' names and their values.
bool ReadChild(const ChildResult& r, std::string& names, std::string& values) {
  if (r.status != 0) return false;
  size_t first = r.out.find('\n');
  if (first == std::string::npos) return false;
  names = r.out.substr(0, first);
  values = r.out.substr(first + 1);
  if (values.empty() || values.back() != '\n') return false;
  values.pop_back();
  return values.find('\n') == std::string::npos;
}

}  // namespace

int Sweep(const Registry& registry, const SweepOptions& o, std::ostream& out, std::ostream& err) {
  SweepGrid grid;
  if (!ReadGrid(o, grid, err)) return 2;
  if (o.run) return OneRun(registry, o, grid, out, err);
  Shard shard;
  std::string why;
  if (!o.shard.empty()) {
    std::optional<Shard> s = ParseShard(o.shard, why);
    if (!s) {
      err << "sugarcorn sweep: " << why << "\n";
      return 2;
    }
    shard = *s;
  }
  if (!CheckVaries(registry, o, grid, err)) return 2;
  std::vector<size_t> runs;
  for (size_t r = 0; r < grid.size(); ++r) {
    if (shard.Takes(grid.Name(r))) runs.push_back(r);
  }
  SweepFile file;
  if (!file.Open(o.out, o.resume, grid, runs, why)) {
    err << "sugarcorn sweep: " << why << "\n";
    return 2;
  }
  std::vector<std::vector<std::string>> jobs;
  for (size_t k = file.done(); k < runs.size(); ++k) jobs.push_back(ChildArgs(o, runs[k]));

  std::string headerKey = CsvRow(grid.KeyHeader());
  headerKey.pop_back();
  // Rows wait here until every run before them is written: the file stays in grid order.
  std::map<size_t, std::pair<std::string, std::string>> waiting;
  size_t written = 0;
  bool failed = false;
  SweepProgress progress(err, runs.size(), file.done());
  RunChildren(
      ThisProgram(), jobs, o.jobs > 0 ? o.jobs : UsableCores(), [&](size_t job, ChildResult r) {
        size_t run = runs[file.done() + job];
        std::string names, values;
        if (!ReadChild(r, names, values)) {
          err << "sugarcorn sweep: run " << run << " (" << grid.Name(run)
              << ") gave no row: " << (r.Failure().empty() ? r.err : r.Failure() + "\n");
          failed = true;
          return false;
        }
        std::string key = CsvRow(grid.KeyCells(run));
        key.pop_back();
        waiting[job] = {headerKey + "," + names + "\n", key + "," + values + "\n"};
        for (auto it = waiting.begin(); !failed && it != waiting.end() && it->first == written;
             it = waiting.erase(it), ++written) {
          if (!file.Write(it->second.first, it->second.second, why)) {
            err << "sugarcorn sweep: " << why << "\n";
            failed = true;
          }
        }
        progress.RunDone();
        return !failed;
      });
  return failed ? 2 : 0;
}

}  // namespace sc
