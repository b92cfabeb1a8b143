/*
 * Binds the three animation records and their controller to the registry by name, so that fields,
 * computed values and operations can be reached through strings.
 */
#include "platform/animation.h"
#include "platform/registry.h"

namespace sc {

void RegisterAnimationTypes(Registry& r) {
  r.Record<AnimationEvent>("AnimationEvent")
      .Field("time", &AnimationEvent::time)
      .Field("call", &AnimationEvent::call)
      .Field("arg", &AnimationEvent::arg);
  // With a length of 0 or below, Advance treats the state as not looping, whatever `loop` says,
  // and clamps its event times to 0.
  r.Record<AnimationState>("AnimationState")
      .Field("name", &AnimationState::name)
      .Field("length", &AnimationState::length)
      .Field("loop", &AnimationState::loop)
      .Field("events", &AnimationState::events);
  r.Record<AnimationTransition>("AnimationTransition")
      .Field("from", &AnimationTransition::from)
      .Field("to", &AnimationTransition::to)
      .Field("when", &AnimationTransition::when)
      .Field("exitTime", &AnimationTransition::exitTime);
  // FireEvent finds operations through the registry, and the controller is itself a component of
  // the object it searches. A clip event can therefore call Play, with the state name as its one
  // argument.
  r.Component<AnimationController>("AnimationController")
      .Describe(
          "Plays animation states, switches between them on flag parameters and calls clip events.")
      .Field("parameters", &AnimationController::parameters)
      .Field("defaultState", &AnimationController::defaultState)
      .Field("states", &AnimationController::states)
      .Field("transitions", &AnimationController::transitions)
      .Computed("state", [](const AnimationController& c, ReadContext&) { return Json(c.state()); })
      .Computed("stateTime",
                [](const AnimationController& c, ReadContext&) { return FloatJson(c.stateTime()); })
      .Op("Play", &AnimationController::Play)
      .Params({"state"})
      .Op("SetBool", &AnimationController::SetBool)
      .Params({"name", "value"});
}

}  // namespace sc
