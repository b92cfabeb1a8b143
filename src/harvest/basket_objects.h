#pragma once
// One basket entry of a character, per crop: counts arriving pickups and, every so many,
// shows one more crop model in the basket or one more item on the carried stack.
#include <string>

#include "game_common/crop_type.h"
#include "platform/core/list.h"
#include "platform/core/ref.h"

namespace sc {

class Registry;
class Scene;
class GameObject;

struct MyBasketObjects {
  std::string _name;
  List<Ref<GameObject>> objects;
  int index = 0;
  int _counter = 0;

  static void Register(Registry& r);

  // Counts one arrival; every `_value`-th shows the next model (basket) or slot (stack).
  void ActivateObject(Scene& scene, int _value, CropType cropType);
  void ResetCounter(int _value);
};

}  // namespace sc
