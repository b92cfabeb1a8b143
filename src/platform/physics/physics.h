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
//
// What the world promises, step by step (PhysicsWorld::PhysicsStep, after FixedUpdate):
//   1. colliders take their transforms' world pose and lossy scale; a collider with no volume
//      (scaled or sized to zero along an axis) touches nothing. Only colliders that joined,
//      moved (their transform or an ancestor's), had a setting written or their body change
//      are looked at; the world is told of each as it happens
//   2. bodies: a kinematic body follows its transform; a simulated one picks up a transform the
//      game moved (keeping its velocity), then gets gravity, forces and drag
//   3. Bullet steps; simulated poses are written back to the transforms
//   4. overlaps are compared with the last step: enter on the first step of a contact, stay on
//      each following step, exit on the first step apart
// A collider belongs to the nearest enabled RigidBody on its object or an ancestor, and moves
// with it; colliders of one body, or of one object without a body, never touch each other.
// A disabled RigidBody is as good as none. Drag is v *= 1 / (1 + drag * dt) once per step, after
// gravity and forces (the same for angularDrag), so a fall ends at gravity / drag.
//
// What a trigger callback may do meanwhile: anything a callback may. The step's reports are
// gathered before any is delivered; each call first checks that both colliders are still in
// the world as they were (a collider disabled, or disabled and enabled again, loses the rest of
// its reports). A callback's fault is reported against its component and the others go on.
// Reports go to every component of the collider's own object, enabled or not; of a pair, the
// collider that joined the world first (was enabled on an active object first) hears first.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/files/field_traits_fwd.h"

namespace sc {

class RigidBody;
class Collider;
class PhysicsWorld;

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center;
  Vec3 extents;  // half sizes
};

// A collider's setting (trigger flag, centre, size): reads as its value; a write tells the
// physics world, which looks again only at colliders that changed or moved.
template <class T>
class ColliderSetting {
 public:
  ColliderSetting(Collider& owner, T value) : value_(value), owner_(&owner) {}
  ColliderSetting(const ColliderSetting&) = delete;  // a copied collider binds its own
  ColliderSetting& operator=(const ColliderSetting& other) {
    if (this != &other) *this = other.value_;
    return *this;
  }
  ColliderSetting& operator=(const T& value);
  operator const T&() const { return value_; }
  const T& value() const { return value_; }

 private:
  T value_;
  Collider* owner_;
};

class Collider : public Component {
 public:
  ColliderSetting<bool> isTrigger{*this, false};
  ColliderSetting<Vec3> center{*this, {}};

  Collider& operator=(const Collider&) = delete;

  // The nearest enabled RigidBody on this object or an ancestor; null when the collider stands
  // alone.
  RigidBody* attachedRigidbody() const;
  // Centre of the collider in world space.
  Vec3 WorldCenter() const;
  // World-space box that holds the collider (for the viewer and for queries); a collider that
  // touches nothing has zero extents.
  Bounds WorldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  // A copy is out of the world until it is enabled.
  Collider(const Collider& other)
      : Component(other), isTrigger(*this, other.isTrigger), center(*this, other.center) {}

 private:
  friend class PhysicsWorld;
  template <class T>
  friend class ColliderSetting;
  void SettingChanged();
  PhysicsWorld* world_ = nullptr;  // while it is in the world
};

template <class T>
ColliderSetting<T>& ColliderSetting<T>::operator=(const T& value) {
  value_ = value;
  owner_->SettingChanged();
  return *this;
}

// Scene files, scripts and traces see the plain value. Made once, in physics_types.cpp, for
// the settings colliders have, so this header needs no JSON.
template <class T>
struct FieldTraits<ColliderSetting<T>> {
  static std::string Describe();
  static void Load(ColliderSetting<T>& v, const Json& j, ValueContext& ctx);
  static Json Save(const ColliderSetting<T>& v, ReadContext& ctx);
  static void Remap(ColliderSetting<T>&, const HandleMap&) {}
};
extern template struct FieldTraits<ColliderSetting<bool>>;
extern template struct FieldTraits<ColliderSetting<int>>;
extern template struct FieldTraits<ColliderSetting<float>>;
extern template struct FieldTraits<ColliderSetting<Vec3>>;

class BoxCollider : public Collider {
 public:
  ColliderSetting<Vec3> size{*this, {1, 1, 1}};
  BoxCollider() = default;
  BoxCollider(const BoxCollider& other) : Collider(other), size(*this, other.size) {}
};

class SphereCollider : public Collider {
 public:
  ColliderSetting<float> radius{*this, 0.5f};
  SphereCollider() = default;
  SphereCollider(const SphereCollider& other) : Collider(other), radius(*this, other.radius) {}
};

class CapsuleCollider : public Collider {
 public:
  ColliderSetting<float> radius{*this, 0.5f};
  ColliderSetting<float> height{*this, 2};
  ColliderSetting<int> direction{*this, 1};  // 0 x, 1 y, 2 z; anything else counts as y
  CapsuleCollider() = default;
  CapsuleCollider(const CapsuleCollider& other)
      : Collider(other),
        radius(*this, other.radius),
        height(*this, other.height),
        direction(*this, other.direction) {}
};

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

class RigidBody : public Component {
 public:
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1;  // below 1e-7 counts as 1e-7
  float drag = 0;
  float angularDrag = 0.05f;

  // Velocities in world space. A kinematic body reads at rest: what it is given is dropped at
  // the next step. Values that are not finite are a scene fault.
  Vec3 velocity() const { return motion_.velocity; }
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const { return motion_.angularVelocity; }  // radians per second
  void SetAngularVelocity(Vec3 w);
  // Forces and accelerations act over the next physics step; impulses and velocity changes are
  // added at its start. A kinematic body drops them; a disabled one keeps them until it is back.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  // Leaving the simulation (disabled, deactivated) puts the body at rest and drops its forces.
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  // What the simulation keeps between steps. A copy of the body (Instantiate) starts at rest.
  struct Motion {
    Vec3 velocity, angularVelocity;
    Vec3 force, acceleration;      // for the next step
    Vec3 impulse, velocityChange;  // added at the next step's start
    Motion() = default;
    Motion(const Motion&) {}
    Motion& operator=(const Motion&) { return *this = Motion(); }
    Motion& operator=(Motion&&) = default;
  };
  Motion motion_;
};

// The physics of one scene: colliders and bodies in Bullet, stepped after each FixedUpdate, and
// the trigger reports. Colliders and bodies join it when they are enabled on an active object.
class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- Membership (colliders and bodies call these from OnEnable and OnDisable)
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(RigidBody& body);
  void Remove(const RigidBody& body);
  // A collider's setting was written (ColliderSetting calls it).
  void Changed(const Collider& collider);

  // ---- The step
  void PhysicsStep() override;
  void ComponentGone(Component& c) override;

  // ---- What the world holds now (for tests, the viewer and the bench)
  size_t colliderCount() const;
  size_t bodyCount() const;
  size_t contactCount() const;
  // True while the two hold a trigger contact (since the last step).
  bool InContact(const Collider& a, const Collider& b) const;
  // How many colliders the last step looked at again (moved, changed, joined, or riding a
  // simulated body); still ones cost nothing.
  size_t lastStepRevisited() const;

  struct Impl;

 private:
  static RigidBody::Motion& MotionOf(RigidBody& body) { return body.motion_; }
  std::unique_ptr<Impl> impl_;
};

}  // namespace sc
