#pragma once
// Position, rotation and scale of a scene object, with its parent and ordered children.
// Local values are the truth; world values are cached and marked stale for the whole subtree
// when a local value changes, so reading a child after its parent moved is always right.
// Invariant: a stale transform has only stale descendants, which lets marking stop early.
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/internal/sibling_list.h"

namespace sc {

class GameObject;
class Transform;
namespace internal {
class WorldMoves;
}
enum class Space { Self, World };

// Told when a transform's world values may have changed: its own local values, an ancestor's,
// or its parent. The physics world watches the transforms its colliders stand on, so a step
// looks only at colliders that moved. Invariant kept by Transform: a transform that goes stale
// tells its watcher at that moment, and one already stale has told it since it was last read.
class TransformWatcher {
 public:
  virtual void Moved(Transform& t) = 0;

 protected:
  ~TransformWatcher() = default;
};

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
  // The setters are here in full: tweens and physics call them for thousands of objects a frame.
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Changed();
  }
  void SetLocalRotation(Quat q);
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Euler(e)); }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Changed();
  }

  // ---- World values
  Vec3 position() const {
    Refresh();
    return worldPosition_;
  }
  Quat rotation() const {
    Refresh();
    return worldRotation_;
  }
  Vec3 lossyScale() const {
    Refresh();
    return worldScale_;
  }
  Vec3 eulerAngles() const { return ToEuler(rotation()); }
  void SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 e) { SetRotation(Euler(e)); }
  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 TransformPoint(Vec3 local) const {
    Refresh();
    return worldPosition_ + worldRotation_ * Scale(worldScale_, local);
  }
  // A zero scale along an axis maps that axis to 0.
  Vec3 InverseTransformPoint(Vec3 world) const {
    Refresh();
    return InversePoint(world);
  }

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
  const std::vector<Transform*>& children() const { return children_.items(); }
  int GetSiblingIndex() const;
  bool IsChildOf(const Transform& ancestor) const;

  // ---- The watcher (one at most) and its own number for this transform
  TransformWatcher* watcher() const { return watcher_; }
  uint32_t watchTag() const { return watchTag_; }
  void SetWatcher(TransformWatcher* w, uint32_t tag) {
    watcher_ = w;
    watchTag_ = tag;
  }

 private:
  friend class Scene;
  friend class internal::WorldMoves;  // converts many world writes at once, as InversePoint does
  struct SiblingSlot {
    static uint32_t& Of(Transform& t) { return t.siblingSlot_; }
    static uint32_t Of(const Transform& t) { return t.siblingSlot_; }
  };
  static float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
  // The world point in this transform's space, from fresh world values. Every world write to
  // a child comes here, so the vector form does the three axes at once: the same products and
  // sums, lane by lane, in the same order, hence the same floats as the plain form below.
  Vec3 InversePoint(Vec3 world) const {
#if defined(__SSE2__)
    auto load = [](Vec3 v, float w) { return _mm_set_ps(w, v.z, v.y, v.x); };
    auto cross = [](__m128 a, __m128 b) {
      __m128 ayzx = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
      __m128 azxy = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
      __m128 byzx = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
      __m128 bzxy = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
      return _mm_sub_ps(_mm_mul_ps(ayzx, bzxy), _mm_mul_ps(azxy, byzx));
    };
    const Quat& q = worldRotation_;
    __m128 v = _mm_sub_ps(load(world, 0), load(worldPosition_, 0));
    __m128 u = _mm_set_ps(0, -q.z, -q.y, -q.x);  // the inverse of a unit rotation
    __m128 t = _mm_mul_ps(cross(u, v), _mm_set1_ps(2.0f));
    v = _mm_add_ps(_mm_add_ps(v, _mm_mul_ps(t, _mm_set1_ps(q.w))), cross(u, t));
    __m128 scale = load(worldScale_, 1);
    __m128 zero = _mm_cmpeq_ps(scale, _mm_setzero_ps());
    // A zero axis divides by one instead and is then cleared.
    scale = _mm_or_ps(_mm_andnot_ps(zero, scale), _mm_and_ps(zero, _mm_set1_ps(1.0f)));
    alignas(16) float out[4];
    _mm_store_ps(out, _mm_andnot_ps(zero, _mm_div_ps(v, scale)));
    return {out[0], out[1], out[2]};
#else
    Vec3 v = Inverse(worldRotation_) * (world - worldPosition_);
    return {SafeDiv(v.x, worldScale_.x), SafeDiv(v.y, worldScale_.y), SafeDiv(v.z, worldScale_.z)};
#endif
  }
  void MarkStale();
  Transform* FreshChildFrom(size_t index) const;  // the first not stale, from `index` on
  // Its own world values are stale now, and its subtree's too.
  void Changed() {
    stale_ = true;
    Tell();
    children_.ForEach([](Transform& c) { c.MarkStale(); });
  }
  void Tell() {
    if (watcher_) watcher_->Moved(*this);
  }
  void Refresh() const {
    if (stale_) Recompute();
  }
  void Recompute() const;
  void RecomputeOwn() const;  // from a parent that is fresh
  // Last child of `parent`, on making; the caller sees to the rest.
  void AttachTo(Transform& parent) {
    parent_ = &parent;
    parent.children_.Add(*this);
  }
  void DetachFromParent();

  // What a tween's write reads and writes comes first, side by side: thousands a frame.
  Vec3 localPosition_;
  mutable bool stale_ = true;
  Transform* parent_ = nullptr;
  TransformWatcher* watcher_ = nullptr;
  SiblingList<Transform, SiblingSlot> children_;
  Vec3 localScale_ = Vec3::One();
  Quat localRotation_;
  GameObject* owner_;
  uint32_t watchTag_ = 0;
  uint32_t siblingSlot_ = 0;  // its place in its parent's children

  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_ = Vec3::One();
};

}  // namespace sc
