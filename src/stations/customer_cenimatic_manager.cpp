/*
 * Turns key presses into staging steps for the customer scenes. Update picks at most one step per
 * frame: a replay, with or without hiding the demand bubbles, or a call to ShowDemand. ShowDemand
 * grows one bubble and schedules its pop-out by name, which comes back through off1, off2 or off3
 * to PopOut. The lists are indexed at fixed places, so they must be long enough for the keys in
 * use.
 */
#include "stations/customer_cenimatic_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/tween.h"

namespace sc {

namespace {

constexpr float kDemandScale = 0.2f;
constexpr double kDemandShownFor = 5;
// Indexed by the bubble number. Invoke is given a name and a delay but no argument, so each bubble
// has its own op; these strings match the op names in Register.
constexpr const char* kPopOuts[] = {"off1", "off2", "off3"};

}  // namespace

void CustomerCenimaticManager::Register(Registry& r) {
  r.Component<CustomerCenimaticManager>("CustomerCenimaticManager")
      .Describe(
          "Key-driven staging for the customer scenes: replays emojis and things, pops demand "
          "bubbles in and out.")
      .Field("emojis", &CustomerCenimaticManager::emojis)
      .Doc("Emoji objects; keys 1 and 2 (number row) replay entries 1 and 2 and hide every demand.")
      .Field("things", &CustomerCenimaticManager::things)
      .Doc("Objects keys P and S replay (entries 0 and 1).")
      .Field("demand", &CustomerCenimaticManager::demand)
      .Doc(
          "Three demand bubbles; keypad 1 to 3 pops one in (to scale 0.2), and it pops out 5 s "
          "later.")
      .Field("popTime", &CustomerCenimaticManager::popTime)
      .Doc("Seconds a bubble takes to pop in or out.")
      .Field("easeType", &CustomerCenimaticManager::easeType)
      .Doc("The easing of the bubbles' pops.")
      .Private("counter", &CustomerCenimaticManager::counter)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Op("off1", &CustomerCenimaticManager::off1)
      .Doc("Pops demand bubble 0 out (called 5 s after it shows).")
      .Op("off2", &CustomerCenimaticManager::off2)
      .Doc("Pops demand bubble 1 out (called 5 s after it shows).")
      .Op("off3", &CustomerCenimaticManager::off3)
      .Doc("Pops demand bubble 2 out (called 5 s after it shows).")
      .NeedsNothing();
}

void CustomerCenimaticManager::Update() {
  const Input& in = scene().input();
  // One else-if chain, so the order of the tests is the priority: if 1 and keypad 2 go down in the
  // same frame, only emojis[1] is replayed and no bubble is shown.
  if (in.GetKeyDown(Key::Alpha1)) {
    // The emoji keys use entries 1 and 2, so the list needs three entries; entry 0 has no key.
    Replay(*emojis[1]);
    HideDemands();
  } else if (in.GetKeyDown(Key::Alpha2)) {
    Replay(*emojis[2]);
    HideDemands();
  } else if (in.GetKeyDown(Key::P)) {
    Replay(*things[0]);
  } else if (in.GetKeyDown(Key::S)) {
    Replay(*things[1]);
  } else if (in.GetKeyDown(Key::Keypad1)) {
    ShowDemand(0);
  } else if (in.GetKeyDown(Key::Keypad2)) {
    ShowDemand(1);
  } else if (in.GetKeyDown(Key::Keypad3)) {
    ShowDemand(2);
  }
}

// Off and on again at once: what the object plays when it is shown starts over.
void CustomerCenimaticManager::Replay(GameObject& object) {
  object.SetActive(false);
  object.SetActive(true);
}

void CustomerCenimaticManager::HideDemands() {
  // Only the active flag changes here: the bubbles keep their scale, and any pop-out already
  // scheduled still comes.
  for (int i = 0; i < demand.Count(); ++i) demand[i]->SetActive(false);
}

void CustomerCenimaticManager::ShowDemand(int k) {
  // All three go off first, including the one about to be shown, so at most one of them is visible
  // and that one is freshly switched on. Showing any bubble therefore needs three entries in the
  // list.
  demand[0]->SetActive(false);
  demand[1]->SetActive(false);
  demand[2]->SetActive(false);
  GameObject& shown = *demand[k];
  shown.SetActive(true);
  // From the scale it has now: a bubble caught mid-shrink grows back from there.
  scene()
      .tweens()
      .ScaleTo(shown.transform(), Vec3::One() * kDemandScale, popTime)
      .SetEase(easeType);
  // The delay counts from the key press, not from the end of the growth: with popTime 0.5 the
  // bubble is full size at 0.5 s, starts to shrink at 5 s and is hidden at 5.5 s.
  Invoke(kPopOuts[k], kDemandShownFor);
}

// The bubble is hidden only when the shrink completes, so the pop-out can be seen. It is left at
// scale zero, from which the next ShowDemand grows it.
void CustomerCenimaticManager::PopOut(int k) {
  Ref<CustomerCenimaticManager> self(this);
  scene()
      .tweens()
      .ScaleTo(demand[k]->transform(), Vec3::Zero(), popTime)
      .SetEase(easeType)
      .OnComplete([self, k] { self->demand[k]->SetActive(false); });
}

}  // namespace sc
