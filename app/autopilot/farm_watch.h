#pragma once
// What the autopilot knows of a farm scene: the pieces it found by type (the fields and their
// crops, the delivery zones, the character, the game manager's camera, viewpoints and back
// button) and what it counted as the frames went by. Everything is read from the components'
// public fields, the same state a player sees on screen; nothing here changes the scene.
//
// Counting is by edges between two looks, so Observe must run once per frame:
//   a crop is cut when it stops standing (grown, collider on, active);
//   a field is harvested when its last standing crop goes, and regrown when its crops stand
//   again (the colliders come back together at the end of the regrowth wave);
//   a pickup has arrived when the character's basket entry for its crop counts one more;
//   a delivery has ended when one of the character's carried models is hidden again;
//   a zone's fill has completed when the zone's own collider goes off (it is off for the
//   moment its image takes to empty), and the zone is full once it has completed as many
//   fills as its maxCounter allows: nothing in the farm lowers a zone's count again;
//   a camera visit begins when the camera rig reaches a station viewpoint and ends when the
//   follow camera is back on with the character shown;
//   a corn is peeled when one of a peeler's corn copies is hidden again, and a corn cube has
//   dropped each time the pickup manager's cube cursor moves on (fewer drops in one frame than
//   the pool holds);
//   a cane is crushed when one of a crusher's canes (either stage) stops moving forward, a sugar
//   block is made when one of a sugar maker's blocks comes to rest at the end of the belt;
//   a glass is filled when a juice station's glass reaches its full height, and capped when it
//   shows both its lid and its straw.
#include <array>
#include <string>
#include <vector>

#include "autopilot/cooking_watch.h"
#include "autopilot/staging_watch.h"
#include "game_common/crop_type.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sc {

class Scene;
class GameObject;
class Transform;
class Button;
class Collider;
class FollowCamera;
class GameManager;
class UiManager;
class ParticleManager;
class CropTrigger;
class FieldGrowManager;
class SimpleTriggerHandler;
class TriggerAbleObjects;
class PlayerLumberCraftSystem;
class CornPeelingScript;
class SugarcaneBigMachineManager;
class BigSugarMakerMachine;
class SugarCaneMachine;

// Sugarcane and corn, the two crops that have counters, pickups and deliveries.
constexpr int kCropKinds = 2;
// 0 sugarcane, 1 corn, -1 for any other crop.
int CropIndex(CropType type);
const char* CropLabel(int index);

struct WatchedCrop {
  Ref<CropTrigger> crop;
  bool standing = false;
};

struct WatchedField {
  Ref<FieldGrowManager> field;
  std::string name;
  std::vector<WatchedCrop> crops;
  // Only fields of sugarcane and corn are harvested by the autopilot.
  bool harvestable = false;
  int crop = -1;  // CropIndex of its first crop
  bool allDown = false;
  int cropsCut = 0;
  int harvests = 0;
  int regrowths = 0;
};

struct WatchedZone {
  Ref<SimpleTriggerHandler> zone;
  std::string name;
  int crop = -1;           // CropIndex of the zone's crop
  Ref<Collider> collider;  // the zone's own, off for a moment after each completed fill
  bool colliderOn = false;
  int fills = 0;  // fills completed
};

struct FarmCounts {
  int cropsCut = 0;
  int pickupsInFlight = 0;
  std::array<int, kCropKinds> pickupsArrived{};
  std::array<int, kCropKinds> counters{};
  std::array<int, kCropKinds> deliveries{};
  int cameraVisits = 0;
  int cameraReturns = 0;
  int fieldsRegrown = 0;
  // The corn station.
  int cornPeeled = 0;
  int cubesDropped = 0;
  // The crushers and the sugar makers, all together; per station in sugarcaneStations().
  int canesCrushed = 0;
  int sugarBlocksMade = 0;
  // The juice stations, all together; per station in juiceStations().
  int glassesFilled = 0;
  int glassesCapped = 0;
};

// A juice station: its machine, named after the station's group, and its glasses as last seen.
struct WatchedJuiceStation {
  Ref<SugarCaneMachine> machine;
  std::string name;
  std::vector<bool> full;    // each glass at its full height
  std::vector<bool> capped;  // each glass shown with its lid and straw
  int filled = 0;
  int cappedCount = 0;
};

