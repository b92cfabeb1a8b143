#pragma once
// One glass of the juice station: its juice body, lid, straw and extras, and the place it
// returns to when the station resets.
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/core/math.h"

namespace sc {

class Registry;
class SugarCaneMachine;

class GlassWithJuice : public Component {
 public:
  Ref<SugarCaneMachine> machine;
  Ref<Transform> juice;
  Ref<Transform> cap;
  Ref<Transform> straw;
  List<Ref<GameObject>> objectsToEnable;

  static void Register(Registry& r);

  void Start() override;
  void OnDisable() override;

  void JuiceUp();
  void JuiceDown();
  void EnableDisableObjects(bool temp);

 private:
  Vec3 startposition;
  // startposition holds a place only once the glass has started; until then a reset leaves
  // the glass where it was made.
  bool started_ = false;
};

}  // namespace sc
