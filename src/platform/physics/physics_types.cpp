/*
 * Makes the collider and body components known to the registry, with the names and help texts of
 * their fields, and lets a wrapped collider setting be described, loaded and saved just as the
 * plain value inside it. The wrapper's traits hand the work on to those of T, so both share one
 * form in JSON.
 */
#include "platform/files/registry.h"
#include "platform/physics/physics.h"

namespace sc {

template <class T>
std::string FieldTraits<ColliderSetting<T>>::Describe() {
  return FieldTraits<T>::Describe();
}
template <class T>
void FieldTraits<ColliderSetting<T>>::Load(ColliderSetting<T>& v, const Json& j,
                                           ValueContext& ctx) {
  // Starts from the current value, so whatever the inner Load leaves untouched is kept. The result
  // goes back through the wrapper's own assignment, and if Load throws, the setting is unchanged.
  T value = v.value();
  FieldTraits<T>::Load(value, j, ctx);
  v = value;
}
template <class T>
Json FieldTraits<ColliderSetting<T>>::Save(const ColliderSetting<T>& v, ReadContext& ctx) {
  return FieldTraits<T>::Save(v.value(), ctx);
}
// The template bodies are in this .cpp, so a setting of another type needs its own line here for
// other sources to link.
template struct FieldTraits<ColliderSetting<bool>>;
template struct FieldTraits<ColliderSetting<int>>;
template struct FieldTraits<ColliderSetting<float>>;
template struct FieldTraits<ColliderSetting<Vec3>>;

namespace {
constexpr const char* kTriggerDoc =
    "True for a trigger: it reports what enters, stays and leaves but stops nothing; false for a "
    "solid.";
constexpr const char* kCenterDoc = "Where the shape's centre sits, in the object's local space.";
}  // namespace

// Must run before a PhysicsWorld is built on a scene with this registry: its Impl looks RigidBody
// up there, and FindBody matches components against that type. Each Doc belongs to the Field just
// before it.
void RegisterPhysicsTypes(Registry& r) {
  r.Component<BoxCollider>("BoxCollider")
      .Describe("A box that touches other colliders (solid or trigger).")
      .Field("isTrigger", &BoxCollider::isTrigger)
      .Doc(kTriggerDoc)
      .Field("center", &BoxCollider::center)
      .Doc(kCenterDoc)
      .Field("size", &BoxCollider::size)
      .Doc("The box's edges, in the object's local units; 1 by 1 by 1 by default.")
      .NeedsNothing();
  r.Component<SphereCollider>("SphereCollider")
      .Describe("A sphere that touches other colliders (solid or trigger).")
      .Field("isTrigger", &SphereCollider::isTrigger)
      .Doc(kTriggerDoc)
      .Field("center", &SphereCollider::center)
      .Doc(kCenterDoc)
      .Field("radius", &SphereCollider::radius)
      .Doc("The sphere's radius, in the object's local units; 0.5 by default.")
      .NeedsNothing();
  // The defaults in these texts set nothing. At scale 1, height 2 and radius 0.5 leave a
  // halfHeight of 0.5; a height of 1 or less makes a sphere.
  r.Component<CapsuleCollider>("CapsuleCollider")
      .Describe("A capsule that touches other colliders (solid or trigger).")
      .Field("isTrigger", &CapsuleCollider::isTrigger)
      .Doc(kTriggerDoc)
      .Field("center", &CapsuleCollider::center)
      .Doc(kCenterDoc)
      .Field("radius", &CapsuleCollider::radius)
      .Doc("The capsule's radius, in local units; 0.5 by default.")
      .Field("height", &CapsuleCollider::height)
      .Doc("The capsule's length end to end, caps included, in local units; 2 by default.")
      .Field("direction", &CapsuleCollider::direction)
      .Doc("The axis the capsule lies along: 0 x, 1 y (the default, and any other value), 2 z.")
      .NeedsNothing();
  // FindBody passes over a disabled RigidBody, so colliders below it go to the next enabled one
  // up, or stand alone.
  r.Component<RigidBody>("RigidBody")
      .Describe("Makes its object a physics body: moved by gravity and forces, or kinematic.")
      .Field("isKinematic", &RigidBody::isKinematic)
      .Doc(
          "True for a body moved only by its transform: it reads at rest, and forces given to it "
          "are dropped.")
      .Field("useGravity", &RigidBody::useGravity)
      .Doc("Whether gravity pulls the body; true by default.")
      .Field("mass", &RigidBody::mass)
      .Doc("The body's mass, which forces and impulses divide by; 1 by default, at least 1e-7.")
      .Field("drag", &RigidBody::drag)
      .Doc("How fast motion dies away, per second: a fall ends at gravity / drag. 0 by default.")
      .Field("angularDrag", &RigidBody::angularDrag)
      .Doc("How fast spin dies away, per second; 0.05 by default.")
      .NeedsNothing();
}

}  // namespace sc
