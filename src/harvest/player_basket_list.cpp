// The basket side of the character: its registration and the reset of its basket entries.
// The cutting behaviour is in player_lumber_craft_system.cpp.
#include "harvest/player_lumber_craft_system.h"
#include "platform/files/registry.h"
#include "platform/motion/animation.h"
#include "platform/physics/physics.h"
#include "platform/view/trail.h"

namespace sc {

// Passes 0 to each entry in turn, whatever its crop; with no entries it does nothing. It touches
// neither the animator nor the tool, so a swing under way goes on.
void PlayerLumberCraftSystem::ResetCounter() {
  for (int i = 0; i < objects.Count(); ++i) objects[i].ResetCounter(0);
}

// The cutting operations are defined in another source file, but their descriptions stand here, so
// a change to their behaviour there needs its text changed here as well.
void PlayerLumberCraftSystem::Register(Registry& r) {
  using P = PlayerLumberCraftSystem;
  // The four references required at the end are the ones the cutting code uses without a null
  // check: _anim in the trigger callbacks, col whenever the tool is shown or hidden, col2 and
  // trail in EnableCollider and DisableCollider. particle has no such line because nothing reads
  // it. isMachines holds back the trigger callbacks alone; the swing's own operations and
  // DisableAnimationNow run whatever its value.
  r.Component<P>("PlayerLumberCraftSystem")
      .Describe(
          "The character's cutting: starts the swing near a crop and keeps the basket entries per "
          "crop.")
      .Field("_anim", &P::_anim)
      .Doc("The character's animator; its Attack flag is set while the character stands at a crop.")
      .Field("col", &P::col)
      .Doc(
          "A collider on the tool; its parent, the tool holder, is what is shown during a swing "
          "and hidden at Start and when the character leaves a crop.")
      .Field("col2", &P::col2)
      .Doc("The tool's cutting collider, on only between EnableCollider and DisableCollider.")
      .Field("particle", &P::particle)
      .Doc("Kept from the designers' scenes; nothing reads it.")
      .Field("trail", &P::trail)
      .Doc("The tool's trail, drawn only while the swing cuts.")
      .Field("objects", &P::objects)
      .Doc("The basket entries, one per crop: entry 0 sugarcane, entry 1 corn.")
      .Field("isMachines", &P::isMachines)
      .Doc("While true (at the machines) crops neither start nor stop the cutting animation.")
      .Op("EnableCollider", &P::EnableCollider)
      .Doc(
          "Switches on the cutting collider and the trail and shows the tool; the Cut animation "
          "calls it early in each swing.")
      .Op("DisableCollider", &P::DisableCollider)
      .Doc(
          "Switches off the cutting collider and the trail; the Cut animation calls it late in "
          "each swing.")
      .Op("DisableAnimationNow", &P::DisableAnimationNow)
      .Doc(
          "Stops the game manager's animator cutting at once, hides the tool and its trail; does "
          "nothing without that animator.")
      .Op("ResetCounter", &P::ResetCounter)
      .Doc("Empties every basket entry: its count and its next model go back to 0.")
      .NeedsReference("_anim", "standing at a crop sets its Attack flag")
      .NeedsReference("col", "its parent is the tool holder shown and hidden")
      .NeedsReference("col2", "a swing switches this collider on and off")
      .NeedsReference("trail", "a swing switches the trail on and off")
      .NeedsSibling("Collider", "a trigger collider on the character meets the crops");
}

}  // namespace sc
