/*
 * Runs a delivery zone from the player's entry to a completed fill. The trigger callbacks only
 * raise event lists, and the scene's wiring decides which operations follow. FillImage passes the
 * basket gate and the fill limit, then starts a tween whose end calls FillComplete; that switches
 * the collider off, starts emptying the image and raises _OnFillImageComplete. The fill count
 * lives in counter until ResetCounter clears it. Crop models are moved by the character's
 * TriggerAbleObjects, not by the zone.
 */
#include "delivery/simple_trigger_handler.h"

#include "delivery/trigger_able_objects.h"
#include "game_flow/game_manager.h"
#include "game_flow/ui_manager.h"
#include "harvest/player_lumber_craft_system.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/tween.h"
#include "platform/physics/physics.h"
#include "platform/view/ui.h"

namespace sc {

namespace {

// The image empties this fast after a full fill, while the zone's collider is off.
constexpr float kEmptyAfterFill = 0.2f;

}  // namespace

// This has to be a member of the class: it takes the address of the private counter, which a free
// function could not name.
void SimpleTriggerHandler::Register(Registry& r) {
  r.Component<SimpleTriggerHandler>("SimpleTriggerHandler")
      .Describe(
          "A delivery zone: fills its image while the player stands in it and raises its event "
          "lists.")
      .Field("_OnTrigger", &SimpleTriggerHandler::_OnTrigger)
      .Doc(
          "Raised when an object tagged Player enters the zone's trigger; scenes wire it to "
          "FillImage and the like.")
      .Field("OnTriggerExitEvent", &SimpleTriggerHandler::OnTriggerExitEvent)
      .Doc(
          "Raised when an object tagged Player leaves the zone's trigger; typically wired to "
          "FillBack.")
      .Field("onMovementComplete", &SimpleTriggerHandler::onMovementComplete)
      .Doc("Raised when a crop model sent by MoveToTarget has reached target and been put away.")
      .Field("AllCounterFullEvent", &SimpleTriggerHandler::AllCounterFullEvent)
      .Doc("Raised by FillImage instead of a fill once maxCounter fills are used up.")
      .Field("OnFianlization", &SimpleTriggerHandler::OnFianlization)
      .Doc("The list ChangeEvent hands to the game manager, raised when its camera arrives.")
      .Field("_OnFillImageComplete", &SimpleTriggerHandler::_OnFillImageComplete)
      .Doc("Raised each time the image has filled completely (before it empties again).")
      .Field("_time", &SimpleTriggerHandler::_time)
      .Doc("Seconds one fill (or FillBack's emptying) of the image takes; the farm uses 1.5.")
      .Field("timeToMove", &SimpleTriggerHandler::timeToMove)
      .Doc("Seconds a carried crop model takes to fly to target in MoveToTarget.")
      .Private("counter", &SimpleTriggerHandler::counter)
      .Doc("Fills used so far; ResetCounter clears it.")
      .Field("maxCounter", &SimpleTriggerHandler::maxCounter)
      .Doc("How many fills the zone gives before it raises AllCounterFullEvent instead.")
      .Field("target", &SimpleTriggerHandler::target)
      .Doc("Where MoveToTarget sends the character's carried crop model (a station's input).")
      .Field("targets", &SimpleTriggerHandler::targets)
      .Doc(
          "Objects ActivateTarget switches on one by one, in a cycle; ResetCounter hides them all.")
      .Field("targetIndex", &SimpleTriggerHandler::targetIndex)
      .Doc("The entry of targets ActivateTarget switches on next.")
      .Field("cropType", &SimpleTriggerHandler::cropType)
      .Doc(
          "The crop this zone takes: which carried models MoveToTarget sends and which harvest "
          "counter a basket zone reads.")
      .Field("targetMove", &SimpleTriggerHandler::targetMove)
      .Doc("Kept from the designers' scenes; nothing reads it.")
      .Field("cropCounter", &SimpleTriggerHandler::cropCounter)
      .Doc(
          "In a basket zone: how many of cropType the player must have harvested before a fill "
          "starts.")
      .Field("isBasket", &SimpleTriggerHandler::isBasket)
      .Doc("True for a basket zone, which fills only once the harvest counter reaches cropCounter.")
      .Op("ChangeEvent", &SimpleTriggerHandler::ChangeEvent)
      .Doc("Makes OnFianlization the list the game manager raises when its camera arrives.")
      .Op("FillImage", &SimpleTriggerHandler::FillImage)
      .Params({"image"})
      .Raises({"AllCounterFullEvent"})
      .Doc(
          "Fills the image to full over _time seconds, counting one fill; at maxCounter raises "
          "AllCounterFullEvent instead.")
      .Op("FillBack", &SimpleTriggerHandler::FillBack)
      .Params({"image"})
      .Doc("Empties the image over _time seconds, as when the player walks out.")
      .Op("MoveToTarget", &SimpleTriggerHandler::MoveToTarget)
      .Doc(
          "Sends the character's next carried model of cropType to target over timeToMove seconds, "
          "then raises onMovementComplete.")
      .Op("ActivateTarget", &SimpleTriggerHandler::ActivateTarget)
      .Doc("Switches on the next entry of targets and moves targetIndex on.")
      .Op("ResetCounter", &SimpleTriggerHandler::ResetCounter)
      .Doc("Clears the fill count and hides every entry of targets.")
      .NeedsSibling("Collider",
                    "a trigger collider on the zone is what the player walks into, and what a full "
                    "fill switches off")
      .NeedsTag("Player",
                "only an object tagged Player entering or leaving raises the zone's lists");
}

void SimpleTriggerHandler::OnTriggerEnter(Collider& other) {
  GameObject& piece = other.gameObject();
  if (!piece.CompareTag("Player"))
    return scene().Explain(*this, "tag",
                           {{"other", piece}, {"tag", piece.tag()}, {"needs", "Player"}});
  _OnTrigger.Invoke(*this);
}

// Unlike an entry, another object leaving is passed over without an Explain call.
void SimpleTriggerHandler::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag("Player")) OnTriggerExitEvent.Invoke(*this);
}

