#pragma once
// Renderers: what the viewer draws, and the materials the effects write to.
//
// [x] shared materials are scene assets; material()/GetMaterial(k) make this renderer its own
//     instance of that slot on first use, so the asset and other renderers stay untouched
// [x] enable flag, mesh primitive and colour for the viewer
// [x] skinned meshes with blend-shape weights 0..100 by index
#include <string>

#include "platform/component.h"
#include "platform/list.h"
#include "platform/material.h"

namespace sc {

enum class MeshKind { cube, sphere, cylinder, capsule, plane, quad };

class MeshRenderer : public Component {
 public:
  MeshKind mesh = MeshKind::cube;
  List<Ref<Material>> materials;  // the shared assets, as the scene gives them
  Color color;

  // The first slot's own instance (made on first use); null when there is no material.
  Material* material();
  // Slot k's own instance (made on first use); a slot outside the list is a scene fault.
  Material& GetMaterial(int index);
  // What slot k shows now: its instance if it has one, else the shared asset.
  Material* ShownMaterial(int index) const;
  Material* sharedMaterial() const;

 private:
  List<Ref<Material>> instances_;
};

class SkinnedMeshRenderer : public MeshRenderer {
 public:
  List<std::string> blendShapes;
  List<float> weights;  // 0..100

  void SetBlendShapeWeight(int index, float weight);
  float GetBlendShapeWeight(int index) const;
};

}  // namespace sc
