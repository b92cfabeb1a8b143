/*
 * Turns a script's JSON into a list of checked steps, reporting mistakes before a scene exists.
 * ReadScript reads the file and hands the document to ParseScript, which checks the top-level keys
 * and passes the steps one by one to a single StepParser. The parser finds the step's kind in
 * kStepKinds, checks its keys and time, then its own values against the registry. Problems gather
 * in one shared list, so a single reading can report many; if it grew, no script is returned. What
 * depends on live objects is left for the run.
 */
#include "run/script.h"

// What is where:
//   step kinds          kStepKinds: every kind's name and keys, the one list
//   top level           ParseScript: dt, duration, store, steps; note and _keys are comments
//   one step            StepParser::Parse: its kind, then its time, then its own keys
//   kinds               Input, Call (arguments against the operation), Expect (the wanted
//                       value against the path's kind), ExpectTrace

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <tuple>

#include "platform/files/registry.h"
#include "platform/view/ui.h"
#include "run/path_kind.h"

namespace sc {

namespace {

// Every step kind: its name in a script and the keys it may have besides its time. The one
// list the parser, its messages and the reference read.
struct StepKindEntry {
  StepKind kind;
  const char* name;
  // Must include the kind's own name, because Parse reports a key that is neither here nor among
  // the timing keys.
  std::initializer_list<const char*> keys;
};
// A new kind needs a row here and a case in StepParser::Parse; without the row its name is an
// unknown key.
const StepKindEntry kStepKinds[] = {
    {StepKind::Press, "press", {"press"}},
    {StepKind::Hold, "hold", {"hold", "for"}},
    {StepKind::Joystick, "joystick", {"joystick", "for"}},
    {StepKind::Call, "call", {"call", "arg", "args"}},
    {StepKind::Set, "set", {"set", "value"}},
    {StepKind::Click, "click", {"click"}},
    {StepKind::Destroy, "destroy", {"destroy"}},
    {StepKind::LoadScene, "loadScene", {"loadScene"}},
    {StepKind::Query, "query", {"query"}},
    {StepKind::Watch, "watch", {"watch"}},
    {StepKind::Expect,
     "expect",
     {"expect", "equals", "notEquals", "near", "tolerance", "atLeast", "atMost"}},
    {StepKind::ExpectTrace, "expectTrace", {"expectTrace", "count"}},
    {StepKind::Quit, "quit", {"quit"}},
};
// Allowed on a step of any kind as far as the key check goes; Timing then decides which go
// together. The unknown-key message in Parse spells these names out by hand, so a change here must
// be made there too.
constexpr std::initializer_list<const char*> kTimingKeys = {"at", "every", "from", "to", "after"};
constexpr std::initializer_list<const char*> kScriptKeys = {"dt", "duration", "store", "steps",
                                                            "note"};

// Returns a pointer into the static table, or null when the name is no step kind. Parse uses the
// null to tell a kind's key from the other keys.
const StepKindEntry* KindNamed(std::string_view name) {
  for (const StepKindEntry& k : kStepKinds) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

std::vector<std::string> KindNames() {
  std::vector<std::string> names;
  for (const StepKindEntry& k : kStepKinds) names.push_back(k.name);
  return names;
}

// Every key any step may have: a stray key is most likely a slip of one of these.
std::vector<std::string> AllStepKeys() {
  std::vector<std::string> keys(kTimingKeys.begin(), kTimingKeys.end());
  for (const StepKindEntry& k : kStepKinds) keys.insert(keys.end(), k.keys.begin(), k.keys.end());
  return keys;
}

// A top-level key that is a comment: `note`, or one starting with "_" or "note".
bool IsCommentKey(const std::string& key) {
  // rfind with position 0 can match only at the start, which makes it a prefix test: "notes" and
  // "_keys" pass, "my_note" does not.
  return key.rfind('_', 0) == 0 || key.rfind("note", 0) == 0;
}

// Checks call arguments against an operation's parameters before the scene exists: kinds,
// enumeration names, record fields and the shape of references (what they name is the
// scene's, and is checked when the step runs).
class ArgumentCheck final : public ValueContext {
 public:
  explicit ArgumentCheck(const Registry& registry) : registry_(registry) {}
  const Registry& registry() const override { return registry_; }
  // There is no scene yet while a script is parsed, so resolvers run against this context must
  // cope with a null scene and null slots.
  Scene* scene() override { return nullptr; }
  const SlotTable* slots() const override { return nullptr; }
  // Checks only the form of a reference and hands back an empty handle, which must not be used as
  // a result. StepParser::Call drops what the resolver returns and looks only at failed().
  Handle ResolveRef(const Json& j, SlotTable::Kind kind, std::type_index,
                    bool (*)(const void*)) override {
    auto text = [&](const char* key) { return j.contains(key) && j[key].is_string(); };
    // An empty object or anything that is no object fails at once. The loop then accepts only the
    // four known keys, so {"ref": "A", "size": 1} is refused.
    bool ok = j.is_object() && !j.empty();
    for (auto it = ok ? j.begin() : j.end(); ok && it != j.end(); ++it) {
      ok = IsOneOf(it.key(), {"ref", "component", "template", "material"});
    }
    if (kind == SlotTable::Kind::Material) {
      if (!ok || !text("material"))
        Error("expected a material {\"material\": NAME}, found " + FoundText(j));
    } else if (!ok || !(text("ref") || text("template")) ||
               (j.contains("component") && !text("component"))) {
      Error(
          "expected a reference {\"ref\": PATH} (with \"component\": TYPE for a component) "
          "or {\"template\": NAME}, found " +
          FoundText(j));
    }
    return {};
  }
  void Error(const std::string& message) override {
    // Keeps the first error, as the step's message has room for one; later ones are dropped.
    if (message_.empty()) message_ = message;
  }
  bool failed() const override { return !message_.empty(); }
  // The place of an error is not tracked here, because StepParser::Call names the argument itself.
  void PushKey(const std::string&) override {}
  void PushIndex(size_t) override {}
  void Pop() override {}
  const std::string& message() const { return message_; }

 private:
  const Registry& registry_;
  std::string message_;
};

bool IsTime(const Json& j) {
  // Zero is a valid time. Lengths and intervals, which must be above 0, have tests of their own.
  return j.is_number() && j.get<double>() >= 0 && j.get<double>() <= kMaxDuration;
}

// Builds one step at a time in step_, which the helper methods fill and read. They depend on the
// order in Parse: kind and where are set first, then the timing, then the kind's own values. The
// file name, registry and problem list are held by reference and must outlive the parser.
class StepParser {
 public:
  StepParser(const std::string& file, const Registry& registry, std::vector<FileProblem>& problems)
      : file_(file), registry_(registry), problems_(problems) {}

  std::optional<Step> Parse(const Json& j, size_t index);

 private:
  // Returns false so that a caller can report and fail in one statement. With key "at" in the
  // third step the place is "steps[2].at"; with an empty key it is "steps[2]", the step as a
  // whole.
  bool Problem(const std::string& key, const std::string& message) {
    problems_.push_back({file_, key.empty() ? step_.where : step_.where + "." + key, message});
    return false;
  }
  bool Timing(const Json& j);
  bool Input(const Json& j);
  bool Path(const Json& j, const std::string& key);
  bool Call(const Json& j);
  bool Expect(const Json& j);
  bool KindFits(const Json& j);
  bool ExpectTrace(const Json& j);

  const std::string& file_;
  const Registry& registry_;
  std::vector<FileProblem>& problems_;
  Step step_;
};

// Gives a step only if nothing was wrong with it. Without exactly one kind it stops early, since
// the other keys cannot be judged; after that it carries on past mistakes, so one reading shows as
// many as it can.
std::optional<Step> StepParser::Parse(const Json& j, size_t index) {
  // The parser is reused, so what the previous step left, such as its arguments or bounds, must be
  // cleared first.
  step_ = Step();
  step_.where = "steps[" + std::to_string(index) + "]";
  if (!j.is_object()) {
    Problem("", "expected a step object {\"at\": TIME, KIND: ...}, found " + FoundText(j));
    return std::nullopt;
  }
  const StepKindEntry* entry = nullptr;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const StepKindEntry* k = KindNamed(it.key());
    if (!k) continue;
    // A second key that names a kind is refused: a step with both "press" and "click" does not say
    // which to do.
    if (entry) {
      Problem(it.key(), std::string("a step does one thing; this one has both \"") + entry->name +
                            "\" and \"" + it.key() + "\"");
      return std::nullopt;
    }
    entry = k;
  }
  if (!entry) {
    // With no kind found, a misspelled kind is the likely cause, so the keys that resemble one are
    // listed. Timing keys are skipped, being correct already.
    std::string slips;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (IsOneOf(it.key(), kTimingKeys)) continue;
      std::string near = DidYouMean(it.key(), KindNames());
      // Drops the first 14 characters of the suggestion in favour of an opening that quotes the
      // key. This ties the line to the wording of DidYouMean: substr throws on a text shorter than
      // 14.
      if (!near.empty()) slips += " (\"" + it.key() + "\": did you mean" + near.substr(14) + ")";
    }
    Problem("", "a step needs one of " + NameList(KindNames()) + slips);
    return std::nullopt;
  }
  const std::string kind = entry->name;
  step_.kind = entry->kind;
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!IsOneOf(it.key(), kTimingKeys) && !IsOneOf(it.key(), entry->keys)) {
      std::vector<std::string> own(entry->keys.begin(), entry->keys.end());
      own.insert(own.end(), kTimingKeys.begin(), kTimingKeys.end());
      // Suggestions come from this kind's own keys and the timing keys first. Only if none is
      // close are the keys of all kinds tried, which covers a key that belongs to another kind.
      std::string near = DidYouMean(it.key(), own);
      if (near.empty()) near = DidYouMean(it.key(), AllStepKeys());
      ok = Problem(it.key(), "unknown key \"" + it.key() + "\" of a " + kind + " step" + near +
                                 " (its keys: " + KeyList(entry->keys) +
                                 "; and at, every, from, to, after)");
    }
  }
  // Timing stands before the && so that it runs, and reports, even when a key was already wrong.
  // The calls in the switch are written the same way.
  ok = Timing(j) && ok;
  const Json& v = j[kind];
  switch (step_.kind) {
    case StepKind::Press:
    case StepKind::Hold:
    case StepKind::Joystick:
      ok = Input(j) && ok;
      break;
    case StepKind::Call:
      ok = Call(j) && ok;
      break;
    case StepKind::Set:
      if (Path(v, kind)) {
        // An empty text from CheckWritable means the path can be written. The missing "value" is
        // tested separately, so both mistakes can show at once.
        if (std::string why = CheckWritable(step_.path); !why.empty()) ok = Problem(kind, why);
      } else {
        ok = false;
      }
      if (!j.contains("value"))
        ok = Problem("", "a set step needs a \"value\"");
      else
        step_.value = j["value"];
      break;
    case StepKind::Click:
    case StepKind::Destroy:
      if (!Path(v, kind)) {
        ok = false;
      } else if (!step_.path.members.empty() || step_.path.kind != QueryPath::Kind::Object) {
        ok = Problem(kind, "expected an object path or Path:Type, with no member");
      } else if (step_.kind == StepKind::Click && step_.path.type &&
                 step_.path.type->type != typeid(Button)) {
        ok = Problem(
            kind, "click raises a Button's onClick; " + step_.path.type->name + " is not a Button");
      }
      break;
    case StepKind::LoadScene:
      if (!v.is_string() || v.get<std::string>().empty()) {
        ok = Problem(kind, "expected a scene file name, found " + FoundText(v));
      } else {
        std::filesystem::path p(v.get<std::string>());
        // A relative name is taken from the script's folder, not the working directory:
        // "plays/a.json" naming "b.json" gives "plays/b.json". The name as written is kept in
        // sceneName for the trace, and the file itself is not opened until the step runs.
        if (p.is_relative()) p = std::filesystem::path(file_).parent_path() / p;
        step_.sceneFile = p.string();
        step_.sceneName = v.get<std::string>();
      }
      break;
    case StepKind::Query:
    // Relies on Timing having run already, since the test on a watch looks at step_.timing. A
    // repeated watch would add one more watcher of the same path at each occurrence.
    case StepKind::Watch:
      if (!Path(v, kind))
        ok = false;
      else if (std::string why = CheckReadable(step_.path); !why.empty())
        ok = Problem(kind, why);
      else if (step_.kind == StepKind::Watch && step_.timing != StepTiming::At)
        ok = Problem("", "a watch starts once and lasts to the end of the run; give it \"at\"");
      break;
    case StepKind::Expect:
      ok = Expect(j) && ok;
      break;
    case StepKind::ExpectTrace:
      ok = ExpectTrace(j) && ok;
      break;
    case StepKind::Quit:
      // Only the literal true is accepted; false is refused rather than taken to mean that the
      // step does nothing.
      if (v != Json(true)) ok = Problem(kind, "expected true, found " + FoundText(v));
      break;
  }
  if (!ok) return std::nullopt;
  return step_;
}

