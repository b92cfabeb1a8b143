#pragma once
// The character's cutting side and its basket list.
//
// Two of us share this class. The data model below, Register() and ResetCounter() belong with
// the basket and are defined in player_basket_list.cpp (called from harvest_pickup_types.cpp);
// the cutting behaviour (Start, the trigger callbacks, EnableCollider, DisableCollider,
// DisableAnimationNow) is defined in player_lumber_craft_system.cpp. A new field or operation
// here needs its line in player_basket_list.cpp's Register too.
#include "platform/core/component.h"
#include "platform/core/list.h"

#include "harvest/basket_objects.h"

namespace sc {

class Registry;
class AnimationController;
class Collider;
class BoxCollider;
class TrailEffect;

class PlayerLumberCraftSystem : public Component {
 public:
  Ref<AnimationController> _anim;
  // A collider on the tool; its parent object (the tool holder) is what is shown and hidden.
  Ref<Collider> col;
  // The tool's cutting collider, on only during a swing.
  Ref<BoxCollider> col2;
  Ref<GameObject> particle;
  Ref<TrailEffect> trail;
  // Entry 0 sugarcane, entry 1 corn.
  List<MyBasketObjects> objects;
  // While set, crops never start or stop the cutting animation.
  bool isMachines = false;

  // Registers the fields above and every operation below.
  static void Register(Registry& r);

  void Start() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void EnableCollider();
  void DisableCollider();
  void DisableAnimationNow();
  void ResetCounter();
};

}  // namespace sc
