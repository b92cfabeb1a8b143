#include "commands.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "game_types.h"
#include "platform/registry.h"
#include "platform/scene_loader.h"
#include "play.h"
#include "runner.h"
#include "script.h"

namespace sc {

namespace {

constexpr const char* kFooter = R"(
Examples:
  sugarcorn validate scenes/farm.json
  sugarcorn run scenes/farm.json --seconds 5 --trace -
  sugarcorn run tests/scenarios/box_tween.scene.json \
      --script tests/scenarios/box_tween.script.json --trace box.trace.jsonl

Exit status: 0 done; 1 an expectation failed (or, with --strict, a fault happened);
2 bad input (a file that is missing or not JSON, an unknown name, a value of the wrong kind).
Scenes, scripts and traces are described in docs/scene-format.md.)";

constexpr const char* kRunFooter = R"(
A script is JSON: {"dt": 0.02, "duration": 5, "steps": [ STEP, ... ]}. Each step has a time
("at": 1.5, or "every": 0.5 with "from" and "to", or "after": "quit") and one thing to do:
  {"at": 0.5, "press": "B"}                      {"at": 1, "hold": "H", "for": 0.5}
  {"at": 0, "joystick": [0, 1], "for": 2}        {"at": 1, "click": "Canvas/BackButton"}
  {"at": 1, "call": "GameManager:GameManager.MoveCamera", "arg": 1}
  {"at": 1, "set": "Player.position", "value": [1, 0, 2]}
  {"at": 2, "query": "Canvas/SugarCount:TextLabel.text"}
  {"at": 2, "expect": "Player.position.y", "near": 0, "tolerance": 0.01}
  {"at": 3, "expectTrace": {"analytics": "social", "event": "level_achieved"}, "count": 1}
The trace has one JSON object a line: queries, expectations, analytics, log lines, faults,
and a summary. Without --trace nothing is written, but failed expectations and faults are
still shown here.

Exit status: 0 done; 1 an expectation failed (or, with --strict, a fault happened);
2 bad input. The full reference is docs/scene-format.md.)";

int NotAvailable(const std::string& what) {
  std::cerr << "sugarcorn: " << what << " is not available yet; for now use\n"
            << "  sugarcorn run SCENE --script SCRIPT --trace -\n";
  return 2;
}

// A scene to check, and the scripts to check beside it.
struct ValidateItem {
  std::string scene;
  std::vector<std::string> scripts;
};

// `validate A.json --script a.script.json B.json ...`: each --script belongs to the scene
// before it. False (with a message) when the words do not make such a list.
bool ValidateItems(const std::vector<std::string>& words, std::vector<ValidateItem>& items) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "--script") {
      if (items.empty() || i + 1 == words.size()) {
        std::cerr << "sugarcorn validate: --script names a script after the scene it drives: "
                     "validate SCENE --script SCRIPT [SCENE --script SCRIPT ...]\n";
        return false;
      }
      items.back().scripts.push_back(words[++i]);
    } else if (w.size() > 1 && w[0] == '-') {
      std::cerr << "sugarcorn validate: unknown option " << w
                << " (validate takes scenes, each "
                   "with its scripts: SCENE [--script SCRIPT]...)\n";
      return false;
    } else {
      items.push_back({w, {}});
    }
  }
  if (items.empty()) {
    std::cerr << "sugarcorn validate: SCENE is required: validate SCENE [--script SCRIPT]...\n";
    return false;
  }
  return true;
}

