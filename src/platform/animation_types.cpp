/*
 * Gives the animation records and the controller the names by which scenes and callers reach them.
 * Records list their fields by member pointer; the controller adds properties, flags addressed by
 * key, and operations called by name. Keyed writes and operations run the controller's own
 * methods, so they behave as the same calls made from code.
 */
#include "platform/animation.h"
#include "platform/registry.h"

namespace sc {

void RegisterAnimationTypes(Registry& r) {
  r.Record<AnimationEvent>("AnimationEvent")
      .Field("time", &AnimationEvent::time)
      .Field("call", &AnimationEvent::call)
      .Field("arg", &AnimationEvent::arg);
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
  // state and stateTime get a getter alone, so this table offers no direct write to either.
  r.Component<AnimationController>("AnimationController")
      .Describe(
          "Plays animation states, switches between them on flag parameters and calls clip events.")
      .Field("parameters", &AnimationController::parameters)
      .Field("defaultState", &AnimationController::defaultState)
      .Field("states", &AnimationController::states)
      .Field("transitions", &AnimationController::transitions)
      .Property("state", [](const AnimationController& c) { return c.state(); })
      .Property("stateTime", [](const AnimationController& c) { return c.stateTime(); })
      .KeyedProperty(
          "parameters", "the controller has no parameter",
          [](const AnimationController& c, const std::string& name) -> const bool* {
            // operator[] would add a missing flag and is not available on a const map. The pointer
            // leads into the map, so it holds only while that entry stays.
            auto it = c.parameters.find(name);
            return it == c.parameters.end() ? nullptr : &it->second;
          },
          [](AnimationController& c, const std::string& name, bool on) { c.SetBool(name, on); })
      .Op("Play", &AnimationController::Play)
      .Params({"state"})
      .Op("SetBool", &AnimationController::SetBool)
      .Params({"name", "value"});
}

}  // namespace sc
