/*
 * Turns the counts the autopilot's watch has gathered into text: progress lines while the game
 * runs and a summary at the end. Tick and Finish both print through ProgressLine and share last_,
 * so Finish belongs after the last Tick. WriteSummary joins the watch's counts, the pilot's own
 * verdict and the caller's PlayTotals. The pilot is only read here, so reporting does not alter
 * the play.
 */
#include "autopilot/autopilot_report.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "autopilot/autopilot.h"

namespace sc {

namespace {

// `fmt` must consume exactly one double. Text past 63 characters is cut off, since snprintf keeps
// the last byte for the terminator.
std::string Format(const char* fmt, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, value);
  return buf;
}

// Reads entries 0 and 1 only, as Labelled does; a further crop kind would have to be added to
// both.
std::string PerCrop(const std::array<int, kCropKinds>& values) {
  return std::string(CropLabel(0)) + " " + std::to_string(values[0]) + ", " + CropLabel(1) + " " +
         std::to_string(values[1]);
}

// The customer staging and the material effects, in farms that have them.
void WriteStaging(std::ostream& out, const Autopilot& pilot) {
  const StagingWatch& w = pilot.watch().staging();
  if (!w.any()) return;
  const StagingCounts& s = w.counts();
  out << "  bombs exploded     " << s.bombsExploded << "\n";
  out << "  demands popped     " << s.demandsPopped << " (shown " << s.demandsShown << ")\n";
  out << "  rim light switched " << s.rimSwitches << " (staging keys pressed "
      << pilot.keys().pressed() << ")\n";
}

// The popcorn maker and the egg stove, in farms that have them.
void WriteCooking(std::ostream& out, const Autopilot& pilot) {
  const CookingWatch& w = pilot.watch().cooking();
  const CookingCounts& c = w.counts();
  if (w.has(Cooking::Popcorn)) {
    out << "  popcorn popped     " << c.popcornPopped << " (landed " << c.popcornLanded << ")\n";
  }
  if (w.has(Cooking::Egg)) {
    out << "  eggs cooked        " << c.eggsCooked << " (colour steps " << c.eggColourSteps
        << ")\n";
  }
  // One line covers both kinds, so either station is enough to print it; `returns` is a single
  // total, not split by kind.
  if (!w.has(Cooking::Popcorn) && !w.has(Cooking::Egg)) return;
  out << "  cooking visits     " << CookingLabel(Cooking::Popcorn) << " "
      << c.visits[static_cast<int>(Cooking::Popcorn)] << ", " << CookingLabel(Cooking::Egg) << " "
      << c.visits[static_cast<int>(Cooking::Egg)] << " (came back " << c.returns << ")\n";
}

}  // namespace

// "sugarcane 36 corn 18": each number beside the crop it counts.
std::string Labelled(const std::array<int, kCropKinds>& values) {
  return std::string(CropLabel(0)) + " " + std::to_string(values[0]) + " " + CropLabel(1) + " " +
         std::to_string(values[1]);
}

std::string ProgressLine(const Autopilot& pilot, double gameTime) {
  const FarmCounts& c = pilot.watch().counts();
  // Whole seconds as they tick; the last line of a play that ends between them with its tenth.
  bool whole = std::fabs(gameTime - std::round(gameTime)) < 1e-6;
  // The width of 5 keeps the columns aligned: 12 gives "   12 s" and 12.34 gives " 12.3 s".
  return Format(whole ? "%5.0f s" : "%5.1f s", gameTime) + "  cut " + std::to_string(c.cropsCut) +
         "  in flight " + std::to_string(c.pickupsInFlight) + "  counters " + Labelled(c.counters) +
         "  delivered " + Labelled(c.deliveries) + "  crushed " + std::to_string(c.canesCrushed) +
         "  sugar " + std::to_string(c.sugarBlocksMade) + "  glasses " +
         std::to_string(c.glassesFilled) + "  camera visits " + std::to_string(c.cameraVisits) +
         "  " + std::string(pilot.PhaseName());
}

