#pragma once
// One field of crops. It counts crops cut down completely; when the field is done it stops
// the character's cutting animation and, 8 s later, regrows patch `index` in a wave, crop
// after crop, switching the colliders back on only when the last crop has grown. Holding H
// starts a wave every frame (a designer's shortcut).
#include "harvest/grow_field_class.h"
#include "platform/core/component.h"
#include "platform/core/list.h"

namespace sc {

class Registry;

class FieldGrowManager : public Component {
 public:
  List<GrowFieldClass> growFields;
  int index = 0;
  bool _validate = false;
  int maxCounter = 0;
  // Editor-time tooling: the copies' parent, the switch and the template they are made from.
  Ref<Transform> _parentChanger;
  bool instantiator = false;
  Ref<GameObject> sugarCane;
  bool assignCrops = false;
  List<Ref<Transform>> parent;
  bool AssignCropValidate = false;

  static void Register(Registry& r);

  // Makes room on each patch's last crop for the copy of the crops its wave keeps, so not even
  // a patch's first regrowth allocates.
  void Start() override;
  void Update() override;
  // Fills the patch from `parent`'s children, the wave's delays and the crops' field.
  void OnValidate() override;

  void IncreaseCounter();
  void DisableAnimator();
  void GrowField();
  void ScaleAllCropsDown();

  int finishedCrops() const { return _counter; }

 private:
  GrowFieldClass& Patch() { return growFields[index]; }
  void AssignCropsFromParents();
  void SetAllTimeArrays();
  void ClaimCrops();
  void InstantiateCopies();

  int _counter = 0;
};

}  // namespace sc
