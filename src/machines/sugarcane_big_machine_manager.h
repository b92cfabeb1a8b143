#pragma once
// The big sugarcane machine: pools of first-stage canes, second-stage canes and left-over
// pieces built on start. First-stage canes are released one by one into random lanes as soon
// as the machine starts; the input trigger releases a second-stage cane per arriving piece.
// The manager moves every cane in its own frame step.
#include "platform/core/component.h"
#include "platform/core/list.h"

namespace sc {

class Registry;
class BigSugarcaneScript;
class ParticleEmitter;

class SugarcaneBigMachineManager : public Component {
 public:
  List<Ref<BigSugarcaneScript>> sugarCaneObject;
  List<Ref<Transform>> spawnPoint;
  Ref<Transform> baseSp;
  List<Ref<BigSugarcaneScript>> spawnedSugarCaneObjects;
  Ref<Transform> parent;
  List<Ref<Transform>> forwardPath;
  Ref<BigSugarcaneScript> sugarCaneObject2;
  Ref<Transform> spawnPoint2;
  List<Ref<BigSugarcaneScript>> spawnedSugarCaneObjects2;
  Ref<Transform> parent2;
  List<Ref<Transform>> forwardPath2;
  float speed = 0;
  float delay = 0;
  int count = 0;
  Ref<Transform> Obj;
  List<Ref<Transform>> spawnedObjs;
  Ref<Transform> spPoint;
  int objsIndex = 0;
  Ref<Transform> parent3;
  List<Ref<ParticleEmitter>> particleSystems;

  static void Register(Registry& r);

  void Start() override;
  void Update() override;

  void SpawnSugarCanes(int Counter);
  Routine ActivateMachines();
  void ActivateMachines2(Ref<Transform> pos);
  void ActivateObjs(Ref<Transform> target);
  void EnableDisableParticles(bool temp);
  int generateRandomNumber(int min, int max);

 private:
  int lastRandomNumber = 0;
  int prevRandomNo = 0;
  int index = 0;
};

}  // namespace sc
