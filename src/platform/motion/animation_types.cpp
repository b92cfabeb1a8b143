/*
 * Binds the animation controller and its three record types to the registry, tying the names used
 * in scenes and scripts to C++ members. Each call in a chain adds one field, property or
 * operation, and the Doc or Params after it describes the entry just before, so the two must move
 * together. Nothing is played here: reads go to the controller's members and accessors, and writes
 * to a parameter go through SetBool.
 */
#include "platform/files/registry.h"
#include "platform/motion/animation.h"

namespace sc {

void RegisterAnimationTypes(Registry& r) {
  // An event holds its operation as a name and not as a function, so renaming an operation also
  // means changing the events that call it.
  r.Record<AnimationEvent>("AnimationEvent",
                           "A call a state's clip makes at a time: an operation, by name, of the "
                           "controller's own object.")
      .Field("time", &AnimationEvent::time)
      .Doc(
          "Seconds into the clip; fired once per pass, also when a frame jumps past it. At or "
          "past the state's length it fires at the clip's end.")
      .Field("call", &AnimationEvent::call)
      .Doc("The operation called, on the first component of the object that has one by that name.")
      .Field("arg", &AnimationEvent::arg)
      .Doc("The operation's argument, if it takes one; left out for none.");
  // A state is known by its name alone: defaultState, a transition's from and to, and Play's
  // argument all carry it as text, so a rename has to reach each of them.
  r.Record<AnimationState>("AnimationState",
                           "One state of a controller: a clip of a length, looping or held at its "
                           "end, and the calls it makes.")
      .Field("name", &AnimationState::name)
      .Doc("What Play, defaultState and transitions call the state.")
      .Field("length", &AnimationState::length)
      .Doc("The clip's length in seconds; 1 by default.")
      .Field("loop", &AnimationState::loop)
      .Doc(
          "True (the default) for a clip that starts again at its end, firing its events on "
          "every pass; false holds the last frame.")
      .Field("events", &AnimationState::events)
      .Doc("The calls the clip makes, each at its time.");
  // The order of transitions in the controller's list matters: with two out of the same state
  // whose conditions both hold, the earlier one is taken and the later is passed over for that
  // step.
  r.Record<AnimationTransition>("AnimationTransition",
                                "A switch from one state to another once parameters hold, and "
                                "optionally a time has passed.")
      .Field("from", &AnimationTransition::from)
      .Doc("The state it leaves.")
      .Field("to", &AnimationTransition::to)
      .Doc("The state it enters, from its start.")
      .Field("when", &AnimationTransition::when)
      .Doc("The parameters and the values they must have, all at once: {\"Attack\": true}.")
      .Field("exitTime", &AnimationTransition::exitTime)
      .Doc(
          "Seconds the state must have run before the switch; below 0 (the default, -1) it does "
          "not wait.");
  // "parameters" is registered twice on purpose: as a field it is the whole map with its starting
  // values, as a keyed property it is one flag looked up by name.
  r.Component<AnimationController>("AnimationController")
      .Describe(
          "Plays animation states, switches between them on flag parameters and calls clip events.")
      .Field("parameters", &AnimationController::parameters)
      .Doc("The flag parameters transitions test, with their starting values: {\"Attack\": false}.")
      .Field("defaultState", &AnimationController::defaultState)
      .Doc("The state the controller starts in.")
      .Field("states", &AnimationController::states)
      .Doc("The controller's states.")
      .Field("transitions", &AnimationController::transitions)
      .Doc(
          "The switches between states; after each step the first out of the current state whose "
          "conditions hold is taken, at most one a step.")
      .Property("state", [](const AnimationController& c) { return c.state(); })
      .Doc("The name of the state playing now.")
      .Property("stateTime", [](const AnimationController& c) { return c.stateTime(); })
      .Doc("Seconds into the current clip: wrapped on a loop, held at the length otherwise.")
      .KeyedProperty(
          "parameters", "the controller has no parameter",
          [](const AnimationController& c, const std::string& name) -> const bool* {
            // A lookup with find adds nothing to the map, so reading a misspelt name cannot
            // declare a new parameter.
            auto it = c.parameters.find(name);
            // The pointer tells a flag that is off from one that is absent: with {"Attack":
            // false}, "Attack" gives a pointer to false and "Jump" gives null, which stands for
            // the error text above. It points into the controller's own map, so it is good only
            // while that entry stays there.
            return it == c.parameters.end() ? nullptr : &it->second;
          },
          [](AnimationController& c, const std::string& name, bool on) { c.SetBool(name, on); })
      .Doc(
          "One parameter by name; a script setting it is SetBool. A name the controller lacks "
          "is an error when read.")
      .Op("Play", &AnimationController::Play)
      .Params({"state"})
      .Doc(
          "Enters state from its start, also when it is the current one; an unknown name is a "
          "scene fault.")
      .Op("SetBool", &AnimationController::SetBool)
      .Params({"name", "value"})
      .Doc(
          "Sets a parameter; one the scene did not declare is a reported fault and set all the "
          "same.")
      .NeedsNothing();
}

}  // namespace sc
