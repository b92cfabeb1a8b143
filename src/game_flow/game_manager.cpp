/*
 * Moves the camera rig between the character and the stations and keeps the rest of the scene in
 * step with it. MoveCamera saves the rig's place, flies to a station view and raises
 * eventOnCamTransform on arrival; MoveCamBack returns to that saved place, so it relies on
 * MoveCamera having run. Opening the popcorn or egg station does not fly the rig but hides the
 * main camera and the character, which MoveCamBack brings back through the two Disable methods. A
 * flag per station blocks opening it twice. Callers find the manager through the scene's static
 * slot, filled in Awake.
 */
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
  // Until this runs, instance() has nothing to return for the scene. A second manager waking later
  // takes the slot over from the first.
  scene().SetStatic(this);
  scene().tweens().SetCapacity(20000, 100);
}

void GameManager::LateUpdate() {
  if (scene().input().GetKeyDown(Key::B)) MoveCamBack();
}

void GameManager::SwitchCropType(int num) {
  // The number is cast without a range check: 0 to 3 name the listed crops, and any other number
  // gives a value that matches no crop, for which MoveCamBack clears no counter.
  cropType = static_cast<CropType>(num);
}

void GameManager::ActivateParticles(const List<Ref<ParticleEmitter>>& particles, bool temp) {
  PlayAll(particles, temp);
}

void GameManager::MoveCamera(int index) {
  backBtn->SetActive(true);
  JoyStickObj->SetActive(false);
  Transform& cam = *_camera;
  // Saved before the tweens start to change the rig. Each call overwrites the saved place, so a
  // second call before MoveCamBack makes the view of that moment the one to return to.
  startCamPosition = cam.position();
  startCamRotation = cam.rotation();
  // The index must name a filled entry of _cameraTransforms. The view's position and rotation are
  // read here once, so a view that moves during the flight is not followed.
  Transform& view = *_cameraTransforms[index];
  scene().tweens().Move(cam, view.position(), 0.5f);
  // The list is read on arrival: a zone may have re-pointed it meanwhile.
  scene().tweens().Rotate(cam, view.rotation(), 0.5f).OnComplete([self = Ref<GameManager>(this)] {
    if (self) self->eventOnCamTransform.Invoke(*self);
  });
}

void GameManager::MoveCamBack() {
  JoyStickObj->SetActive(true);
  // Only corn and sugarcane have a counter to clear; Custom and None pass both tests by. The 1 and
  // 0 are the integers that stand for these crops.
  if (cropType == CropType::Corn) {
    UiManager::instance(scene())->UpdateTextToZero(1);
  } else if (cropType == CropType::SugarCane) {
    UiManager::instance(scene())->UpdateTextToZero(0);
  }
  backBtn->SetActive(false);
  Transform& cam = *_camera;
  scene().tweens().Move(cam, startCamPosition, 1.0f);
  // The completion hangs on the rotation, which is given the same 1 s as the move, so one callback
  // serves for the whole flight. It holds a reference instead of a bare this because the manager
  // may be destroyed before the flight ends.
  scene().tweens().Rotate(cam, startCamRotation, 1.0f).OnComplete([self = Ref<GameManager>(this)] {
    if (!self) return;
    self->_currentPlayer->gameObject().SetActive(true);
    // The follow camera is switched on only once the flight is over. A rig without that component
    // simply skips the step.
    if (auto* follow = self->_camera->gameObject().GetComponent<FollowCamera>()) {
      follow->SetEnabled(true);
    }
  });
  // Both stations are switched off whichever was in use, so each method has to work on a station
  // that is already off. They run now, not on arrival, so the main camera is active again while
  // the rig flies back.
  DisablePopcornStove();
  DisableEggStove();
}

