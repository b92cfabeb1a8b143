/*
 * Reads a material's properties from four maps, one per value type, so one name can hold both a
 * float and a colour. An unset name reads as zero or a default value, and only HasProperty tells
 * that from a stored one.
 */
#include "platform/view/material.h"

namespace sc {

Material* RefTraits<Material>::Cast(void* p) { return static_cast<Material*>(p); }
Handle RefTraits<Material>::HandleOf(const Material& m) { return m.handle(); }
const SlotTable* RefTraits<Material>::TableOf(const Material& m) { return &m.slots(); }

float Material::GetFloat(const std::string& p) const {
  // Uses find because operator[] would insert the missing name, which a const method cannot do.
  auto it = floats_.find(p);
  return it == floats_.end() ? 0.0f : it->second;
}
Color Material::GetColor(const std::string& p) const {
  auto it = colors_.find(p);
  return it == colors_.end() ? Color{} : it->second;
}
Vec4 Material::GetVector(const std::string& p) const {
  auto it = vectors_.find(p);
  return it == vectors_.end() ? Vec4{} : it->second;
}
Vec2 Material::GetTextureOffset(const std::string& p) const {
  auto it = offsets_.find(p);
  return it == offsets_.end() ? Vec2{} : it->second;
}
bool Material::HasProperty(const std::string& p) const {
  return floats_.count(p) || colors_.count(p) || vectors_.count(p) || offsets_.count(p);
}

}  // namespace sc
