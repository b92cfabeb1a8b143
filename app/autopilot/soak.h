#pragma once
// `sugarcorn soak`: the bundled farm played for a long time (an hour of game time by default)
// by an autopilot that keeps playing, at a large frame time, to see that a farm at work stays
// the same size: resident memory flat, tween, routine, delayed-call and object counts bounded,
// no fault. Reports at 1, 10 and 60 minutes (or the length asked for); outside the test suite.
#include <iosfwd>
#include <string>
#include <vector>

namespace sc {

class Registry;

struct SoakOptions {
  std::string scene;        // the farm
  double minutes = 60;      // of game time
  double frameTime = 0.05;  // seconds a frame takes: large, so an hour passes quickly
};

// One look at the running farm.
struct SoakSample {
  double minute = 0;
  long peakKiB = 0;  // the process's peak resident size so far
  long rssKiB = 0;   // its resident size now
  size_t tweens = 0, routines = 0, delayedCalls = 0, objects = 0;
  size_t faults = 0;
  int rounds = 0, deliveries = 0;
  int cropsCut = 0;
  int visits = 0;         // the camera's flights to a station's viewpoint
  int cookingVisits = 0;  // cooking stations switched on and shown
  int zonesWithRoom = 0;  // zones that still take a fill
  int fullZoneLooks = 0;  // walks into full zones, which stayed shut
  size_t problems = 0;    // steps the autopilot gave up
};

// The exit status: 0 when memory stayed flat, counts bounded, no fault, and the autopilot kept
// playing (no step given up, crops cut and rounds finished after the 10th minute, stations
// visited then as long as a zone had room: a full zone stays full, so once every zone is, the
// farm at work is its harvest); 1 otherwise; 2 when the farm cannot be loaded.
int Soak(const Registry& registry, const SoakOptions& options, std::ostream& out);

}  // namespace sc
