/*
 * Turns one combination of varied values into script steps, and plays one run with such steps to
 * get its figures. VarySteps builds a small script document and passes it through the script
 * parser, so its checks apply to --vary as well. PlaySweepRun makes a new runner and autopilot for
 * each call, injects the steps before the first frame and advances until the runner is finished.
 */
#include "suites/sweep_run.h"

#include <cstdlib>
#include <ostream>
#include <sstream>

#include "autopilot/autopilot.h"
#include "platform/core/scene.h"
#include "run/runner.h"

namespace sc {

namespace {

// "steps[3].set" -> 3
size_t StepIndex(const std::string& where) {
  size_t open = where.find('[');
  if (open == std::string::npos) return 0;
  return static_cast<size_t>(std::strtoull(where.c_str() + open + 1, nullptr, 10));
}

}  // namespace

std::optional<std::vector<Step>> VarySteps(const Registry& registry,
                                           const std::vector<Vary>& varies,
                                           const std::vector<size_t>& at,
                                           std::vector<std::string>& problems) {
  Json doc = {{"steps", Json::array()}};
  for (size_t i = 0; i < varies.size(); ++i) {
    // One step for each vary, in the same order: this is what lets a step's index find its vary in
    // the messages below.
    doc["steps"].push_back(
        {{"at", 0}, {"set", varies[i].path}, {"value", varies[i].values[at[i]]}});
  }
  std::vector<FileProblem> found;
  std::optional<Script> script = ParseScript(doc, "--vary", registry, found);
  for (const FileProblem& p : found) {
    size_t i = StepIndex(p.where);
    std::string text = i < varies.size() ? varies[i].text : p.where;
    problems.push_back("--vary '" + text + "': " + p.message);
  }
  // A script that parsed but came with problems is refused as well.
  if (!script || !found.empty()) return std::nullopt;
  for (size_t i = 0; i < script->steps.size(); ++i) {
    // The steps came from a document built here, so the option's text replaces their place in it
    // for later messages.
    script->steps[i].where = "--vary '" + varies[i].text + "'";
    script->steps[i].line = 0;
  }
  return std::move(script->steps);
}

std::optional<Figures> PlaySweepRun(const Registry& registry, const SweepRun& run,
                                    std::ostream& err) {
  RunOptions options;
  options.scene = run.scene;
  options.settings = ":memory:";
  options.dt = 1.0 / 60;
  options.seconds = run.seconds;
  options.seed = run.seed;
  // The runner's closing line is not a figure; only what went wrong is passed on.
  std::ostringstream messages;
  Runner runner(registry, options, messages);
  Autopilot pilot;
  // The hook refers to the local pilot, whose state RunFigures reads after the run.
  runner.SetBeforeFrame([&pilot](Scene& scene, int64_t) { pilot.BeforeFrame(scene); });
  if (runner.Start()) {
    for (const Step& s : run.sets) runner.Inject(s);
    while (!runner.finished()) runner.Advance();
  }
  // Finish is called even when Start failed, since its status tells bad input (2) from the rest.
  // Any other status still gives figures, faults included.
  int status = runner.Finish();
  if (status == 2) {
    err << messages.str();
    return std::nullopt;
  }
  // The runner may have no scene, in which case the time is 0.
  double gameTime = runner.scene() ? runner.scene()->time().time : 0;
  return RunFigures(pilot, runner.faults(), runner.frame(), gameTime);
}

}  // namespace sc
