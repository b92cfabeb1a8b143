#pragma once
// The juice station: a pool of cane pieces and glasses built on start, and the cycle that
// fills one glass after another:
//   MoveGlass        glass g slides under the press, then
//   ActivateSugarCane cane c rises into the press; the press's input trigger calls
//   JuiceUp          glass g fills; when full,
//   MoveGlassAfterJuiceUp  it moves to its own set-down place, gets a lid and a straw, and
//                    the next glass comes, until the last of finalPointsAfterJuice.
// Nothing runs after the last glass until ResetSugarCaneMachine.
#include "platform/core/component.h"
#include "platform/core/list.h"

namespace sc {

class Registry;
class PingpongDissolve;
class GlassWithJuice;
class ParticleEmitter;
class AutoMoveAndRotate;
class TweenHandle;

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

  void Start() override;
  void OnValidate() override;

  // ---- The cycle (MoveGlass and ResetSugarCaneMachine are what scenes wire)
  void SpawnSugarCanes(int counter);
  void SpawnGlass(int counter);
  void MoveGlass();
  void ActivateSugarCane();
  void JuiceUp();
  void MoveGlassAfterJuiceUp();
  void EnableDisableThings(bool temp);
  void ScaleUpJuice(int counter);
  void DisableParticles();
  void ResetSugarCaneMachine();
  void SetTimeArray();

  // Plays "Jerk" on the current cane's animation controller.
  void JerkCurrentCane();
  // A step run from a tween's callback: a fault in it is the station's, named by its field.
  void Guarded(void (SugarCaneMachine::*step)());
  // The end of a glass's fill: the moving parts stop and the glass moves on.
  void FillComplete();

 private:
  template <void (SugarCaneMachine::*Then)()>
  TweenHandle SlideCurrentGlass(const Ref<Transform>& to);
  // The glass has reached its set-down place: its lid and straw drop, then the next glass.
  void GlassSetDown();
  // A reset in the middle of a run stops it: no old move, rise or fill goes on afterwards.
  void StopRun();
};

}  // namespace sc
