#include "run/runner.h"

// What is where:
//   Run, Start, Advance, Finish   the run from load to summary
//   LoadScript, OpenStore, LoadScene, OpenTrace   the pieces of Start
//   ApplyDue, FeedInput           steps at a frame boundary, input for the frame
//   Collect, InstallSinks, Write*   analytics, log lines and faults into the trace as they come
//   BadInput, StepError, ReportUnreached   what went wrong, for people and the trace
// The steps themselves are in runner_steps.cpp.

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <new>
#include <type_traits>
#include <variant>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/registry.h"
#include "platform/files/scene_includes.h"
#include "platform/files/scene_loader.h"
#include "platform/files/setup_checks.h"
#include "platform/services/analytics_backends.h"
#include "platform/services/settings.h"
#include "run/script_paths.h"

namespace sc {

namespace {

// Step times and frame boundaries are both multiples of decimal seconds; forgive the rounding.
constexpr double kClockEpsilon = 1e-9;

std::string Seconds(double s) {
  TraceJson j = s;
  Trace::Normalize(j);
  return Trace::Text(j);
}

}  // namespace

Runner::Runner(const Registry& registry, RunOptions options, std::ostream& messages)
    : registry_(registry), options_(std::move(options)), messages_(messages) {}

Runner::~Runner() {
  // The scene goes before the services it borrowed; what its end sends goes nowhere.
  RemoveSinks();
  scene_.reset();
}

void Runner::RemoveSinks() {
  if (recorder_) recorder_->SetSink(nullptr);
  if (scene_) {
    scene_->log().SetSink(nullptr);
    scene_->SetFaultSink(nullptr);
    scene_->SetExplainSink(nullptr);
  }
}

int Runner::Run() {
  if (Start()) {
    while (!finished_) Advance();
  }
  return Finish();
}

// ---- Start

bool Runner::Start() {
  started_ = true;
  // The trace is opened early, so a failed run never leaves an old trace looking current.
  if (!LoadScript() || TraceWouldOverwriteInput() || !OpenTrace() || !OpenStore() || !LoadScene()) {
    badInput_ = true;
    finished_ = true;
    return false;
  }
  Collect();
  return true;
}

bool Runner::LoadScript() {
  std::vector<FileProblem> problems;
  if (!options_.script.empty()) {
    auto script = ReadScript(options_.script, registry_, problems);
    if (!script) {
      BadInput(problems);
      return false;
    }
    script_ = std::move(*script);
  }
  auto fail = [&](const std::string& what) {
    messages_ << "sugarcorn run: " << what << "\n";
    return false;
  };
  dt_ = options_.dt ? *options_.dt : script_.dt ? *script_.dt : 1.0 / 60;
  if (!(dt_ >= kMinFrameTime && dt_ <= kMaxFrameTime)) {
    return fail("--dt must be from 0.0001 to 1 seconds, not " + Seconds(dt_));
  }
  duration_ = options_.seconds   ? *options_.seconds
              : script_.duration ? *script_.duration
              : options_.fallbackSeconds > 0
                  ? options_.fallbackSeconds
                  : std::min(kMaxDuration, static_cast<double>(kMaxFrames - 1) * dt_);
  if (!(duration_ > 0 && duration_ <= kMaxDuration)) {
    return fail("--seconds must be more than 0 and at most 1000000, not " + Seconds(duration_));
  }
  double frames = std::ceil(duration_ / dt_ - kClockEpsilon);
  if (frames > static_cast<double>(kMaxFrames)) {
    return fail("a run of " + Seconds(duration_) + " s at " + Seconds(dt_) + " s a frame is " +
                Seconds(frames) + " frames, more than the 10000000 a run may have");
  }
  totalFrames_ = std::max<int64_t>(1, static_cast<int64_t>(frames));
  states_.assign(script_.steps.size(), {});
  for (size_t i = 0; i < script_.steps.size(); ++i) {
    const Step& s = script_.steps[i];
    if (s.timing != StepTiming::Every) {
      states_[i].count = 1;
      continue;
    }
    double to = s.to ? *s.to : duration_;
    double n = std::floor((to - s.at) / s.every + kClockEpsilon) + 1;
    if (n > static_cast<double>(kMaxRepeats)) {
      problems.push_back({script_.file, s.where + ".every",
                          "repeats " + Seconds(n) + " times, more than the 1000000 a step may"});
      continue;
    }
    states_[i].count = n < 0 ? 0 : static_cast<int64_t>(n);
  }
  if (!problems.empty()) {
    BadInput(problems);
    return false;
  }
  return true;
}

bool Runner::OpenStore() {
  // A scripted run is a test: it neither inherits nor leaves state unless a file is named.
  std::string path = options_.settings.empty() ? SettingsStore::kMemoryPath : options_.settings;
  std::string error;
  store_ = SettingsStore::Open(path, &error);
  if (!store_) {
    messages_ << "sugarcorn run: the settings store "
              << (path.empty() ? std::string("has no place (no home folder is known)") : error)
              << "\n";
    return false;
  }
  try {
    for (const auto& [key, value] : script_.store) store_->SetInt(key, value);
  } catch (const std::bad_alloc&) {
    throw;  // not the store's doing: the command ends on it
  } catch (const std::exception& e) {
    messages_ << "sugarcorn run: " << script_.file << ": store: " << e.what() << "\n";
    return false;
  }
  return true;
}

bool Runner::LoadScene() {
  std::vector<FileProblem> problems;
  std::string text;
  std::optional<Json> doc = ReadSceneFile(options_.scene, problems, &text);
  if (!doc) {
    BadInput(problems);
    return false;
  }
  SceneSettings settings = ReadSceneSettings(*doc, options_.scene, problems);
  if (options_.seed) settings.seed = *options_.seed;
  if (options_.editor) settings.isEditor = true;
  scene_ = std::make_unique<Scene>(registry_, settings);
  Scene* scene = scene_.get();
  recorder_ = std::make_unique<AnalyticsRecorder>([scene] { return scene->time().time; },
                                                  settings.socialSdkInitDelay);
  scene_->Provide<SettingsStore>(store_.get());
  scene_->Provide<AnalyticsRecorder>(recorder_.get());
  scene_->Provide<EngineAnalytics>(recorder_.get());
  scene_->Provide<SocialSdk>(recorder_.get());
  InstallSinks();
  LoadSceneContent(*scene_, *doc, options_.scene, problems);
  if (!problems.empty()) {
    PlaceProblems(text, problems);
    BadInput(problems);
    return false;
  }
  // A typo in a path is bad input, found before anything runs.
  if (std::vector<FileProblem> typos = CheckScriptPaths(*scene_, script_); !typos.empty()) {
    BadInput(typos);
    return false;
  }
  // Once, before the first frame: they never change the run, so the trace does not carry them.
  std::vector<FileProblem> warnings = CheckSetup(*scene_, *doc, options_.scene);
  PlaceProblems(text, warnings);
  for (const FileProblem& w : warnings) messages_ << WarningText(w) << "\n";
  // As the editor would: the designer's set-up step runs on what was loaded, before play.
  if (options_.editor) scene_->RunEditorSetup();
  scene_->Begin();
  return true;
}

// A trace is written over whatever file it names; a slip of the hand must not cost a scene.
bool Runner::TraceWouldOverwriteInput() {
  if (options_.trace.empty() || options_.trace == "-") return false;
  std::error_code ec;
  if (!std::filesystem::exists(options_.trace, ec)) return false;
  std::vector<std::pair<std::string, std::string>> inputs = {{"scene", options_.scene},
                                                             {"script", options_.script},
                                                             {"settings store", options_.settings}};
  for (const Step& step : script_.steps) {
    if (step.kind == StepKind::LoadScene) inputs.push_back({"scene", step.sceneFile});
  }
  // The prefab files a scene includes are a designer's work as much as the scene.
  for (size_t i = 0, scenes = inputs.size(); i < scenes; ++i) {
    if (inputs[i].first != "scene") continue;
    std::vector<FileProblem> ignored;  // LoadScene reports them
    std::optional<Json> doc = ReadSceneFile(inputs[i].second, ignored);
    if (!doc) continue;
    for (std::string& f : IncludedFiles(*doc, inputs[i].second)) inputs.push_back({"included", f});
  }
  for (const auto& [what, path] : inputs) {
    if (path.empty() || path == SettingsStore::kMemoryPath) continue;
    if (!std::filesystem::equivalent(options_.trace, path, ec)) continue;
    messages_ << "sugarcorn run: --trace " << options_.trace << " is the " << what
              << " file; writing the trace would overwrite it\n";
    return true;
  }
  return false;
}

bool Runner::OpenTrace() {
  std::ostream* out = nullptr;
  if (options_.trace == "-") {
    out = &std::cout;
  } else if (!options_.trace.empty()) {
    std::filesystem::path folder = std::filesystem::path(options_.trace).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
      messages_ << "sugarcorn run: cannot write the trace to " << options_.trace << ": the folder "
                << folder.string()
                << (std::filesystem::exists(folder, ec) ? " is not a folder"
                                                        : " does not exist (make it first)")
                << "\n";
      return false;
    }
    errno = 0;
    traceFile_.open(options_.trace, std::ios::binary | std::ios::trunc);
    if (!traceFile_) {
      int why = errno;
      messages_ << "sugarcorn run: cannot write the trace to " << options_.trace;
      if (std::filesystem::is_directory(options_.trace, ec))
        messages_ << ": it is a folder";
      else if (why != 0)
        messages_ << ": " << std::strerror(why);
      messages_ << "\n";
      return false;
    }
    out = &traceFile_;
  }
  trace_ = std::make_unique<Trace>(out, dt_);
  return true;
}