// The manager holds one such list, so the last zone to call this replaces whatever an earlier one
// set.
void SimpleTriggerHandler::ChangeEvent() {
  // Event lists are shared handles: the manager now raises this very list.
  GameManager::instance(scene())->eventOnCamTransform = OnFianlization;
}

// Gives nullopt, not 0, for a crop without a counter, so that BasketAllows can tell "cannot be
// counted" from "nothing harvested yet".
std::optional<int> SimpleTriggerHandler::BasketCount() const {
  const UiManager& counters = *UiManager::instance(scene());
  switch (cropType) {
    case CropType::SugarCane:
      return counters.sugarCaneTextCounter;
    case CropType::Corn:
      return counters.cornTextCounter;
    default:
      return std::nullopt;
  }
}

// With cropCounter 5, a count of 4 is refused and 5 passes. A cropCounter of 0 passes even before
// the first harvest, but a basket zone whose crop has no counter is refused whatever its
// cropCounter is. Each refusal is explained to the scene.
bool SimpleTriggerHandler::BasketAllows() const {
  if (!isBasket) return true;
  std::optional<int> count = BasketCount();
  if (!count) {
    scene().Explain(*this, "basketCrop", {{"cropType", static_cast<int>(cropType)}});
    return false;
  }
  if (*count >= cropCounter) return true;
  scene().Explain(*this, "basket", {{"counter", *count}, {"needs", cropCounter}});
  return false;
}

// The basket gate comes before the limit, so a zone still short of its harvest does not raise
// AllCounterFullEvent even when its fills are used up. With maxCounter 2, the first two calls
// start fills and take counter to 1 and 2; the third and later ones raise the event until
// ResetCounter. With maxCounter 0 the first call already raises it.
void SimpleTriggerHandler::FillImage(Ref<UiImage> image) {
  if (!BasketAllows()) return;
  if (counter >= maxCounter) {
    scene().Explain(*this, "full", {{"counter", counter}, {"maxCounter", maxCounter}});
    AllCounterFullEvent.Invoke(*this);
    return;
  }
  UiImage& fill = *image;
  // Counted as the fill starts, so leaving half-way still uses up one unit.
  ++counter;
  FillTo(fill, 1.0f, _time)
      .SetEase(Ease::Linear)
      .OnComplete([self = Ref<SimpleTriggerHandler>(this), image] {
        // The tween may end after the zone is gone, so the callback holds a Ref and tests it
        // instead of using a bare this.
        if (self) self->FillComplete(image);
      });
}

// The list is raised last, when the collider is already off and the emptying has been started.
// Operations wired to it, such as ActivateTarget or MoveToTarget, therefore start while the zone
// is closed to a new entry.
void SimpleTriggerHandler::FillComplete(Ref<UiImage> image) {
  Ref<Collider> zone(gameObject().GetComponent<Collider>());
  zone->SetEnabled(false);
  // The callback captures the collider's own Ref and not the handler, so switching it on again
  // depends only on the collider still being there.
  FillTo(*image, 0.0f, kEmptyAfterFill).SetEase(Ease::Linear).OnComplete([zone] {
    if (zone) zone->SetEnabled(true);
  });
  _OnFillImageComplete.Invoke(*this);
}

// counter is left alone, so walking out gives back no fill.
void SimpleTriggerHandler::FillBack(Ref<UiImage> image) {
  FillTo(*image, 0.0f, _time).SetEase(Ease::Linear);
  // Only the image's moves and turns: a fill under way targets the image itself and runs on.
  scene().tweens().Kill(image->gameObject().handle());
}

// Only hands the work over: the unloader gets the target, the crop type, the flight time and the
// onMovementComplete list, and this call does not wait for the model to arrive.
void SimpleTriggerHandler::MoveToTarget() {
  PlayerLumberCraftSystem& character = *GameManager::instance(scene())->PlayerLumberCraft;
  auto* unloader = character.gameObject().GetComponent<TriggerAbleObjects>();
  // The unloader must sit on the same object as the PlayerLumberCraftSystem; a character without
  // one is a scene fault, not a case to skip quietly.
  if (!unloader) throw SceneFault("the character has no TriggerAbleObjects");
  unloader->MoveToTarget(target, cropType, onMovementComplete, timeToMove);
}

// The entry is read before the count is checked, so targets must not be empty and targetIndex must
// be a valid index when this is called. With three targets the index runs 0, 1, 2 and then (2 + 1)
// % 3 = 0 again.
void SimpleTriggerHandler::ActivateTarget() {
  targets[targetIndex]->gameObject().SetActive(true);
  int count = targets.Count();  // the target's own start-up may have changed the list
  // The test for an empty list keeps the remainder from dividing by zero.
  targetIndex = count > 0 ? (targetIndex + 1) % count : 0;
}

// targetIndex is not reset: if two of three targets were switched on, the next ActivateTarget
// continues with entry 2. Count is read again on each pass, so the loop stays within the list if
// switching an object off shortens it.
void SimpleTriggerHandler::ResetCounter() {
  counter = 0;
  for (int i = 0; i < targets.Count(); ++i) targets[i]->gameObject().SetActive(false);
}

}  // namespace sc
