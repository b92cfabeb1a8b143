#include "autopilot/autopilot.h"

#include "autopilot/autopilot_choice.h"
#include "delivery/simple_trigger_handler.h"
#include "harvest/crop_trigger.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sc {

namespace {

// Close enough that the tool, held in front of the character, covers the crop.
constexpr float kCropArrive = 0.4f;
// Counted as standing in the zone (the walker lets go of the stick within kZoneArrive and may
// drift a little).
constexpr float kInZone = 0.6f;
// How long past a fill's time a full zone is watched for a camera that does not come.
constexpr double kFullZoneLook = 1;
// The carried crop model's flight to the station input (one and a half times its travel time).
constexpr double kStationTimeLimit = 8;
// A moment at the station after the model has landed, as a player would look.
constexpr double kWatchAtStation = 0.5;
// A station's own work after the crop has landed (the corn peeler's cycle is a few seconds).
constexpr double kStationWorkLimit = 12;
// A juice station's whole run: every glass in, filled, out, capped.
constexpr double kJuiceRunLimit = 45;
// Harvests again for one zone before giving it up: a field's harvest more than fills a zone.
constexpr int kTopUpsPerZone = 2;
// Harvesting with no crop cut and no field grown back for this long is stuck: a regrowth
// takes 8 s and its wave a few more.
constexpr double kHarvestStallLimit = 30;

}  // namespace

std::string_view Autopilot::PhaseName() const {
  switch (phase_) {
    case Phase::Lost:
      return "lost";
    case Phase::Harvest:
      return "harvest";
    case Phase::ToZone:
      return "to zone";
    case Phase::AtStation:
      return "at station";
    case Phase::Returning:
      return "returning";
    case Phase::ToCooking:
      return "to cooking";
    case Phase::Cooking:
      return "cooking";
    case Phase::CookingBack:
      return "back from cooking";
    case Phase::Done:
      return "done";
  }
  return "?";
}

void Autopilot::BeforeFrame(Scene& scene) {
  double now = scene.time().time;
  if (phase_ == Phase::Lost && found_) return;
  if (!found_ || !watch_.Valid()) {
    found_ = true;
    std::string why;
    if (!watch_.Find(scene, &why)) {
      phase_ = Phase::Lost;
      problems_.push_back(why);
      return;
    }
    tasks_.assign(watch_.zones().size(), {});
    // Zones of other crops are not for the harvest the autopilot brings.
    for (size_t i = 0; i < tasks_.size(); ++i) tasks_[i].done = watch_.zones()[i].crop < 0;
    zone_ = -1;
    lastProgress_ = now;
    Enter(Phase::Harvest, now);
  } else {
    watch_.Observe();
  }

  Vec2 stick;
  switch (phase_) {
    case Phase::Harvest:
      stick = Harvest(now);
      break;
    case Phase::ToZone:
      stick = GoToZone(now);
      break;
    case Phase::AtStation:
      AtStation(scene, now);
      break;
    case Phase::Returning:
      Returning(now);
      break;
    case Phase::ToCooking:
      stick = ToCooking(now);
      break;
    case Phase::Cooking:
      AtCooking(scene, now);
      break;
    case Phase::CookingBack:
      stick = CookingBack(now);
      break;
    case Phase::Lost:
    case Phase::Done:
      break;
  }
  scene.input().SetJoystick(stick);
  if (watch_.staging().any()) keys_.BeforeFrame(scene, phase_ == Phase::Harvest);
}

bool Autopilot::FieldNeedsHarvest(const WatchedField& f) const {
  if (topUpZone_ >= 0) return f.harvestable && f.crop == watch_.zones()[topUpZone_].crop;
  return f.harvestable && f.harvests < harvestsPerField_;
}

Vec2 Autopilot::Harvest(double now) {
  std::vector<CropSpot>& spots = cropSpots_;
  spots.clear();
  bool anyLeft = false;
  for (const WatchedField& f : watch_.fields()) {
    if (!FieldNeedsHarvest(f)) continue;
    anyLeft = true;
    for (const WatchedCrop& c : f.crops) {
      const CropTrigger* crop = c.crop.get();
      if (crop) spots.push_back({crop->transform().position(), c.standing});
    }
  }
  if (!anyLeft || TopUpDone()) {
    topUpZone_ = -1;
    Enter(Phase::ToZone, now);
    return {};
  }
  const FarmCounts& c = watch_.counts();
  if (c.cropsCut != cutSeen_ || c.fieldsRegrown != regrownSeen_) {
    cutSeen_ = c.cropsCut;
    regrownSeen_ = c.fieldsRegrown;
    lastProgress_ = now;
  } else if (now - lastProgress_ > kHarvestStallLimit) {
    GiveUp("the harvest made no progress for " + Seconds(kHarvestStallLimit));
    topUpZone_ = -1;
    Enter(Phase::ToZone, now);
    return {};
  }
  Vec3 me = watch_.playerPosition();
  std::optional<size_t> best = NearestStandingCrop(me, spots);
  // No crop standing: the fields are growing back; wait where we are.
  if (!best) return {};
  return StickTowards(me, spots[*best].position, kCropArrive);
}

