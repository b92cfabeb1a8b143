#pragma once
// The carried stack: hidden sugarcane and corn items built on start, whose transforms are the
// slots that pickups fly to, and the trolleys revealed as Custom crops are finished.
#include "game_common/crop_type.h"
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/motion/easing.h"

namespace sc {

class Registry;
class ObjectTweener;

class StackMaker : public Component {
 public:
  // machine: rows of 6 in layers on a machine; character: one column on the character's back.
  enum class CurrentState { machine = 0, character = 1 };

  Ref<GameObject> sugarcane;
  List<Ref<GameObject>> spawnedSugarcane;
  Ref<Transform> sugarCaneParent;
  Ref<GameObject> corn;
  List<Ref<GameObject>> spawnedcorn;
  Ref<Transform> cornParent;
  Ref<Transform> spawnPoint;
  float val = 0;
  float valCorn = 0;
  int index = 0;
  int spawnCounter = 0;
  CurrentState currentState = CurrentState::machine;
  List<Ref<ObjectTweener>> trollyes;
  int trollyIndex = 0;
  float time = 0;
  Ease easeType = kDefaultEase;
  int ValueToMod = 0;

  static void Register(Registry& r);

  void Start() override;
  void Update() override;

  void SpawnSugarcane(int counter);
  void SpawnCorn(int counter);
  void UpdateTarget(int index, CropType cropType);
  void ActiveTrolliesNow();
  void ActivateTrolley();

 private:
  void ReportFullStack(const char* field);

  int _counterZAxis = 0;
  int customCounter = 0;
  int MaxCounter = 0;
};

}  // namespace sc
