/*
 * Turns the command line into one command and its exit status. RunCommandLine declares the
 * subcommands, with options bound to local variables, parses once, and then tests the subcommands
 * in turn; those that need the game's types fill a Registry first. The viewer comes in through
 * CommandHooks and may be absent: play then falls back to the autopilot and view refuses. Several
 * commands pass their status through PrintedWhole, which turns it into 2 when standard output
 * could not be written.
 */
#include "commands.h"

#include <fcntl.h>
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

#include "autopilot/play.h"
#include "autopilot/play.h"
#include "autopilot/soak.h"
#include "autopilot/soak.h"
#include "edit/edit_command.h"
#include "game_types.h"
#include "platform/files/registry.h"
#include "platform/files/registry.h"
#include "platform/files/scene_loader.h"
#include "platform/files/scene_loader.h"
#include "platform/files/setup_checks.h"
#include "run/reference.h"
#include "run/reference.h"
#include "run/runner.h"
#include "run/runner.h"
#include "run/script.h"
#include "run/script.h"
#include "run/script_paths.h"
#include "schema.h"
#include "suites/suite_commands.h"
#include "viewer/viewer.h"

namespace sc {

namespace {

// The raw string is printed as it stands: the backslash at a line's end is part of the example,
// not a continuation. The exit statuses listed here describe what the commands return, so a change
// to those needs a change here.
constexpr const char* kFooter = R"(
Examples:
  sugarcorn validate scenes/farm.json
  sugarcorn describe SimpleTriggerHandler
  sugarcorn run scenes/farm.json --seconds 5 --trace -
  sugarcorn run tests/scenarios/box_tween.scene.json \
      --script tests/scenarios/box_tween.script.json --trace box.trace.jsonl

Exit status: 0 done; 1 an expectation failed (or, with --strict, a fault happened);
2 bad input (a file that is missing or not JSON, an unknown name, a value of the wrong kind)
or a file that could not be written (a full disk, a closed output).
Scenes, scripts and traces are described in docs/scene-format.md.)";

// The script examples are full of double quotes, which a raw string holds unescaped. What would
// end it early is a closing parenthesis followed at once by a double quote; a quote before the
// parenthesis, as after quit, does not.
constexpr const char* kRunFooter = R"(
A script is JSON: {"dt": 0.02, "duration": 5, "steps": [ STEP, ... ]}. Each step has a time
("at": 1.5, or "every": 0.5 with "from" and "to", or "after": "quit") and one thing to do:
  {"at": 0.5, "press": "B"}                      {"at": 1, "hold": "H", "for": 0.5}
  {"at": 0, "joystick": [0, 1], "for": 2}        {"at": 1, "click": "Canvas/BackButton"}
  {"at": 1, "call": "GameManager:GameManager.MoveCamera", "arg": 1}
  {"at": 1, "set": "Player.position", "value": [1, 0, 2]}
  {"at": 2, "query": "Canvas/SugarCaneCount:TextLabel.text"}
  {"at": 2, "expect": "Player.position.y", "near": 0, "tolerance": 0.01}
  {"at": 3, "expectTrace": {"analytics": "social", "event": "level_achieved"}, "count": 1}
The trace has one JSON object a line: queries, expectations, analytics, log lines, faults,
and a summary. Without --trace nothing is written, but failed expectations and faults are
still shown here.

Exit status: 0 done; 1 an expectation failed (or, with --strict, a fault happened);
2 bad input, or a trace that could not be written. The full reference is docs/scene-format.md.)";

// Belongs to view alone, so only its help shows it. The first two examples go together: the script
// that view records is the one run then plays, with settings in memory so that stored state does
// not alter the replay.
constexpr const char* kViewFooter = R"(
In the window: drag with the mouse (or hold W A S D, the arrows) to move the joystick; keys go
to the game by their names (B, H, M, Space, the number row, ...); click the game's buttons.
A click that does not drag, or a right click, picks the object under the cursor for the
overlay. F1 shows or hides the overlay, F5 pauses, F6 plays one frame.

  sugarcorn view scenes/farm.json --record play.script.json
  sugarcorn run scenes/farm.json --script play.script.json --settings :memory: --trace -
  sugarcorn view scenes/farm.json --screenshot start.png --at 0 --screenshot later.png --at 3

