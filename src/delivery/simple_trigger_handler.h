#pragma once
// A delivery zone. The player walking in raises _OnTrigger and walking out raises
// OnTriggerExitEvent; the scene wires those to the operations below: fill the zone's image
// (one fill per unit, up to maxCounter, gated by the harvest counter in basket zones), empty
// it, hand a carried crop to the station, switch on the next target, reset the count, and make
// OnFianlization the list the game manager raises when its camera arrives.
//
// After each full fill the zone's collider is off for the 0.2 s the image takes to empty;
// switched on again around a player still inside, it reports a fresh entry, so a player who
// stands still gets one fill after another until the count is reached.
#include <optional>

#include "game_common/crop_type.h"
#include "platform/calls/event_list.h"
#include "platform/core/component.h"
#include "platform/core/list.h"

namespace sc {

class Registry;
class Collider;
class UiImage;

class SimpleTriggerHandler : public Component {
 public:
  // The leading underscores are the designers' field names, as the scenes spell them.
  EventList _OnTrigger;  // NOLINT(bugprone-reserved-identifier)
  EventList OnTriggerExitEvent;
  EventList onMovementComplete;
  EventList AllCounterFullEvent;
  EventList OnFianlization;
  EventList _OnFillImageComplete;  // NOLINT(bugprone-reserved-identifier)
  float _time = 0;
  float timeToMove = 0;
  int maxCounter = 0;
  Ref<Transform> target;
  List<Ref<Transform>> targets;
  int targetIndex = 0;
  CropType cropType = CropType::SugarCane;
  bool targetMove = false;
  int cropCounter = 0;
  bool isBasket = false;

  static void Register(Registry& r);

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void ChangeEvent();
  void FillImage(Ref<UiImage> image);
  void FillBack(Ref<UiImage> image);
  void MoveToTarget();
  void ActivateTarget();
  void ResetCounter();

 private:
  // Basket zones wait until the player has harvested cropCounter of their crop.
  bool BasketAllows() const;
  // The harvest counter a basket zone waits on; none for a crop it has no counter of.
  std::optional<int> BasketCount() const;
  void FillComplete(Ref<UiImage> image);

  int counter = 0;
};

}  // namespace sc
