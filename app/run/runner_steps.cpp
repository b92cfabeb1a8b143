// What each script step does to the running scene, and what it writes to the trace.
#include <iostream>

#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/files/query_read.h"
#include "platform/files/query_write.h"
#include "platform/files/registry.h"
#include "platform/files/scene_loader.h"
#include "platform/files/value_context.h"
#include "platform/view/ui.h"
#include "run/expect.h"
#include "run/path_kind.h"
#include "run/runner.h"

namespace sc {

// The line an action writes before it acts: what was done, to what, as the script says it.
TraceJson Runner::ActionLine(const Step& step) {
  // Callers may add to the returned line before they write it, as Click does with "ignored".
  TraceJson line = trace_->Line(frame_);
  switch (step.kind) {
    case StepKind::Press:
      line["press"] = KeyName(step.key);
      break;
    case StepKind::Hold:
      line["hold"] = KeyName(step.key);
      line["for"] = step.length;
      break;
    case StepKind::Joystick:
      line["joystick"] = TraceJson::array({step.stick.x, step.stick.y});
      line["for"] = step.length;
      break;
    case StepKind::Call:
      line["call"] = step.path.text;
      // A step written with "args" is traced with "args", even for an empty list or a list of one;
      // a step written with "arg" gives "arg", and a call without arguments gets neither key.
      if (step.argList) {
        TraceJson args = TraceJson::array();
        for (const Json& a : step.args) args.push_back(TraceJson(a));
        line["args"] = std::move(args);
      } else if (!step.args.empty()) {
        line["arg"] = TraceJson(step.args[0]);
      }
      break;
    case StepKind::Set:
      line["set"] = step.path.text;
      line["value"] = TraceJson(step.value);
      break;
    case StepKind::Click:
      line["click"] = step.path.text;
      break;
    case StepKind::Destroy:
      line["destroy"] = step.path.text;
      break;
    case StepKind::LoadScene:
      line["loadScene"] = step.sceneName;
      break;
    // The kinds that end up here build their own line when they run (query, watch and the two
    // expectations) or write none at this point (quit).
    default:
      break;
  }
  return line;
}

void Runner::RunStep(const Step& step, double time) {
  switch (step.kind) {
    // Input is only queued here and starts with the next frame. Its end counts from the step's own
    // time, not from a frame boundary: a hold at 1.005 for 0.5 ends at 1.505 on the run's clock.
    case StepKind::Press:
    case StepKind::Hold:
    case StepKind::Joystick:
      // Its line comes when it ends, saying how long it lasted and whether anything read it.
      inputs_.push_back({step.kind, step.key, step.stick, frame_ + 1, time + step.length});
      break;
    case StepKind::Call:
      Call(step);
      break;
    case StepKind::Set:
      // The action is traced before the write, so the trace shows what was asked for even when
      // WriteQuery refuses it. A non-empty text from WriteQuery is the reason for the refusal.
      trace_->Write(ActionLine(step));
      if (std::string why = WriteQuery(*scene_, step.path, step.value, step.where + ".value");
          !why.empty()) {
        StepError(step, why);
      }
      break;
    case StepKind::Click:
      Click(step);
      break;
    case StepKind::Destroy:
      Destroy(step);
      break;
    case StepKind::LoadScene:
      ChangeScene(step);
      break;
    case StepKind::Query:
      Query(step);
      break;
    case StepKind::Watch:
      Watch(step);
      break;
    case StepKind::Expect:
      Expect(step);
      break;
    case StepKind::ExpectTrace:
      ExpectTrace(step);
      break;
    // Only raises a flag, so this call neither cuts the frame short nor writes a line.
    case StepKind::Quit:
      quitAsked_ = true;
      break;
  }
}

// Runs a call step in three stages: find the target, check the arguments against the live scene,
// then trace and call. A problem in the first two ends in StepError, before an action line is
// written.
void Runner::Call(const Step& step) {
  QueryTarget target = FindTarget(*scene_, step.path);
  // Finding the object is not enough when the path names a type: the component must be there too.
  if (!target.object || (step.path.type && !target.component)) return StepError(step, target.error);
  const std::string& name = step.path.members[0].name;
  // Without a component the operation can only be SetActive with one boolean, because
  // StepParser::Call refuses anything else. That is why args[0] is read here without a check.
  if (!target.component) {
    trace_->Write(ActionLine(step));
    target.object->SetActive(step.args[0].get<bool>());
    return;
  }
  Component& c = *target.component;
  const OpInfo* op = FindOperation(registry_, c.type(), name, step.args.size());
  if (!op) return StepError(step, "unknown operation \"" + name + "\" of " + c.type().name);
  // Arguments are checked (and references resolved) first, so a wrong argument is the
  // script's mistake, not a fault of the scene.
  SceneValueContext check(*scene_, step.where);
  std::vector<Json> args;
  for (size_t i = 0; i < step.args.size(); ++i) {
    PathScope scope(check,
                    step.args.size() == 1 ? std::string("arg") : "args[" + std::to_string(i) + "]");
    if (op->resolveArg) {
      args.push_back(op->resolveArg(step.args[i], i, check));
    } else {
      // An operation without a resolver gets its arguments as the script wrote them; SetEnabled is
      // the one whose argument is still checked here.
      if (op->name == "SetEnabled" && !step.args[i].is_boolean()) {
        check.Error("expected a flag (true or false), found " + step.args[i].dump());
      }
      args.push_back(step.args[i]);
    }
  }
  if (check.failed()) {
    // Only the first problem is told. Its path loses the step's own prefix and the dot:
    // "steps[2].args[1]" with where "steps[2]" (8 characters) is cut at 9 and leaves "args[1]".
    // The min keeps substr from throwing when the path is no longer than the prefix.
    const ValueProblem& p = check.problems().front();
    return StepError(
        step, p.path.substr(std::min(p.path.size(), step.where.size() + 1)) + ": " + p.message);
  }
  trace_->Write(ActionLine(step));
  ResolvedValueContext ctx(*scene_);
  // The lambda holds args and ctx by reference, so it must not be kept beyond this call.
  scene_->Guard(&c, [&] { op->call(c, args.data(), args.size(), ctx); });
}

void Runner::Click(const Step& step) {
  QueryTarget target = FindTarget(*scene_, step.path);
  if (!target.object || (step.path.type && !target.component)) return StepError(step, target.error);
  // A path with a type must name a component that is itself a Button; a path without one takes the
  // Button found on the object.
  auto* button = target.component ? dynamic_cast<Button*>(target.component)
                                  : target.object->GetComponent<Button>();
  if (!button) return StepError(step, "\"" + target.object->Path() + "\" has no Button");
  // As a finger would: a hidden or disabled button takes no click (Button::Click checks).
  TraceJson line = ActionLine(step);
  // "ignored" only explains the outcome in the trace, as Click is still called below. The object
  // is tested first, so a disabled button on an inactive object is reported as hidden.
  if (!button->gameObject().activeInHierarchy())
    line["ignored"] = "the button is hidden (" + button->gameObject().Path() + " is not active)";
  else if (!button->enabled())
    line["ignored"] = "the Button is disabled";
  trace_->Write(std::move(line));
  scene_->Guard(button, [&] { button->Click(); });
}

// Path:Type destroys that one component, a plain path the whole object.
void Runner::Destroy(const Step& step) {
  QueryTarget target = FindTarget(*scene_, step.path);
  if (!target.object || (step.path.type && !target.component)) return StepError(step, target.error);
  trace_->Write(ActionLine(step));
  if (target.component)
    scene_->Destroy(*target.component);
  else
    scene_->Destroy(*target.object);
}

// Loads in two phases. Reading the file and checking its settings come first, while the present
// scene is still untouched; only then is that scene unloaded and the new content loaded.
void Runner::ChangeScene(const Step& step) {
  std::vector<FileProblem> problems;
  std::string text;
  std::optional<Json> doc = ReadSceneFile(step.sceneFile, problems, &text);
  if (doc) {
    // The new file's settings are checked; the run keeps its own clock, seed and physics.
    ReadSceneSettings(*doc, step.sceneFile, problems);
  }
  // Passing this point must mean that doc holds a value, since it is dereferenced below; the code
  // counts on ReadSceneFile to report a problem whenever it returns nothing.
  if (!problems.empty()) {
    PlaceProblems(text, problems);
    BadInput(problems);
    return StepError(step, "the scene " + step.sceneFile + " cannot be loaded");
  }
  trace_->Write(ActionLine(step));
  scene_->UnloadForSceneChange();
  Collect();
  bool ok =
      scene_->LoadMore([&] { return LoadSceneContent(*scene_, *doc, step.sceneFile, problems); });
  // The former scene has been unloaded by now, so a failure here, unlike the one above, cannot
  // leave the run as it was.
  if (!ok) {
    PlaceProblems(text, problems);
    BadInput(problems);
    StepError(step, "the scene " + step.sceneFile + " cannot be loaded");
  }
}

// A path that cannot be read is no StepError: the line carries the error beside the value and the
// run goes on.
void Runner::Query(const Step& step) {
  QueryValue v = ReadQuery(*scene_, step.path);
  TraceJson line = trace_->Line(frame_);
  line["query"] = step.path.text;
  line["value"] = TraceJson(v.value);
  if (!v.error.empty()) line["error"] = v.error;
  trace_->Write(std::move(line));
}

// The value at the watch's start, then a line each time it changes, with what it was.
void Runner::Watch(const Step& step) {
  QueryValue v = ReadQuery(*scene_, step.path);
  TraceJson value(v.value);
  // Normalized before it is kept, because CheckWatches compares it with normalized values; a raw
  // value could differ from its normalized form without any change in the scene.
  Trace::Normalize(value);
  TraceJson line = trace_->Line(frame_);
  line["watch"] = step.path.text;
  line["value"] = value;
  if (!v.error.empty()) line["error"] = v.error;
  trace_->Write(std::move(line));
  // Keeps a pointer to the step, so the step must stay where it is for as long as the watch lasts.
  watches_.push_back({&step, std::move(value)});
}

void Runner::CheckWatches() {
  for (ActiveWatch& w : watches_) {
    QueryValue v = ReadQuery(*scene_, w.step->path);
    TraceJson value(v.value);
    Trace::Normalize(value);
    // Only the value decides: a read error that leaves the value as it was writes no line. A
    // change from 3 to 5 writes value 5, was 3.
    if (value == w.last) continue;
    TraceJson line = trace_->Line(frame_);
    line["watch"] = w.step->path.text;
    line["value"] = value;
    line["was"] = w.last;
    if (!v.error.empty()) line["error"] = v.error;
    trace_->Write(std::move(line));
    w.last = std::move(value);
  }
}

void Runner::Expect(const Step& step) {
  QueryValue v = ReadQuery(*scene_, step.path);
  bool ok = false;
  TraceJson wanted;
  std::optional<double> angle;
  switch (step.comparison) {
    case Comparison::Equals:
      ok = Same(v.value, step.wanted);
      wanted = step.wanted;
      break;
    case Comparison::NotEquals:
      ok = !Same(v.value, step.wanted);
      wanted = TraceJson::object();
      wanted["notEquals"] = TraceJson(step.wanted);
      break;
    case Comparison::Near:
      wanted = step.wanted;
      // An unreadable path skips the angle and goes to the plain Near below.
      if (v.error.empty() && ReadsRotation(step.path)) {
        Json actual = v.value;
        // An object's rotation is compared as it is, not through its Euler reading.
        QueryTarget t = FindTarget(*scene_, step.path);
        if (t.object && !step.path.type) {
          const Transform& tr = t.object->transform();
          // Anything but "rotation" is taken as the local rotation, which relies on ReadsRotation
          // having let through only rotation members.
          Quat q = step.path.members[0].name == "rotation" ? tr.rotation() : tr.localRotation();
          actual = Json::array({q.x, q.y, q.z, q.w});
        }
        double a = AngleTo(actual, step.wanted);
        // A negative result means no angle could be formed: angle stays empty and the expectation
        // fails. With a tolerance of 2, an angle of 1.5 passes and 2.5 fails.
        if (a >= 0) angle = a;
        ok = angle && *angle <= step.tolerance;
      } else {
        ok = Near(v.value, step.wanted, step.tolerance);
      }
      break;
    case Comparison::Bounds:
      wanted = TraceJson::object();
      // Guards the conversions below: get<double> on a value that is not a number would throw, and
      // the && stops before it.
      ok = v.value.is_number();
      if (step.atLeast) {
        wanted["atLeast"] = *step.atLeast;
        ok = ok && v.value.get<double>() >= *step.atLeast - kEqualsTolerance;
      }
      if (step.atMost) {
        wanted["atMost"] = *step.atMost;
        ok = ok && v.value.get<double>() <= *step.atMost + kEqualsTolerance;
      }
      break;
  }
  TraceJson line = trace_->Line(frame_);
  line["expect"] = step.path.text;
  line["ok"] = ok;
  line["value"] = TraceJson(v.value);
  line["wanted"] = std::move(wanted);
  if (angle) line["angle"] = *angle;
  if (step.comparison == Comparison::Near && step.tolerance != kNearTolerance) {
    line["tolerance"] = step.tolerance;
  }
  // One reason at most is given, the read error first. Bounds has its own wording because
  // step.wanted is not filled in for it.
  if (!v.error.empty()) {
    line["error"] = v.error;
  } else if (!ok && step.comparison != Comparison::Bounds) {
    if (std::string why = KindsDiffer(v.value, step.wanted); !why.empty()) line["error"] = why;
  } else if (!ok && !v.value.is_number()) {
    line["error"] = "the kinds differ: atLeast and atMost bound a number, and the value is " +
                    KindOfValue(v.value);
  }
  CountExpectation(step, std::move(line), ok);
}

// Counts an expectation, tells a failed one at its place in the script, and traces it.
void Runner::CountExpectation(const Step& step, TraceJson line, bool ok) {
  ++expectations_;
  if (!ok) {
    ++expectationsFailed_;
    // The line is normalized before it is printed, so that the message shows values in their
    // normalized form.
    Trace::Normalize(line);
    messages_ << "sugarcorn: " << StepPlace(step) << "expectation failed (" << step.where
              << "): " << Trace::Text(line) << "\n";
  }
  trace_->Write(std::move(line));
}

void Runner::ExpectTrace(const Step& step) {
  // Counted before this step's own line is written, so that line cannot add to its own count. The
  // match is exact: 2 found with 3 wanted fails, and so do 4.
  size_t count = trace_->Count(step.pattern);
  bool ok = static_cast<int64_t>(count) == step.count;
  TraceJson line = trace_->Line(frame_);
  line["expectTrace"] = TraceJson(step.pattern);
  line["ok"] = ok;
  line["count"] = count;
  if (!ok) line["wanted"] = step.count;
  CountExpectation(step, std::move(line), ok);
}

}  // namespace sc
