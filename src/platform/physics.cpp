#include "platform/physics.h"

#include "platform/scene.h"

// Placeholder until the physics world lands: colliders exist but touch nothing.
namespace sc {

RigidBody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<RigidBody>(); }
Vec3 Collider::WorldCenter() const { return transform().TransformPoint(center); }
void Collider::OnEnable() {}
void Collider::OnDisable() {}

Vec3 RigidBody::velocity() const { return {}; }
void RigidBody::SetVelocity(Vec3) {}
void RigidBody::AddForce(Vec3, ForceMode) {}
void RigidBody::OnEnable() {}
void RigidBody::OnDisable() {}

}  // namespace sc
