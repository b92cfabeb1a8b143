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

void SimpleTriggerHandler::Register(Registry& r) {
  r.Component<SimpleTriggerHandler>("SimpleTriggerHandler")
      .Describe(
          "A delivery zone: fills its image while the player stands in it and raises its event "
          "lists.")
      .Field("_OnTrigger", &SimpleTriggerHandler::_OnTrigger)
      .Field("OnTriggerExitEvent", &SimpleTriggerHandler::OnTriggerExitEvent)
      .Field("onMovementComplete", &SimpleTriggerHandler::onMovementComplete)
      .Field("AllCounterFullEvent", &SimpleTriggerHandler::AllCounterFullEvent)
      .Field("OnFianlization", &SimpleTriggerHandler::OnFianlization)
      .Field("_OnFillImageComplete", &SimpleTriggerHandler::_OnFillImageComplete)
      .Field("_time", &SimpleTriggerHandler::_time)
      .Field("timeToMove", &SimpleTriggerHandler::timeToMove)
      .Private("counter", &SimpleTriggerHandler::counter)
      .Field("maxCounter", &SimpleTriggerHandler::maxCounter)
      .Field("target", &SimpleTriggerHandler::target)
      .Field("targets", &SimpleTriggerHandler::targets)
      .Field("targetIndex", &SimpleTriggerHandler::targetIndex)
      .Field("cropType", &SimpleTriggerHandler::cropType)
      .Field("targetMove", &SimpleTriggerHandler::targetMove)
      .Field("cropCounter", &SimpleTriggerHandler::cropCounter)
      .Field("isBasket", &SimpleTriggerHandler::isBasket)
      .Op("ChangeEvent", &SimpleTriggerHandler::ChangeEvent)
      .Op("FillImage", &SimpleTriggerHandler::FillImage)
      .Params({"image"})
      .Raises({"AllCounterFullEvent"})
      .Op("FillBack", &SimpleTriggerHandler::FillBack)
      .Params({"image"})
      .Op("MoveToTarget", &SimpleTriggerHandler::MoveToTarget)
      .Op("ActivateTarget", &SimpleTriggerHandler::ActivateTarget)
      .Op("ResetCounter", &SimpleTriggerHandler::ResetCounter);
}

void SimpleTriggerHandler::OnTriggerEnter(Collider& other) {
  GameObject& piece = other.gameObject();
  if (!piece.CompareTag("Player"))
    return scene().Explain(*this, "tag",
                           {{"other", piece}, {"tag", piece.tag()}, {"needs", "Player"}});
  _OnTrigger.Invoke(*this);
}

void SimpleTriggerHandler::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag("Player")) OnTriggerExitEvent.Invoke(*this);
}

void SimpleTriggerHandler::ChangeEvent() {
  // Event lists are shared handles: the manager now raises this very list.
  GameManager::instance(scene())->eventOnCamTransform = OnFianlization;
}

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
        if (self) self->FillComplete(image);
      });
}

void SimpleTriggerHandler::FillComplete(Ref<UiImage> image) {
  Ref<Collider> zone(gameObject().GetComponent<Collider>());
  zone->SetEnabled(false);
  FillTo(*image, 0.0f, kEmptyAfterFill).SetEase(Ease::Linear).OnComplete([zone] {
    if (zone) zone->SetEnabled(true);
  });
  _OnFillImageComplete.Invoke(*this);
}

void SimpleTriggerHandler::FillBack(Ref<UiImage> image) {
  FillTo(*image, 0.0f, _time).SetEase(Ease::Linear);
  // Only the image's moves and turns: a fill under way targets the image itself and runs on.
  scene().tweens().Kill(image->gameObject().handle());
}

void SimpleTriggerHandler::MoveToTarget() {
  PlayerLumberCraftSystem& character = *GameManager::instance(scene())->PlayerLumberCraft;
  auto* unloader = character.gameObject().GetComponent<TriggerAbleObjects>();
  if (!unloader) throw SceneFault("the character has no TriggerAbleObjects");
  unloader->MoveToTarget(target, cropType, onMovementComplete, timeToMove);
}

void SimpleTriggerHandler::ActivateTarget() {
  targets[targetIndex]->gameObject().SetActive(true);
  int count = targets.Count();  // the target's own start-up may have changed the list
  targetIndex = count > 0 ? (targetIndex + 1) % count : 0;
}

void SimpleTriggerHandler::ResetCounter() {
  counter = 0;
  for (int i = 0; i < targets.Count(); ++i) targets[i]->gameObject().SetActive(false);
}

}  // namespace sc
