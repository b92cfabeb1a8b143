/*
 * Colliders and bodies join the scene's PhysicsWorld when enabled and leave it when disabled; a
 * setting written in between is passed on to it. Velocities and forces only gather in motion_,
 * which the world's next step takes up.
 */
#include "platform/physics/physics.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/internal/physics_shape.h"

namespace sc {

namespace {

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void CheckFinite(Vec3 v, const char* what) {
  if (!Finite(v)) throw SceneFault(std::string(what) + " is not a finite vector");
}

}  // namespace

// ---- Collider

RigidBody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* body = dynamic_cast<RigidBody*>(c.get());
      // A disabled body is skipped, so the search goes on up to the next ancestor.
      if (body && body->enabled()) return body;
    }
  }
  return nullptr;
}

Vec3 Collider::WorldCenter() const {
  return transform().TransformPoint(center);
}

Bounds Collider::WorldBounds() const {
  return BoundsOf(SizeOf(*this, KindOf(*this), transform().lossyScale()), WorldPoseOf(*this));
}

void Collider::SettingChanged() {
  // world_ is null while the collider is outside the world, so a write then only stores the value.
  if (world_) world_->Changed(*this);
}

void Collider::OnEnable() {
  scene().System<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
  if (auto* world = scene().FindSystem<PhysicsWorld>()) world->Remove(*this);
}

// ---- RigidBody

void RigidBody::SetVelocity(Vec3 v) {
  // Checked before the store, so a NaN or infinity throws and leaves the old velocity.
  CheckFinite(v, "velocity");
  motion_.velocity = v;
}

void RigidBody::SetAngularVelocity(Vec3 w) {
  CheckFinite(w, "angular velocity");
  motion_.angularVelocity = w;
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  CheckFinite(force, "force");
  switch (mode) {
    case ForceMode::Force:
      // Calls between steps add up: two forces of 3 along x leave 6 for the next step.
      motion_.force += force;
      return;
    case ForceMode::Acceleration:
      motion_.acceleration += force;
      return;
    case ForceMode::Impulse:
      motion_.impulse += force;
      return;
    case ForceMode::VelocityChange:
      motion_.velocityChange += force;
      return;
  }
  throw SceneFault("unknown force mode " + std::to_string(static_cast<int>(mode)));
}

void RigidBody::OnEnable() {
  scene().System<PhysicsWorld>().Add(*this);
}

void RigidBody::OnDisable() {
  // Cleared whether or not a world is found, so no gathered force outlives the disabling.
  motion_ = Motion();
  if (auto* world = scene().FindSystem<PhysicsWorld>()) world->Remove(*this);
}

}  // namespace sc