void GameManager::ActivePopcornStove() {
  // A second call while a copy is on ends here. Going on would overwrite obj, and
  // DisablePopcornStove could then remove only the newer copy.
  if (popcornEnabled) return scene().Explain(*this, "busy", {{"popcornEnabled", true}});
  GameObject& copy = scene().Instantiate(
      *popCornToSpawn, popCornToSpawn->transform().localPosition(), Normalize(kPopcornTurn));
  // Kept so that DisablePopcornStove can find and destroy this copy; the set-up it was made from
  // stays in the scene for the next one.
  obj = Ref<GameObject>(copy);
  copy.SetActive(true);
  popCornTemp->SetActive(false);
  backBtn->SetActive(true);
  // The child is picked by position, the third one, so reordering the children of popCornToSpawn
  // changes which object is switched on.
  copy.transform().GetChild(2).gameObject().SetActive(true);
  mainCam->gameObject().SetActive(false);
  PlayerLumberCraft->gameObject().SetActive(false);
  popcornEnabled = true;
}

// Switching a station off runs on every move back, so a farm without that station (its
// references unset) switches nothing of it off instead of faulting on each return.
void GameManager::DisablePopcornStove() {
  if (GameObject* rest = popCornTemp.get()) rest->SetActive(true);
  // obj is empty when the popcorn station was never opened or has already been closed, and then
  // there is nothing to remove.
  if (GameObject* copy = obj.get()) {
    // Switched off first, so the copy is out of play from here on, whenever the destruction itself
    // takes effect.
    copy->SetActive(false);
    scene().Destroy(*copy);
    obj = nullptr;
  }
  // Used without a test, unlike the station's own references, because Register lists mainCam and
  // PlayerLumberCraft as needed. The same holds in DisableEggStove.
  mainCam->gameObject().SetActive(true);
  PlayerLumberCraft->gameObject().SetActive(true);
  popcornEnabled = false;
}

void GameManager::PopcornSetter() {
  // The copy, the camera and the character stay as they are; what changes is that the next
  // ActivePopcornStove gets past its guard.
  popcornEnabled = false;
}

void GameManager::ActiveEggStove() {
  // This guard looks at the egg flag alone; whether the popcorn station is open is not considered.
  if (eggEnabled) return scene().Explain(*this, "busy", {{"eggEnabled", true}});
  backBtn->SetActive(true);
  // No copy is made here, unlike the popcorn station: the scene's own egg station is used, by
  // enabling its manager and animation components and switching on its camera object.
  eggSystemManager->SetEnabled(true);
  eggSystemAnim->SetEnabled(true);
  eggCamera->SetActive(true);
  mainCam->gameObject().SetActive(false);
  PlayerLumberCraft->gameObject().SetActive(false);
  eggEnabled = true;
}

void GameManager::DisableEggStove() {
  // The station's manager, animation and camera are each tested on their own, so a partly set-up
  // station still has its remaining parts switched off.
  if (EggSystemManager* station = eggSystemManager.get()) station->SetEnabled(false);
  if (AnimationController* anim = eggSystemAnim.get()) anim->SetEnabled(false);
  mainCam->gameObject().SetActive(true);
  if (GameObject* cam = eggCamera.get()) cam->SetActive(false);
  PlayerLumberCraft->gameObject().SetActive(true);
  eggEnabled = false;
}

void GameManager::EggSetter() {
  // Lets ActiveEggStove run again while the station's components and cameras keep their present
  // state.
  eggEnabled = false;
}