// Empty when every line of the trace reached its file or the screen; else why not.
std::string Runner::CloseTrace() {
  if (!trace_ || options_.trace.empty()) return {};
  bool failed = trace_->failed();
  int why = trace_->error();
  errno = 0;
  // The last bytes reach their place here, or fail here.
  if (options_.trace == "-") {
    failed = !std::cout.flush() || failed;
  } else if (traceFile_.is_open()) {
    traceFile_.close();
    failed = traceFile_.fail() || failed;
  }
  if (!failed) return {};
  if (!trace_->failed()) why = errno;
  const std::string where = options_.trace == "-" ? "standard output" : options_.trace;
  return "cannot write the trace to " + where +
         (why != 0 ? ": " + std::string(std::strerror(why)) : std::string()) +
         "; it stops short, at frame " + std::to_string(frame_);
}

// ---- Frames

void Runner::Advance() {
  if (finished_) return;
  int64_t k = frame_ + 1;
  ApplyDue(static_cast<double>(frame_) * dt_);
  if (badInput_ || quitAsked_) {
    finished_ = true;
    return;
  }
  FeedInput(k);
  if (beforeFrame_) beforeFrame_(*scene_, k);
  // What the frame causes carries its number.
  frame_ = k;
  scene_->Frame(dt_);
  Collect();
  EndInputs(k);
  CheckWatches();
  // A trace cut short cannot be judged: the run ends at the frame whose lines were lost.
  if (trace_->failed()) {
    finished_ = true;
    return;
  }
  if (k >= totalFrames_) {
    // Steps due at the very end read the state the last frame left.
    ApplyDue(static_cast<double>(frame_) * dt_);
    finished_ = true;
  }
}

