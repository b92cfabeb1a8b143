#pragma once
// One harvestable plant: a trigger volume with a small stack of stage models. Each touch of
// the tool cuts the next stage and launches a pickup of the crop's type; the last stage tells
// the field, and the crop goes away in the way its type wants. Custom crops launch nothing
// and count towards the trolleys instead.
#include "game_common/crop_type.h"
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/core/math.h"

namespace sc {

class Collider;
class FieldGrowManager;
class Registry;

class CropTrigger : public Component {
 public:
  int counter = 0;
  List<Ref<GameObject>> objects;
  bool validate = false;
  Ref<FieldGrowManager> fieldGrow;
  CropType _cropType = CropType::SugarCane;
  int _assignCounter = 0;
  Ref<Collider> col;
  float speed = 0;
  int customCounter = 0;

  static void Register(Registry& r);

  void Start() override;
  void OnValidate() override;

  // ---- Cutting (the tool)
  void IsTriggered();

  // ---- Regrowth (the field)
  void ActivateCollider();
  void ActivateObject();
  // The crops whose colliders come back when the wave this crop grows last in is up, kept on
  // the crop whose tween ends the wave: the copy is reused wave after wave, so a wave allocates
  // nothing once it has grown. EndWave turns their colliders back on, in list order.
  void HoldWave(const List<Ref<Transform>>& crops) { waveCrops_ = crops; }
  void ReserveWave(size_t crops) { waveCrops_.reserve(crops); }
  void EndWave();

  // ---- Editor time
  void AssignCrops();

  Vec3 recordedStartPosition() const { return startPosition; }

 private:
  bool Shakes() const { return _cropType == CropType::SugarCane || _cropType == CropType::Corn; }
  void Shake();
  void Finish();
  void TurnAwayAndShrink();
  Collider& OwnCollider() const;

  Vec3 startPosition;
  std::vector<Ref<Transform>> waveCrops_;
  // Set when a SugarCane or Corn crop is cut down, cleared when its stages come back: two
  // touches in one physics step must not count the same crop twice.
  bool finished_ = false;
};

// The CropTrigger on a crop's object; a crop without one is a scene fault.
CropTrigger& CropTriggerOf(Transform& crop);

}  // namespace sc
