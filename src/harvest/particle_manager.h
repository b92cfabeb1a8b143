#pragma once
// The scene-wide owner of the harvest's small flying things: pickups, leaf bursts, "+1" texts,
// corn cubes, glass caps and straws, all from pools built on creation and reused.
// Every pool has a cursor naming the next element; it wraps to 0 after the last.
#include "game_common/crop_type.h"
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/core/math.h"

namespace sc {

class Registry;
class Scene;
class particleScript;
class TextMovement;
class StackMaker;

class ParticleManager : public Component {
 public:
  // The pickup's child that spins on the way up.
  static constexpr int kSpinningChild = 1;

  Ref<particleScript> sugarCaneParticle;
  List<Ref<particleScript>> _spawnedSugarCaneParticles;
  int sugarCaneParticleCounter = 0;
  Ref<particleScript> cornParticle;
  List<Ref<particleScript>> _spawnedCornParticles;
  int cornParticleCounter = 0;
  Ref<particleScript> leaveParticles;
  List<Ref<particleScript>> _spawnedleaveParticless;
  int leaveParticlesCounter = 0;
  Ref<GameObject> cubeParticle;
  List<Ref<GameObject>> _spawnedcubeParticles;
  Ref<Transform> cornCubeParent;
  int cubeParticleCounter = 0;
  Ref<GameObject> glassCaps;
  List<Ref<GameObject>> _spawnedGlassCaps;
  Ref<Transform> glassCapsParent;
  int glassCapsCounter = 0;
  Ref<GameObject> glassStraw;
  List<Ref<GameObject>> _spawnedglassStraws;
  Ref<Transform> glassStrawParent;
  int glassStrawCounter = 0;
  Ref<TextMovement> textParticle;
  List<Ref<TextMovement>> _spawnedTextParticles;
  int textParticleCounter = 0;
  int SpawnCounter = 0;
  int SpawnCounterCubes = 0;
  Ref<Transform> finalTarget;
  Ref<Transform> _mainBag;
  List<Ref<Transform>> finalTargetsSugarCane;
  List<Ref<Transform>> finalTargetsCorn;
  Ref<StackMaker> stack;
  // _instance lives in the scene's statics: instance(scene).
  bool isStack = false;

  static void Register(Registry& r);
  // ParticleManager._instance: null until a manager has woken in this scene.
  static Ref<ParticleManager> instance(Scene& scene);

  void Awake() override;
  void Update() override;

  void ActivateParticle(Ref<Transform> target, CropType cropType);
  void ActivateText(Ref<Transform> target);
  void ActivateCubeCornParticles(Ref<Transform> target);
  void ActivateGlass(Ref<Transform> target, Ref<Transform> strawTarget,
                     Ref<GameObject> objectToActive, Ref<GameObject> Straw);
  void ActivateGlassStraw(Ref<Transform> StrawTarget, Ref<GameObject> strawObject);
  void SpawnParticles(int counter);
  void SpawnCornCubes(int counter);
  void ScaleUpDown() {}

 private:
  Vec3 localScale;
};

}  // namespace sc
