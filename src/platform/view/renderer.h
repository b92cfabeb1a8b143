#pragma once
// Renderers: what the viewer draws, and the materials the effects write to.
//
// [x] shared materials are scene assets; material()/GetMaterial(k) make this renderer its own
//     instance of that slot on first use, so the asset and other renderers stay untouched
// [x] enable flag, mesh primitive and colour for the viewer
// [x] skinned meshes with blend-shape weights 0..100 by index
// Giving a slot another shared material drops that slot's instance: the next write makes a
// fresh one from the new asset. A copy of a renderer shows what the original showed and owns
// no instance, so writing through the copy never reaches the original.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/view/material.h"

namespace sc {

enum class MeshKind { cube, sphere, cylinder, capsule, plane, quad };

class MeshRenderer : public Component {
 public:
  MeshKind mesh = MeshKind::cube;
  List<Ref<Material>> materials;  // the shared assets, as the scene gives them
  Color color;

  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other);
  MeshRenderer& operator=(const MeshRenderer&) = delete;

  // The first slot's own instance (made on first use); null when there is no material.
  Material* material();
  // Slot k's own instance (made on first use); a slot outside the list, or one without a
  // material, is a scene fault.
  Material& GetMaterial(int index);
  // What slot k shows now: its instance if it has one, else the shared asset; null outside.
  Material* ShownMaterial(int index) const;
  // The shared asset of slot k (null outside the list or when unset).
  Material* SharedMaterial(int index) const;
  Material* sharedMaterial() const { return SharedMaterial(0); }
  bool HasInstance(int index) const;

 private:
  struct Instance {
    Ref<Material> material;
    Handle from;  // the shared asset it was made from
  };
  const Instance* LiveInstance(int index) const;

  std::vector<Instance> instances_;
};

class SkinnedMeshRenderer : public MeshRenderer {
 public:
  List<std::string> blendShapes;
  List<float> weights;  // 0..100

  // The mesh has as many shapes as it names, or as the scene gave weights for if more.
  int shapeCount() const;
  // Clamped to 0..100; an index outside the shapes is a scene fault.
  void SetBlendShapeWeight(int index, float weight);
  float GetBlendShapeWeight(int index) const;

  // Weights as the scene gave them are clamped, and there is one for every shape.
  void Awake() override;

 private:
  void CheckShape(int index) const;
};

}  // namespace sc
