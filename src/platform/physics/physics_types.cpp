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
  T value = v.value();
  FieldTraits<T>::Load(value, j, ctx);
  v = value;
}
template <class T>
Json FieldTraits<ColliderSetting<T>>::Save(const ColliderSetting<T>& v, ReadContext& ctx) {
  return FieldTraits<T>::Save(v.value(), ctx);
}
template struct FieldTraits<ColliderSetting<bool>>;
template struct FieldTraits<ColliderSetting<int>>;
template struct FieldTraits<ColliderSetting<float>>;
template struct FieldTraits<ColliderSetting<Vec3>>;

void RegisterPhysicsTypes(Registry& r) {
  r.Component<BoxCollider>("BoxCollider")
      .Describe("A box that touches other colliders (solid or trigger).")
      .Field("isTrigger", &BoxCollider::isTrigger)
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
  r.Component<SphereCollider>("SphereCollider")
      .Describe("A sphere that touches other colliders (solid or trigger).")
      .Field("isTrigger", &SphereCollider::isTrigger)
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
  r.Component<CapsuleCollider>("CapsuleCollider")
      .Describe("A capsule that touches other colliders (solid or trigger).")
      .Field("isTrigger", &CapsuleCollider::isTrigger)
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
  r.Component<RigidBody>("RigidBody")
      .Describe("Makes its object a physics body: moved by gravity and forces, or kinematic.")
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("mass", &RigidBody::mass)
      .Field("drag", &RigidBody::drag)
      .Field("angularDrag", &RigidBody::angularDrag);
}

}  // namespace sc