With --screenshot no window shows: the run goes as fast as it can and each picture is the
state the frame at (or just after) its time left. The full reference is docs/scene-format.md.)";

// What a command printed reached its reader whole: a full disk or a device gone under the
// standard output is a failure (status 2), never a cut page that reads as a finished one.
int PrintedWhole(const char* command, int status) {
  // Text leaves std::cout first, then the C buffer flushed below; an error from a full disk may
  // not show before that second flush.
  std::cout.flush();
  // Cleared so that a value left by an earlier, unrelated call is not given as the reason.
  errno = 0;
  // The flush may succeed although an earlier write failed, so the stream's sticky error flag and
  // the state of std::cout are asked too.
  const bool whole = std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good();
  if (whole) return status;
  // The reason is known when this last flush met it, or when there is no output at all.
  const int why = errno != 0 ? errno : fcntl(STDOUT_FILENO, F_GETFD) < 0 ? EBADF : 0;
  std::cerr << "sugarcorn " << command << ": cannot write to standard output"
            << (why != 0 ? std::string(": ") + std::strerror(why) : std::string())
            << "; what it printed there is cut short\n";
  return 2;
}

// `play`: the window when there is a display and the viewer can open one, else headless with
// the autopilot (and always with --headless).
int PlayInWindowOrHeadless(const Registry& registry, PlayOptions play, const std::string& record,
                           const CommandHooks& hooks) {
  if (play.headless && !record.empty()) {
    std::cerr << "sugarcorn play: --record records a person's play in the window; with "
                 "--headless the autopilot plays\n";
    return 2;
  }
  if (!play.headless && HasDisplay() && hooks.view) {
    // A missing farm is not reported here: control falls through to Play, which looks again,
    // prints the message and returns 2.
    std::optional<std::filesystem::path> farm = BundledFarm();
    if (farm) {
      ViewOptions view;
      view.scene = farm->string();
      view.seconds = play.seconds;
      view.record = record;
      int status = hooks.view(registry, view, std::cout, std::cerr);
      // kNoWindow is a signal between the viewer and its callers, not an exit status; here it
      // means going on headless. Any other result, failure included, ends the command.
      if (status != kNoWindow) return status;
      play.whyHeadless = "no window could open";
    }
  } else if (!play.headless && !hooks.view) {
    // With a viewer but no display the reason stays empty, and Play words it as a missing display
    // itself.
    play.whyHeadless = "this build has no viewer";
  }
  if (!record.empty()) {
    std::cerr << "sugarcorn play: nothing to record: the autopilot plays headless\n";
  }
  return Play(registry, play, std::cout, std::cerr);
}

// A scene to check, and the scripts to check beside it.
struct ValidateItem {
  std::string scene;
  std::vector<std::string> scripts;
};

// `validate A.json --script a.script.json B.json ...`: each --script belongs to the scene
// before it; --strict anywhere. False (with a message) when the words do not make such a list.
bool ValidateItems(const std::vector<std::string>& words, std::vector<ValidateItem>& items,
                   bool& strict) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "--strict") {
      strict = true;
    } else if (w == "--script") {
      // A script needs a scene before it and a word after it. The second test also keeps the ++i
      // below inside the list.
      if (items.empty() || i + 1 == words.size()) {
        std::cerr << "sugarcorn validate: --script names a script after the scene it drives: "
                     "validate SCENE --script SCRIPT [SCENE --script SCRIPT ...]\n";
        return false;
      }
      items.back().scripts.push_back(words[++i]);
    } else if (w.size() > 1 && w[0] == '-') {
      std::cerr << "sugarcorn validate: unknown option " << w
                << " (validate takes --strict and scenes, each "
                   "with its scripts: SCENE [--script SCRIPT]...)\n";
      return false;
    } else {
      // Any other word opens a new scene, a lone dash too, and the scripts that follow attach to
      // it until the next scene.
      items.push_back({w, {}});
    }
  }
  if (items.empty()) {
    std::cerr << "sugarcorn validate: SCENE is required: validate SCENE [--script SCRIPT]...\n";
    return false;
  }
  return true;
}

