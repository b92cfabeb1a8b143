/*
 * Finds misspelt object and component names in a script before the first frame, by following its
 * step paths through a loaded scene. CheckScriptPathsInFile builds that scene from a file and
 * hands it to CheckScriptPaths, which passes over steps without a path and steps that would run in
 * another scene. PathChecker gathers the scene's names once, then reports a missing object unless
 * a copy could bear its name.
 */
#include "run/script_paths.h"

#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/files/registry.h"
#include "platform/files/scene_loader.h"
#include "platform/files/scene_path.h"
#include "run/script.h"

namespace sc {

namespace {

// The key under which the step's path stands, so that a problem can point at it; null means the
// kind has no path and the step is skipped.
const char* PathKey(StepKind kind) {
  switch (kind) {
    case StepKind::Call:
      return "call";
    case StepKind::Set:
      return "set";
    case StepKind::Click:
      return "click";
    case StepKind::Destroy:
      return "destroy";
    case StepKind::Query:
      return "query";
    case StepKind::Watch:
      return "watch";
    case StepKind::Expect:
      return "expect";
    default:
      return nullptr;
  }
}

void Names(const GameObject& o, std::set<std::string, std::less<>>& out) {
  out.insert(o.name());
  for (const Transform* c : o.transform().children()) Names(c->gameObject(), out);
}

// Build it after the scene is loaded: the name set is filled once, in the constructor.
class PathChecker {
 public:
  explicit PathChecker(Scene& scene) : scene_(scene) {
    for (const GameObject* r : scene.roots()) Names(*r, copyable_);
    for (const GameObject* t : scene.templates()) Names(*t, copyable_);
  }

  // Why the path holds a typo; empty when it may be right.
  std::string Check(const QueryPath& path) {
    if (path.start) return Check(*path.start);
    if (path.kind != QueryPath::Kind::Object || path.objectPath.empty()) return "";
    const std::string& text = path.objectPath;
    GameObject* object = nullptr;
    // Farm/Field1/Crop[2] is tried as Farm, Farm/Field1, then whole, so the message names the
    // first part that fails. The break on npos must come before the next find, where npos + 1
    // would wrap to 0.
    for (size_t end = text.find('/');; end = text.find('/', end + 1)) {
      std::string prefix = text.substr(0, end);
      std::string error;
      object = FindObject(scene_, prefix, nullptr, &error);
      if (!object) return Missing(prefix, error);
      if (end == std::string::npos) break;
    }
    if (!path.hasComponent()) return "";
    // Type[1] is looked up as Type, so an index past the components is not reported.
    std::string typeName = path.component.substr(0, path.component.find('['));
    std::string error;
    if (FindComponent(scene_, *object, typeName, &error)) return "";
    return text + " has no " + typeName + Carried(*object);
  }

 private:
  // A step that names no object: a typo, unless a copy made at run time could bear the name
  // (a copy is named after what it copies).
  std::string Missing(const std::string& prefix, const std::string& error) {
    // Relies on the opening words of FindObject's message: another wording would let missing names
    // through.
    if (error.rfind("no object named", 0) != 0) return "";  // an index that leads nowhere yet
    std::string last =
        prefix.substr(prefix.rfind('/') == std::string::npos ? 0 : prefix.rfind('/') + 1);
    last = last.substr(0, last.find('['));
    if (copyable_.count(last)) return "";
    return prefix + ": " + error;
  }

  static std::string Carried(const GameObject& o) {
    std::string list;
    for (const auto& c : o.components()) list += (list.empty() ? "" : ", ") + c->type().name;
    return list.empty() ? " (it has no components)" : " (it has " + list + ")";
  }

  Scene& scene_;
  std::set<std::string, std::less<>> copyable_;
};

constexpr double kNever = std::numeric_limits<double>::infinity();

// When the script first changes the scene (kNever when it does not).
double FirstSceneChange(const Script& script) {
  // A loadScene after the quit cannot affect timed steps, so it is passed over; a repeating one
  // counts from its first time.
  double first = kNever;
  for (const Step& s : script.steps) {
    if (s.kind == StepKind::LoadScene)
      first = std::min(first, s.timing == StepTiming::AfterQuit ? first : s.at);
  }
  return first;
}

}  // namespace

std::vector<FileProblem> CheckScriptPaths(Scene& scene, const Script& script) {
  std::vector<FileProblem> problems;
  PathChecker checker(scene);
  double change = FirstSceneChange(script);
  for (const Step& step : script.steps) {
    const char* key = PathKey(step.kind);
    // With a loadScene at 5, a step at 4.9 is checked and one at 5 is not. After-quit steps are
    // checked only when no timed load exists.
    bool later = step.timing == StepTiming::AfterQuit ? change < kNever : step.at >= change;
    if (!key || later) continue;
    std::string why = checker.Check(step.path);
    if (why.empty()) continue;
    problems.push_back({script.file, JsonPathKey(step.where, key), why});
  }
  if (problems.empty()) return problems;
  // Read again for the places: only a script with a typo pays for it.
  std::ifstream in(script.file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  PlaceProblems(text.str(), problems);
  return problems;
}

std::vector<FileProblem> CheckScriptPathsInFile(const Registry& registry,
                                                const std::string& scenePath,
                                                const Script& script) {
  std::vector<FileProblem> problems;
  std::optional<Json> doc = ReadSceneFile(scenePath, problems);
  // Empty here means not checked, not free of typos.
  if (!doc) return {};
  Scene scene(registry, ReadSceneSettings(*doc, scenePath, problems));
  if (!LoadSceneContent(scene, *doc, scenePath, problems) || !problems.empty()) return {};
  return CheckScriptPaths(scene, script);
}

}  // namespace sc