// Sets step_.timing and the values that go with it. Exactly one of "at", "every" and "after" must
// be there; it stops at the first mistake, because the later tests depend on which one was given.
bool StepParser::Timing(const Json& j) {
  bool at = j.contains("at"), every = j.contains("every"), after = j.contains("after");
  // The flags add up as 0 or 1, so "at" together with "every" gives 2 and is refused, and a step
  // with no time gives 0.
  if (at + every + after != 1) {
    return Problem("", at + every + after == 0
                           ? "a step needs a time: \"at\", \"every\" (with \"from\", \"to\") or "
                             "\"after\": \"quit\""
                           : "a step has one time: \"at\", \"every\" or \"after\", not more");
  }
  if (!every && (j.contains("from") || j.contains("to"))) {
    return Problem(j.contains("from") ? "from" : "to", "\"from\" and \"to\" go with \"every\"");
  }
  if (at) {
    if (!IsTime(j["at"]))
      return Problem("at", "expected a time in seconds, 0 or more, found " + FoundText(j["at"]));
    step_.timing = StepTiming::At;
    step_.at = j["at"].get<double>();
    return true;
  }
  if (after) {
    if (j["after"] != Json("quit"))
      return Problem("after", "expected \"quit\", found " + FoundText(j["after"]));
    step_.timing = StepTiming::AfterQuit;
    return true;
  }
  step_.timing = StepTiming::Every;
  const Json& e = j["every"];
  // Zero is refused, as it would leave no time between one occurrence and the next.
  if (!e.is_number() || !(e.get<double>() > 0) || e.get<double>() > kMaxDuration) {
    return Problem("every", "expected a time in seconds, more than 0, found " + FoundText(e));
  }
  step_.every = e.get<double>();
  if (j.contains("from")) {
    if (!IsTime(j["from"]))
      return Problem("from",
                     "expected a time in seconds, 0 or more, found " + FoundText(j["from"]));
    // For a repeated step, at holds the start of the range; without "from" it keeps the default of
    // Step.
    step_.at = j["from"].get<double>();
  }
  if (j.contains("to")) {
    if (!IsTime(j["to"]))
      return Problem("to", "expected a time in seconds, 0 or more, found " + FoundText(j["to"]));
    step_.to = j["to"].get<double>();
    // Equal ends are allowed: from 2 to 2 is accepted, from 2 to 1 is not. Without "to" the range
    // stays open and step_.to is empty.
    if (*step_.to < step_.at) return Problem("to", "\"to\" is before \"from\"");
  }
  return true;
}

