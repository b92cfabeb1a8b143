/*
 * Collects applied inputs as entries in frame numbers and turns them into JSON steps on request.
 * Applied appends an entry and, for an input still held, notes its index in open_; Released fills
 * in the last frame and removes the note. Because StepAt computes times only when asked, a held
 * input can be written with its length so far. Head and Script wrap the steps in the run's
 * settings.
 */
#include "viewer/recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace sc::view {

namespace {

// Far below the runner's own allowance (1e-9 s) at step times and frame edges.
constexpr double kTimeSlack = 1e-11;

OrderedJson InputStep(const Step& step) {
  OrderedJson j = OrderedJson::object();
  switch (step.kind) {
    case StepKind::Joystick:
      j["joystick"] = OrderedJson::array(
          {Recorder::StickValue(step.stick.x), Recorder::StickValue(step.stick.y)});
      break;
    default:
      // Press and Hold both start out as a hold; StepAt renames it once the length is known to be
      // one frame.
      j["hold"] = KeyName(step.key);
      break;
  }
  return j;
}

}  // namespace

OrderedJson Recorder::Seconds(double s) {
  char text[40];
  // Digits are added until the text reads back within kTimeSlack: 1/60 ends at ten digits,
  // 0.01666666667. Seventeen digits reproduce any finite double, so the search stops there.
  for (int digits = 6; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, s);
    double back = std::strtod(text, nullptr);
    if (std::fabs(back - s) <= kTimeSlack || digits == 17) {
      double whole = std::round(back);
      // Whole values become integers, so 2 is written rather than 2.0; the bound keeps the cast
      // within int64_t.
      if (back == whole && std::fabs(whole) < 9e15) return static_cast<int64_t>(whole);
      return back;
    }
  }
  return s;
}

OrderedJson Recorder::StickValue(float v) {
  char text[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
    double back = std::strtod(text, nullptr);
    // Compared as floats, not doubles: 0.1f widens to about 0.1000000015, yet the text 0.1 already
    // reads back as the same float.
    if (static_cast<float>(back) == v) {
      if (back == std::round(back)) return static_cast<int64_t>(back);
      return back;
    }
  }
  return static_cast<double>(v);
}

void Recorder::Applied(const Step& step, int64_t firstFrame, int id) {
  Entry e;
  e.firstFrame = firstFrame;
  bool input = step.kind == StepKind::Press || step.kind == StepKind::Hold ||
               step.kind == StepKind::Joystick;
  e.input = input;
  if (input) {
    e.step = InputStep(step);
    // Released before it was applied: it has only its first frame.
    if (!std::isfinite(step.length)) {
      // The size before the push_back below is the new entry's index. An index stays valid when
      // the vector reallocates; a pointer would not.
      open_[id] = entries_.size();
    } else {
      e.lastFrame = firstFrame;
    }
  } else if (step.kind == StepKind::Click) {
    e.step = {{"click", step.path.text}};
  } else if (step.kind == StepKind::Set) {
    e.step = {{"set", step.path.text}, {"value", OrderedJson(step.value)}};
  } else if (step.kind == StepKind::Call) {
    e.step = {{"call", step.path.text}};
    if (step.args.size() == 1) e.step["arg"] = OrderedJson(step.args[0]);
    if (step.args.size() > 1) e.step["args"] = OrderedJson(step.args);
  } else {
    return;  // nothing else comes from a person's hands
  }
  entries_.push_back(std::move(e));
}

void Recorder::Released(int id, int64_t lastFrame) {
  auto it = open_.find(id);
  // Ids with no open entry are ignored, such as an input that was already finished when it was
  // applied.
  if (it == open_.end()) return;
  Entry& e = entries_[it->second];
  e.lastFrame = std::max(lastFrame, e.firstFrame);
  open_.erase(it);
}

size_t Recorder::settled() const {
  size_t first = entries_.size();
  // The earliest held entry sets the limit: with five entries and only number 2 held, the result
  // is 2, although 3 and 4 are complete. With nothing held it is size().
  for (const auto& [id, index] : open_) first = std::min(first, index);
  return first;
}

OrderedJson Recorder::StepAt(size_t i, int64_t frames) const {
  const Entry& e = entries_[i];
  OrderedJson step = OrderedJson::object();
  // Frames count from 1 and a step applies before its frame, so with dt 0.02 frame 31 gives 0.6.
  step["at"] = Seconds(static_cast<double>(e.firstFrame - 1) * dt_);
  for (auto it = e.step.begin(); it != e.step.end(); ++it) step[it.key()] = it.value();
  if (e.input) {
    int64_t last = e.lastFrame ? *e.lastFrame : std::max(frames, e.firstFrame);
    // Both ends count: frames 31 to 40 are 10 frames, or 0.2 s at dt 0.02.
    int64_t length = last - e.firstFrame + 1;
    // Only keys have the short press form; a joystick step of one frame keeps its "for".
    if (length == 1 && step.contains("hold")) {
      step["press"] = step["hold"];
      step.erase("hold");
    } else {
      step["for"] = Seconds(static_cast<double>(length) * dt_);
    }
  }
  return step;
}

OrderedJson Recorder::Head(const nlohmann::json* base, const std::string& baseFolder,
                           const std::string& recordFolder, const std::string& note) const {
  namespace fs = std::filesystem;
  OrderedJson out = OrderedJson::object();
  out["note"] = note;
  out["dt"] = dt_;  // exactly the run's, so every frame's clock matches
  OrderedJson steps = OrderedJson::array();
  if (base && base->is_object()) {
    // Of the base script only the store and the steps are taken; its dt and duration are not
    // copied.
    if (base->contains("store")) out["store"] = OrderedJson((*base)["store"]);
    if (base->contains("steps") && (*base)["steps"].is_array()) {
      for (const auto& s : (*base)["steps"]) {
        OrderedJson step(s);
        if (step.is_object() && step.contains("loadScene") && step["loadScene"].is_string()) {
          // Joining with an absolute loadScene path drops baseFolder, so such paths work as well.
          fs::path file = fs::path(baseFolder) / step["loadScene"].get<std::string>();
          std::error_code ec;
          fs::path rel = fs::relative(fs::absolute(file, ec), fs::absolute(recordFolder, ec), ec);
          // When no relative path can be formed, the absolute one is written instead.
          step["loadScene"] = (ec || rel.empty() ? fs::absolute(file, ec) : rel).string();
        }
        steps.push_back(std::move(step));
      }
    }
  }
  out["steps"] = std::move(steps);
  return out;
}

OrderedJson Recorder::Script(int64_t frames, const nlohmann::json* base,
                             const std::string& baseFolder, const std::string& recordFolder,
                             const std::string& note) const {
  OrderedJson out = Head(base, baseFolder, recordFolder, note);
  for (size_t i = 0; i < entries_.size(); ++i) out["steps"].push_back(StepAt(i, frames));
  // At least one frame is counted, as in the tail RecordFile writes, so the duration is not zero
  // before the first frame.
  out["duration"] = Seconds(static_cast<double>(std::max<int64_t>(frames, 1)) * dt_);
  return out;
}

}  // namespace sc::view
