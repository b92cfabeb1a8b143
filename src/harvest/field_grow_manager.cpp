/*
 * Counts the crops reported cut and, once maxCounter is reached, stops the cutting animation and
 * regrows one patch after a delay. IncreaseCounter leads to GrowField through a timer, and
 * GrowField leaves the wave itself to GrowFieldClass, lending it the scene's tweens. The editor
 * half, entered by OnValidate, fills the crop lists, delays and owner references that the running
 * half reads, so it has to come before the first wave. Steps that work on a single patch find it
 * through Patch(), so index decides which one they mean.
 */
#include "harvest/field_grow_manager.h"

#include "game_flow/game_manager.h"
#include "harvest/crop_trigger.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/animation.h"

namespace sc {

namespace {
// In seconds. The texts in Register and the header quote this as 8 s, so change them together.
constexpr double kRegrowDelay = 8.0;
}  // namespace

void FieldGrowManager::Register(Registry& r) {
  r.Component<FieldGrowManager>("FieldGrowManager")
      .Describe("A field of crops: counts the cut ones and grows them back in a wave.")
      .Field("growFields", &FieldGrowManager::growFields)
      .Doc("The field's patches; only the one at index regrows.")
      .Field("index", &FieldGrowManager::index)
      .Doc("The entry of growFields that regrows and that the editor's set-up step fills.")
      .Field("_validate", &FieldGrowManager::_validate)
      .Doc(
          "When true, the editor's set-up step writes every patch's delays and claims the "
          "patch's crops, then clears it.")
      .Field("maxCounter", &FieldGrowManager::maxCounter)
      .Doc(
          "How many crops must be cut down before the field regrows (8 s later); the set-up step "
          "makes it the patch's crop count.")
      .Private("_counter", &FieldGrowManager::_counter)
      .Doc("Crops cut down completely since the last regrowth.")
      .Field("_parentChanger", &FieldGrowManager::_parentChanger)
      .Doc("Editor time: the parent of the copies instantiator makes.")
      .Field("instantiator", &FieldGrowManager::instantiator)
      .Doc(
          "When true, the editor's set-up step puts a copy of sugarCane on each crop of the "
          "patch, at sugarCane's height.")
      .Field("sugarCane", &FieldGrowManager::sugarCane)
      .Doc("Editor time: the template instantiator copies.")
      .Field("assignCrops", &FieldGrowManager::assignCrops)
      .Doc("Kept from the designers' scenes; nothing reads it (AssignCropValidate does the work).")
      .Field("parent", &FieldGrowManager::parent)
      .Doc("Editor time: rows whose children become the patch's crops, row after row.")
      .Field("AssignCropValidate", &FieldGrowManager::AssignCropValidate)
      .Doc(
          "When true, the editor's set-up step fills the patch from parent's children, writes "
          "the delays, claims the crops and sets maxCounter.")
      .Op("IncreaseCounter", &FieldGrowManager::IncreaseCounter)
      .Doc(
          "Counts one crop cut down; at maxCounter stops the cutting animation and calls "
          "GrowField 8 s later.")
      .Op("DisableAnimator", &FieldGrowManager::DisableAnimator)
      .Doc("Clears the Attack flag of the game manager's animator.")
      .Op("GrowField", &FieldGrowManager::GrowField)
      .Doc(
          "Shrinks the patch at index to nothing and grows it back in a wave, each crop after "
          "its delay.")
      .Op("ScaleAllCropsDown", &FieldGrowManager::ScaleAllCropsDown)
      .Doc("Shrinks the crops of every patch to nothing.")
      .Op("OnValidate", &FieldGrowManager::OnValidate)
      .Doc(
          "The editor's set-up step: what AssignCropValidate, _validate and instantiator ask "
          "for.")
      .NeedsNothing();
}

// Covers all patches and not just the current one, because index is read afresh by each Patch()
// call and may pick another patch later.
void FieldGrowManager::Start() {
  for (const GrowFieldClass& patch : growFields) patch.ReserveWave();
}

// Unlike GrowField, this does not shrink the crops first, so the tweens start from whatever size
// the crops have.
void FieldGrowManager::Update() {
  if (scene().input().GetKey(Key::H)) Patch().ScaleUp(scene().tweens());
}

// With maxCounter 3, the first two calls just explain the count and the third resets it and
// schedules the regrowth. With maxCounter 0 or 1 each call gets that far.
void FieldGrowManager::IncreaseCounter() {
  ++_counter;
  if (_counter < maxCounter)
    return scene().Explain(*this, "counter", {{"counter", _counter}, {"needs", maxCounter}});
  // Reset here and not in GrowField, so a crop reported during the wait counts towards the next
  // round.
  _counter = 0;
  // A scene without the character's animator still gets its field back: the fault is
  // reported and the regrowth is scheduled all the same.
  scene().Guard(this, [this] { DisableAnimator(); });
  // The method is named by a string, so renaming GrowField means changing this text too. The patch
  // is looked up when the timer fires, not now.
  Invoke("GrowField", kRegrowDelay);
}

void FieldGrowManager::DisableAnimator() {
  GameManager::instance(scene())->_anim->SetBool("Attack", false);
}

void FieldGrowManager::GrowField() {
  GrowFieldClass& patch = Patch();
  // Must come before ScaleUp, whose crops wait out their delays at the size they have: without
  // this, late ones would stand at full size until their turn. ScaleUp also needs at least one
  // crop in the patch and a delay for each.
  patch.SetScaleToZero();
  patch.ScaleUp(scene().tweens());
}

void FieldGrowManager::ScaleAllCropsDown() {
  for (GrowFieldClass& patch : growFields) patch.SetScaleToZero();
}

// ---- Editor time

void FieldGrowManager::OnValidate() {
  // The list is rebuilt first because the delays, the claims and maxCounter all follow from it.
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

// The old list is cleared so that a repeated set-up does not enter crops twice. Two rows of three
// children give entries 0 to 2 and then 3 to 5, and entry 5 ends the wave.
void FieldGrowManager::AssignCropsFromParents() {
  List<Ref<Transform>>& crops = Patch()._crops;
  crops.clear();
  for (const Ref<Transform>& row : parent) {
    for (Transform* crop : row->children()) crops.emplace_back(crop);
  }
}

// With _increaseVal 0.15, a patch of three crops gets delays of 0.16, 0.31 and 0.46 s.
void FieldGrowManager::SetAllTimeArrays() {
  for (GrowFieldClass& patch : growFields) patch.SetTimeArray();
}

void FieldGrowManager::ClaimCrops() {
  for (const Ref<Transform>& crop : Patch()._crops) CropTriggerOf(*crop).fieldGrow = this;
}

void FieldGrowManager::InstantiateCopies() {
  const GameObject& original = *sugarCane;
  // Just the height comes from the template: a crop at (4, 0, 7) and a template at height 0.5 put
  // the copy at (4, 0.5, 7).
  float height = original.transform().position().y;
  for (const Ref<Transform>& crop : Patch()._crops) {
    Vec3 at = crop->position();
    scene().Instantiate(original, {at.x, height, at.z}, crop->localRotation(),
                        _parentChanger.get());
  }
}

}  // namespace sc