// Checks the key or direction and the length apart from each other, so a hold with a wrong key and
// no "for" reports both.
bool StepParser::Input(const Json& j) {
  const char* kind = step_.kind == StepKind::Press  ? "press"
                     : step_.kind == StepKind::Hold ? "hold"
                                                    : "joystick";
  const Json& v = j[kind];
  bool ok = true;
  if (step_.kind == StepKind::Joystick) {
    bool fits = v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
    // The limit holds for x and y separately, not for the length of the vector, so [1, 1] is
    // accepted. The fits condition stops the loop before an element that is not there would be
    // read.
    for (size_t i = 0; fits && i < 2; ++i) fits = std::fabs(v[i].get<double>()) <= 1;
    if (!fits)
      ok = Problem(kind, "expected a direction [x, y], each from -1 to 1, found " + FoundText(v));
    else
      step_.stick = {v[0].get<float>(), v[1].get<float>()};
  } else {
    std::optional<Key> key = v.is_string() ? KeyFromName(v.get<std::string>()) : std::nullopt;
    if (!key) {
      ok = Problem(kind,
                   "expected a key name (A to Z, Alpha0 to Alpha9, Keypad0 to Keypad9, "
                   "Space, Escape, Return, Up, Down, Left, Right), found " +
                       FoundText(v));
    } else {
      step_.key = *key;
    }
  }
  // A press takes no "for", so its length keeps the default of Step.
  if (step_.kind != StepKind::Press) {
    if (!j.contains("for")) {
      ok = Problem("", std::string("a ") + kind + " step needs \"for\": how many seconds it lasts");
    } else if (!j["for"].is_number() || !(j["for"].get<double>() > 0) ||
               j["for"].get<double>() > kMaxDuration) {
      ok = Problem("for", "expected a time in seconds, more than 0, found " + FoundText(j["for"]));
    } else {
      step_.length = j["for"].get<double>();
    }
  }
  return ok;
}

