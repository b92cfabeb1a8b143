#include "suites/suite_commands.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "game_types.h"
#include "platform/files/registry.h"
#include "suites/sweep.h"
#include "suites/sweep_merge.h"
#include "suites/sweep_plot.h"
#include "suites/test_scenes.h"

namespace sc {

namespace {

constexpr const char* kTestScenesFooter = R"(
  sugarcorn test-scenes tests/scenarios/
  sugarcorn test-scenes a.scene.json b.json --script b.script.json -j 4 --junit results.xml

A folder holds every NAME.scene.json in it and below, each run with the NAME.script.json beside
it; a scene file names itself and the script beside it; SCENE --script SCRIPT is a pair of any
names. One line a case, in name order: ok or FAILED, its time, and what failed first; then
"N passed, M failed". Exit status: 0 all passed; 1 a case failed; 2 a case was bad input (its
run exits 2, or its script is missing) or the arguments are.)";

constexpr const char* kSweepFooter = R"(
  sugarcorn sweep scenes/farm.json --vary 'Player:PlayerMovement.speed=4,6,8' --seeds 5 \
      --seconds 60 --out results.csv

Each --vary is set at time 0 of every run as a script's set step would be; the grid is every
combination of the values, each played with seeds 1..N. One CSV row a run, in grid order
(the first --vary changes slowest, the seed fastest), the same bytes whatever -j. Exit status:
0 every run made its row; 2 bad input (a --vary path or value the scene cannot take, a file
that is not this sweep's), or a run that gave no row.)";

}  // namespace

struct SuiteCommands::Parsed {
  CLI::App* testScenes = nullptr;
  CLI::App* sweep = nullptr;
  CLI::App* merge = nullptr;
  CLI::App* plot = nullptr;
  TestScenesOptions tests;
  SweepOptions sweepOptions;
  std::vector<std::string> mergeFiles;
  PlotOptions plotOptions;
};

SuiteCommands::SuiteCommands(CLI::App& app) : parsed_(std::make_unique<Parsed>()) {
  Parsed& p = *parsed_;
  p.testScenes = app.add_subcommand(
      "test-scenes", "Run every scene and script pair under the paths, many at once");
  p.testScenes->footer(kTestScenesFooter);
  p.testScenes->allow_extras();
  p.testScenes->add_option("-j,--jobs", p.tests.jobs, "Runs at once (default: the processors)")
      ->check(CLI::Range(1, 4096));
  p.testScenes->add_option("--junit", p.tests.junit, "Write the results as JUnit XML");
  p.testScenes->add_option("--keep-traces", p.tests.keepTraces,
                           "Keep each case's trace in this folder");
  p.testScenes->add_option("--shard", p.tests.shard, "Run only share I of N (0/4 .. 3/4)");

  SweepOptions& s = p.sweepOptions;
  p.sweep = app.add_subcommand(
      "sweep", "Play a scene with the autopilot over a grid of values and seeds; a CSV row a run");
  p.sweep->footer(kSweepFooter);
  p.sweep->add_option("SCENE", s.scene, "The scene file")->required();
  p.sweep->add_option("--vary", s.vary, "PATH=VALUE,VALUE,... set at time 0 (repeatable)")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  p.sweep->add_option("--seeds", s.seeds, "Play each combination with seeds 1..N (default 1)");
  p.sweep->add_option("--seconds", s.seconds, "Game seconds a run (default 60)");
  p.sweep->add_option("-j,--jobs", s.jobs, "Runs at once (default: the processors)")
      ->check(CLI::Range(1, 4096));
  p.sweep->add_option("--shard", s.shard, "Make only share I of N of the runs (0/4 .. 3/4)");
  p.sweep->add_option("--out", s.out, "The CSV file (default: standard output)");
  p.sweep->add_flag("--resume", s.resume, "Go on with --out's rows, making only the runs missing");
  p.sweep->add_option("--run", s.run, "Make only run R of the grid, here, and print its figures");

  p.merge = app.add_subcommand(
      "sweep-merge", "Join the CSV files of a sweep's shards into the one a whole run writes");
  p.merge->add_option("FILES", p.mergeFiles, "The shards' CSV files")->required();

  PlotOptions& o = p.plotOptions;
  p.plot = app.add_subcommand("sweep-plot",
                              "Draw one figure of a sweep against a varied value, as an SVG file");
  p.plot->add_option("CSV", o.csv, "The sweep's CSV file")->required();
  p.plot->add_option("--x", o.x, "The varied column (a --vary path)")->required();
  p.plot->add_option("--y", o.y, "The figure's column (\"glasses filled\")")->required();
  p.plot->add_option("-o,--out", o.out, "The SVG file")->required();
}

SuiteCommands::~SuiteCommands() = default;

std::optional<int> SuiteCommands::Run() const {
  const Parsed& p = *parsed_;
  if (p.merge->parsed()) return SweepMerge(p.mergeFiles, std::cout, std::cerr);
  if (p.plot->parsed()) return SweepPlot(p.plotOptions, std::cerr);
  if (!p.testScenes->parsed() && !p.sweep->parsed()) return std::nullopt;
  if (p.sweep->parsed()) {
    Registry registry;
    RegisterGameTypes(registry);
    return Sweep(registry, p.sweepOptions, std::cout, std::cerr);
  }
  TestScenesOptions tests = p.tests;
  tests.words = p.testScenes->remaining();
  return TestScenes(tests, std::cout, std::cerr);
}

}  // namespace sc
