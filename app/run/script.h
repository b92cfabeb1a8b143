#pragma once
// Script files: what a tester asks of a run, step by step (see docs/scene-format.md).
// Parsing checks everything a step can be checked for before the scene exists: its kind and
// keys, its time, key names, value kinds, path syntax, component types, member and operation
// names, argument counts and kinds, and wanted values against what their paths read. What depends
// on the scene (does the object exist now?) is checked when the step runs.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/files/query_path.h"
#include "platform/files/scene_file_text.h"

namespace sc {

class Registry;
struct OpInfo;
struct TypeInfo;

inline constexpr JsonLimits kScriptLimits{4u << 20, 128};

enum class StepKind {
  Press,
  Hold,
  Joystick,
  Call,
  Set,
  Click,
  Destroy,
  LoadScene,
  Query,
  Watch,
  Expect,
  ExpectTrace,
  Quit
};
enum class StepTiming { At, Every, AfterQuit };
enum class Comparison { Equals, NotEquals, Near, Bounds };

// NOLINTNEXTLINE(bugprone-exception-escape): only the JSON values' freeing, out of memory
struct Step {
  std::string where;            // "steps[3]", for messages
  size_t line = 0, column = 0;  // where the step stands in its file (0: unknown)
  StepKind kind = StepKind::Query;

  // ---- When
  StepTiming timing = StepTiming::At;
  double at = 0;             // At; for Every, `from`
  double every = 0;          // Every
  std::optional<double> to;  // Every; the end of the run when absent

  // ---- press, hold, joystick
  Key key = Key::A;
  Vec2 stick;
  double length = 0;  // `for`

  // ---- call, set, click, destroy, query, watch, expect
  QueryPath path;
  std::vector<Json> args;  // call
  bool argList = false;    // call: given as "args", not "arg"
  Json value;              // set

  std::string sceneFile;  // loadScene, already resolved against the script's folder
  std::string sceneName;  // loadScene, as written

  // ---- expect
  Comparison comparison = Comparison::Equals;
  Json wanted;
  double tolerance = 1e-4;
  std::optional<double> atLeast, atMost;

  // ---- expectTrace
  Json pattern;
  int64_t count = 1;

  bool isExpectation() const { return kind == StepKind::Expect || kind == StepKind::ExpectTrace; }
};

struct Script {
  std::string file;
  std::optional<double> dt, duration;
  std::vector<std::pair<std::string, int>> store;
  std::vector<Step> steps;
};

// Limits that keep a run finite whatever a script or command line asks.
inline constexpr double kMinFrameTime = 1e-4, kMaxFrameTime = 1;
inline constexpr double kMaxDuration = 1e6;
inline constexpr int64_t kMaxFrames = 10'000'000;
inline constexpr int64_t kMaxRepeats = 1'000'000;

// The keys a script may have, from the one list the parser reads (for the schema): the
// top-level keys, the time keys, and each step kind with its own keys (its name first).
std::vector<std::string> ScriptKeys();
std::vector<std::string> StepTimeKeys();
std::vector<std::vector<std::string>> StepKindKeys();

// The operation `name` of `type` that takes `arity` arguments: operations may share a name
// (overloads), so the one whose argument count fits is chosen; else the first of that name.
const OpInfo* FindOperation(const Registry& registry, const TypeInfo& type, std::string_view name,
                            size_t arity);

// Every key a script may hold: its own keys, step times, step kinds and their keys (for tools
// that list names, such as fuzzing).
std::vector<std::string> ScriptWords();

std::optional<Script> ReadScript(const std::string& path, const Registry& registry,
                                 std::vector<FileProblem>& problems);
std::optional<Script> ParseScript(const Json& doc, const std::string& file,
                                  const Registry& registry, std::vector<FileProblem>& problems);

}  // namespace sc
