/*
 * Works out which material a renderer slot shows and keeps blend-shape weights in range.
 * LiveInstance decides whether a stored instance still belongs to the slot's current shared asset;
 * GetMaterial creates an instance when there is no live one, while ShownMaterial and
 * SharedMaterial only look. The weights list may be shorter than the list of shape names until
 * Awake or a write fills it, so reads allow for the gap.
 */
#include "platform/view/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"

namespace sc {

namespace {

float ClampWeight(float w) {
  // NaN is tested first because std::clamp would hand it back unchanged: both of its comparisons
  // are false.
  return std::isnan(w) ? 0.0f : std::clamp(w, 0.0f, 100.0f);
}

}  // namespace

// ---- Materials

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), mesh(other.mesh), materials(other.materials), color(other.color) {
  for (int k = 0; k < static_cast<int>(materials.size()); ++k) {
    // The original's instance becomes the copy's shared material while instances_ starts empty, so
    // the copy's first GetMaterial clones that instance.
    if (const Instance* own = other.LiveInstance(k)) materials[k] = own->material;
  }
}

const MeshRenderer::Instance* MeshRenderer::LiveInstance(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= instances_.size() ||
      static_cast<size_t>(index) >= materials.size())
    return nullptr;
  const Instance& own = instances_[static_cast<size_t>(index)];
  // An instance counts only while the slot holds the asset it was cloned from: put B in a slot
  // whose instance came from A and the entry is stale, with no clearing step.
  bool current = own.material && own.from == materials[index].handle() && materials[index];
  return current ? &own : nullptr;
}

bool MeshRenderer::HasInstance(int index) const {
  return LiveInstance(index) != nullptr;
}

Material& MeshRenderer::GetMaterial(int index) {
  const Ref<Material>& shared = materials[index];  // outside the list: a fault naming it
  if (const Instance* own = LiveInstance(index)) return *own->material;
  Material* source = shared.get();
  if (!source) {
    throw SceneFault(
        "material slot " + std::to_string(index) + " of " + scene().PathOf(*this) + " is not set",
        &materials);
  }
  if (instances_.size() < materials.size()) instances_.resize(materials.size());
  Material& made = scene().CloneMaterial(*source);
  instances_[static_cast<size_t>(index)] = {Ref<Material>(made), shared.handle()};
  return made;
}

Material* MeshRenderer::material() {
  if (materials.empty() || !materials[0]) return nullptr;
  return &GetMaterial(0);
}

Material* MeshRenderer::ShownMaterial(int index) const {
  if (const Instance* own = LiveInstance(index)) return own->material.get();
  return SharedMaterial(index);
}

Material* MeshRenderer::SharedMaterial(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= materials.size()) return nullptr;
  return materials[index].get();
}

// ---- Blend shapes

int SkinnedMeshRenderer::shapeCount() const {
  return static_cast<int>(std::max(blendShapes.size(), weights.size()));
}

void SkinnedMeshRenderer::CheckShape(int index) const {
  if (index < 0 || index >= shapeCount()) {
    throw SceneFault("blend shape " + std::to_string(index) + " is outside the " +
                         std::to_string(shapeCount()) + " shapes of " + scene().PathOf(*this),
                     &weights);
  }
}

void SkinnedMeshRenderer::Awake() {
  // This cannot shrink the list, as shapeCount is the larger of the two sizes: 3 names and 5
  // weights keep 5.
  weights.resize(static_cast<size_t>(shapeCount()), 0.0f);
  for (float& w : weights) w = ClampWeight(w);
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  CheckShape(index);
  if (static_cast<size_t>(index) >= weights.size())
    weights.resize(static_cast<size_t>(shapeCount()), 0.0f);
  weights[index] = ClampWeight(weight);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  CheckShape(index);
  // A named shape with no stored weight reads as 0, and the list is not grown here.
  return static_cast<size_t>(index) < weights.size() ? weights[index] : 0.0f;
}

}  // namespace sc
