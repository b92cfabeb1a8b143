#include "harvest/basket_objects.h"

#include "harvest/particle_manager.h"
#include "harvest/stack_maker.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"

namespace sc {

void MyBasketObjects::ActivateObject(Scene& scene, int _value, CropType cropType) {
  ++_counter;
  if (_value == 0 || _counter % _value != 0) return;
  ParticleManager& pm = *ParticleManager::instance(scene);
  if (!pm.isStack) {
    objects[index]->SetActive(true);
    // After the last model the next reveal wraps to the first, which is already shown.
    index = (index + 1) % objects.Count();
    return;
  }
  if (cropType == CropType::Corn || cropType == CropType::SugarCane) {
    List<Ref<Transform>>& slots =
        cropType == CropType::Corn ? pm.finalTargetsCorn : pm.finalTargetsSugarCane;
    slots[index]->gameObject().SetActive(true);
    // The last slot stays the target once the stack is full.
    if (index < slots.Count() - 1) ++index;
  }
  pm.stack->UpdateTarget(index, cropType);
}

void MyBasketObjects::ResetCounter(int _value) {
  index = _value;
  _counter = _value;
}

void MyBasketObjects::Register(Registry& r) {
  r.Record<MyBasketObjects>("MyBasketObjects")
      .Field("_name", &MyBasketObjects::_name)
      .Field("objects", &MyBasketObjects::objects)
      .Field("index", &MyBasketObjects::index)
      .Private("_counter", &MyBasketObjects::_counter);
}

}  // namespace sc
