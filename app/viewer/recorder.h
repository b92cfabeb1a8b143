#pragma once
// Turns what a person did in the viewer into a script: the steps the runner applied for them,
// at the frame boundary it applied each, with the run's dt. Run headless with that script,
// the same scene gives the same trace, byte for byte.
//
// A key down for one frame is a `press`, longer a `hold` with its `for`; the joystick is a
// `joystick` step for each stretch of frames at one direction; clicks and time-scale changes
// are `click` and `set` steps. Steps of the script the viewer played come first, unchanged.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "run/script.h"

namespace sc::view {

using OrderedJson = nlohmann::ordered_json;

class Recorder {
 public:
  explicit Recorder(double dt) : dt_(dt) {}

  // The runner applied `step` for a person at the boundary before frame `firstFrame`;
  // `id` is its live input id (0 for click and set steps).
  void Applied(const Step& step, int64_t firstFrame, int id);
  // The input `id` had its last frame.
  void Released(int id, int64_t lastFrame);

  // The script's head: the note, dt, the store and the played script's own steps. `base` is
  // that script's JSON (null when there was none); its loadScene files are given relative to
  // `recordFolder`, from `baseFolder`.
  OrderedJson Head(const nlohmann::json* base, const std::string& baseFolder,
                   const std::string& recordFolder, const std::string& note) const;
  // The whole script after `frames` frames: the head, every recorded step, the duration.
  OrderedJson Script(int64_t frames, const nlohmann::json* base, const std::string& baseFolder,
                     const std::string& recordFolder, const std::string& note) const;

  // Recorded steps, in the order they were applied.
  size_t size() const { return entries_.size(); }
  // Steps before this one are whole: no later frame changes them (the first still held is
  // not, nor anything after it, so the file keeps the order they were applied in).
  size_t settled() const;
  // Step `i` as it stands after `frames` frames (a held input's length so far).
  OrderedJson StepAt(size_t i, int64_t frames) const;
  double dt() const { return dt_; }

  // A time or length on the run's clock, written short where that changes nothing the
  // runner can tell apart.
  static OrderedJson Seconds(double s);
  // A joystick component: the shortest decimal that reads back as the same float.
  static OrderedJson StickValue(float v);

 private:
  // NOLINTNEXTLINE(bugprone-exception-escape): only the JSON value's freeing, out of memory
  struct Entry {
    OrderedJson step;
    int64_t firstFrame = 0;
    std::optional<int64_t> lastFrame;  // inputs only; unset while still held
    bool input = false;
  };
  double dt_;
  std::vector<Entry> entries_;
  std::map<int, size_t> open_;  // live input id -> entry
};

}  // namespace sc::view
