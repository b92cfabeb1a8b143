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
      .Describe("Morphs its skinned mesh's blend shapes (DoAction).")
      .Field("skinnedMesh", &M::skinnedMesh)
      .Private("fromValue", &M::fromValue)
      .Field("maxValue", &M::maxValue)
      .Field("index", &M::index)
      .Field("randomMin", &M::randomMin)
      .Field("RandomMax", &M::RandomMax)
      .Field("ease", &M::ease)
      .Field("_validate", &M::_validate)
      .Op("DoAction", &M::DoAction);
}

void Morpher::OnValidate() {
  if (!_validate) return;
  skinnedMesh = Ref<SkinnedMeshRenderer>(gameObject().GetComponent<SkinnedMeshRenderer>());
}

void Morpher::DoAction() {
  fromValue = 0;
  float target = scene().random().Range(randomMin, RandomMax);
  maxValue[index] = target;
  float duration = GameManager::instance(scene())->sugarCaneMorphTime;
  Ref<Morpher> self(this);
  TweenField<&Morpher::fromValue>(target, *this, duration)
      .SetEase(ease)
      .OnUpdate([self] {
        if (self) self->skinnedMesh->SetBlendShapeWeight(self->index, self->fromValue);
      })
      .OnComplete([self] {
        if (!self || self->index <= 0) return;
        --self->index;
        self->DoAction();
      });
}

}  // namespace sc