// With next_ at 1, a call at 3.4 prints one line and moves next_ through 2 and 3 to 4. The 1e-9
// lets a time that rounding left just under a second count as that second.
void ProgressTicker::Tick(const Autopilot& pilot, double gameTime) {
  // A long frame may pass several seconds at once; one line says where we are.
  if (gameTime + 1e-9 < next_) return;
  *out_ << ProgressLine(pilot, gameTime) << "\n";
  last_ = gameTime;
  while (next_ <= gameTime + 1e-9) next_ += 1;
}

// Prints only if time has moved on since the last line: after a Tick line at 10, ending at 10 adds
// nothing and ending at 10.4 adds one more.
void ProgressTicker::Finish(const Autopilot& pilot, double gameTime) {
  if (gameTime > last_ + 1e-9) *out_ << ProgressLine(pilot, gameTime) << "\n";
  last_ = gameTime;
}

void WriteSummary(std::ostream& out, const Autopilot& pilot, const PlayTotals& totals) {
  const FarmWatch& w = pilot.watch();
  const FarmCounts& c = w.counts();
  out << "summary after " << Format("%.2f", totals.gameTime) << " s of game time\n";
  std::string perField, harvested, regrown;
  for (const WatchedField& f : w.fields()) {
    if (!f.harvestable) continue;
    // Chosen before perField grows, so the one test serves all three lists, which gain their
    // entries together.
    std::string sep = perField.empty() ? "" : ", ";
    perField += sep + f.name + " " + std::to_string(f.cropsCut);
    harvested += sep + f.name + " " + std::to_string(f.harvests);
    regrown += sep + f.name + " " + std::to_string(f.regrowths);
  }
  out << "  crops cut          " << c.cropsCut << " (" << perField << ")\n";
  out << "  fields harvested   " << harvested << "\n";
  out << "  fields regrown     " << c.fieldsRegrown << " (" << regrown << ")\n";
  out << "  pickups delivered  " << PerCrop(c.pickupsArrived) << "\n";
  out << "  counters           " << PerCrop(c.counters) << "\n";
  out << "  deliveries         " << PerCrop(c.deliveries) << " (zones delivered "
      << pilot.zonesDelivered() << ")\n";
  out << "  corn peeled        " << c.cornPeeled << "\n";
  out << "  cubes dropped      " << c.cubesDropped << "\n";
  WriteStaging(out, pilot);
  // `made` counts canes at a crusher and sugar blocks at a sugar maker, hence the label chosen per
  // station.
  for (const WatchedSugarcaneStation& st : w.sugarcaneStations()) {
    out << (st.isCrusher ? "  canes crushed      " : "  sugar blocks made  ") << st.made << " ("
        << st.name;
    if (!st.isCrusher) out << ", bars shown " << st.barsShown;
    out << ")\n";
  }
  for (const WatchedJuiceStation& st : w.juiceStations()) {
    out << "  glasses filled     " << st.filled << " (" << st.name << ", capped " << st.cappedCount
        << ")\n";
  }
  WriteCooking(out, pilot);
  out << "  camera visits      " << c.cameraVisits << " (came back " << c.cameraReturns << ")\n";
  out << "  faults             " << totals.faults << "\n";
  // With no real time measured the rate is reported as 0 instead of dividing by zero.
  double fps = totals.realSeconds > 0 ? static_cast<double>(totals.frames) / totals.realSeconds : 0;
  out << "  frames per second  " << Format("%.0f", fps) << " (" << totals.frames << " frames in "
      << Format("%.2f", totals.realSeconds) << " s of real time)\n";
  // The pilot's verdict knows nothing of faults, so they are checked here as well. A recorded
  // problem already makes goalsReached() false, and the lines below then say why.
  bool reached = pilot.goalsReached() && totals.faults == 0;
  out << "  goals              " << (reached ? "reached" : "not reached") << "\n";
  for (const std::string& p : pilot.problems()) out << "    " << p << "\n";
  // A Lost pilot counts as finished, so its reason appears only among the problems above. One that
  // keeps playing leaves Done for Harvest at once, so its summary ends with this line.
  if (!pilot.finished())
    out << "    the run ended before the autopilot was done (" << pilot.PhaseName() << ")\n";
}

}  // namespace sc