// Parses a path text into step_.path. On failure the problem is already reported and step_.path is
// left alone, so callers must not go on to use it.
bool StepParser::Path(const Json& j, const std::string& key) {
  if (!j.is_string()) return Problem(key, "expected a path text, found " + FoundText(j));
  std::string error;
  auto path = ParseQueryPath(j.get<std::string>(), registry_, &error);
  if (!path) return Problem(key, error);
  step_.path = std::move(*path);
  return true;
}

// Checks as much of a call as the registry can tell: the form of the path, the operation, the
// number of arguments and their kinds. Runner::Call counts on some of this and reads members[0],
// and args[0] for SetActive, without testing again.
bool StepParser::Call(const Json& j) {
  if (!Path(j["call"], "call")) return false;
  const QueryPath& p = step_.path;
  if (j.contains("arg") && j.contains("args"))
    return Problem("", "give \"arg\" or \"args\", not both");
  if (j.contains("arg")) step_.args.push_back(j["arg"]);
  if (j.contains("args")) {
    if (!j["args"].is_array())
      return Problem("args", "expected a list of arguments, found " + FoundText(j["args"]));
    for (const Json& a : j["args"]) step_.args.push_back(a);
    // Remembers that a list was written, even an empty one, so that the trace can show the call in
    // the same form.
    step_.argList = true;
  }
  if (p.kind != QueryPath::Kind::Object || p.members.size() != 1 || p.members[0].isIndex()) {
    return Problem("call", "expected Path:Type.Operation, or Path.SetActive for an object");
  }
  const std::string& op = p.members[0].name;
  // A path without a type means the object itself, which has SetActive as its one operation.
  if (!p.type) {
    if (op != "SetActive") {
      return Problem("call", "an object takes only SetActive; name a component to call \"" + op +
                                 "\" (Path:Type." + op + ")");
    }
    if (step_.args.size() != 1 || !step_.args[0].is_boolean()) {
      return Problem("", "SetActive takes one flag: \"arg\": true or false");
    }
    return true;
  }
  // The number of arguments helps to choose between operations that share a name.
  const OpInfo* info = FindOperation(registry_, *p.type, op, step_.args.size());
  if (!info) {
    std::vector<std::string> known;
    for (const OpInfo& o : p.type->ops) known.push_back(o.name);
    for (const OpInfo& o : registry_.builtinOps()) known.push_back(o.name);
    return Problem("call", "unknown operation \"" + op + "\" of " + p.type->name +
                               DidYouMean(op, known) + " (its operations: " + NameList(known) +
                               ")");
  }
  // Reached when the name matches but the number does not, as FindOperation falls back to the name
  // alone. An operation of two arguments called with one is thus told as a wrong count, not as an
  // unknown name.
  if (info->arity() != step_.args.size()) {
    return Problem("", "\"" + op + "\" takes " + std::to_string(info->arity()) +
                           " argument(s), the step gives " + std::to_string(step_.args.size()));
  }
  for (size_t i = 0; i < step_.args.size(); ++i) {
    // A fresh check for each argument, so that a failure belongs to the argument at hand.
    ArgumentCheck check(registry_);
    if (info->resolveArg) {
      // Called for its checks only; the resolved value is dropped, and Runner::Call resolves again
      // against the real scene.
      info->resolveArg(step_.args[i], i, check);
    } else if (info->paramKinds[i] == FieldTraits<bool>::Describe() &&
               !step_.args[i].is_boolean()) {
      check.Error("expected a flag (true or false), found " + FoundText(step_.args[i]));
    }
    if (check.failed()) {
      // The names may be fewer than the arguments, so the index is tested before one is used.
      std::string name = i < info->paramNames.size() ? " (" + info->paramNames[i] + ")" : "";
      return Problem(
          step_.args.size() == 1 && j.contains("arg") ? "arg" : "args[" + std::to_string(i) + "]",
          p.type->name + "." + op + name + ": " + check.message());
    }
  }
  return true;
}

