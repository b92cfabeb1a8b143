#pragma once
// What every bench prints after its runs: each figure beside its floor, measured in the same
// binary, and the ratio against its goal. The reporter keeps one time per run name ("Step/200"):
// the median when the runs are repeated, else the single run, so the table prints the same
// way with or without --benchmark_repetitions.
//
// The closing lines start with "table:" and hold tab-separated columns (figure, its value, the
// floor, the ratio, the goal, met or not) for `./sugarcorn bench` to gather into one table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace sc::bench {

// The "min" statistic a bench asks for with ComputeStatistics("min", Quickest): other work on a
// shared machine only ever adds time, so growth is read from the quickest repetition.
inline double Quickest(const std::vector<double>& v) {
  double quickest = NAN;
  for (double x : v) quickest = std::isnan(quickest) || x < quickest ? x : quickest;
  return quickest;
}

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  struct Entry {
    double cpu = NAN;          // per iteration, in the run's own time unit
    double real = NAN;         // likewise
    double quickestCpu = NAN;  // the "min" statistic, where a bench asks for it
    std::map<std::string, double> counters;
    bool median = false;
  };

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min") {
        entries_[Name(r)].quickestCpu = r.GetAdjustedCPUTime();
        continue;
      }
      bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (!median && r.run_type != Run::RT_Iteration) continue;
      Entry& e = entries_[Name(r)];
      if (e.median && !median) continue;
      e.median = median;
      e.cpu = r.GetAdjustedCPUTime();
      e.real = r.GetAdjustedRealTime();
      e.counters.clear();
      for (const auto& [key, counter] : r.counters) e.counters[key] = counter.value;
    }
  }

  // CPU time per iteration (the median when repeated); NaN when the run is missing. CPU time,
  // as the other work on a shared machine stretches the wall clock.
  double Cpu(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? NAN : it->second.cpu;
  }
  // The quickest of the repetitions where the bench computes a "min" statistic (growth
  // between sizes is read from it: other work only ever adds time), else as Cpu.
  double QuickestCpu(const std::string& name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return NAN;
    return std::isnan(it->second.quickestCpu) ? it->second.cpu : it->second.quickestCpu;
  }
  double Counter(const std::string& name, const std::string& counter) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return NAN;
    auto c = it->second.counters.find(counter);
    return c == it->second.counters.end() ? NAN : c->second;
  }

 private:
  static std::string Name(const Run& r) {
    std::string name = r.run_name.function_name;
    if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
    return name;
  }
  std::map<std::string, Entry> entries_;
};

inline std::string Format(const char* format, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

// One line of the closing table: a figure and its floor as text, their ratio, and the goal
// that ratio is held to (at most `goal`; NaN for a figure shown without one).
// `goalText` is the goal as the table shows it, where "<= GOALx" would not say it.
inline void TableLine(const std::string& figure, const std::string& value, const std::string& floor,
                      double ratio, double goal, const std::string& goalText = "") {
  if (!goalText.empty()) {
    bool met = std::isfinite(ratio) && ratio <= goal;
    std::printf("table:\t%s\t%s\t%s\t%.2fx\t%s\t%s\n", figure.c_str(), value.c_str(), floor.c_str(),
                ratio, goalText.c_str(), met ? "met" : "MISSED");
    return;
  }
  if (std::isnan(goal)) {
    std::printf("table:\t%s\t%s\t%s\t%.2fx\t-\t-\n", figure.c_str(), value.c_str(), floor.c_str(),
                ratio);
    return;
  }
  bool met = std::isfinite(ratio) && ratio <= goal;
  std::printf("table:\t%s\t%s\t%s\t%.2fx\t<= %gx\t%s\n", figure.c_str(), value.c_str(),
              floor.c_str(), ratio, goal, met ? "met" : "MISSED");
}

// A bench's whole main: its runs, then its closing lines from what the reporter kept.
inline int RunAndPrint(int argc, char** argv, void (*closing)(const MedianReporter&)) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  closing(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace sc::bench