double Runner::OccurrenceTime(const Step& step, int64_t i) const {
  return step.at + static_cast<double>(i) * step.every;
}

void Runner::ApplyDue(double clock) {
  for (size_t i = 0; i < script_.steps.size(); ++i) {
    const Step& step = script_.steps[i];
    if (step.timing == StepTiming::AfterQuit) continue;
    StepState& state = states_[i];
    while (state.next < state.count && OccurrenceTime(step, state.next) <= clock + kClockEpsilon) {
      double time = OccurrenceTime(step, state.next++);
      RunStep(step, time);
      Collect();
      if (badInput_) return;
      CheckWatches();
    }
  }
  ApplyLive(clock);
}

// ---- Live hands

void Runner::Inject(Step step) {
  live_.push_back({std::move(step), 0});
}

int Runner::HoldInput(StepKind kind, Key key, Vec2 stick) {
  Step step;
  step.where = "live input";
  step.kind = kind;
  step.key = key;
  step.stick = stick;
  step.length = std::numeric_limits<double>::infinity();
  live_.push_back({std::move(step), ++nextLiveId_});
  return nextLiveId_;
}

void Runner::ReleaseInput(int id) {
  for (LiveStep& s : live_) {
    // Not applied yet: it still gets its first frame, as a press does.
    if (s.id == id) s.step.length = 0;
  }
  for (ActiveInput& a : inputs_) {
    if (a.id == id) a.end = static_cast<double>(frame_) * dt_;
  }
}

