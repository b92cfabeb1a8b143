#pragma once
// The juice station: a pool of cane pieces and glasses built on start, and the cycle that
// fills one glass after another.
#include "platform/component.h"
#include "platform/list.h"

namespace sc {

class Registry;
class PingpongDissolve;
class GlassWithJuice;
class ParticleEmitter;
class AutoMoveAndRotate;

class SugarCaneMachine : public Component {
 public:
  Ref<PingpongDissolve> sugarCane;
  Ref<PingpongDissolve> _currentSugarCane;
  List<Ref<PingpongDissolve>> spawnedSugarCanes;
  int spawnedSugarCaneCounter = 0;
  float yValue = 0;
  float startValue = 0;
  float time = 0;
  Ref<Transform> _spawnPoint;
  Ref<GlassWithJuice> glass;
  List<Ref<GlassWithJuice>> glassWithJuices;
  Ref<Transform> glassSpawnPoint;
  Ref<Transform> glassFinalPoint;
  List<Ref<Transform>> finalPointsAfterJuice;
  List<float> scaleVals;
  bool _validate = false;
  float _val = 0;
  float _increaseVal = 0;
  float timeToFill = 0;
  float glassMovementTime = 0;
  int spawnedGlassCounter = 0;
  List<Ref<ParticleEmitter>> particles;
  List<Ref<AutoMoveAndRotate>> autoMoveAndRotates;
  List<Ref<GameObject>> sugarCanes;
  bool activateMachine = false;

  static void Register(Registry& r);
};

}  // namespace sc
