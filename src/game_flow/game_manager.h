#pragma once
// The scene-wide manager between free harvesting and the stations: flies the camera to a
// station and back, switches the popcorn and egg stations on and off, and holds the values
// other components read through GameManager::instance(scene).
#include "game_common/crop_type.h"
#include "platform/calls/event_list.h"
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/core/math.h"

namespace sc {

class Registry;
class Scene;
class AnimationController;
class Camera;
class ParticleEmitter;
class SplinePath;
class PlayerLumberCraftSystem;
class PlayerAxeController;
class SugarCaneMachine;
class SugarcaneBigMachineManager;
class BigSugarMakerMachine;
class PopCronManager;
class EggSystemManager;

class GameManager : public Component {
 public:
  Ref<PlayerLumberCraftSystem> PlayerLumberCraft;
  Ref<AnimationController> _anim;
  Ref<Transform> _camera;
  Ref<PlayerLumberCraftSystem> _currentPlayer;
  List<Ref<Transform>> _cameraTransforms;
  Ref<SugarCaneMachine> sugarCaneMachine;
  Ref<SugarcaneBigMachineManager> sugarcaneBigMachineManager;
  Ref<BigSugarMakerMachine> sugarMakerMachine;
  float sugarCaneMorphTime = 0;
  float sugarCaneDownScaleTime = 0;
  float speed = 0;
  List<Ref<ParticleEmitter>> particleWater;
  List<Ref<ParticleEmitter>> particleGarbage;
  // _instance lives in the scene's statics: instance(scene).
  Vec3 startCamPosition;
  Quat startCamRotation;
  float popSpeed = 0;
  Ref<GameObject> popCornToSpawn;
  Ref<GameObject> popCornTemp;
  Ref<PopCronManager> popCronManager;
  Ref<AnimationController> popCornManagerAnim;
  Ref<GameObject> popCornCamera;
  List<Ref<SplinePath>> pathManagers;
  bool popcornEnabled = false;
  Ref<Camera> mainCam;
  Ref<EggSystemManager> eggSystemManager;
  Ref<AnimationController> eggSystemAnim;
  Ref<GameObject> eggCamera;
  bool eggEnabled = false;
  Ref<Transform> blade;
  Ref<PlayerAxeController> player;
  Ref<GameObject> backBtn;
  Ref<GameObject> JoyStickObj;
  EventList eventOnCamTransform;
  CropType cropType = CropType::SugarCane;

  static void Register(Registry& r);
  // GameManager._instance: null until a manager has woken in this scene.
  static Ref<GameManager> instance(Scene& scene);

  void Awake() override;
  void LateUpdate() override;

  void SwitchCropType(int num);
  // Routes an arrived pickup into the current player's basket or stack.
  void ActivateObjectInBasket(CropType type);
  void ActivateParticles(const List<Ref<ParticleEmitter>>& particles, bool temp);
  void MoveCamera(int index);
  void MoveCamBack();
  void ActivePopcornStove();
  void DisablePopcornStove();
  void PopcornSetter();
  void ActiveEggStove();
  void DisableEggStove();
  void EggSetter();
  // The working popcorn copy while one is on (for watchers; only the manager changes it).
  const Ref<GameObject>& workingPopcorn() const { return obj; }

 private:
  Ref<GameObject> obj;
};

}  // namespace sc