void Runner::Stop() {
  if (finished_ || !started_) return;
  live_.clear();
  ApplyDue(static_cast<double>(frame_) * dt_);
  finished_ = true;
}

void Runner::ApplyLive(double clock) {
  std::vector<LiveStep> due = std::exchange(live_, {});
  for (LiveStep& s : due) {
    RunStep(s.step, clock);
    // An input step adds exactly one entry, the last; it is released by this id.
    if (s.id != 0 && !inputs_.empty()) inputs_.back().id = s.id;
    if (onLiveApplied_) onLiveApplied_(s.step, frame_ + 1, s.id);
    Collect();
    if (badInput_) return;
  }
}

// An input's line: what the finger did and for how long, written when it ends (at the first
// frame boundary it no longer reaches), so a live hand and the script recorded from it trace
// alike. A hold that lasted one frame is a press.
void Runner::InputEnded(const ActiveInput& a, const char* why) {
  TraceJson line = trace_->Line(frame_);
  bool press = a.kind == StepKind::Press || (a.kind == StepKind::Hold && a.frames == 1);
  if (a.kind == StepKind::Joystick) {
    line["joystick"] = TraceJson::array({a.stick.x, a.stick.y});
  } else {
    line[press ? "press" : "hold"] = KeyName(a.key);
  }
  if (!press) line["for"] = static_cast<double>(a.frames) * dt_;
  if (why) {
    line["ignored"] = why;
  } else if (!a.read) {
    line["ignored"] =
        a.kind == StepKind::Joystick
            ? "nothing read the joystick while it was pushed (a hidden or disabled Joystick "
              "gives no direction)"
            : "nothing read the key " + KeyName(a.key) +
                  (press ? " in the frame it was down" : " in the frames it was held") +
                  " (the component that answers it may be off)";
  }
  trace_->Write(std::move(line));
}

void Runner::FeedInput(int64_t k) {
  Input& input = scene_->input();
  input.BeginFrame();
  double start = static_cast<double>(k - 1) * dt_;
  // Those that reach no more frames are done.
  std::erase_if(inputs_, [&](const ActiveInput& a) {
    bool on = a.firstFrame == k || (k > a.firstFrame && start < a.end - kClockEpsilon);
    bool over = a.kind == StepKind::Press ? k > a.firstFrame : !on && k > a.firstFrame;
    if (over) InputEnded(a, nullptr);
    return over;
  });
  ActiveInput* stick = nullptr;
  for (ActiveInput& a : inputs_) {
    bool first = a.firstFrame == k;
    // A hold or joystick lasts for the frames that start before its end, and at least its first.
    bool on = first || (k > a.firstFrame && start < a.end - kClockEpsilon);
    a.fed = false;
    if (a.kind == StepKind::Press) {
      if (first) input.Press(a.key);
      a.fed = first;
    } else if (on && a.kind == StepKind::Hold) {
      // A held key goes down in its first frame, as a finger would press it.
      if (first)
        input.Press(a.key);
      else
        input.Hold(a.key);
      a.fed = true;
    } else if (on && a.kind == StepKind::Joystick) {
      if (stick) stick->fed = false;
      stick = &a;  // the latest one wins
      a.fed = true;
    }
  }
  if (stick) input.SetJoystick(stick->stick);
}

