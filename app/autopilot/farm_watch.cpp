/*
 * Walks the scene once to collect the fields, zones, carried models and stations, then counts what
 * changed on them from frame to frame. Each observer compares the live state with what it stored
 * at the last look, adds the edges to the shared counts and stores the new state. Find ends with
 * one such look whose counts are thrown away, so that later looks measure from the scene as it
 * stood. The queries mix these stored results with live reads of the zones and the character.
 */
#include "autopilot/farm_watch.h"

#include "delivery/simple_trigger_handler.h"
#include "delivery/trigger_able_objects.h"
#include "game_flow/game_manager.h"
#include "game_flow/ui_manager.h"
#include "harvest/crop_trigger.h"
#include "harvest/field_grow_manager.h"
#include "harvest/particle_manager.h"
#include "harvest/particle_script.h"
#include "harvest/player_lumber_craft_system.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/view/camera.h"
#include "platform/view/ui.h"
#include "stations/corn_peeling_script.h"
#include "stations/corn_script.h"

namespace sc {

namespace {

// The tween that flies the camera ends exactly on the viewpoint; allow for float rounding.
constexpr float kAtViewpoint = 0.01f;

bool Standing(const CropTrigger& crop) {
  // A crop whose `col` the scene left unset still has its own collider.
  const Collider* col = crop.col.get();
  if (!col) col = crop.gameObject().GetComponent<Collider>();
  // The scale test keeps a crop shrunk to almost nothing from standing even while its collider is
  // on.
  return crop.gameObject().activeInHierarchy() && col && col->enabled() &&
         crop.transform().localScale().x > 0.01f;
}

int ActivePickups(const List<Ref<particleScript>>& pool) {
  int n = 0;
  for (const Ref<particleScript>& p : pool) {
    if (const particleScript* s = p.get(); s && s->gameObject().activeSelf()) ++n;
  }
  return n;
}

}  // namespace

// The result indexes the arrays of kCropKinds entries directly, so a caller has to rule out -1
// first, as ZoneHave does.
int CropIndex(CropType type) {
  switch (type) {
    case CropType::SugarCane:
      return 0;
    case CropType::Corn:
      return 1;
    default:
      return -1;
  }
}

const char* CropLabel(int index) {
  return index == 0 ? "sugarcane" : index == 1 ? "corn" : "other";
}

// Starts from an empty watch, so nothing of an earlier scene survives. `why` is written without a
// check and must not be null. Valid looks only at the manager and the character, so it does not
// tell whether a field was found; the return value does.
bool FarmWatch::Find(Scene& scene, std::string* why) {
  *this = FarmWatch();
  manager_ = GameManager::instance(scene);
  ui_ = UiManager::instance(scene);
  particles_ = ParticleManager::instance(scene);
  auto fail = [&](const char* text) {
    *why = text;
    return false;
  };
  if (!manager_) return fail("the scene has no GameManager");
  player_ = manager_->PlayerLumberCraft;
  if (!player_) return fail("the GameManager's PlayerLumberCraft (the character) is not set");
  // The follow camera is optional here, but without it followCameraOn() stays false and no camera
  // visit is ever seen to end.
  if (Transform* cam = manager_->_camera.get()) {
    follow_ = Ref<FollowCamera>(cam->gameObject().GetComponent<FollowCamera>());
  }
  for (GameObject* root : scene.roots()) FindFieldsAndZones(root->transform());
  bool anyHarvest = false;
  for (const WatchedField& f : fields_) anyHarvest = anyHarvest || f.harvestable;
  if (!anyHarvest) return fail("the scene has no field of sugarcane or corn");

  if (auto* carrier = player_->gameObject().GetComponent<TriggerAbleObjects>()) {
    auto add = [&](const List<Ref<Transform>>& row, int crop) {
      for (const Ref<Transform>& t : row) {
        if (Transform* m = t.get()) carried_.push_back({Ref<GameObject>(m->gameObject()), crop});
      }
    };
    add(carrier->sugarCaneObjects, 0);
    add(carrier->cornObjects, 1);
  }
  // What stands and shows at the start is the baseline, not something that happened.
  Observe();
  // Only the counts are cleared, after the look has stored its state: crops already down or a
  // basket already filled are then known and are not counted as new. The levels among the counts,
  // such as the counters, are filled again by the next look.
  counts_ = FarmCounts();
  for (WatchedField& f : fields_) f.cropsCut = f.harvests = f.regrowths = 0;
  for (WatchedZone& z : zones_) z.fills = 0;
  for (WatchedSugarcaneStation& st : sugarcane_) st.made = 0;
  for (WatchedJuiceStation& st : juice_) st.filled = st.cappedCount = 0;
  // The corn station's look leaves before storing the cursor when the cube pool is empty, so it is
  // stored here as well.
  if (const ParticleManager* pm = particles_.get()) cubeCursorSeen_ = pm->cubeParticleCounter;
  staging_.ResetCounts();
  std::vector<Ref<SimpleTriggerHandler>> zones;
  for (const WatchedZone& z : zones_) zones.push_back(z.zone);
  // Comes after the look above, which the cooking watch ignored for want of a manager; its Find
  // takes its own baseline and needs the complete list of zones.
  cooking_.Find(manager_, zones);
  return true;
}

// Visits a parent before its children. The checks are independent, so one object may be a field, a
// zone and a station at once.
void FarmWatch::FindFieldsAndZones(Transform& t) {
  GameObject& o = t.gameObject();
  if (auto* field = o.GetComponent<FieldGrowManager>()) {
    WatchedField w;
    w.field = Ref<FieldGrowManager>(field);
    w.name = o.name();
    w.harvestable = true;
    // An index outside the list leaves the field without crops, and it then ends up not
    // harvestable below.
    if (field->index >= 0 && field->index < field->growFields.Count()) {
      for (const Ref<Transform>& c : field->growFields[field->index]._crops) {
        CropTrigger* crop = c ? c->gameObject().GetComponent<CropTrigger>() : nullptr;
        if (!crop) continue;
        w.crops.push_back({Ref<CropTrigger>(crop)});
        // One crop of another kind rules out the whole field. Sugarcane and corn mixed stay
        // harvestable, and the field takes the index of its first crop.
        w.harvestable = w.harvestable && CropIndex(crop->_cropType) >= 0;
        if (w.crops.size() == 1) w.crop = CropIndex(crop->_cropType);
      }
    }
    w.harvestable = w.harvestable && !w.crops.empty();
    fields_.push_back(std::move(w));
  }
  if (auto* zone = o.GetComponent<SimpleTriggerHandler>()) {
    WatchedZone w;
    w.zone = Ref<SimpleTriggerHandler>(zone);
    w.name = o.name();
    w.crop = CropIndex(zone->cropType);
    // The collider a completed fill switches off: the first on the zone's object.
    w.collider = Ref<Collider>(o.GetComponent<Collider>());
    zones_.push_back(std::move(w));
  }
  FindCornStation(o);
  staging_.Find(o);
  FindSugarcaneStation(o);
  FindJuiceStation(o);
  for (Transform* child : t.children()) FindFieldsAndZones(*child);
}

bool FarmWatch::Valid() const {
  return manager_ && player_;
}

void FarmWatch::Observe() {
  // The basket and camera looks use manager_ without a check of their own and rely on this one.
  if (!Valid()) return;
  ObserveFields();
  ObserveBasket();
  ObserveDeliveries();
  ObserveZones();
  ObserveCamera();
  ObserveCornStation();
  staging_.Observe();
  ObserveSugarcaneStations();
  cooking_.Observe(playerActive(), followCameraOn());
  ObserveJuiceStations();
}

void FarmWatch::ObserveFields() {
  for (WatchedField& f : fields_) {
    bool allDown = true;
    for (WatchedCrop& c : f.crops) {
      const CropTrigger* crop = c.crop.get();
      bool standing = crop && Standing(*crop);
      if (c.standing && !standing) {
        ++f.cropsCut;
        if (f.harvestable) ++counts_.cropsCut;
      }
      c.standing = standing;
      allDown = allDown && !standing;
    }
    // With three crops, losing two in one look adds 2 to cropsCut but no harvest; losing the third
    // adds the harvest. A single crop standing again is enough for the regrowth, which also
    // readies the field for its next harvest.
    if (allDown && !f.allDown) ++f.harvests;
    if (!allDown && f.allDown) {
      ++f.regrowths;
      if (f.harvestable) ++counts_.fieldsRegrown;
    }
    f.allDown = allDown;
  }
}

void FarmWatch::ObserveBasket() {
  if (const UiManager* ui = ui_.get()) {
    // Copied, not counted: these are the amounts the interface holds at this look.
    counts_.counters = {ui->sugarCaneTextCounter, ui->cornTextCounter};
  }
  if (const ParticleManager* pm = particles_.get()) {
    counts_.pickupsInFlight =
        ActivePickups(pm->_spawnedSugarCaneParticles) + ActivePickups(pm->_spawnedCornParticles);
  }
  // The basket that pickups land in is the current player's (entry 0 sugarcane, 1 corn).
  const PlayerLumberCraftSystem* basket = manager_->_currentPlayer.get();
  if (!basket) return;
  for (int i = 0; i < kCropKinds && i < basket->objects.Count(); ++i) {
    int now = basket->objects[i]._counter;
    // A reset of the entry starts the count again; only growth is arrivals.
    if (now > basketSeen_[i]) counts_.pickupsArrived[i] += now - basketSeen_[i];
    basketSeen_[i] = now;
  }
}

void FarmWatch::ObserveDeliveries() {
  for (CarriedModel& m : carried_) {
    const GameObject* o = m.model.get();
    bool shown = o && o->activeSelf();
    if (m.shown && !shown) ++counts_.deliveries[m.crop];
    m.shown = shown;
  }
}

void FarmWatch::ObserveZones() {
  for (WatchedZone& z : zones_) {
    const Collider* c = z.collider.get();
    bool on = c && c->enabled();
    // A collider that no longer exists reads as off too, but must not pass for a completed fill.
    if (z.colliderOn && !on && c) ++z.fills;
    z.colliderOn = on;
  }
}

void FarmWatch::ObserveCamera() {
  const Transform* cam = manager_->_camera.get();
  if (!cam) return;
  if (!visiting_) {
    for (const Ref<Transform>& view : manager_->_cameraTransforms) {
      if (const Transform* v = view.get();
          v && Distance(cam->position(), v->position()) < kAtViewpoint) {
        visiting_ = true;
        ++counts_.cameraVisits;
        break;
      }
    }
    // A visit cannot end in the look that begins it. Once begun, it lasts even if the camera
    // leaves the viewpoint, until the follow camera and the character are back.
    return;
  }
  const FollowCamera* follow = follow_.get();
  if (follow && follow->enabled() && playerActive()) {
    visiting_ = false;
    ++counts_.cameraReturns;
  }
}

Vec3 FarmWatch::playerPosition() const {
  const PlayerLumberCraftSystem* p = player_.get();
  return p ? p->transform().position() : Vec3{};
}

bool FarmWatch::followCameraOn() const {
  const FollowCamera* follow = follow_.get();
  return follow && follow->enabled();
}

bool FarmWatch::playerActive() const {
  const PlayerLumberCraftSystem* p = player_.get();
  return p && p->gameObject().activeInHierarchy();
}

int FarmWatch::ZoneHave(const WatchedZone& z) const {
  // Read from the last look, so it is as old as the latest Observe.
  return z.crop >= 0 ? counts_.counters[z.crop] : 0;
}

int FarmWatch::ZoneNeed(const WatchedZone& z) const {
  const SimpleTriggerHandler* zone = z.zone.get();
  return zone && zone->isBasket ? zone->cropCounter : 0;
}

bool FarmWatch::ZoneFull(const WatchedZone& z) const {
  const SimpleTriggerHandler* zone = z.zone.get();
  // Fills count from Find on. With a maxCounter of 2 the zone has room after one fill and is full
  // after the second.
  return zone && z.fills >= zone->maxCounter;
}

bool FarmWatch::ZoneFull(const SimpleTriggerHandler* zone) const {
  if (!zone) return false;
  for (const WatchedZone& z : zones_) {
    if (z.zone.get() == zone) return ZoneFull(z);
  }
  return false;
}

int FarmWatch::ZonesWithRoom() const {
  int n = 0;
  // ZoneFull answers false for a zone that is gone, so its existence is tested separately.
  for (const WatchedZone& z : zones_) n += z.zone && !ZoneFull(z) ? 1 : 0;
  return n;
}

Vec3 FarmWatch::ZonePosition(const WatchedZone& z) const {
  const SimpleTriggerHandler* zone = z.zone.get();
  if (!zone) return {};
  // The middle of its trigger volume, where a walker is surely inside.
  if (const Collider* c = zone->gameObject().GetComponent<Collider>()) return c->WorldCenter();
  return zone->transform().position();
}

Button* FarmWatch::backButton() const {
  const GameManager* m = manager_.get();
  const GameObject* back = m ? m->backBtn.get() : nullptr;
  return back ? back->GetComponent<Button>() : nullptr;
}

// ---- The corn station

void FarmWatch::FindCornStation(GameObject& o) {
  if (auto* peeler = o.GetComponent<CornPeelingScript>()) {
    peelers_.push_back({Ref<CornPeelingScript>(peeler), {}});
  }
}

void FarmWatch::ObserveCornStation() {
  for (WatchedPeeler& w : peelers_) {
    const CornPeelingScript* peeler = w.peeler.get();
    if (!peeler) continue;
    // The ring is made on the peeler's start, after the first look.
    const auto& ring = peeler->_spawnedCornPrefabs;
    // New entries start as hidden, so the first look at a copy only records it and counts no
    // peeled corn.
    w.shown.resize(ring.size(), false);
    for (size_t i = 0; i < ring.size(); ++i) {
      const CornScript* copy = ring.data()[i].get();
      bool shown = copy && copy->gameObject().activeSelf();
      if (w.shown[i] && !shown) ++counts_.cornPeeled;
      w.shown[i] = shown;
    }
  }
  const ParticleManager* pm = particles_.get();
  int pool = pm ? pm->_spawnedcubeParticles.Count() : 0;
  // Avoids a division by zero below, and also ensures that pm is set from here on.
  if (pool == 0) return;
  int cursor = pm->cubeParticleCounter;
  // The cursor wraps round the pool, and the remainder of a negative number is not positive in
  // C++, hence the added pool. With a pool of 10, going from 8 to 1 gives -7, then 3, so three
  // cubes dropped; an unmoved cursor gives 0.
  counts_.cubesDropped += ((cursor - cubeCursorSeen_) % pool + pool) % pool;
  cubeCursorSeen_ = cursor;
}

bool FarmWatch::cornPeeling() const {
  for (const WatchedPeeler& w : peelers_) {
    // Answers from the copies stored at the last look, not from the live objects.
    for (bool shown : w.shown) {
      if (shown) return true;
    }
  }
  return false;
}

}  // namespace sc