// Settles how the value is compared and what it is compared with. Exactly one way is allowed, and
// KindFits comes last because it needs the comparison and the wanted value in place.
bool StepParser::Expect(const Json& j) {
  if (!Path(j["expect"], "expect")) return false;
  if (std::string why = CheckReadable(step_.path); !why.empty()) return Problem("expect", why);
  // "atLeast" and "atMost" count as one way: both together give 1 and pass, while "equals" with
  // "atMost" gives 2 and is refused.
  int groups = j.contains("equals") + j.contains("notEquals") + j.contains("near") +
               (j.contains("atLeast") || j.contains("atMost"));
  if (groups != 1) {
    return Problem("", groups == 0 ? "an expect step needs equals, notEquals, near, or atLeast "
                                     "and/or atMost"
                                   : "an expect step compares one way: equals, notEquals, near, "
                                     "or atLeast and/or atMost");
  }
  if (j.contains("tolerance") && !j.contains("near")) {
    return Problem("tolerance", "\"tolerance\" goes with \"near\"");
  }
  if (j.contains("equals")) {
    step_.comparison = Comparison::Equals;
    step_.wanted = j["equals"];
  } else if (j.contains("notEquals")) {
    step_.comparison = Comparison::NotEquals;
    step_.wanted = j["notEquals"];
  } else if (j.contains("near")) {
    step_.comparison = Comparison::Near;
    step_.wanted = j["near"];
    // Accepts a number or a list of one to four numbers. Whether that many fit the path is left to
    // KindFits.
    bool numbers = step_.wanted.is_number() ||
                   (step_.wanted.is_array() && !step_.wanted.empty() && step_.wanted.size() <= 4);
    for (size_t i = 0; numbers && step_.wanted.is_array() && i < step_.wanted.size(); ++i) {
      numbers = step_.wanted[i].is_number();
    }
    if (!numbers)
      return Problem("near", "expected a number or a vector, found " + FoundText(step_.wanted));
    if (j.contains("tolerance")) {
      const Json& t = j["tolerance"];
      // Zero is allowed. Without the key the step keeps its default tolerance.
      if (!t.is_number() || !(t.get<double>() >= 0)) {
        return Problem("tolerance", "expected a number, 0 or more, found " + FoundText(t));
      }
      step_.tolerance = t.get<double>();
    }
  } else {
    step_.comparison = Comparison::Bounds;
    // Either bound or both may be set; one that is not given stays empty, and Runner::Expect skips
    // it.
    for (const char* key : {"atLeast", "atMost"}) {
      if (!j.contains(key)) continue;
      if (!j[key].is_number()) return Problem(key, "expected a number, found " + FoundText(j[key]));
      (std::string(key) == "atLeast" ? step_.atLeast : step_.atMost) = j[key].get<double>();
    }
  }
  return KindFits(j);
}