// Checks each scene and then its scripts, going on after a bad file so that one call reports them
// all. For a scene with one warning and a script with two problems it prints "2 files, 1 clean, 2
// problems, 1 warning" and returns 2.
int Validate(const std::vector<std::string>& words) {
  std::vector<ValidateItem> items;
  bool strict = false;
  if (!ValidateItems(words, items, strict)) return 2;
  Registry registry;
  RegisterGameTypes(registry);
  size_t files = 0, clean = 0, problemCount = 0, warningCount = 0;
  // Called once for each file, scene or script, so the totals count scripts too. Lines about
  // problems go to standard error and the ok lines to standard output.
  auto report = [&](const std::string& path, const std::vector<FileProblem>& problems,
                    const std::vector<FileProblem>& warnings = {}) {
    ++files;
    for (const FileProblem& p : problems) std::cerr << p.Text() << "\n";
    // A warning is what a run would report; the file is still clean.
    for (const FileProblem& w : warnings) std::cerr << WarningText(w) << "\n";
    if (problems.empty()) {
      std::cout << path << ": ok" << (warnings.empty() ? "" : " (with warnings)") << "\n";
      ++clean;
    }
    problemCount += problems.size();
    warningCount += warnings.size();
  };
  for (const ValidateItem& item : items) {
    std::vector<FileProblem> warnings;
    std::vector<FileProblem> problems = ValidateSceneFile(registry, item.scene, warnings);
    if (problems.empty()) {
      std::vector<FileProblem> setup = SetupWarningsOfFile(registry, item.scene);
      warnings.insert(warnings.end(), setup.begin(), setup.end());
    }
    report(item.scene, problems, warnings);
    for (const std::string& script : item.scripts) {
      // A list of the script's own, which hides the scene's list: the scene's problems are already
      // reported and must not be counted again.
      std::vector<FileProblem> problems;
      std::optional<Script> parsed = ReadScript(script, registry, problems);
      // Paths are compared with the scene only once the script itself reads without problems;
      // otherwise the report holds just what ReadScript found.
      if (parsed && problems.empty())
        problems = CheckScriptPathsInFile(registry, item.scene, *parsed);
      report(script, problems);
    }
  }
  std::cout << "sugarcorn validate: " << files << (files == 1 ? " file, " : " files, ") << clean
            << " clean, " << problemCount << (problemCount == 1 ? " problem" : " problems");
  if (warningCount > 0) {
    std::cout << ", " << warningCount << (warningCount == 1 ? " warning" : " warnings");
  }
  std::cout << "\n";
  if (clean != files) return 2;
  // Problems have already returned 2 above, so --strict only matters for files that are clean but
  // carry warnings.
  return strict && warningCount > 0 ? 2 : 0;
}

int SchemaCommand(const std::string& kind) {
  Registry registry;
  RegisterGameTypes(registry);
  return PrintSchema(registry, kind, std::cout, std::cerr);
}

}  // namespace