int Validate(const std::vector<std::string>& words) {
  std::vector<ValidateItem> items;
  if (!ValidateItems(words, items)) return 2;
  Registry registry;
  RegisterGameTypes(registry);
  size_t files = 0, clean = 0, problemCount = 0;
  auto report = [&](const std::string& path, const std::vector<FileProblem>& problems) {
    ++files;
    for (const FileProblem& p : problems) std::cerr << p.Text() << "\n";
    if (problems.empty()) {
      std::cout << path << ": ok\n";
      ++clean;
    }
    problemCount += problems.size();
  };
  for (const ValidateItem& item : items) {
    report(item.scene, ValidateSceneFile(registry, item.scene));
    for (const std::string& script : item.scripts) {
      std::vector<FileProblem> problems;
      ReadScript(script, registry, problems);
      report(script, problems);
    }
  }
  std::cout << "sugarcorn validate: " << files << (files == 1 ? " file, " : " files, ") << clean
            << " clean, " << problemCount << (problemCount == 1 ? " problem" : " problems") << "\n";
  return clean == files ? 0 : 2;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  CLI::App app{
      "sugarcorn: the farming-and-cooking game, its scenes and its headless runner.\n"
      "Run a scene from a script and read back a trace of what happened, or check scenes."};
  app.footer(kFooter);
  app.require_subcommand(1);

  RunOptions run;
  bool autopilot = false;
  CLI::App* runCmd = app.add_subcommand(
      "run", "Load a scene, play a script against it frame by frame, write a trace");
  runCmd->footer(kRunFooter);
  runCmd->add_option("SCENE", run.scene, "The scene file (JSON)")->required();
  runCmd->add_option("--script", run.script,
                     "The script: inputs, calls and expectations at set times");
  runCmd->add_option("--trace", run.trace,
                     "Where the trace goes, one JSON object a line; - for the screen");
  runCmd->add_option("--dt", run.dt, "Seconds a frame takes (default: the script's dt, or 1/60)");
  runCmd->add_option("--seconds", run.seconds,
                     "How long the run lasts (default: the script's duration, or 10)");
  runCmd->add_option("--seed", run.seed, "Seed of the random source (default: the scene's)")
      ->check(CLI::Validator(
          [](const std::string& text) {
            bool digits =
                !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            return digits ? std::string() : "expected a whole number, 0 or more, not " + text;
          },
          "N"));
  runCmd->add_option("--settings", run.settings,
                     "The settings store file (default: in your data folder); :memory: keeps "
                     "nothing");
  runCmd->add_flag("--editor", run.editor,
                   "Run as the editor would: the editor flag set, each component's editor set-up "
                   "step after loading");
  runCmd->add_flag("--autopilot", autopilot,
                   "Let the autopilot play with the joystick and the back button");
  runCmd->add_flag("--strict", run.strict, "A fault fails the run (exit status 1)");

  CLI::App* validateCmd = app.add_subcommand(
      "validate",
      "Check scene files, and the scripts beside them, and report every problem in each "
      "(exit status 2 if any)");
  validateCmd->allow_extras();
  validateCmd->footer(R"(
  sugarcorn validate SCENE [--script SCRIPT]... [SCENE [--script SCRIPT]...]...

Each --script is read as a script that drives the scene before it: its steps, keys, paths and
value kinds are checked, as run would before playing it. A clean file prints FILE: ok; the last
line counts the files and the problems.)");

  double playSeconds = 0;
  bool headless = false;
  CLI::App* playCmd = app.add_subcommand(
      "play", "Play the bundled farm; for now always headless, with the autopilot");
  playCmd->add_option("--seconds", playSeconds, "How long to play");
  playCmd->add_flag("--headless", headless, "Play without a window, with the autopilot");

  std::string viewScene, viewScript, screenshot;
  double screenshotAt = 0;
  CLI::App* viewCmd = app.add_subcommand("view", "Show a scene in a window (not available yet)");
  viewCmd->add_option("SCENE", viewScene, "The scene file")->required();
  viewCmd->add_option("--script", viewScript, "A script to play while viewing");
  viewCmd->add_option("--screenshot", screenshot, "Save a picture to this file");
  viewCmd->add_option("--at", screenshotAt, "When to take the picture, in seconds");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }

  if (runCmd->parsed()) {
    Registry registry;
    RegisterGameTypes(registry);
    if (autopilot) return RunWithAutopilot(registry, run, std::cerr);
    Runner runner(registry, run, std::cerr);
    return runner.Run();
  }
  if (validateCmd->parsed()) return Validate(validateCmd->remaining());
  if (playCmd->parsed()) {
    Registry registry;
    RegisterGameTypes(registry);
    PlayOptions play;
    if (playCmd->count("--seconds") > 0) play.seconds = playSeconds;
    play.headless = headless;
    return Play(registry, play, std::cout, std::cerr);
  }
  return NotAvailable("view");
}

}  // namespace sc
