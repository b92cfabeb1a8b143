/*
 * Takes a crop from its first cut to its regrowth. Each touch goes through IsTriggered, which
 * launches a pickup for crops other than Custom and moves the stage counter on; the last stage
 * tells the field and hands over to Finish, which removes the crop in the way its type calls for.
 * ActivateObject and the collider calls then make it cuttable again. It relies on the scene's
 * ParticleManager and GameManager instances being there.
 */
#include "harvest/crop_trigger.h"

#include <algorithm>

#include "game_flow/game_manager.h"
#include "harvest/field_grow_manager.h"
#include "harvest/particle_manager.h"
#include "harvest/player_lumber_craft_system.h"
#include "harvest/stack_maker.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/tween.h"
#include "platform/physics/physics.h"

namespace sc {

namespace {
constexpr float kShakeTime = 0.2f;
constexpr float kShakeStrength = 20.0f;
// The turn runs before the shrink, so a cut cane is gone after 0.05 + 0.2 = 0.25 s.
constexpr float kTurnTime = 0.05f;
constexpr float kShrinkTime = 0.2f;
}  // namespace

void CropTrigger::Register(Registry& r) {
  r.Component<CropTrigger>("CropTrigger")
      .Describe("A crop: loses one stage each time the tool touches it and launches a pickup.")
      .Field("counter", &CropTrigger::counter)
      .Doc("The stage of objects the next touch cuts; 0 for a whole crop, reset when it regrows.")
      .Field("objects", &CropTrigger::objects)
      .Doc(
          "The crop's stage models, cut one per touch from the first; the last cut tells the "
          "field. AssignCrops fills it from the first children.")
      .Field("validate", &CropTrigger::validate)
      .Doc(
          "When true, the editor's set-up step runs AssignCrops and sets col to the object's own "
          "collider.")
      .Field("fieldGrow", &CropTrigger::fieldGrow)
      .Doc(
          "The field told when this crop is cut down completely; the field's set-up step fills "
          "it in.")
      .Field("_cropType", &CropTrigger::_cropType)
      .Doc(
          "What the crop is: SugarCane turns away and shrinks, Corn vanishes, Custom launches no "
          "pickup and counts towards the trolleys on each last touch.")
      .Field("_assignCounter", &CropTrigger::_assignCounter)
      .Doc("How many of the first children AssignCrops takes as stages; 3 on the farm.")
      .Private("startPosition", &CropTrigger::startPosition)
      .Doc("The crop's local position at Start.")
      .Field("col", &CropTrigger::col)
      .Doc("The collider a regrown wave switches back on (ActivateCollider).")
      .Field("speed", &CropTrigger::speed)
      .Doc("Kept from the designers' scenes; nothing reads it.")
      .Field("customCounter", &CropTrigger::customCounter)
      .Doc("Kept from the designers' scenes; nothing reads it (the stack counts Custom crops).")
      .Op("IsTriggered", &CropTrigger::IsTriggered)
      .Doc(
          "One touch of the tool: hides the next stage, launches a pickup of _cropType, shakes "
          "the crop; the last stage tells fieldGrow and takes the crop away.")
      .Op("ActivateCollider", &CropTrigger::ActivateCollider)
      .Doc("Switches col back on, so the regrown crop can be cut again.")
      .Op("ActivateObject", &CropTrigger::ActivateObject)
      .Doc("Shows every stage again and starts the count from the first.")
      .Op("AssignCrops", &CropTrigger::AssignCrops)
      .Doc("Makes objects the first _assignCounter children; a negative count is a scene fault.")
      .Op("OnValidate", &CropTrigger::OnValidate)
      .Doc("The editor's set-up step: with validate true, runs AssignCrops and fills col.")
      .NeedsSibling("Collider",
                    "the tool touches the crop's trigger collider; a finished crop switches it off")
      .NeedsReference("fieldGrow", "the last stage cut tells the field")
      .NeedsReference("col", "a regrown wave switches this collider back on");
}

// Turns a missing component into a scene fault that names the crop's path, so callers can use the
// result without a null check.
CropTrigger& CropTriggerOf(Transform& crop) {
  auto* c = crop.gameObject().GetComponent<CropTrigger>();
  if (!c) throw SceneFault("crop " + crop.gameObject().Path() + " has no CropTrigger");
  return *c;
}

void CropTrigger::Start() {
  startPosition = transform().localPosition();
}

// AssignCrops goes first, so if it faults, col keeps its earlier value.
void CropTrigger::OnValidate() {
  if (!validate) return;
  AssignCrops();
  col = &OwnCollider();
}

// With three stages, the first touch hides stage 0 and moves counter to 1, the second hides stage
// 1 and moves it to 2, and the third hides stage 2, tells the field and finishes. The counter
// stays at 2 until ActivateObject resets it.
void CropTrigger::IsTriggered() {
  // Without this, another touch on a finished cane or corn would launch a pickup and tell the
  // field a second time.
  if (finished_) return scene().Explain(*this, "finished", {{"finished", true}});
  if (_cropType != CropType::Custom) {
    objects[counter]->SetActive(false);
    ParticleManager::instance(scene())->ActivateParticle(transform(), _cropType);
  }
  // Signed on purpose: a Custom crop with no stages has no "last but one".
  if (counter < objects.Count() - 1) {
    ++counter;
    if (Shakes()) Shake();
    return;
  }
  // A Custom crop comes here on every touch once its last stage is reached, because Finish never
  // marks it finished.
  fieldGrow->IncreaseCounter();
  Finish();
}

// Finish switches off the collider found on the object, but this switches on col. The two must be
// the same collider, which OnValidate arranges, or a regrown crop stays untouchable.
void CropTrigger::ActivateCollider() {
  col->SetEnabled(true);
}

// Brings back the collider of each crop in the wave through that crop's own trigger. The size is
// read again on every pass, so the list may change while the loop runs.
void CropTrigger::EndWave() {
  // By index: a collider coming back may set off what starts another wave.
  for (size_t i = 0; i < waveCrops_.size(); ++i) CropTriggerOf(*waveCrops_[i]).ActivateCollider();
}

// Resets the cutting state only. The collider and the scale that Finish brought to zero are left
// alone, so a regrown crop needs those restored as well.
void CropTrigger::ActivateObject() {
  counter = 0;
  finished_ = false;
  for (const Ref<GameObject>& stage : objects) stage->SetActive(true);
}

// Child order is cutting order: with _assignCounter 3 and five children, children 0, 1 and 2
// become the stages and the other two are never cut.
void CropTrigger::AssignCrops() {
  if (_assignCounter < 0) throw SceneFault("_assignCounter is negative", &_assignCounter);
  // Built aside, so a crop with too few children keeps the stages it had.
  List<Ref<GameObject>> stages;
  // Never more than the children: a mistyped count is a fault below, not a huge reservation.
  stages.reserve(static_cast<size_t>(std::min(_assignCounter, transform().childCount())));
  for (int i = 0; i < _assignCounter; ++i)
    stages.emplace_back(transform().GetChild(i).gameObject());
  // Replaced only after every child was found, so a fault in the loop leaves objects untouched.
  objects = std::move(stages);
}

void CropTrigger::Shake() {
  scene().tweens().ShakeRotation(transform(), kShakeTime,
                                 {kShakeStrength, kShakeStrength, kShakeStrength}, 1, 0, false);
}

void CropTrigger::Finish() {
  switch (_cropType) {
    case CropType::SugarCane:
      // The flag backs up the disabled collider: IsTriggered is also a registered operation, so it
      // can be called without any contact.
      finished_ = true;
      OwnCollider().SetEnabled(false);
      TurnAwayAndShrink();
      break;
    case CropType::Corn:
      finished_ = true;
      OwnCollider().SetEnabled(false);
      // Corn disappears at once, with no turn or shrink.
      transform().SetLocalScale(Vec3::Zero());
      break;
    case CropType::Custom:
      // The collider stays on: every further touch counts again.
      TurnAwayAndShrink();
      // Runs on each touch past the last stage, so the stack hears of one Custom crop several
      // times. The particle manager's stack must be set even if no pickups are being stacked.
      ParticleManager::instance(scene())->stack->ActiveTrolliesNow();
      break;
    case CropType::None:
      break;
  }
}

void CropTrigger::TurnAwayAndShrink() {
  // The point is the player-to-crop offset itself, as the falling cane has always aimed.
  Vec3 player = GameManager::instance(scene())->PlayerLumberCraft->transform().position();
  // For a crop at (5, 0, 3) and a player at (4, 0, 1) the tween is given (1, 0, 2).
  Vec3 point = transform().position() - player;
  scene()
      .tweens()
      .LookAt(transform(), point, kTurnTime, AxisConstraint::None, Vec3::Up())
      .SetEase(Ease::Linear)
      .OnComplete([self = Ref<CropTrigger>(this)] {
        // The crop may be destroyed during the turn, so the callback holds a Ref and tests it
        // instead of capturing a bare this.
        if (!self) return;
        self->scene()
            .tweens()
            .ScaleTo(self->transform(), Vec3::Zero(), kShrinkTime)
            .SetEase(Ease::Linear);
      });
}

// Looks the collider up on each call and faults if there is none. Finish calls it after the field
// has been told, so by then the cut is already counted.
Collider& CropTrigger::OwnCollider() const {
  auto* c = gameObject().GetComponent<Collider>();
  if (!c) throw SceneFault("crop " + gameObject().Path() + " has no collider");
  return *c;
}

}  // namespace sc
