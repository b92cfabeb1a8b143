#pragma once
// What the dissolve pieces write: a float of a renderer's first material, through that
// renderer's own instance, so pieces made from one material asset dissolve on their own.
#include "platform/view/renderer.h"

namespace sc {

// Dissolve threshold and mask inversion of the dissolve shader.
inline constexpr const char* kFillProperty = "_Fill";
inline constexpr const char* kInvertMaskProperty = "_Invertmask";

// Nothing happens for a missing renderer or one without a material.
void SetFirstMaterialFloat(MeshRenderer* renderer, const char* property, float value);

}  // namespace sc