// The wanted value against what the path reads, where the registry tells.
bool StepParser::KindFits(const Json& j) {
  PathKind kind = KindOfPath(step_.path, registry_);
  // When the registry cannot tell what the path reads, the step is accepted here and
  // Runner::Expect compares the kinds at run time.
  if (kind.kind == PathKind::Unknown) return true;
  // The key only places the message; when both bounds are given, the problem is put at "atLeast".
  const char* key = step_.comparison == Comparison::Equals      ? "equals"
                    : step_.comparison == Comparison::NotEquals ? "notEquals"
                    : step_.comparison == Comparison::Near      ? "near"
                    : j.contains("atLeast")                     ? "atLeast"
                                                                : "atMost";
  std::string why;
  if (step_.comparison == Comparison::Equals || step_.comparison == Comparison::NotEquals) {
    why = KindsDiffer(kind, step_.wanted);
  } else if (step_.comparison == Comparison::Near) {
    // Tested first so that a path reading, for example, a text is told that near does not apply to
    // it, instead of being compared with the wanted value.
    bool numbers = kind.kind == PathKind::Number || kind.kind == PathKind::Vector ||
                   kind.kind == PathKind::Rotation;
    why = numbers ? KindsDiffer(kind, step_.wanted)
                  : "near compares numbers and vectors; the path reads " + kind.what();
  } else if (kind.kind != PathKind::Number) {
    why = "atLeast and atMost bound a number; the path reads " + kind.what();
  }
  // Problem runs only when there is a reason, and its false becomes the result.
  return why.empty() || Problem(key, why);
}