// After frame k: what the frame read of the inputs it was fed.
void Runner::EndInputs(int64_t) {
  const Input& input = scene_->input();
  for (ActiveInput& a : inputs_) {
    if (!a.fed) continue;
    ++a.frames;
    a.read =
        a.read || (a.kind == StepKind::Joystick ? input.joystickWasRead() : input.WasRead(a.key));
  }
}

// ---- The trace

// Analytics, log lines and faults reach the trace the moment they happen, through the sinks
// installed when the scene is made, so lines of different kinds keep their order. The social
// SDK's readiness is noticed at the next analytics call, or here, after each step and frame.
void Runner::Collect() {
  if (recorder_) recorder_->Poll();
}

void Runner::InstallSinks() {
  recorder_->SetSink([this](AnalyticsRecord r) { WriteAnalytics(r); });
  scene_->log().SetSink([this](std::string text) {
    TraceJson line = trace_->Line(frame_);
    line["log"] = std::move(text);
    trace_->Write(std::move(line));
  });
  scene_->SetFaultSink([this](FaultRecord f) { WriteFault(f); });
  if (options_.explain) {
    scene_->SetExplainSink([this](const Component& who, std::string_view rule,
                                  ExplainValues values) { WriteExplain(who, rule, values); });
  }
}

void Runner::WriteAnalytics(const AnalyticsRecord& r) {
  TraceJson line = trace_->Line(frame_);
  if (r.kind == AnalyticsRecord::SdkInitialised) {
    line["sdk"] = "initialised";
  } else {
    line["analytics"] = r.kind == AnalyticsRecord::Engine ? "engine" : "social";
    line["event"] = r.event;
    if (r.params) {
      TraceJson params = TraceJson::object();
      for (const auto& [key, value] : *r.params) {
        if (auto* text = std::get_if<std::string>(&value))
          params[key] = *text;
        else if (auto* number = std::get_if<int64_t>(&value))
          params[key] = *number;
        else
          params[key] = nullptr;
      }
      line["params"] = std::move(params);
    }
  }
  trace_->Write(std::move(line));
}

void Runner::WriteFault(const FaultRecord& f) {
  TraceJson line = trace_->Line(frame_);
  line["fault"] = f.message;
  if (!f.object.empty()) line["object"] = f.object;
  if (!f.component.empty()) line["component"] = f.component;
  if (!f.field.empty()) line["field"] = f.field;
  ++faults_;
  messages_ << "sugarcorn: fault at " << Seconds(static_cast<double>(frame_) * dt_)
            << " s: " << f.object << (f.component.empty() ? "" : ":" + f.component)
            << (f.field.empty() ? "" : "." + f.field) << ": " << f.message << "\n";
  trace_->Write(std::move(line));
}

// {"explain": rule, "object": path, "component": type, then each value compared, by its key}.
void Runner::WriteExplain(const Component& who, std::string_view rule, ExplainValues values) {
  TraceJson line = trace_->Line(frame_);
  line["explain"] = std::string(rule);
  line["object"] = who.gameObject().Path();
  line["component"] = who.type().name;
  for (const ExplainValue& v : values) {
    TraceJson& slot = line[std::string(v.key)];
    std::visit(
        [&slot](const auto& value) {
          using V = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<V, const GameObject*>)
            slot = value->Path();
          else if constexpr (std::is_same_v<V, std::string_view>)
            slot = std::string(value);
          else
            slot = value;
        },
        v.value);
  }
  trace_->Write(std::move(line));
}

void Runner::BadInput(const std::vector<FileProblem>& problems) {
  badInput_ = true;
  for (const FileProblem& p : problems) messages_ << p.Text() << "\n";
}

std::string Runner::StepPlace(const Step& step) const {
  if (script_.file.empty()) return "";
  if (step.line == 0) return script_.file + ": ";
  return script_.file + ":" + std::to_string(step.line) + ":" + std::to_string(step.column) + ": ";
}

