/*
 * Gives a renderer its own copy of a material slot when GetMaterial first asks for it, and shows
 * the shared asset until then. Copies sit in instances_ at the same index as their source in
 * materials, and ShownMaterial looks there first without making one. Blend-shape weights are a
 * list that grows when a weight is set.
 */
#include "platform/renderer.h"

#include <algorithm>

#include "platform/scene.h"

namespace sc {

Material& MeshRenderer::GetMaterial(int index) {
  Ref<Material>& shared = materials[index];
  if (instances_.size() < materials.size()) instances_.resize(materials.size());
  Ref<Material>& own = instances_[index];
  if (!own) {
    Material* source = shared.get();
    if (!source) throw SceneFault("material slot " + std::to_string(index) + " is not set", &materials);
    own = Ref<Material>(scene().CloneMaterial(*source));
  }
  return *own;
}

Material* MeshRenderer::material() {
  if (materials.empty() || !materials[0]) return nullptr;
  return &GetMaterial(0);
}

Material* MeshRenderer::ShownMaterial(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= materials.size()) return nullptr;
  if (static_cast<size_t>(index) < instances_.size() && instances_[index]) return instances_[index].get();
  return materials[index].get();
}

Material* MeshRenderer::sharedMaterial() const { return materials.empty() ? nullptr : materials[0].get(); }

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  // The list grows only below the larger of the shape count and 64: with 10 shapes, index 63
  // extends it and index 64 does not. Skipped entries start at 0.
  if (index >= 0 && static_cast<size_t>(index) >= weights.size() &&
      static_cast<size_t>(index) < std::max<size_t>(blendShapes.size(), 64)) {
    weights.resize(static_cast<size_t>(index) + 1, 0.0f);
  }
  weights[index] = std::clamp(weight, 0.0f, 100.0f);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= weights.size()) return 0;
  return weights[index];
}

}  // namespace sc
