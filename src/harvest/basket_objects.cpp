/*
 * Turns a stream of single pickup arrivals into occasional visible changes. Each arrival raises a
 * running total, and when that reaches a multiple of the caller's step, one basket model or one
 * stack slot is shown, depending on the particle manager's current mode. Both modes share the same
 * total and index.
 */
#include "harvest/basket_objects.h"

#include "harvest/particle_manager.h"
#include "harvest/stack_maker.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"

namespace sc {

void MyBasketObjects::ActivateObject(Scene& scene, int _value, CropType cropType) {
  ++_counter;
  // The total is never restarted by a reveal. At step 25 it fires on 25 and 50; if the step
  // changes to 5 at total 27, the next reveal is at 30. A step of 0 still counts but shows
  // nothing, and avoids dividing by zero.
  if (_value == 0 || _counter % _value != 0) return;
  ParticleManager& pm = *ParticleManager::instance(scene);
  if (!pm.isStack) {
    objects[index]->SetActive(true);
    // After the last model the next reveal wraps to the first, which is already shown.
    index = (index + 1) % objects.Count();
    return;
  }
  if (cropType == CropType::Corn || cropType == CropType::SugarCane) {
    List<Ref<Transform>>& slots =
        cropType == CropType::Corn ? pm.finalTargetsCorn : pm.finalTargetsSugarCane;
    slots[index]->gameObject().SetActive(true);
    // The last slot stays the target once the stack is full.
    if (index < slots.Count() - 1) ++index;
  }
  // Sends the index after it has moved on: showing slot 2 of 6 passes 3, while a full stack keeps
  // passing 5.
  pm.stack->UpdateTarget(index, cropType);
}

// Puts the same number in both fields, so 0 means a fresh start. Models and slots already shown
// stay visible.
void MyBasketObjects::ResetCounter(int _value) {
  index = _value;
  _counter = _value;
}

void MyBasketObjects::Register(Registry& r) {
  r.Record<MyBasketObjects>("MyBasketObjects",
                            "One crop's entry in the character's basket: counts the pickups "
                            "that arrive and shows one more model every so many.")
      .Field("_name", &MyBasketObjects::_name)
      .Doc("A label for the designers (\"SugarCane\", \"Corn\"); nothing reads it.")
      .Field("objects", &MyBasketObjects::objects)
      .Doc(
          "The basket models shown one by one as pickups arrive; with a stack, the stack's slots "
          "are shown instead.")
      .Field("index", &MyBasketObjects::index)
      .Doc(
          "The model (or stack slot) the next reveal shows; wraps in a basket, stays on the last "
          "slot of a full stack.")
      .Private("_counter", &MyBasketObjects::_counter)
      .Doc(
          "Pickups of this crop arrived so far; every 25th cane or 20th corn shows the next "
          "basket model, every 5th the next stack item (2nd for canes on a machine's stack).");
}

}  // namespace sc
