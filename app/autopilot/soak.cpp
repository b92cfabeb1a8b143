/*
 * Plays a scene for many game minutes and judges whether it stays the same size and keeps working.
 * The runner advances frame by frame with the autopilot hooked in; about once a game second Look
 * takes a sample, which feeds the peak counts up to or after a settling mark and is printed when a
 * report minute is reached. After the run the last report is compared with the settling one, and
 * each failed check adds a line to a list; an empty list means status 0. Runner messages are
 * buffered and printed at the end, so they do not break up the table.
 */
#include "autopilot/soak.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "autopilot/autopilot.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/registry.h"
#include "platform/motion/tween.h"
#include "run/runner.h"

namespace sc {

namespace {

// Growth allowed between the 10th minute and the end: memory that keeps growing is what we look
// for, not the allocator's rounding.
constexpr double kFlatMemory = 1.10;
constexpr long kFlatMemorySlackKiB = 4096;
// A factor and a fixed slack together, so small counts do not fail on a handful more: an early
// peak of 3 allows 70 later, one of 1000 allows 2064.
constexpr double kBoundedCounts = 2.0;
constexpr size_t kCountSlack = 64;

// VmHWM and VmRSS of this process, in KiB (0 where /proc cannot say).
void ResidentSize(long* peak, long* now) {
  *peak = *now = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // Both labels are six characters long; stol skips the blanks after them and stops before the
    // unit, so "VmRSS:   51200 kB" gives 51200.
    if (line.rfind("VmHWM:", 0) == 0) *peak = std::stol(line.substr(6));
    if (line.rfind("VmRSS:", 0) == 0) *now = std::stol(line.substr(6));
  }
}

// Walks the transform trees with a stack of its own instead of recursion, so a deep hierarchy
// cannot exhaust the call stack. Each node is counted as it is popped.
size_t CountObjects(const Scene& scene) {
  size_t n = 0;
  std::vector<const Transform*> stack;
  for (const GameObject* r : scene.roots()) stack.push_back(&r->transform());
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    ++n;
    for (const Transform* c : t->children()) stack.push_back(c);
  }
  return n;
}

// Tweens, routines, delayed calls and objects are what exists at this moment; faults, rounds,
// crops and visits are running totals. That is why the former are compared by their peaks and the
// progress totals by their rise between two reports.
SoakSample Look(Scene& scene, const Runner& runner, const Autopilot& pilot) {
  SoakSample s;
  s.minute = scene.time().time / 60;
  ResidentSize(&s.peakKiB, &s.rssKiB);
  s.tweens = scene.tweens().activeCount();
  s.routines = scene.routines().size();
  s.delayedCalls = scene.delayedCalls().size();
  s.objects = CountObjects(scene);
  s.faults = runner.faults();
  s.rounds = pilot.rounds();
  const FarmWatch& w = pilot.watch();
  for (int d : w.counts().deliveries) s.deliveries += d;
  s.cropsCut = w.counts().cropsCut;
  s.visits = w.counts().cameraVisits;
  for (int v : w.cooking().counts().visits) s.cookingVisits += v;
  s.zonesWithRoom = w.ZonesWithRoom();
  s.fullZoneLooks = pilot.fullZonesLooked();
  s.problems = pilot.problems().size();
  return s;
}

void PrintSample(std::ostream& out, const char* label, const SoakSample& s) {
  char line[256];
  std::snprintf(line, sizeof line,
                "%-8s %7.1f min  peak %7ld KiB  now %7ld KiB  tweens %5zu  routines %4zu  "
                "delayed %4zu  objects %6zu  faults %zu  rounds %d  cut %d  deliveries %d  "
                "visits %d (cooking %d)  zones with room %d\n",
                label, s.minute, s.peakKiB, s.rssKiB, s.tweens, s.routines, s.delayedCalls,
                s.objects, s.faults, s.rounds, s.cropsCut, s.deliveries, s.visits, s.cookingVisits,
                s.zonesWithRoom);
  out << line;
}

struct Peaks {
  size_t tweens = 0, routines = 0, delayedCalls = 0, objects = 0;
  void Take(const SoakSample& s) {
    tweens = std::max(tweens, s.tweens);
    routines = std::max(routines, s.routines);
    delayedCalls = std::max(delayedCalls, s.delayedCalls);
    objects = std::max(objects, s.objects);
  }
};

bool Bounded(size_t later, size_t early) {
  return static_cast<double>(later) <= kBoundedCounts * static_cast<double>(early) + kCountSlack;
}

// After the settling mark the farm must still be at work: crops cut, rounds finished, and
// stations visited as long as a zone had room then. A full zone takes no more deliveries, so
// a farm whose zones are all full is at work in its fields.
void KeptPlaying(const SoakSample& settled, const SoakSample& last,
                 std::vector<std::string>& wrong) {
  std::string after = " after minute " + std::to_string(static_cast<int>(settled.minute));
  if (last.cropsCut <= settled.cropsCut) wrong.push_back("no crop cut" + after);
  if (last.rounds <= settled.rounds) wrong.push_back("no round finished" + after);
  // Room is judged at the settling report: zones that fill up later still call for at least one
  // visit after it.
  if (settled.zonesWithRoom > 0 &&
      last.visits + last.cookingVisits <= settled.visits + settled.cookingVisits)
    wrong.push_back("no station visited" + after + ", when " +
                    std::to_string(settled.zonesWithRoom) + " zone(s) still had room");
}

}  // namespace

