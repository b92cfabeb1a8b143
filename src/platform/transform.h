#pragma once
// Position, rotation and scale of a scene object, with its parent and ordered children.
// Local values are the truth; world values are cached and marked stale for the whole subtree
// when a local value changes, so reading a child after its parent moved is always right.
// Invariant: a stale transform has only stale descendants, which lets marking stop early.
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace sc {

class GameObject;
enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // ---- Local values
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Euler(e)); }
  void SetLocalScale(Vec3 s);

  // ---- World values
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return ToEuler(rotation()); }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 e) { SetRotation(Euler(e)); }
  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // ---- Motion helpers
  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void LookAt(Vec3 target, Vec3 up = Vec3::Up());

  // ---- Hierarchy
  Transform* parent() const { return parent_; }
  // worldPositionStays keeps the world pose; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // The child at `index`; outside the children it is a scene fault.
  Transform& GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class Scene;
  void MarkStale();
  void Refresh() const;
  void DetachFromParent();

  GameObject* owner_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable bool stale_ = true;
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_ = Vec3::One();
};

}  // namespace sc
