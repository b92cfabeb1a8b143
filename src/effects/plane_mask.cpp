/*
 * Passes a cutting plane, given as a point and a normal, to the materials of the listed renderers.
 * Update reads both from the object's transform each frame, so moving or turning the object moves
 * the cut.
 */
#include "effects/plane_mask.h"

#include "platform/core/transform.h"
#include "platform/files/registry.h"
#include "platform/view/renderer.h"

namespace sc {

namespace {

constexpr const char* kPlanePointProperty = "pV";
constexpr const char* kPlaneNormalProperty = "pN";

// Widens a three-part vector to the four-part one SetVector is given here; the fourth part is
// filled with 0 for the point and the normal alike.
Vec4 WithZeroW(Vec3 v) {
  return {v.x, v.y, v.z, 0};
}

}  // namespace

void PlaneMask::Register(Registry& r) {
  r.Component<PlaneMask>("PlaneMask")
      .Describe(
          "A cutting plane: writes its position and up direction to its renderers' own materials "
          "each frame.")
      .Field("renderers", &PlaneMask::renderers)
      .Doc(
          "The renderers whose own first material gets the plane's position (pV) and up direction "
          "(pN) each frame.")
      .NeedsNothing();
}

void PlaneMask::Update() {
  // Both vectors are read once before the loop, so every renderer gets the same plane within a
  // frame.
  Vec4 point = WithZeroW(transform().position());
  Vec4 normal = WithZeroW(transform().up());
  for (int i = 0; i < renderers.Count(); ++i) {
    // A renderer with no material is a fault naming its slot.
    Material& own = renderers[i]->GetMaterial(0);
    own.SetVector(kPlanePointProperty, point);
    own.SetVector(kPlaneNormalProperty, normal);
  }
}

}  // namespace sc