int Soak(const Registry& registry, const SoakOptions& options, std::ostream& out) {
  RunOptions run;
  run.scene = options.scene;
  run.settings = ":memory:";
  run.dt = options.frameTime;
  run.seconds = options.minutes * 60;
  std::ostringstream messages;
  Runner runner(registry, run, messages);
  Autopilot pilot;
  pilot.KeepPlaying();
  runner.SetBeforeFrame([&](Scene& s, int64_t) { pilot.BeforeFrame(s); });
  if (!runner.Start()) {
    runner.Finish();
    out << messages.str();
    return 2;
  }
  // Reports at these minutes; the counts are watched every game second in between.
  std::vector<double> marks = {1, 10, 60};
  // Marks past the asked length go, and the end becomes a mark if it is not one: 30 minutes give
  // 1, 10, 30; 5 give 1, 5; 0.5 gives just 0.5.
  std::erase_if(marks, [&](double m) { return m > options.minutes; });
  if (marks.empty() || marks.back() < options.minutes) marks.push_back(options.minutes);
  size_t nextMark = 0;
  double nextLook = 1;
  Peaks early, late;  // up to the 10th minute (or the first mark), and after it
  std::vector<SoakSample> reports;
  // The second mark settles the run, or the first if there is no other. In a run of 10 minutes or
  // less this is the end itself, so the late peaks have little or nothing to compare.
  double settleMinute = marks.size() > 1 ? marks[1] : marks[0];
  double allFullAt = -1;  // the minute every zone was first seen full
  while (!runner.finished()) {
    runner.Advance();
    Scene& scene = *runner.scene();
    double t = scene.time().time;
    // The small margin absorbs rounding in the summed frame times; without it a look could slip by
    // one frame. The finishing frame is sampled whatever the time, so that the last mark can be
    // reached.
    if (t + 1e-9 < nextLook && !runner.finished()) continue;
    nextLook = t + 1;
    SoakSample s = Look(scene, runner, pilot);
    (s.minute <= settleMinute + 1e-9 ? early : late).Take(s);
    if (allFullAt < 0 && s.zonesWithRoom == 0) allFullAt = s.minute;
    while (nextMark < marks.size() && s.minute + 1e-9 >= marks[nextMark]) {
      reports.push_back(s);
      PrintSample(out, ("at " + std::to_string(static_cast<int>(marks[nextMark])) + "'").c_str(),
                  s);
      ++nextMark;
    }
  }
  runner.Finish();
  // Without a single report there is nothing to compare, and the references below would have no
  // element to bind to.
  if (reports.empty()) return 1;

  const SoakSample& settled = reports.size() > 1 ? reports[1] : reports[0];
  const SoakSample& last = reports.back();
  std::vector<std::string> wrong;
  // The peak also holds spikes that came and went between two looks. From 100000 KiB at the
  // settling report the end may reach 110000 + 4096 = 114096 KiB.
  if (static_cast<double>(last.peakKiB) >
      kFlatMemory * static_cast<double>(settled.peakKiB) + kFlatMemorySlackKiB) {
    wrong.push_back("peak resident size grew from " + std::to_string(settled.peakKiB) + " to " +
                    std::to_string(last.peakKiB) + " KiB");
  }
  auto bound = [&](const char* what, size_t later, size_t before) {
    if (!Bounded(later, before))
      wrong.push_back(std::string(what) + " rose to " + std::to_string(later) + " (at most " +
                      std::to_string(before) + " before)");
  };
  bound("tweens", late.tweens, early.tweens);
  bound("routines", late.routines, early.routines);
  bound("delayed calls", late.delayedCalls, early.delayedCalls);
  bound("objects", late.objects, early.objects);
  if (last.faults != 0) wrong.push_back(std::to_string(last.faults) + " fault(s)");
  // A round takes the autopilot a few minutes; a long soak must see several.
  int wantedRounds = options.minutes >= 10 ? 2 : 0;
  if (last.rounds < wantedRounds)
    wrong.push_back("the autopilot finished only " + std::to_string(last.rounds) + " round(s)");
  if (last.problems != 0)
    wrong.push_back("the autopilot gave up " + std::to_string(last.problems) + " step(s)");
  // Compares addresses: with one or two reports both references are the same element, and asking
  // for progress between them would fail every short run.
  if (&last != &settled) KeptPlaying(settled, last, wrong);
  out << "peaks    until " << static_cast<int>(settleMinute) << "': tweens " << early.tweens
      << ", routines " << early.routines << ", delayed " << early.delayedCalls << ", objects "
      << early.objects << "; after: tweens " << late.tweens << ", routines " << late.routines
      << ", delayed " << late.delayedCalls << ", objects " << late.objects << "\n";
  if (allFullAt >= 0) {
    out << "zones    every zone full from minute " << static_cast<int>(allFullAt)
        << " (nothing in the farm empties one); walks into full zones: " << last.fullZoneLooks
        << "\n";
  }
  for (const std::string& p : pilot.problems()) out << "autopilot: " << p << "\n";
  if (messages.tellp() > 0) out << messages.str();
  if (wrong.empty()) {
    out << "soak: memory flat, counts bounded, no fault\n";
    return 0;
  }
  for (const std::string& w : wrong) out << "soak: " << w << "\n";
  return 1;
}

}  // namespace sc
