#pragma once
// Colliders, rigid bodies and trigger contacts.
//
// [x] box, sphere and capsule colliders, trigger or solid, following their transforms
// [x] rigid bodies: kinematic flag, gravity, mass, drag, forces; pose written back
// [x] trigger contacts: enter, stay (each fixed step), exit, to every component of both objects
// A contact counts when at least one collider of the pair is a trigger; neither needs a body.
// Disabling a collider or deactivating its object ends its contacts silently (no exit); enabled
// again around a body already inside, it reports a fresh entry. A destroyed object reports
// nothing. Callbacks come after each physics step, in the order the pairs first touched.
#include "platform/component.h"
#include "platform/math.h"

namespace sc {

class RigidBody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center;

  // The nearest RigidBody on this object or an ancestor; null when the collider stands alone.
  RigidBody* attachedRigidbody() const;
  // World-space box that holds the collider (for the viewer and for queries).
  Vec3 WorldCenter() const;

  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  // 0 x, 1 y, 2 z
};

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

class RigidBody : public Component {
 public:
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;

  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sc
