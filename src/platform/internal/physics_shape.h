#pragma once
// Where a collider stands and how big it is, worked out from its fields and its transform.
// Platform-internal: the physics world turns these into Bullet shapes, the viewer into bounds.
//
// Sizes are scaled by the absolute lossy scale: a box per axis, a sphere by the largest axis, a
// capsule's radius by the largest of its two cross axes and its height along its own axis. A
// collider with no volume, or one whose numbers are not finite or are beyond kFar, touches
// nothing (Bullet would misbehave on such shapes, and no scene means them).
#include <cstdint>

#include "platform/core/math.h"

namespace sc {

class Collider;
class Transform;
struct Bounds;

enum class ShapeKind : uint8_t { None, Box, Sphere, Capsule };  // None: not a shape we know

// The size part of a collider in world units.
struct ShapeSize {
  ShapeKind kind = ShapeKind::None;
  Vec3 halfExtents;      // box
  float radius = 0;      // sphere, capsule
  float halfHeight = 0;  // capsule: half the length of its straight part
  int axis = 1;          // capsule
  bool touches = false;
  friend bool operator==(const ShapeSize&, const ShapeSize&) = default;
};

// A collider of that kind that touches nothing.
inline ShapeSize NoShape(ShapeKind kind) {
  ShapeSize s;
  s.kind = kind;
  return s;
}

struct Pose {
  Vec3 position;
  Quat rotation;
  friend bool operator==(const Pose&, const Pose&) = default;
};

constexpr float kFar = 1e8f;  // world units
constexpr float kThin = 1e-6f;

ShapeKind KindOf(const Collider& c);
// `kind` is KindOf(c), worked out once: the step reads thousands of colliders.
ShapeSize SizeOf(const Collider& c, ShapeKind kind, Vec3 lossyScale);
// World pose of the collider's centre.
Pose WorldPoseOf(const Collider& c);
// Pose of the collider's centre in the frame of `body` (an ancestor or its own transform), by
// the local values alone, so it reads the same however the body moves.
Pose PoseInBody(const Collider& c, const Transform& body);
Bounds BoundsOf(const ShapeSize& size, const Pose& pose);

}  // namespace sc
