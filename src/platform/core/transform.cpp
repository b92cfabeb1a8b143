#include "platform/core/transform.h"

#include <string>
#include <vector>

#include "platform/core/fault.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace sc {

namespace {
Vec3 DivideSafely(Vec3 a, Vec3 b) {
  auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

// Depth first, children in order; a stale transform's subtree is stale already and has told
// its watchers, so the walk goes round it. The walk climbs by parent and sibling slot, not by
// the call stack: a chain is as deep as a scene holds objects.
void Transform::MarkStale() {
  if (stale_) return;
  Transform* at = this;
  for (;;) {
    at->stale_ = true;
    at->Tell();
    Transform* next = at->FreshChildFrom(0);
    while (!next && at != this) {
      next = at->parent_->FreshChildFrom(at->siblingSlot_ + 1);
      if (!next) at = at->parent_;
    }
    if (!next) return;
    at = next;
  }
}

Transform* Transform::FreshChildFrom(size_t index) const {
  const std::vector<Transform*>& children = children_.items();
  for (size_t i = index; i < children.size(); ++i) {
    if (!children[i]->stale_) return children[i];
  }
  return nullptr;
}

// The stale ancestors first, from the highest down: a stale transform's subtree is stale too,
// so they are the ones right above it. Short chains are kept on the call's own stack.
void Transform::Recompute() const {
  size_t depth = 0;
  for (const Transform* t = parent_; t && t->stale_; t = t->parent_) ++depth;
  if (depth == 0) return RecomputeOwn();
  constexpr size_t kNear = 16;
  const Transform* shortChain[kNear];
  std::vector<const Transform*> far;
  const Transform** chain = shortChain;
  if (depth > kNear) {
    far.resize(depth);
    chain = far.data();
  }
  size_t n = 0;
  for (const Transform* t = parent_; n < depth; t = t->parent_) chain[n++] = t;
  while (n > 0) chain[--n]->RecomputeOwn();
  RecomputeOwn();
}

void Transform::RecomputeOwn() const {
  if (parent_) {
    worldRotation_ = Normalize(parent_->worldRotation_ * localRotation_);
    worldScale_ = Scale(parent_->worldScale_, localScale_);
    worldPosition_ = parent_->worldPosition_ +
                     parent_->worldRotation_ * Scale(parent_->worldScale_, localPosition_);
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldPosition_ = localPosition_;
  }
  stale_ = false;
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = Normalize(q);
  Changed();
}

void Transform::SetRotation(Quat q) {
  if (!parent_) return SetLocalRotation(q);
  SetLocalRotation(Inverse(parent_->rotation()) * Normalize(q));
}

void Transform::Translate(Vec3 delta, Space space) {
  if (space == Space::Self) delta = rotation() * delta;
  SetPosition(position() + delta);
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
  Quat r = Euler(eulerDegrees);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * r);
  } else {
    Quat w = rotation();
    SetRotation(r * w);
  }
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - position();
  if (Length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir, up));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  parent_->children_.Remove(*this);
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A transform can't go under itself or its own subtree; such a request is ignored.
  if (parent && (parent == this || parent->IsChildOf(*this))) return;
  Vec3 p = position();
  Quat r = rotation();
  Vec3 s = lossyScale();
  Transform* oldParent = parent_;
  DetachFromParent();
  if (parent) AttachTo(*parent);
  if (worldPositionStays) {
    Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3::One();
    localScale_ = DivideSafely(s, parentScale);
    localRotation_ = parent_ ? Normalize(Inverse(parent_->rotation()) * r) : r;
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  }
  Changed();
  owner_->scene().OnParentChanged(*owner_, oldParent);
}

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    // The object is named: the one that trips over it is often another's component.
    const GameObject& o = gameObject();
    std::string who = o.isTemplate() && !parent() ? "template " + o.name() : o.Path();
    throw SceneFault("child index " + std::to_string(index) + " is outside the " +
                     std::to_string(childCount()) + " children of " + who);
  }
  return *children_.items()[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  return parent_ ? static_cast<int>(parent_->children_.IndexOf(*this)) : 0;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

}  // namespace sc
