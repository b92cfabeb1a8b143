#pragma once
// What the autopilot tells people: a line of progress every game second while it plays, and a
// summary when the run ends.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace sc {

class Autopilot;

struct PlayTotals {
  double gameTime = 0;
  int64_t frames = 0;
  double realSeconds = 0;  // the frame loop only, without loading
  size_t faults = 0;
};

// "  12 s  cut 9  in flight 3  counters 14/0  delivered 0/0  visits 0  harvest"
std::string ProgressLine(const Autopilot& pilot, double gameTime);

// Crops cut, pickups per crop, fields regrown, counters, deliveries, corn peeled and cubes
// dropped, camera visits, faults,
// frames per real second, and whether the goals were reached (with the reasons when not).
void WriteSummary(std::ostream& out, const Autopilot& pilot, const PlayTotals& totals);

// Prints a progress line each time game time passes a whole second.
class ProgressTicker {
 public:
  explicit ProgressTicker(std::ostream& out) : out_(&out) {}
  void Tick(const Autopilot& pilot, double gameTime);
  // The line of the last moment, unless a tick just wrote it: a play's progress ends where the
  // play ended.
  void Finish(const Autopilot& pilot, double gameTime);

 private:
  std::ostream* out_;
  double next_ = 1;
  double last_ = 0;
};

}  // namespace sc
