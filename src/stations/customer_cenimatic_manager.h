#pragma once
// Key-driven staging for the customer scenes: replays emojis and things (off and on again, so
// whatever they play on showing starts over) and pops a demand bubble in, which pops out by
// itself 5 s later.
//
// Keys, first one down in a frame wins:  1, 2 (number row)  replay emojis[1], emojis[2] and
// hide every demand;  P, S  replay things[0], things[1];  keypad 1 to 3  show demand 0 to 2.
// Nothing cancels a pending pop-out: a bubble hidden by 1 or 2, or shown again meanwhile, still
// gets its shrink and hide when its call comes.
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/motion/easing.h"

namespace sc {

class Registry;

class CustomerCenimaticManager : public Component {
 public:
  List<Ref<GameObject>> emojis;
  List<Ref<GameObject>> things;
  List<Ref<GameObject>> demand;
  float popTime = 0;
  Ease easeType = kDefaultEase;

  static void Register(Registry& r);

  void Start() override {}
  void Update() override;

  // The pop-outs the keypad keys schedule, for demand 0, 1 and 2.
  void off1() { PopOut(0); }
  void off2() { PopOut(1); }
  void off3() { PopOut(2); }

 private:
  static void Replay(GameObject& object);
  void HideDemands();
  void ShowDemand(int k);
  void PopOut(int k);

  int counter = 0;
};

}  // namespace sc
