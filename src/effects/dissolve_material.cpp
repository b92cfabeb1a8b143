/*
 * Checks both pointers before writing, so callers can pass a reference's get() unchecked.
 */
#include "effects/dissolve_material.h"

namespace sc {

void SetFirstMaterialFloat(MeshRenderer* renderer, const char* property, float value) {
  if (!renderer) return;
  if (Material* own = renderer->material()) own->SetFloat(property, value);
}

}  // namespace sc
