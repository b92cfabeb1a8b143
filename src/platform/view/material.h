#pragma once
// A material: a scene asset of named float, colour, vector and texture-offset properties.
// A renderer's shared materials are the assets; writing through a renderer makes that
// renderer its own instance first (renderer.h), so the asset stays as the scene gave it.
#include <map>
#include <string>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sc {

class Material {
 public:
  Material(std::string name, Handle handle, const SlotTable& slots)
      : name_(std::move(name)), handle_(handle), slots_(&slots) {}
  const std::string& name() const { return name_; }
  Handle handle() const { return handle_; }
  const SlotTable& slots() const { return *slots_; }
  bool isInstance() const { return instance_; }

  float GetFloat(const std::string& p) const;
  void SetFloat(const std::string& p, float v) { floats_[p] = v; }
  Color GetColor(const std::string& p) const;
  void SetColor(const std::string& p, Color c) { colors_[p] = c; }
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { colors_["_Color"] = c; }
  Vec4 GetVector(const std::string& p) const;
  void SetVector(const std::string& p, Vec4 v) { vectors_[p] = v; }
  Vec2 GetTextureOffset(const std::string& p) const;
  void SetTextureOffset(const std::string& p, Vec2 v) { offsets_[p] = v; }
  bool HasProperty(const std::string& p) const;

  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, Vec4>& vectors() const { return vectors_; }
  const std::map<std::string, Vec2>& offsets() const { return offsets_; }

 private:
  friend class Scene;
  std::string name_;
  Handle handle_;
  const SlotTable* slots_;
  bool instance_ = false;
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, Vec4> vectors_;
  std::map<std::string, Vec2> offsets_;
};

}  // namespace sc