// A crusher or a sugar maker: its machine, named after the station's root object, and what it
// turned out.
struct WatchedSugarcaneStation {
  bool isCrusher = false;
  Ref<SugarcaneBigMachineManager> crusher;
  Ref<BigSugarMakerMachine> sugarMaker;
  Ref<Transform> root;
  std::string name;
  std::vector<bool> moving;  // each pooled piece as last seen
  int made = 0;              // canes crushed or sugar blocks made
  int barsShown = 0;
};

class FarmWatch {
 public:
  // Finds the farm's pieces in `scene`; false, with `why`, when something the autopilot needs
  // is missing (the game manager, the character, a field).
  bool Find(Scene& scene, std::string* why);
  // True while what Find found is still there (a loaded scene replaces it).
  bool Valid() const;
  // Reads the state the last frame left and counts what changed since the last look.
  void Observe();

  const std::vector<WatchedField>& fields() const { return fields_; }
  const std::vector<WatchedZone>& zones() const { return zones_; }
  const FarmCounts& counts() const { return counts_; }

  Vec3 playerPosition() const;
  bool playerActive() const;
  // Between the camera's arrival at a station and its return to the character.
  bool visiting() const { return visiting_; }
  // The zone's harvest gate: what its counter holds and what it asks for (0 for a zone that
  // does not wait for a harvest).
  int ZoneHave(const WatchedZone& z) const;
  int ZoneNeed(const WatchedZone& z) const;
  // The zone has completed all the fills its maxCounter allows: it sends no camera any more.
  // A zone that is not watched (not found by Find) is never full.
  bool ZoneFull(const WatchedZone& z) const;
  bool ZoneFull(const SimpleTriggerHandler* zone) const;
  // Zones, of a crop or of a cooking station, that still take a fill.
  int ZonesWithRoom() const;
  Vec3 ZonePosition(const WatchedZone& z) const;
  // The on-screen back button, or null when the scene has none.
  Button* backButton() const;
  // The corn station: whether the farm has a peeler, and whether one is peeling right now.
  bool hasCornPeeler() const { return !peelers_.empty(); }
  bool cornPeeling() const;
  // The customer staging and the material effects.
  const StagingWatch& staging() const { return staging_; }
  // The popcorn maker and the egg stove.
  const CookingWatch& cooking() const { return cooking_; }
  bool followCameraOn() const;
  const std::vector<WatchedSugarcaneStation>& sugarcaneStations() const { return sugarcane_; }
  // The crusher or sugar maker that zone `z` delivers to (its target lies in the station), or
  // null; and whether one of its pieces is still on its way.
  const WatchedSugarcaneStation* SugarcaneStationOf(const WatchedZone& z) const;
  bool SugarcaneStationAtWork(const WatchedSugarcaneStation& s) const;
  const std::vector<WatchedJuiceStation>& juiceStations() const { return juice_; }
  // The juice station that zone `z` delivers to (its target lies in the station), or null;
  // and whether one of its glasses is out but not yet capped.
  const WatchedJuiceStation* JuiceStationOf(const WatchedZone& z) const;
  bool JuiceStationAtWork(const WatchedJuiceStation& s) const;

 private:
  struct CarriedModel {
    Ref<GameObject> model;
    int crop = 0;
    bool shown = false;
  };
  void FindFieldsAndZones(Transform& t);
  void ObserveFields();
  void ObserveBasket();
  void ObserveDeliveries();
  void ObserveZones();
  void ObserveCamera();
  void FindCornStation(GameObject& o);
  void ObserveCornStation();
  void FindSugarcaneStation(GameObject& o);
  void ObserveSugarcaneStations();
  void FindJuiceStation(GameObject& o);
  void ObserveJuiceStations();

  Ref<GameManager> manager_;
  Ref<UiManager> ui_;
  Ref<ParticleManager> particles_;
  Ref<PlayerLumberCraftSystem> player_;
  Ref<FollowCamera> follow_;
  std::vector<WatchedField> fields_;
  std::vector<WatchedZone> zones_;
  std::vector<CarriedModel> carried_;
  std::array<int, kCropKinds> basketSeen_{};
  FarmCounts counts_;
  bool visiting_ = false;
  // The corn station: each peeler's copies as last seen (shown or not), and the cube cursor.
  struct WatchedPeeler {
    Ref<CornPeelingScript> peeler;
    std::vector<bool> shown;
  };
  std::vector<WatchedPeeler> peelers_;
  int cubeCursorSeen_ = 0;
  StagingWatch staging_;
  CookingWatch cooking_;
  std::vector<WatchedSugarcaneStation> sugarcane_;
  std::vector<WatchedJuiceStation> juice_;
};

}  // namespace sc
