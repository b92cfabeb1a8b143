/*
 * Runs a chain of tweens over a mesh's blend shapes, where the end of one squeeze lowers index and
 * calls DoAction again until shape 0 is done.
 */
#include "machines/morpher.h"

#include "game_flow/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/float_tweens.h"
#include "platform/view/renderer.h"

namespace sc {

void Morpher::Register(Registry& r) {
  using M = Morpher;
  r.Component<M>("Morpher")
      .Describe("Squeezes its skinned mesh through its blend shapes, one after another (DoAction).")
      .Field("skinnedMesh", &M::skinnedMesh)
      .Doc("The mesh whose blend shapes are squeezed.")
      .Private("fromValue", &M::fromValue)
      .Doc("The weight of the shape being squeezed now.")
      .Field("maxValue", &M::maxValue)
      .Doc(
          "The weight each shape was last squeezed to, one entry per shape from 0 to index; "
          "DoAction writes it.")
      .Field("index", &M::index)
      .Doc(
          "The shape the next squeeze starts at; the chain counts it down to 0, where it stays. "
          "The farm starts at 1.")
      .Field("randomMin", &M::randomMin)
      .Doc("The least weight a squeeze picks, on the 0-100 blend shape scale; the farm uses 40.")
      .Field("RandomMax", &M::RandomMax)
      .Doc("The greatest weight a squeeze picks; the farm uses 90.")
      .Field("ease", &M::ease)
      .Doc("The easing of each squeeze.")
      .Field("_validate", &M::_validate)
      .Doc("When true, the editor's set-up step sets skinnedMesh to the object's own.")
      .Op("DoAction", &M::DoAction)
      .Doc(
          "Squeezes shape index from 0 to a random weight over the game manager's "
          "sugarCaneMorphTime, then the next lower shape, down to 0.")
      .NeedsReference("skinnedMesh", "its blend shapes are what a squeeze moves");
}

void Morpher::OnValidate() {
  // The flag guards a skinnedMesh chosen by hand, which the next line would overwrite.
  if (!_validate) return;
  skinnedMesh = Ref<SkinnedMeshRenderer>(gameObject().GetComponent<SkinnedMeshRenderer>());
}

void Morpher::DoAction() {
  fromValue = 0;
  float target = scene().random().Range(randomMin, RandomMax);
  // Written by position, so maxValue must already hold index + 1 entries: starting at index 1 it
  // needs 2.
  maxValue[index] = target;
  float duration = GameManager::instance(scene())->sugarCaneMorphTime;
  Ref<Morpher> self(this);
  TweenField<&Morpher::fromValue>(target, *this, duration)
      .SetEase(ease)
      .OnUpdate([self] {
        // index is read on each update, not captured, so changing it during a squeeze would send
        // the weight to another shape.
        if (self) self->skinnedMesh->SetBlendShapeWeight(self->index, self->fromValue);
      })
      .OnComplete([self] {
        // Starting at index 1, shape 1 is squeezed, index drops to 0, shape 0 is squeezed, and the
        // chain stops here after two squeezes. Lowering index before the call makes the new
        // squeeze act on the next shape.
        if (!self || self->index <= 0) return;
        --self->index;
        self->DoAction();
      });
}

}  // namespace sc
