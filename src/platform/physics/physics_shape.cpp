/*
 * Works out what a collider is to the physics: its kind, its size in world units, its pose in the
 * world or within a body, and the bounds around it. The pose carries no scale; SizeOf puts the
 * scale into the size instead. The kind passed to SizeOf must be the one KindOf gave for that
 * collider, because the casts there are unchecked.
 */
#include "platform/internal/physics_shape.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/physics/physics.h"

namespace sc {

namespace {

Vec3 Abs(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MinOf(Vec3 v) {
  return std::min({v.x, v.y, v.z});
}
float MaxOf(Vec3 v) {
  return std::max({v.x, v.y, v.z});
}
bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Thin in some axis, too big, or not a number at all: such a collider touches nothing.
bool Sound(float smallest, float largest) {
  return std::isfinite(smallest) && std::isfinite(largest) && smallest > kThin && largest < kFar;
}

}  // namespace

ShapeKind KindOf(const Collider& c) {
  if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
  if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
  return ShapeKind::None;
}

ShapeSize SizeOf(const Collider& c, ShapeKind kind, Vec3 lossyScale) {
  ShapeSize out;
  out.kind = kind;
  Vec3 s = Abs(lossyScale);
  if (!Sound(MinOf(s), MaxOf(s))) return out;
  switch (kind) {
    case ShapeKind::None:
      return out;
    case ShapeKind::Box: {
      auto* box = static_cast<const BoxCollider*>(&c);
      out.halfExtents = Scale(Abs(box->size.value()), s) * 0.5f;
      // Sound sees only the least and greatest values, and a NaN in y or z can slip past both: {1,
      // NaN, 1} gives 1 and 1. Hence Finite as well.
      out.touches =
          Finite(out.halfExtents) && Sound(MinOf(out.halfExtents), MaxOf(out.halfExtents));
      break;
    }
    case ShapeKind::Sphere: {
      auto* sphere = static_cast<const SphereCollider*>(&c);
      // A sphere stays a sphere under uneven scale, taking the largest axis: radius 0.5 at scale
      // (1, 3, 2) becomes 1.5.
      out.radius = std::fabs(sphere->radius.value()) * MaxOf(s);
      out.touches = Sound(out.radius, out.radius);
      break;
    }
    case ShapeKind::Capsule: {
      auto* capsule = static_cast<const CapsuleCollider*>(&c);
      int direction = capsule->direction;
      out.axis = direction >= 0 && direction <= 2 ? direction : 1;
      float across = std::max(s[(out.axis + 1) % 3], s[(out.axis + 2) % 3]);
      out.radius = std::fabs(capsule->radius.value()) * across;
      // With radius 0.5, height 2, direction 1 and scale (1, 3, 2), the radius is 1, the length 6
      // and halfHeight 3 - 1 = 2, caps left out.
      float length = std::fabs(capsule->height.value()) * s[out.axis];
      // A capsule shorter than its width is a sphere.
      out.halfHeight = std::max(0.0f, length * 0.5f - out.radius);
      out.touches = Sound(out.radius, std::max(out.radius, out.halfHeight));
      break;
    }
  }
  // Drops half-worked numbers: UpdateCollider compares sizes, and a NaN never equals itself.
  if (!out.touches) out = NoShape(kind);
  return out;
}

Pose WorldPoseOf(const Collider& c) {
  const Transform& t = c.transform();
  return {t.TransformPoint(c.center), t.rotation()};
}

// Climbs from the collider to the body through local values, so the body's own place in the world
// does not enter the result. The last step applies the body's scale: centre x 0.5 in a child at x
// 1 with scale 2 gives 2, and under a body of scale 3 gives 6.
Pose PoseInBody(const Collider& c, const Transform& body) {
  Vec3 p = c.center;
  Quat r = Quat::Identity();
  for (const Transform* t = &c.transform(); t != &body; t = t->parent()) {
    if (!t) {
      // Not under the body after all: fall back on the world values.
      Pose world = WorldPoseOf(c);
      return {Inverse(body.rotation()) * (world.position - body.position()),
              Normalize(Inverse(body.rotation()) * world.rotation)};
    }
    p = t->localPosition() + t->localRotation() * Scale(t->localScale(), p);
    r = t->localRotation() * r;
  }
  return {Scale(body.lossyScale(), p), Normalize(r)};
}

Bounds BoundsOf(const ShapeSize& size, const Pose& pose) {
  if (!size.touches) return {pose.position, {}};
  Vec3 axes[3] = {pose.rotation * Vec3::Right(), pose.rotation * Vec3::Up(),
                  pose.rotation * Vec3::Forward()};
  Vec3 extents;
  switch (size.kind) {
    case ShapeKind::None:
      break;
    case ShapeKind::Box:
      for (int i = 0; i < 3; ++i) {
        // Sums each turned edge's reach along world axis i: half extents of 1 turned 45 degrees
        // about z reach about 1.414 in x and y.
        for (int j = 0; j < 3; ++j) extents[i] += std::fabs(axes[j][i]) * size.halfExtents[j];
      }
      break;
    case ShapeKind::Sphere:
      extents = {size.radius, size.radius, size.radius};
      break;
    case ShapeKind::Capsule: {
      Vec3 half = Abs(axes[size.axis] * size.halfHeight);
      extents = half + Vec3{size.radius, size.radius, size.radius};
      break;
    }
  }
  return {pose.position, extents};
}

}  // namespace sc