void Runner::StepError(const Step& step, const std::string& message) {
  badInput_ = true;
  std::string text = step.where + ": " + message;
  messages_ << script_.file;
  if (step.line > 0) messages_ << ":" << step.line << ":" << step.column;
  messages_ << ": " << text << "\n";
  if (trace_) {
    TraceJson line = trace_->Line(frame_);
    line["error"] = text;
    trace_->Write(std::move(line));
  }
}

void Runner::ReportUnreached() {
  std::string end = Seconds(static_cast<double>(frame_) * dt_);
  for (size_t i = 0; i < script_.steps.size(); ++i) {
    const Step& step = script_.steps[i];
    // An `every` step counts as unreached when not even its first time came.
    if (step.timing == StepTiming::AfterQuit || states_[i].next > 0) continue;
    std::string why =
        "not reached: the run ended at " + end + " s, before " + Seconds(step.at) + " s";
    if (!step.isExpectation()) {
      messages_ << script_.file << ": " << step.where << ": " << why << "\n";
      continue;
    }
    // An expectation that never ran has not passed.
    TraceJson line = trace_->Line(frame_);
    if (step.kind == StepKind::Expect)
      line["expect"] = step.path.text;
    else
      line["expectTrace"] = TraceJson(step.pattern);
    line["ok"] = false;
    line["error"] = why;
    ++expectations_;
    ++expectationsFailed_;
    Trace::Normalize(line);
    messages_ << "sugarcorn: " << StepPlace(step) << "expectation failed (" << step.where
              << "): " << Trace::Text(line) << "\n";
    trace_->Write(std::move(line));
  }
}

// ---- Finish

int Runner::Finish() {
  if (!started_) badInput_ = true;
  // A trace already cut short is not added to: the run ends where its lines were lost.
  if (scene_ && trace_ && !badInput_ && !trace_->failed()) {
    // Inputs still down when the run ends end with it.
    for (const ActiveInput& a : inputs_)
      InputEnded(a, a.frames == 0 ? "the run ended before it took effect" : nullptr);
    inputs_.clear();
    scene_->Quit();
    Collect();
    CheckWatches();
    for (const Step& step : script_.steps) {
      if (step.timing != StepTiming::AfterQuit) continue;
      RunStep(step, static_cast<double>(frame_) * dt_);
      Collect();
      if (badInput_) break;
    }
    if (!badInput_ && !trace_->failed()) ReportUnreached();
    inputs_.clear();
  }
  if (trace_) {
    TraceJson summary = TraceJson::object();
    summary["frames"] = frame_;
    summary["gameTime"] = scene_ ? scene_->time().time : 0.0;
    summary["faults"] = faults_;
    summary["expectationsFailed"] = expectationsFailed_;
    TraceJson line = TraceJson::object();
    line["summary"] = std::move(summary);
    trace_->Write(std::move(line));
  }
  RemoveSinks();
  const std::string unwritten = CloseTrace();
  if (!unwritten.empty()) messages_ << "sugarcorn run: " << unwritten << "\n";
  if (badInput_ || !unwritten.empty()) {
    // Counts of a run that never finished would read as a pass.
    messages_ << "sugarcorn: " << options_.scene << ": stopped by "
              << (badInput_ ? "bad input" : "a trace it could not write") << " (above)";
    if (scene_) messages_ << " after " << frame_ << " frames";
    messages_ << "; nothing was judged\n";
  } else if (scene_) {
    messages_ << "sugarcorn: " << options_.scene << ": " << frame_ << " frames, "
              << Seconds(scene_->time().time) << " s of game time, " << faults_ << " fault(s), "
              << expectationsFailed_ << " of " << expectations_ << " expectation(s) failed\n";
  }
  if (badInput_ || !unwritten.empty()) return 2;
  if (expectationsFailed_ > 0 || (options_.strict && faults_ > 0)) return 1;
  return 0;
}

}  // namespace sc
