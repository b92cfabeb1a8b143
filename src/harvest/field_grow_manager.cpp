#include "harvest/field_grow_manager.h"

#include "game_flow/game_manager.h"
#include "harvest/crop_trigger.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/animation.h"

namespace sc {

namespace {
constexpr double kRegrowDelay = 8.0;
}  // namespace

void FieldGrowManager::Register(Registry& r) {
  r.Component<FieldGrowManager>("FieldGrowManager")
      .Describe("A field of crops: counts the cut ones and grows them back in a wave.")
      .Field("growFields", &FieldGrowManager::growFields)
      .Field("index", &FieldGrowManager::index)
      .Field("_validate", &FieldGrowManager::_validate)
      .Field("maxCounter", &FieldGrowManager::maxCounter)
      .Private("_counter", &FieldGrowManager::_counter)
      .Field("_parentChanger", &FieldGrowManager::_parentChanger)
      .Field("instantiator", &FieldGrowManager::instantiator)
      .Field("sugarCane", &FieldGrowManager::sugarCane)
      .Field("assignCrops", &FieldGrowManager::assignCrops)
      .Field("parent", &FieldGrowManager::parent)
      .Field("AssignCropValidate", &FieldGrowManager::AssignCropValidate)
      .Op("IncreaseCounter", &FieldGrowManager::IncreaseCounter)
      .Op("DisableAnimator", &FieldGrowManager::DisableAnimator)
      .Op("GrowField", &FieldGrowManager::GrowField)
      .Op("ScaleAllCropsDown", &FieldGrowManager::ScaleAllCropsDown)
      .Op("OnValidate", &FieldGrowManager::OnValidate);
}

void FieldGrowManager::Start() {
  for (const GrowFieldClass& patch : growFields) patch.ReserveWave();
}

void FieldGrowManager::Update() {
  if (scene().input().GetKey(Key::H)) Patch().ScaleUp(scene().tweens());
}

void FieldGrowManager::IncreaseCounter() {
  ++_counter;
  if (_counter < maxCounter)
    return scene().Explain(*this, "counter", {{"counter", _counter}, {"needs", maxCounter}});
  _counter = 0;
  // A scene without the character's animator still gets its field back: the fault is
  // reported and the regrowth is scheduled all the same.
  scene().Guard(this, [this] { DisableAnimator(); });
  Invoke("GrowField", kRegrowDelay);
}

void FieldGrowManager::DisableAnimator() {
  GameManager::instance(scene())->_anim->SetBool("Attack", false);
}

void FieldGrowManager::GrowField() {
  GrowFieldClass& patch = Patch();
  patch.SetScaleToZero();
  patch.ScaleUp(scene().tweens());
}

void FieldGrowManager::ScaleAllCropsDown() {
  for (GrowFieldClass& patch : growFields) patch.SetScaleToZero();
}

// ---- Editor time

void FieldGrowManager::OnValidate() {
  if (AssignCropValidate) {
    AssignCropsFromParents();
    SetAllTimeArrays();
    ClaimCrops();
    maxCounter = Patch()._crops.Count();
  }
  if (_validate) {
    _validate = false;
    SetAllTimeArrays();
    ClaimCrops();
  }
  if (instantiator) InstantiateCopies();
}

void FieldGrowManager::AssignCropsFromParents() {
  List<Ref<Transform>>& crops = Patch()._crops;
  crops.clear();
  for (const Ref<Transform>& row : parent) {
    for (Transform* crop : row->children()) crops.emplace_back(crop);
  }
}

void FieldGrowManager::SetAllTimeArrays() {
  for (GrowFieldClass& patch : growFields) patch.SetTimeArray();
}

void FieldGrowManager::ClaimCrops() {
  for (const Ref<Transform>& crop : Patch()._crops) CropTriggerOf(*crop).fieldGrow = this;
}

void FieldGrowManager::InstantiateCopies() {
  const GameObject& original = *sugarCane;
  float height = original.transform().position().y;
  for (const Ref<Transform>& crop : Patch()._crops) {
    Vec3 at = crop->position();
    scene().Instantiate(original, {at.x, height, at.z}, crop->localRotation(),
                        _parentChanger.get());
  }
}

}  // namespace sc