Vec2 Autopilot::GoToZone(double now) {
  const auto& zones = watch_.zones();
  if (zone_ < 0) {
    // Pickups still in the air would add to a counter after the zone has read it.
    if (watch_.counts().pickupsInFlight > 0) return {};
    std::vector<ZoneSpot>& spots = zoneSpots_;
    spots.clear();
    for (size_t i = 0; i < zones.size(); ++i) {
      spots.push_back({watch_.ZonePosition(zones[i]), watch_.ZoneHave(zones[i]),
                       watch_.ZoneNeed(zones[i]), tasks_[i].done, watch_.ZoneFull(zones[i])});
    }
    std::optional<size_t> best = NearestReadyZone(watch_.playerPosition(), spots);
    if (!best && StartTopUp(now)) return {};
    if (!best) {
      for (size_t i = 0; i < zones.size(); ++i) {
        if (tasks_[i].done) continue;
        tasks_[i].done = true;
        GiveUp(zones[i].name + ": the " + CropLabel(zones[i].crop) + " counter holds " +
               std::to_string(spots[i].have) + ", the zone asks for " +
               std::to_string(spots[i].need));
      }
      NextCookingOrDone(now);
      return {};
    }
    zone_ = static_cast<int>(*best);
    deliveriesBefore_ = watch_.counts().deliveries[zones[zone_].crop];
    zoneFull_ = spots[zone_].full;
    inZoneSince_ = -1;
    phaseStart_ = now;
  }
  // A zone believed full that sends the camera after all is a delivery like any other.
  if (watch_.visiting()) {
    arrivedAt_ = now;
    Enter(Phase::AtStation, now);
    return {};
  }
  Vec3 zonePosition = watch_.ZonePosition(zones[zone_]);
  if (zoneFull_ && FullZoneStayedShut(now, zonePosition, zones[zone_].zone.get())) {
    tasks_[zone_].done = true;
    zone_ = -1;
    return {};
  }
  if (now - phaseStart_ > kZoneTimeLimit) {
    GiveUp(zones[zone_].name + ": no camera flight to a station after " + Seconds(kZoneTimeLimit));
    tasks_[zone_].done = true;
    zone_ = -1;
    return {};
  }
  return StickTowards(watch_.playerPosition(), zonePosition, kZoneArrive);
}

bool Autopilot::FullZoneStayedShut(double now, Vec3 zonePosition,
                                   const SimpleTriggerHandler* zone) {
  if (GroundDistance(watch_.playerPosition(), zonePosition) > kInZone) {
    inZoneSince_ = -1;
  } else if (inZoneSince_ < 0) {
    inZoneSince_ = now;
  }
  // A fill would have ended by now and sent the camera.
  double fill = zone ? static_cast<double>(zone->_time) : 0;
  bool waited = inZoneSince_ >= 0 && now - inZoneSince_ > fill + kFullZoneLook;
  bool late = now - phaseStart_ > kZoneTimeLimit;
  if (!waited && !late) return false;
  if (waited) {
    ++fullZonesLooked_;
  } else {
    GiveUp(std::string(zone ? zone->gameObject().name() : "a zone") +
           ": full, and not reached in " + Seconds(kZoneTimeLimit));
  }
  inZoneSince_ = -1;
  return true;
}

bool Autopilot::StartTopUp(double now) {
  const std::vector<ZoneSpot>& spots = zoneSpots_;
  const auto& zones = watch_.zones();
  Vec3 me = watch_.playerPosition();
  int best = -1;
  for (size_t i = 0; i < zones.size(); ++i) {
    // A full zone takes no more, however much is harvested for it.
    if (tasks_[i].done || spots[i].full || tasks_[i].topUps >= kTopUpsPerZone) continue;
    bool field = false;
    for (const WatchedField& f : watch_.fields())
      field = field || (f.harvestable && f.crop == zones[i].crop);
    if (!field) continue;
    if (best < 0 ||
        GroundDistance(me, spots[i].position) < GroundDistance(me, spots[best].position))
      best = static_cast<int>(i);
  }
  if (best < 0) return false;
  ++tasks_[best].topUps;
  topUpZone_ = best;
  lastProgress_ = now;
  Enter(Phase::Harvest, now);
  return true;
}

bool Autopilot::TopUpDone() const {
  if (topUpZone_ < 0) return false;
  const WatchedZone& z = watch_.zones()[topUpZone_];
  return watch_.ZoneHave(z) >= watch_.ZoneNeed(z);
}

void Autopilot::AtStation(Scene& scene, double now) {
  const WatchedZone& z = watch_.zones()[zone_];
  bool delivered = watch_.counts().deliveries[z.crop] > deliveriesBefore_;
  bool waitedEnough =
      delivered ? now - arrivedAt_ >= kWatchAtStation : now - arrivedAt_ > kStationTimeLimit;
  if (!waitedEnough) return;
  if (delivered) ShowSugarBars(scene, z);
  if (delivered && StationAtWork(z, now)) return;
  if (!delivered)
    GiveUp(z.name + ": no " + std::string(CropLabel(z.crop)) + " reached the station");
  tasks_[zone_].delivered = delivered;
  returnsBefore_ = watch_.counts().cameraReturns;
  Button* back = watch_.backButton();
  if (!back) {
    GiveUp("the game manager's back button has no Button to press");
    Enter(Phase::Done, now);
    return;
  }
  // A press, as a finger would make it: a hidden button takes none.
  scene.Guard(back, [back] { back->Click(); });
  Enter(Phase::Returning, now);
}