// The NeedsReference entries at the end match the references that the flight and return code uses
// untested. The station references are left out because the Disable methods test them first; a new
// reference used untested on the way back belongs in that list.
void GameManager::Register(Registry& r) {
  r.Component<GameManager>("GameManager")
      .Describe(
          "The scene-wide manager: flies the camera between the character and the stations, "
          "switches stations on and off, counts arrivals in the basket.")
      .Field("PlayerLumberCraft", &GameManager::PlayerLumberCraft)
      .Doc(
          "The character: hidden while a station's own camera is on, and where crop pickups "
          "measure their distance from.")
      .Field("_anim", &GameManager::_anim)
      .Doc(
          "The character's animation controller; the field's grow manager clears its Attack flag "
          "when a field is cut.")
      .Field("_camera", &GameManager::_camera)
      .Doc(
          "The camera rig MoveCamera flies to a station and MoveCamBack flies back (its "
          "FollowCamera is switched on again on return).")
      .Field("_currentPlayer", &GameManager::_currentPlayer)
      .Doc(
          "The character whose basket arrived pickups fill; switched on again when the camera is "
          "back.")
      .Field("_cameraTransforms", &GameManager::_cameraTransforms)
      .Doc("The camera's places at the stations, by the index MoveCamera takes.")
      .Field("sugarCaneMachine", &GameManager::sugarCaneMachine)
      .Doc("The juice machine its glasses fill.")
      .Field("sugarcaneBigMachineManager", &GameManager::sugarcaneBigMachineManager)
      .Doc(
          "The crusher machine its pieces and the squeeze volume reach; a piece without it set is "
          "a scene fault.")
      .Field("sugarMakerMachine", &GameManager::sugarMakerMachine)
      .Doc(
          "The sugar maker its blocks read their speed from; a block without it set is a scene "
          "fault.")
      .Field("sugarCaneMorphTime", &GameManager::sugarCaneMorphTime)
      .Doc("Seconds a squeezed cane takes to change shape (read by Morpher).")
      .Field("sugarCaneDownScaleTime", &GameManager::sugarCaneDownScaleTime)
      .Doc("Seconds the scaler volume takes to flatten an arriving piece.")
      .Field("speed", &GameManager::speed)
      .Doc("Kept from the designers' scenes; the game reads nothing from it.")
      .Field("particleWater", &GameManager::particleWater)
      .Doc("Water effects played when a cane is squeezed.")
      .Field("particleGarbage", &GameManager::particleGarbage)
      .Doc("Waste effects played when a cane arrives at the crusher.")
      .Computed("_instance", {ValueKind::Reference},
                [](const GameManager& g, ReadContext& ctx) -> Json {
                  // Looked up on each read instead of being stored on the component. The live
                  // manager is written as its path, and an empty slot becomes a JSON null.
                  Ref<GameManager> i = GameManager::instance(g.scene());
                  return i ? ctx.PathOf(i.handle(), SlotTable::Kind::Component) : Json(nullptr);
                })
      .Doc("The scene's live manager (the last one woken); null before any wakes.")
      .Field("startCamPosition", &GameManager::startCamPosition)
      .Doc("Where the camera was when MoveCamera started; MoveCamBack returns it there.")
      .Field("startCamRotation", &GameManager::startCamRotation)
      .Doc("How the camera was turned when MoveCamera started; MoveCamBack turns it back.")
      .Field("popSpeed", &GameManager::popSpeed)
      .Doc("Upward force, in newtons, given to a popped corn (read by ApplyForce).")
      .Field("popCornToSpawn", &GameManager::popCornToSpawn)
      .Doc("The popcorn station set-up ActivePopcornStove copies and switches on.")
      .Field("popCornTemp", &GameManager::popCornTemp)
      .Doc("The resting popcorn station, hidden while a working copy is on.")
      .Field("popCronManager", &GameManager::popCronManager)
      .Doc("Kept from the designers' scenes; the game reads nothing from it.")
      .Field("popCornManagerAnim", &GameManager::popCornManagerAnim)
      .Doc("Kept from the designers' scenes; the game reads nothing from it.")
      .Field("popCornCamera", &GameManager::popCornCamera)
      .Doc("Kept from the designers' scenes; the game reads nothing from it.")
      .Field("pathManagers", &GameManager::pathManagers)
      .Doc("Paths a popped corn follows, one picked at random each time.")
      .Field("popcornEnabled", &GameManager::popcornEnabled)
      .Doc("True while a working popcorn copy is on; ActivePopcornStove does nothing then.")
      .Field("mainCam", &GameManager::mainCam)
      .Doc("The main camera, hidden while a station's own camera is on.")
      .Field("eggSystemManager", &GameManager::eggSystemManager)
      .Doc("The egg station, switched on by ActiveEggStove and off on the way back.")
      .Field("eggSystemAnim", &GameManager::eggSystemAnim)
      .Doc("The egg station's animation controller, switched on and off with it.")
      .Field("eggCamera", &GameManager::eggCamera)
      .Doc("The egg station's own camera object.")
      .Field("eggEnabled", &GameManager::eggEnabled)
      .Doc("True while the egg station is on; ActiveEggStove does nothing then.")
      .Field("blade", &GameManager::blade)
      .Doc("Kept from the designers' scenes; the game reads nothing from it.")
      .Field("player", &GameManager::player)
      .Doc("Kept from the designers' scenes; the game reads nothing from it.")
      .Field("backBtn", &GameManager::backBtn)
      .Doc("The back button's object: shown while the camera is at a station.")
      .Field("JoyStickObj", &GameManager::JoyStickObj)
      .Doc("The on-screen joystick's object: hidden while the camera is at a station.")
      .Field("eventOnCamTransform", &GameManager::eventOnCamTransform)
      .Doc(
          "Raised when MoveCamera's flight arrives; delivery zones replace it with their own list "
          "(ChangeEvent).")
      .Field("cropType", &GameManager::cropType)
      .Doc(
          "The crop being delivered; MoveCamBack clears that crop's counter. Set by "
          "SwitchCropType.")
      .Private("obj", &GameManager::obj)
      .Doc("The working popcorn copy while one is on.")
      .Op("SwitchCropType", &GameManager::SwitchCropType)
      .Params({"num"})
      .Doc("Sets cropType by its number (0 sugarcane, 1 corn).")
      .Op("ActivateObjectInBasket", &GameManager::ActivateObjectInBasket)
      .Params({"type"})
      .Doc(
          "Counts one arrived pickup of that crop into the current player's basket or stack and, "
          "for the basket, the on-screen counter.")
      .Op("ActivateParticles", &GameManager::ActivateParticles)
      .Params({"particles", "temp"})
      .Doc("Plays (temp true) or stops each effect of the list.")
      .Op("MoveCamera", &GameManager::MoveCamera)
      .Params({"index"})
      .Doc(
          "Flies the camera to _cameraTransforms[index] in 0.5 s, shows the back button, hides the "
          "joystick, then raises eventOnCamTransform.")
      .Op("MoveCamBack", &GameManager::MoveCamBack)
      .Doc(
          "Flies the camera back to where it started in 1 s, clears the current crop's counter, "
          "shows the joystick and switches the stations off. Key B does the same.")
      .Op("ActivePopcornStove", &GameManager::ActivePopcornStove)
      .Doc(
          "Copies the popcorn station and switches it on, hiding the main camera and the "
          "character.")
      .Op("DisablePopcornStove", &GameManager::DisablePopcornStove)
      .Doc(
          "Removes the working popcorn copy and brings back the resting one, the main camera and "
          "the character.")
      .Op("PopcornSetter", &GameManager::PopcornSetter)
      .Doc("Clears popcornEnabled without switching anything.")
      .Op("ActiveEggStove", &GameManager::ActiveEggStove)
      .Doc(
          "Switches the egg station, its animation and camera on, hiding the main camera and the "
          "character.")
      .Op("DisableEggStove", &GameManager::DisableEggStove)
      .Doc("Switches the egg station off and brings back the main camera and the character.")
      .Op("EggSetter", &GameManager::EggSetter)
      .Doc("Clears eggEnabled without switching anything.")
      .NeedsReference("_camera", "MoveCamera and MoveCamBack fly it")
      .NeedsReference("backBtn", "shown and hidden on every flight")
      .NeedsReference("JoyStickObj", "shown and hidden on every flight")
      .NeedsReference("mainCam", "switched back on on every return")
      .NeedsReference("PlayerLumberCraft", "switched back on on every return")
      .NeedsReference("_currentPlayer",
                      "switched back on on every return; its basket takes arrivals");
}

}  // namespace sc