bool StepParser::ExpectTrace(const Json& j) {
  const Json& p = j["expectTrace"];
  // An empty pattern is refused because it names nothing to look for.
  if (!p.is_object() || p.empty()) {
    return Problem("expectTrace",
                   "expected a pattern object such as {\"analytics\": \"social\", "
                   "\"event\": NAME}, found " +
                       FoundText(p));
  }
  step_.pattern = p;
  if (j.contains("count")) {
    // Only a whole number without a sign passes: 3 is accepted, -1 and 3.0 are not. Without
    // "count" the step keeps its default.
    if (!j["count"].is_number_unsigned()) {
      return Problem("count", "expected a whole number, 0 or more, found " + FoundText(j["count"]));
    }
    // Cuts the count to the largest int64_t before the cast, as a larger one would not fit: 2^63
    // becomes 2^63 - 1.
    step_.count = static_cast<int64_t>(
        std::min<uint64_t>(j["count"].get<uint64_t>(), std::numeric_limits<int64_t>::max()));
  }
  return true;
}

}  // namespace

// Gathers top-level, timing and step keys into one list. Words may repeat: "for" comes once from
// hold and once from joystick.
std::vector<std::string> ScriptWords() {
  std::vector<std::string> words(kScriptKeys.begin(), kScriptKeys.end());
  words.insert(words.end(), kTimingKeys.begin(), kTimingKeys.end());
  for (const StepKindEntry& k : kStepKinds) words.insert(words.end(), k.keys.begin(), k.keys.end());
  return words;
}

const OpInfo* FindOperation(const Registry& registry, const TypeInfo& type, std::string_view name,
                            size_t arity) {
  // An exact match of name and number of arguments wins. Otherwise the registry is asked by name
  // alone, so the result may take another number of arguments, or be null; StepParser::Call tests
  // for both.
  for (const OpInfo& op : type.ops) {
    if (op.name == name && op.arity() == arity) return &op;
  }
  return registry.FindOp(type, name);
}

std::vector<std::string> ScriptKeys() {
  return {kScriptKeys.begin(), kScriptKeys.end()};
}
std::vector<std::string> StepTimeKeys() {
  return {kTimingKeys.begin(), kTimingKeys.end()};
}
std::vector<std::vector<std::string>> StepKindKeys() {
  std::vector<std::vector<std::string>> out;
  // One list for each kind, in the order of kStepKinds.
  for (const StepKindEntry& k : kStepKinds) out.emplace_back(k.keys.begin(), k.keys.end());
  return out;
}