// A player at the sugar maker presses M to see the bars, once.
void Autopilot::ShowSugarBars(Scene& scene, const WatchedZone& z) {
  const WatchedSugarcaneStation* s = watch_.SugarcaneStationOf(z);
  if (!s || s->isCrusher || s->barsShown > 0 || barsAsked_) return;
  barsAsked_ = true;
  scene.input().Press(Key::M);
}

bool Autopilot::StationAtWork(const WatchedZone& z, double now) {
  // A juice station fills its glasses one after another; a player watches the run through.
  if (const WatchedJuiceStation* s = watch_.JuiceStationOf(z)) {
    if (!watch_.JuiceStationAtWork(*s)) return false;
    if (now - arrivedAt_ <= kJuiceRunLimit) return true;
    GiveUp(z.name + ": " + s->name + " still had a glass without its lid and straw after " +
           Seconds(kJuiceRunLimit));
    return false;
  }
  // A crusher's canes or a sugar maker's blocks on their way: a player watches them through.
  if (const WatchedSugarcaneStation* s = watch_.SugarcaneStationOf(z)) {
    if (!watch_.SugarcaneStationAtWork(*s)) return false;
    if (now - arrivedAt_ <= kStationWorkLimit) return true;
    GiveUp(z.name + ": " + s->name + " was still at work after " + Seconds(kStationWorkLimit));
    return false;
  }
  // The corn peeler takes the delivered corn down and up again; a player watches it through.
  if (z.crop != CropIndex(CropType::Corn) || !watch_.cornPeeling()) return false;
  if (now - arrivedAt_ <= kStationWorkLimit) return true;
  GiveUp(z.name + ": the corn peeler was still peeling after " + Seconds(kStationWorkLimit));
  return false;
}

void Autopilot::Returning(double now) {
  if (watch_.counts().cameraReturns > returnsBefore_) {
    tasks_[zone_].done = true;
    zone_ = -1;
    Enter(Phase::ToZone, now);
    return;
  }
  if (now - phaseStart_ > kReturnTimeLimit) {
    GiveUp("the camera did not come back to the character");
    tasks_[zone_].done = true;
    Enter(Phase::Done, now);
  }
}

void Autopilot::Enter(Phase p, double now) {
  phase_ = p;
  phaseStart_ = now;
  if (p == Phase::Done) {
    ++rounds_;
    if (keepPlaying_) StartRound(now);
  }
}

// Every zone and cooking station to do again, every field to harvest as often once more.
void Autopilot::StartRound(double now) {
  for (size_t i = 0; i < tasks_.size(); ++i) {
    bool otherCrop = watch_.zones()[i].crop < 0;
    tasks_[i] = {};
    tasks_[i].done = otherCrop;
  }
  harvestsPerField_ += harvestsPerRound_;
  zone_ = topUpZone_ = cooking_ = -1;
  zoneFull_ = false;
  inZoneSince_ = -1;
  cookingDone_ = 0;
  for (bool& tried : cookingTried_) tried = false;
  cookingBack_ = barsAsked_ = false;
  eggKeys_ = 0;
  lastProgress_ = now;
  Enter(Phase::Harvest, now);
}

void Autopilot::GiveUp(const std::string& why) {
  if (problems_.size() < kKeptProblems) problems_.push_back(why);
}

int Autopilot::zonesDelivered() const {
  int n = 0;
  for (const ZoneTask& t : tasks_) n += t.delivered ? 1 : 0;
  return n;
}

bool Autopilot::goalsReached() const {
  if (phase_ != Phase::Done || !problems_.empty()) return false;
  for (const WatchedField& f : watch_.fields()) {
    if (f.harvestable && f.harvests < harvestsPerField_) return false;
  }
  for (size_t i = 0; i < tasks_.size(); ++i) {
    if (watch_.zones()[i].crop >= 0 && !tasks_[i].delivered) return false;
  }
  const FarmCounts& c = watch_.counts();
  // Each corn delivered to a farm with a peeler is peeled.
  if (watch_.hasCornPeeler() && c.cornPeeled < c.deliveries[CropIndex(CropType::Corn)])
    return false;
  // Each juice station that had a delivery filled and capped all its glasses.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    const WatchedJuiceStation* s = watch_.JuiceStationOf(watch_.zones()[i]);
    if (s && tasks_[i].delivered && s->cappedCount < static_cast<int>(s->capped.size()))
      return false;
  }
  return c.cameraVisits >= zonesDelivered() && c.cameraReturns == c.cameraVisits &&
         CookingGoalsReached();
}

}  // namespace sc