// The variables below are bound to options by reference, so they must outlive app.parse and are
// read only after it. Those of a command that was not given keep their defaults.
int RunCommandLine(int argc, char** argv, const CommandHooks& hooks) {
  CLI::App app{
      "sugarcorn: the farming-and-cooking game, its scenes and its headless runner.\n"
      "Run a scene from a script and read back a trace of what happened, or check scenes."};
  app.footer(kFooter);
  // Exactly one subcommand must be given, which is what lets the code after the parse treat view
  // as the last case left.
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
            // CLI11 validators return an empty string for accepted text and a message otherwise.
            // Digits alone pass: 42 does, while -1, 1.5 and 0x10 are refused, as is an empty word.
            bool digits =
                !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            return digits ? std::string() : "expected a whole number, 0 or more, not " + text;
          },
          "N"));
  runCmd->add_option("--settings", run.settings,
                     "A settings store file to read and keep (default: one in memory, so a run "
                     "neither inherits nor leaves state)");
  runCmd->add_flag("--editor", run.editor,
                   "Run as the editor would: the editor flag set, each component's editor set-up "
                   "step after loading");
  runCmd->add_flag("--autopilot", autopilot,
                   "Let the autopilot play with the joystick and the back button");
  runCmd->add_flag("--strict", run.strict, "A fault fails the run (exit status 1)");
  runCmd->add_flag("--explain", run.explain,
                   "Write why not: a trace line each time a component turns something away, "
                   "naming its rule and the values it compared");

  CLI::App* validateCmd = app.add_subcommand(
      "validate",
      "Check scene files, and the scripts beside them, and report every problem in each "
      "(exit status 2 if any)");
  // The words of validate come back from remaining() in the order typed, which ValidateItems needs
  // to tie a script to the scene before it. Declared options would gather scenes and scripts into
  // separate lists and lose that order.
  validateCmd->allow_extras();
  validateCmd->footer(R"(
  sugarcorn validate [--strict] SCENE [--script SCRIPT]... [SCENE [--script SCRIPT]...]...

Each --script is read as a script that drives the scene before it: its steps, keys, paths and
value kinds are checked, as run would before playing it. A clean file prints FILE: ok; the last
line counts the files and the problems. A scene that loads is then checked for set-up
mistakes (a reference left out, a tool hung on the character itself, no object with the tag a
zone answers): each is a warning, and with --strict a warning makes the exit status 2.)");

  double playSeconds = 0;
  bool headless = false;
  std::string playRecord;
  CLI::App* playCmd = app.add_subcommand(
      "play",
      "Play the bundled farm: in a window when there is a display, else headless with the "
      "autopilot");
  playCmd->add_option("--seconds", playSeconds,
                      "Game seconds to play (default: until the autopilot is done, at most 600)");
  playCmd->add_flag("--headless", headless, "Play without a window, with the autopilot");
  playCmd->add_option("--record", playRecord,
                      "Write what you did in the window as a script that replays it");

  CLI::App* typesCmd =
      app.add_subcommand("types", "List every component type a scene may use, by folder");
  std::string describeName;
  CLI::App* describeCmd =
      app.add_subcommand("describe", "Show a component type: its fields, records and operations");
  describeCmd->add_option("TYPE", describeName, "The component type, as a scene names it")
      ->required();
  CLI::App* referenceCmd = app.add_subcommand(
      "reference", "Print the component reference page (docs/components.md) from the registry");

  std::string schemaKind;
  CLI::App* schemaCmd = app.add_subcommand(
      "schema",
      "Print the JSON Schema of scene files or scripts, for an editor to check and complete them");
  schemaCmd->add_option("KIND", schemaKind, "scene or script")->required();

  SoakOptions soak;
  CLI::App* soakCmd = app.add_subcommand(
      "soak",
      "Play the bundled farm for a long time with an autopilot that keeps playing, and report "
      "memory and counts at 1, 10 and 60 minutes of game time");
  // From 6 seconds to a whole day of game time. A value outside is a parse error, so Soak gets no
  // length of zero or less from here.
  soakCmd->add_option("--minutes", soak.minutes, "Minutes of game time (default 60)")
      ->check(CLI::Range(0.1, 24.0 * 60));
  soakCmd->add_option("--dt", soak.frameTime, "Seconds a frame takes (default 0.05)")
      ->check(CLI::Range(0.001, 0.1));

  ViewOptions view;
  double viewSeconds = 0;
  CLI::App* viewCmd = app.add_subcommand(
      "view", "Show a scene in a window and play it, or take pictures of it at set times");
  viewCmd->footer(kViewFooter);
  viewCmd->add_option("SCENE", view.scene, "The scene file")->required();
  viewCmd->add_option("--script", view.script, "A script to play while viewing");
  viewCmd
      ->add_option("--screenshot", view.screenshots,
                   "Save a PNG picture to this file (repeatable, each with its --at)")
      ->take_all()
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  // One value per occurrence, so the option does not swallow the words after it; repeated
  // occurrences are gathered in order. Two pictures therefore take two --screenshot and two --at,
  // as in the footer's example.
  viewCmd->add_option("--at", view.at, "When to take the picture, in seconds on the run's clock")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  viewCmd->add_option("--record", view.record,
                      "Write what you did as a script; sugarcorn run replays it exactly");
  viewCmd->add_option("--trace", view.trace, "Write the run's trace, as sugarcorn run does");
  viewCmd->add_option("--seconds", viewSeconds,
                      "How long the run lasts (default: the script's duration, else until you "
                      "close the window)");

  // Given the app before the parse, so that its subcommands are known when the words are read; Run
  // is asked for a result further down.
  SuiteCommands suites(app);
  EditOptions edit;
  CLI::App* editCmd = app.add_subcommand(
      "edit", "Change fields of a scene file, keeping the rest of its text as it was");
  editCmd->add_option("SCENE", edit.scene, "The scene file")->required();
  editCmd->add_option("--set", edit.sets, "PATH=VALUE, as a script's set writes it (repeatable)")
      ->required();
  editCmd->add_option("-o,--out", edit.out, "Where the edited scene goes (default: SCENE)");
  editCmd->footer(R"(
  sugarcorn edit scenes/farm.json --set 'Player:CharacterMover.speed=6' \
      --set 'material:Egg._Color=[1, 0.9, 0.7, 1]' --set 'Sign:TextLabel.text=Barn'

Each value is JSON, as a scene writes it (text that is not JSON is taken as text). Only the
edited values change in the file; a mistake writes nothing (status 2).)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports a help request as an exception as well. The call prints the help or the error;
    // help gives 0, and the library's various error codes all become the 2 that the footer
    // promises.
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }

  if (runCmd->parsed()) {
    Registry registry;
    RegisterGameTypes(registry);
    // The autopilot needs its hook set before the start and advances the runner frame by frame
    // itself, so this path does not go through Runner::Run.
    if (autopilot) return RunWithAutopilot(registry, run, std::cerr);
    Runner runner(registry, run, std::cerr);
    return runner.Run();
  }
  if (validateCmd->parsed()) return PrintedWhole("validate", Validate(validateCmd->remaining()));
  // An empty result means that the command was not one of the suites', and the search goes on.
  if (std::optional<int> status = suites.Run()) return PrintedWhole("suites", *status);
  if (typesCmd->parsed() || describeCmd->parsed() || referenceCmd->parsed()) {
    Registry registry;
    RegisterGameTypes(registry);
    if (typesCmd->parsed()) {
      WriteTypeList(registry, std::cout);
      return PrintedWhole("types", 0);
    }
    if (referenceCmd->parsed()) {
      std::cout << ComponentsPage(registry);
      return PrintedWhole("reference", 0);
    }
    return PrintedWhole("describe",
                        DescribeType(registry, describeName, std::cout, std::cerr) ? 0 : 2);
  }
  if (editCmd->parsed()) {
    Registry registry;
    RegisterGameTypes(registry);
    return PrintedWhole("edit", EditScene(registry, edit, std::cout, std::cerr));
  }
  if (schemaCmd->parsed()) return SchemaCommand(schemaKind);
  if (soakCmd->parsed()) {
    std::optional<std::filesystem::path> farm = BundledFarm();
    if (!farm) {
      std::cerr << "sugarcorn soak: scenes/farm.json not found (run from the source folder)\n";
      return 2;
    }
    Registry registry;
    RegisterGameTypes(registry);
    soak.scene = farm->string();
    return PrintedWhole("soak", Soak(registry, soak, std::cout));
  }
  if (playCmd->parsed()) {
    Registry registry;
    RegisterGameTypes(registry);
    PlayOptions play;
    // Left unset unless typed: an unset length lets a headless play go on until the autopilot is
    // done, while a typed 0 reaches Play and is refused there.
    if (playCmd->count("--seconds") > 0) play.seconds = playSeconds;
    play.headless = headless;
    return PrintedWhole("play", PlayInWindowOrHeadless(registry, play, playRecord, hooks));
  }
  // What is left is view. Testing the hook only here lets the other commands work without a
  // viewer.
  if (!hooks.view) {
    std::cerr << "sugarcorn view: this build has no viewer (it needs libsdl2-dev, libimgui-dev "
                 "and OpenGL at build time; ./sugarcorn installs them); for now use\n"
              << "  sugarcorn run SCENE --script SCRIPT --trace -\n";
    return 2;
  }
  if (viewCmd->count("--seconds") > 0) view.seconds = viewSeconds;
  Registry registry;
  RegisterGameTypes(registry);
  int status = hooks.view(registry, view, std::cout, std::cerr);
  // Unlike play, view has nothing to fall back on, so kNoWindow becomes the ordinary failure
  // status 2.
  return PrintedWhole("view", status == kNoWindow ? 2 : status);
}

}  // namespace sc
