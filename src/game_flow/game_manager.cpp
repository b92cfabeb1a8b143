#include "game_flow/game_manager.h"

#include "game_flow/ui_manager.h"
#include "harvest/player_axe_controller.h"
#include "harvest/player_lumber_craft_system.h"
#include "machines/big_sugar_maker_machine.h"
#include "machines/sugar_cane_machine.h"
#include "machines/sugarcane_big_machine_manager.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/files/value_context.h"
#include "platform/motion/animation.h"
#include "platform/motion/spline.h"
#include "platform/motion/tween.h"
#include "platform/view/camera.h"
#include "platform/view/particles.h"
#include "stations/egg_system_manager.h"
#include "stations/pop_cron_manager.h"

namespace sc {

namespace {

// Half a turn about the vertical axis: the working popcorn copy faces the player.
constexpr Quat kPopcornTurn{0, -1, 0, 0};

}  // namespace

Ref<GameManager> GameManager::instance(Scene& scene) {
  return scene.GetStatic<GameManager>();
}

void GameManager::Awake() {
  scene().SetStatic(this);
  scene().tweens().SetCapacity(20000, 100);
}

void GameManager::LateUpdate() {
  if (scene().input().GetKeyDown(Key::B)) MoveCamBack();
}

void GameManager::SwitchCropType(int num) {
  cropType = static_cast<CropType>(num);
}

void GameManager::ActivateParticles(const List<Ref<ParticleEmitter>>& particles, bool temp) {
  PlayAll(particles, temp);
}

void GameManager::MoveCamera(int index) {
  backBtn->SetActive(true);
  JoyStickObj->SetActive(false);
  Transform& cam = *_camera;
  startCamPosition = cam.position();
  startCamRotation = cam.rotation();
  Transform& view = *_cameraTransforms[index];
  scene().tweens().Move(cam, view.position(), 0.5f);
  // The list is read on arrival: a zone may have re-pointed it meanwhile.
  scene().tweens().Rotate(cam, view.rotation(), 0.5f).OnComplete([self = Ref<GameManager>(this)] {
    if (self) self->eventOnCamTransform.Invoke(*self);
  });
}

void GameManager::MoveCamBack() {
  JoyStickObj->SetActive(true);
  if (cropType == CropType::Corn) {
    UiManager::instance(scene())->UpdateTextToZero(1);
  } else if (cropType == CropType::SugarCane) {
    UiManager::instance(scene())->UpdateTextToZero(0);
  }
  backBtn->SetActive(false);
  Transform& cam = *_camera;
  scene().tweens().Move(cam, startCamPosition, 1.0f);
  scene().tweens().Rotate(cam, startCamRotation, 1.0f).OnComplete([self = Ref<GameManager>(this)] {
    if (!self) return;
    self->_currentPlayer->gameObject().SetActive(true);
    if (auto* follow = self->_camera->gameObject().GetComponent<FollowCamera>()) {
      follow->SetEnabled(true);
    }
  });
  DisablePopcornStove();
  DisableEggStove();
}

void GameManager::ActivePopcornStove() {
  if (popcornEnabled) return scene().Explain(*this, "busy", {{"popcornEnabled", true}});
  GameObject& copy = scene().Instantiate(
      *popCornToSpawn, popCornToSpawn->transform().localPosition(), Normalize(kPopcornTurn));
  obj = Ref<GameObject>(copy);
  copy.SetActive(true);
  popCornTemp->SetActive(false);
  backBtn->SetActive(true);
  copy.transform().GetChild(2).gameObject().SetActive(true);
  mainCam->gameObject().SetActive(false);
  PlayerLumberCraft->gameObject().SetActive(false);
  popcornEnabled = true;
}

// Switching a station off runs on every move back, so a farm without that station (its
// references unset) switches nothing of it off instead of faulting on each return.
void GameManager::DisablePopcornStove() {
  if (GameObject* rest = popCornTemp.get()) rest->SetActive(true);
  if (GameObject* copy = obj.get()) {
    copy->SetActive(false);
    scene().Destroy(*copy);
    obj = nullptr;
  }
  mainCam->gameObject().SetActive(true);
  PlayerLumberCraft->gameObject().SetActive(true);
  popcornEnabled = false;
}

void GameManager::PopcornSetter() {
  popcornEnabled = false;
}

void GameManager::ActiveEggStove() {
  if (eggEnabled) return scene().Explain(*this, "busy", {{"eggEnabled", true}});
  backBtn->SetActive(true);
  eggSystemManager->SetEnabled(true);
  eggSystemAnim->SetEnabled(true);
  eggCamera->SetActive(true);
  mainCam->gameObject().SetActive(false);
  PlayerLumberCraft->gameObject().SetActive(false);
  eggEnabled = true;
}

void GameManager::DisableEggStove() {
  if (EggSystemManager* station = eggSystemManager.get()) station->SetEnabled(false);
  if (AnimationController* anim = eggSystemAnim.get()) anim->SetEnabled(false);
  mainCam->gameObject().SetActive(true);
  if (GameObject* cam = eggCamera.get()) cam->SetActive(false);
  PlayerLumberCraft->gameObject().SetActive(true);
  eggEnabled = false;
}

void GameManager::EggSetter() {
  eggEnabled = false;
}

void GameManager::Register(Registry& r) {
  r.Component<GameManager>("GameManager")
      .Describe(
          "The scene-wide manager: flies the camera between the character and the stations, "
          "switches stations on and off, counts arrivals in the basket.")
      .Field("PlayerLumberCraft", &GameManager::PlayerLumberCraft)
      .Field("_anim", &GameManager::_anim)
      .Field("_camera", &GameManager::_camera)
      .Field("_currentPlayer", &GameManager::_currentPlayer)
      .Field("_cameraTransforms", &GameManager::_cameraTransforms)
      .Field("sugarCaneMachine", &GameManager::sugarCaneMachine)
      .Field("sugarcaneBigMachineManager", &GameManager::sugarcaneBigMachineManager)
      .Field("sugarMakerMachine", &GameManager::sugarMakerMachine)
      .Field("sugarCaneMorphTime", &GameManager::sugarCaneMorphTime)
      .Field("sugarCaneDownScaleTime", &GameManager::sugarCaneDownScaleTime)
      .Field("speed", &GameManager::speed)
      .Field("particleWater", &GameManager::particleWater)
      .Field("particleGarbage", &GameManager::particleGarbage)
      .Computed("_instance", {ValueKind::Reference},
                [](const GameManager& g, ReadContext& ctx) -> Json {
                  Ref<GameManager> i = GameManager::instance(g.scene());
                  return i ? ctx.PathOf(i.handle(), SlotTable::Kind::Component) : Json(nullptr);
                })
      .Field("startCamPosition", &GameManager::startCamPosition)
      .Field("startCamRotation", &GameManager::startCamRotation)
      .Field("popSpeed", &GameManager::popSpeed)
      .Field("popCornToSpawn", &GameManager::popCornToSpawn)
      .Field("popCornTemp", &GameManager::popCornTemp)
      .Field("popCronManager", &GameManager::popCronManager)
      .Field("popCornManagerAnim", &GameManager::popCornManagerAnim)
      .Field("popCornCamera", &GameManager::popCornCamera)
      .Field("pathManagers", &GameManager::pathManagers)
      .Field("popcornEnabled", &GameManager::popcornEnabled)
      .Field("mainCam", &GameManager::mainCam)
      .Field("eggSystemManager", &GameManager::eggSystemManager)
      .Field("eggSystemAnim", &GameManager::eggSystemAnim)
      .Field("eggCamera", &GameManager::eggCamera)
      .Field("eggEnabled", &GameManager::eggEnabled)
      .Field("blade", &GameManager::blade)
      .Field("player", &GameManager::player)
      .Field("backBtn", &GameManager::backBtn)
      .Field("JoyStickObj", &GameManager::JoyStickObj)
      .Field("eventOnCamTransform", &GameManager::eventOnCamTransform)
      .Field("cropType", &GameManager::cropType)
      .Private("obj", &GameManager::obj)
      .Op("SwitchCropType", &GameManager::SwitchCropType)
      .Params({"num"})
      .Op("ActivateObjectInBasket", &GameManager::ActivateObjectInBasket)
      .Params({"type"})
      .Op("ActivateParticles", &GameManager::ActivateParticles)
      .Params({"particles", "temp"})
      .Op("MoveCamera", &GameManager::MoveCamera)
      .Params({"index"})
      .Op("MoveCamBack", &GameManager::MoveCamBack)
      .Op("ActivePopcornStove", &GameManager::ActivePopcornStove)
      .Op("DisablePopcornStove", &GameManager::DisablePopcornStove)
      .Op("PopcornSetter", &GameManager::PopcornSetter)
      .Op("ActiveEggStove", &GameManager::ActiveEggStove)
      .Op("DisableEggStove", &GameManager::DisableEggStove)
      .Op("EggSetter", &GameManager::EggSetter);
}

}  // namespace sc
