#pragma once
// The autopilot: plays the farm as a player would, with the on-screen joystick and the back
// button only. It never moves the character itself and never calls the game's operations.
//
// The plan:
//   1. harvest: walk to the nearest standing crop of a field that still needs harvesting and
//      stand there while the cutting animation takes it down; when no crop stands, wait for
//      the regrowth. Each field is harvested `harvestsPerField` times.
//   2. deliver: when no pickup is in flight, walk into the nearest zone whose harvest counter
//      is high enough, wait while its image fills and the camera flies to the station, watch
//      the crop model arrive (and the station work on it: the corn peeler's cycle), press the
//      back button and wait for the camera to come back.
//      Then the next zone, until every zone of sugarcane or corn has had its delivery.
//   3. top up: a visit clears its crop's counter, so when the zones left wait for more than
//      the counters hold, harvest that crop's fields again until the nearest such zone's
//      counter is full, then deliver there (at most kTopUpsPerZone times a zone).
//   4. cook: walk into the zone of each cooking station the game manager switches on (the
//      popcorn maker, then the egg stove), watch it (the popcorn pop and land on the tray; at
//      the egg stove press S to fry and E for the sandwich), press the back button, wait for
//      the camera and the character to come back, and step out of the zone.
// A zone that has taken all the fills its maxCounter allows is full: nothing in the farm lowers
// its count again, so it sends no camera any more (its "full" event list runs instead). Such a
// zone, crop or cooking, is still walked into once a round, but only to see that it stays
// shut; it is not a delivery, and no top-up harvests for it. Once every zone is full a round is
// the harvest and those walks.
// Each waiting step has a time limit (a harvest with no crop cut or regrown for 30 s, a zone
// that sends no camera, a station that gets no crop, a camera that does not come back), so a
// farm that cannot be played ends the plan rather than hanging; goalsReached() then says no.
#include <string>
#include <string_view>
#include <vector>

#include "autopilot/autopilot_choice.h"
#include "autopilot/autopilot_keys.h"
#include "autopilot/farm_watch.h"
#include "platform/math.h"

namespace sc {

class Scene;
class SimpleTriggerHandler;

class Autopilot {
 public:
  enum class Phase {
    Lost,
    Harvest,
    ToZone,
    AtStation,
    Returning,
    ToCooking,
    Cooking,
    CookingBack,
    Done
  };

  explicit Autopilot(int harvestsPerField = 2)
      : harvestsPerField_(harvestsPerField), harvestsPerRound_(harvestsPerField) {}

  // Keeps playing: when the plan is done it starts again (harvest every field as often once
  // more, deliver to every zone, visit every cooking station, come back), round after round,
  // so a long run is a farm at work rather than an idle one. Problems are still collected, at
  // most kKeptProblems of them.
  void KeepPlaying() { keepPlaying_ = true; }
  // Plans finished so far (in KeepPlaying, the rounds started again after them).
  int rounds() const { return rounds_; }
  static constexpr size_t kKeptProblems = 100;

  // Before each frame, with the state the last frame left: looks, then sets the joystick for
  // the coming frame (and presses the back button when it is time).
  void BeforeFrame(Scene& scene);

  Phase phase() const { return phase_; }
  std::string_view PhaseName() const;
  bool finished() const { return phase_ == Phase::Done || phase_ == Phase::Lost; }
  // Every field harvested as often as planned, every zone delivered, every camera visit back.
  bool goalsReached() const;
  const FarmWatch& watch() const { return watch_; }
  // Why the autopilot could not play the scene, or gave a step up.
  const std::vector<std::string>& problems() const { return problems_; }
  int zonesDelivered() const;
  // The staging and effect keys it pressed.
  const KeyShow& keys() const { return keys_; }
  // The cooking stations visited and come back from.
  int cookingVisited() const { return cookingDone_; }
  // Walks into full zones (crop or cooking) that, as expected, sent no camera.
  int fullZonesLooked() const { return fullZonesLooked_; }

 private:
  struct ZoneTask {
    bool done = false;
    bool delivered = false;
    int topUps = 0;
  };
  bool FieldNeedsHarvest(const WatchedField& f) const;
  Vec2 Harvest(double now);
  Vec2 GoToZone(double now);
  // Harvests again for the nearest zone left whose counter is short; false when none can be.
  // Reads the zone spots GoToZone has just filled.
  bool StartTopUp(double now);
  bool TopUpDone() const;
  // True once the walker has stood in the full zone at `zonePosition` long enough that a fill
  // would have ended (it stayed shut), or when the walk's time limit is up (given up).
  bool FullZoneStayedShut(double now, Vec3 zonePosition, const SimpleTriggerHandler* zone);
  void AtStation(Scene& scene, double now);
  // True while the station of zone `z` is still working on what was delivered.
  void ShowSugarBars(Scene& scene, const WatchedZone& z);
  bool StationAtWork(const WatchedZone& z, double now);
  void Returning(double now);
  // ---- Cooking stations (autopilot_cooking.cpp)
  // After the deliveries: the next cooking station left, or Done.
  void NextCookingOrDone(double now);
  Vec2 ToCooking(double now);
  void AtCooking(Scene& scene, double now);
  Vec2 CookingBack(double now);
  bool CookingGoalsReached() const;

  // Shared by the crop zones and the cooking zones.
  // Well inside the zone's trigger volume.
  static constexpr float kZoneArrive = 0.3f;
  // Walking into a zone, its fill and the camera's flight to the station.
  static constexpr double kZoneTimeLimit = 25;
  // The camera's flight back (1 s) and the character's return.
  static constexpr double kReturnTimeLimit = 5;
  // A time limit as the problems say it: "25 s".
  static std::string Seconds(double limit) {
    return std::to_string(static_cast<int>(limit)) + " s";
  }

  void Enter(Phase p, double now);
  void GiveUp(const std::string& why);
  void StartRound(double now);

  int harvestsPerField_;
  int harvestsPerRound_;
  bool keepPlaying_ = false;
  int rounds_ = 0;
  FarmWatch watch_;
  Phase phase_ = Phase::Lost;
  bool found_ = false;
  std::vector<ZoneTask> tasks_;
  // Kept between frames so that a steady frame makes no list afresh.
  std::vector<CropSpot> cropSpots_;
  std::vector<ZoneSpot> zoneSpots_;
  int zone_ = -1;            // the zone being delivered to
  int topUpZone_ = -1;       // the zone a harvest is topping up for
  bool zoneFull_ = false;    // the zone (or cooking zone) walked to is full
  double inZoneSince_ = -1;  // game time the walker reached it (-1: not yet)
  int fullZonesLooked_ = 0;
  int deliveriesBefore_ = 0;
  int returnsBefore_ = 0;
  double phaseStart_ = 0;  // game time
  double arrivedAt_ = -1;  // game time the camera reached the station
  // The harvest's last progress: crops cut and fields regrown, and when they last changed.
  int cutSeen_ = 0;
  int regrownSeen_ = 0;
  double lastProgress_ = 0;
  std::vector<std::string> problems_;
  KeyShow keys_;
  bool barsAsked_ = false;  // M pressed at a sugar maker
  // The cooking station being visited (0 popcorn, 1 egg), those finished, and the egg keys.
  int cooking_ = -1;
  int cookingDone_ = 0;
  bool cookingTried_[2] = {};
  bool cookingBack_ = false;  // came back; stepping out of the zone
  int eggKeys_ = 0;
  double eggKeyAt_ = 0;
};

}  // namespace sc
