#include "suites/sweep_figures.h"

#include <cstdio>

#include "autopilot/autopilot.h"

namespace sc {

namespace {

class FigureList {
 public:
  void Add(std::string name, int64_t value) {
    figures_.emplace_back(std::move(name), std::to_string(value));
  }
  void PerCrop(const std::string& name, const std::array<int, kCropKinds>& values) {
    for (int i = 0; i < kCropKinds; ++i) Add(name + " " + CropLabel(i), values[i]);
  }
  Figures& figures() { return figures_; }

 private:
  Figures figures_;
};

void Fields(FigureList& f, const FarmWatch& w) {
  for (const WatchedField& field : w.fields()) {
    if (!field.harvestable) continue;
    f.Add("crops cut (" + field.name + ")", field.cropsCut);
    f.Add("fields harvested (" + field.name + ")", field.harvests);
    f.Add("fields regrown (" + field.name + ")", field.regrowths);
  }
}

void Stations(FigureList& f, const FarmWatch& w) {
  for (const WatchedSugarcaneStation& st : w.sugarcaneStations()) {
    if (st.isCrusher) {
      f.Add("canes crushed (" + st.name + ")", st.made);
    } else {
      f.Add("sugar blocks made (" + st.name + ")", st.made);
      f.Add("bars shown (" + st.name + ")", st.barsShown);
    }
  }
  for (const WatchedJuiceStation& st : w.juiceStations()) {
    f.Add("glasses filled (" + st.name + ")", st.filled);
    f.Add("glasses capped (" + st.name + ")", st.cappedCount);
  }
}

void StagingAndCooking(FigureList& f, const Autopilot& pilot) {
  const StagingCounts& s = pilot.watch().staging().counts();
  f.Add("bombs exploded", s.bombsExploded);
  f.Add("demands popped", s.demandsPopped);
  f.Add("demands shown", s.demandsShown);
  f.Add("rim light switched", s.rimSwitches);
  f.Add("staging keys pressed", pilot.keys().pressed());
  const CookingCounts& c = pilot.watch().cooking().counts();
  f.Add("popcorn popped", c.popcornPopped);
  f.Add("popcorn landed", c.popcornLanded);
  f.Add("eggs cooked", c.eggsCooked);
  f.Add("egg colour steps", c.eggColourSteps);
  for (Cooking k : {Cooking::Popcorn, Cooking::Egg}) {
    f.Add(std::string("cooking visits ") + CookingLabel(k), c.visits[static_cast<int>(k)]);
  }
  f.Add("cooking came back", c.returns);
}

}  // namespace

Figures RunFigures(const Autopilot& pilot, size_t faults, int64_t frames, double gameTime) {
  const FarmCounts& c = pilot.watch().counts();
  FigureList f;
  f.Add("crops cut", c.cropsCut);
  f.Add("fields regrown", c.fieldsRegrown);
  Fields(f, pilot.watch());
  f.PerCrop("pickups delivered", c.pickupsArrived);
  f.PerCrop("counters", c.counters);
  f.PerCrop("deliveries", c.deliveries);
  f.Add("zones delivered", pilot.zonesDelivered());
  f.Add("corn peeled", c.cornPeeled);
  f.Add("cubes dropped", c.cubesDropped);
  f.Add("canes crushed", c.canesCrushed);
  f.Add("sugar blocks made", c.sugarBlocksMade);
  f.Add("glasses filled", c.glassesFilled);
  f.Add("glasses capped", c.glassesCapped);
  Stations(f, pilot.watch());
  StagingAndCooking(f, pilot);
  f.Add("camera visits", c.cameraVisits);
  f.Add("camera came back", c.cameraReturns);
  f.Add("faults", static_cast<int64_t>(faults));
  f.Add("frames", frames);
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", gameTime);
  f.figures().emplace_back("game time", time);
  f.Add("goals reached", pilot.goalsReached() && faults == 0 ? 1 : 0);
  return std::move(f.figures());
}

}  // namespace sc