// Checks the whole document before giving up, so the problems of several keys and steps come out
// together. Keys that are absent leave the defaults of Script, and a script without "steps" is
// valid.
std::optional<Script> ParseScript(const Json& doc, const std::string& file,
                                  const Registry& registry, std::vector<FileProblem>& problems) {
  // The list may hold problems from before, so success is judged by whether it has grown, not by
  // whether it is empty.
  size_t before = problems.size();
  Script script;
  script.file = file;
  if (!doc.is_object()) {
    problems.push_back(
        {file, "", "expected a script object {\"steps\": [...]}, found " + FoundText(doc)});
    return std::nullopt;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // "$schema" is for the designer's editor, which checks the file against it.
    if (IsOneOf(it.key(), kScriptKeys) || IsCommentKey(it.key()) || it.key() == "$schema") continue;
    problems.push_back({file, it.key(),
                        "unknown key \"" + it.key() + "\" of a script" +
                            DidYouMean(it.key(), kScriptKeys) + " (its keys: " +
                            KeyList(kScriptKeys) + "; keys starting with _ or note are comments)"});
  }
  if (doc.contains("dt")) {
    const Json& dt = doc["dt"];
    if (!dt.is_number() ||
        !(dt.get<double>() >= kMinFrameTime && dt.get<double>() <= kMaxFrameTime)) {
      problems.push_back(
          {file, "dt",
           "expected a frame time in seconds from 0.0001 to 1, found " + FoundText(dt)});
    } else {
      script.dt = dt.get<double>();
    }
  }
  if (doc.contains("duration")) {
    const Json& d = doc["duration"];
    if (!d.is_number() || !(d.get<double>() > 0 && d.get<double>() <= kMaxDuration)) {
      problems.push_back(
          {file, "duration", "expected seconds, more than 0, found " + FoundText(d)});
    } else {
      script.duration = d.get<double>();
    }
  }
  if (doc.contains("store")) {
    const Json& s = doc["store"];
    if (!s.is_object()) {
      problems.push_back(
          {file, "store", "expected an object of integers by key, found " + FoundText(s)});
    } else {
      for (auto it = s.begin(); it != s.end(); ++it) {
        const Json& v = it.value();
        // Compared as int64_t before narrowing, so that 3000000000, which is beyond int, is
        // refused instead of being changed by the cast.
        bool fits = v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                    v.get<int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) {
          problems.push_back(
              {file, "store." + it.key(), "expected an integer, found " + FoundText(v)});
        } else {
          script.store.emplace_back(it.key(), static_cast<int>(v.get<int64_t>()));
        }
      }
    }
  }
  if (doc.contains("steps")) {
    const Json& steps = doc["steps"];
    if (!steps.is_array()) {
      problems.push_back({file, "steps", "expected a list of steps, found " + FoundText(steps)});
    } else {
      StepParser parser(file, registry, problems);
      for (size_t i = 0; i < steps.size(); ++i) {
        // The index passed on is the place in the file, so where stays right even after a step
        // that failed. A failed step is left out here, but its problem makes the whole script fail
        // below.
        if (auto step = parser.Parse(steps[i], i)) script.steps.push_back(std::move(*step));
      }
    }
  }
  if (problems.size() != before) return std::nullopt;
  return script;
}

// Adds to ParseScript what needs the file's text: reading it, and giving problems and steps their
// line and column.
std::optional<Script> ReadScript(const std::string& path, const Registry& registry,
                                 std::vector<FileProblem>& problems) {
  size_t before = problems.size();
  std::string text;
  std::optional<Json> doc = ReadJsonFile(path, kScriptLimits, problems, &text);
  if (!doc) return std::nullopt;
  auto script = ParseScript(*doc, path, registry, problems);
  // Must come before script is dereferenced: ParseScript returns nothing only after adding a
  // problem, so an unchanged count means there is a script.
  if (problems.size() != before) {
    // The former size is passed along so that only this file's problems are placed in this text;
    // earlier ones may belong to another file.
    PlaceProblems(text, problems, before);
    return std::nullopt;
  }
  // A step that fails when it runs is named with its place in the file too.
  std::vector<std::string> paths;
  for (const Step& step : script->steps) paths.push_back(step.where);
  // The positions are matched to the steps by index, so paths must be in the order of
  // script->steps, and the result must keep that order with one entry for each path.
  std::vector<std::pair<size_t, size_t>> at = ValuePositions(text, paths);
  for (size_t i = 0; i < at.size(); ++i)
    std::tie(script->steps[i].line, script->steps[i].column) = at[i];
  return script;
}

}  // namespace sc
