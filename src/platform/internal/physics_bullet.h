#pragma once
// The Bullet side of PhysicsWorld. Platform-internal: only the physics sources include it.
//
// Two Bullet worlds. The trigger world holds every collider that touches something as a lone
// object and only answers "who overlaps whom": its broadphase proposes pairs (never two solids,
// never two colliders of one owner), an exact pair test decides. The body world simulates: each
// enabled RigidBody is one Bullet body whose shape is a compound of its solid colliders, and
// solid colliders without a body stand in it as fixed objects. Triggers are not in it, so
// nothing bumps into them.
//
// Membership calls (Add, Remove) only book-keep; every Bullet call happens inside the step, so
// nothing a callback does can reach Bullet halfway. Shapes live with their colliders, and a
// shape that a body's compound may still point at is retired until the bodies are rebuilt.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/internal/physics_contacts.h"
#include "platform/internal/physics_shape.h"
#include "platform/internal/slot_pool.h"
#include "platform/physics/physics.h"

namespace sc {

constexpr uint32_t kNoBody = UINT32_MAX;
constexpr uint32_t kNoSlot = UINT32_MAX;

inline btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btTransform ToBt(const Pose& p) {
  return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                     ToBt(p.position));
}
inline Pose FromBt(const btTransform& t) {
  btQuaternion q = t.getRotation();
  return {FromBt(t.getOrigin()), {q.x(), q.y(), q.z(), q.w()}};
}
inline bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const Pose& p) {
  return Finite(p.position) && std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) &&
         std::isfinite(p.rotation.z) && std::isfinite(p.rotation.w) &&
         std::fabs(p.position.x) < kFar && std::fabs(p.position.y) < kFar &&
         std::fabs(p.position.z) < kFar;
}
// The world's entries by their component's handle, held at the handle's slot: a look-up is
// one read, and a component joining allocates nothing once the table has grown to the scene.
class HandleIndex {
 public:
  uint32_t Find(Handle h) const {
    return h.slot < at_.size() && at_[h.slot].gen == h.gen ? at_[h.slot].value : kNoSlot;
  }
  bool Has(Handle h) const { return Find(h) != kNoSlot; }
  void Set(Handle h, uint32_t value) {
    if (h.slot >= at_.size()) at_.resize(size_t{h.slot} + 1);
    if (!Has(h)) ++count_;
    at_[h.slot] = {h.gen, value};
  }
  void Erase(Handle h) {
    if (!Has(h)) return;
    at_[h.slot] = {};
    --count_;
  }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

 private:
  struct Item {
    uint32_t gen = 0;  // handles start at generation 1, so a blank item matches none
    uint32_t value = kNoSlot;
  };
  std::vector<Item> at_;
  size_t count_ = 0;
};

// A collider's Bullet objects and shapes come from pools of the world: sized for the biggest
// kind each holds.
constexpr size_t kObjectSlot = sizeof(btCollisionObject);
constexpr size_t kShapeSlot =
    std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape),
              sizeof(btCapsuleShapeX), sizeof(btCapsuleShapeZ)});
using ObjectPool = SlotPool<kObjectSlot>;
using ShapePool = SlotPool<kShapeSlot>;
using PooledObject = Pooled<btCollisionObject, kObjectSlot>;
using PooledShape = Pooled<btCollisionShape, kShapeSlot>;

struct ColliderEntry {
  Handle handle;                    // the collider; null for a free slot
  uint32_t serial = 0;              // handed out on joining, never reused
  bool leaving = false;             // removed; its Bullet objects go at the next step
  bool fresh = true;                // joined and not yet placed in Bullet
  bool dirty = false;               // waiting to be looked at in the next step
  uint32_t nextOnObject = kNoSlot;  // the next collider of its object in the world
  ShapeKind kind = ShapeKind::None;
  // What the Bullet side was last built from.
  bool trigger = false;
  ShapeSize size;
  Pose pose;
  Handle owner;              // its body, or its object when it has none
  uint32_t body = kNoBody;   // slot of that body
  Pose inBody;               // pose in the body's frame
  bool solidInBody = false;  // a solid with a shape: part of its body's compound
  bool inTriggerWorld = false, inBodyWorld = false;
  PooledShape shape;
  PooledObject query;  // trigger world
  PooledObject fixed;  // body world: a solid with no body
};

enum class BodyMode : uint8_t { Simulated, Kinematic };

// One solid collider of a body, as found in a step or as built into its compound.
struct BodyChild {
  uint32_t slot = 0, serial = 0;
  btCollisionShape* shape = nullptr;
  Pose pose;
  friend bool operator==(const BodyChild&, const BodyChild&) = default;
};

struct BodyEntry {
  Handle handle;
  bool leaving = false;
  BodyMode mode = BodyMode::Simulated;
  float mass = 1;
  std::vector<uint32_t> members;  // slots of the colliders riding it, in slot order
  bool membersChanged = false;    // `found` is to be gathered again from the members
  std::vector<BodyChild> built, found;
  Pose written;  // the transform right after the last write-back (or the pose it was built at)
  Pose before;   // the pose at the start of this step
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> rigid;
};

// Proposes trigger-world pairs that may report: one trigger at least, two owners.
class TriggerPairFilter : public btOverlapFilterCallback {
 public:
  explicit TriggerPairFilter(const std::vector<ColliderEntry>& entries) : entries_(&entries) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  const std::vector<ColliderEntry>* entries_;
};

// Transforms tell the world when they move (TransformWatcher); the tag of a watched transform
// is the slot of the first of its object's colliders, the rest linked through nextOnObject.
struct PhysicsWorld::Impl final : TransformWatcher {
  explicit Impl(Scene& scene);
  ~Impl();
  void ReleaseQueries();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // ---- What changed since the last step
  void Moved(Transform& t) override;
  void MarkDirty(uint32_t slot);
  // Every collider in the world on `root` or below it, as a body there joins or leaves.
  void MarkSubtree(const Transform& root);
  void Link(uint32_t slot, Transform& t);
  void Unlink(uint32_t slot, Transform& t);
  void JoinBody(uint32_t slot, uint32_t body);
  void LeaveBody(uint32_t slot);
  void GatherFound(BodyEntry& b);

  // ---- The step, phase by phase (physics_world.cpp, physics_bodies.cpp)
  void SyncColliders();
  void SyncBodies();
  void Simulate();
  void WriteBack();
  void FollowBodies();
  void FindOverlaps();
  void Deliver();

  // ---- Colliders
  void UpdateCollider(uint32_t slot, ColliderEntry& e, const Collider& c);
  void Detach(ColliderEntry& e);
  void Attach(ColliderEntry& e, uint32_t slot);
  // The slot of the collider's body (kNoBody when it has none); `owner` and `bodyTransform`
  // are filled in either way.
  uint32_t FindBody(const Collider& c, Handle& owner, const Transform*& bodyTransform) const;
  Collider* ColliderAt(ColliderKey k) const;
  RigidBody* BodyAt(const BodyEntry& b) const;
  void RemoveCollider(Collider& c);
  void FreeCollider(uint32_t slot);
  void RemoveBody(const RigidBody& body);
  void DeliverTo(ContactEvent event, ColliderKey self, ColliderKey other);
  bool Alive(ColliderKey k) const { return ColliderAt(k) != nullptr; }
  void Retire(PooledShape shape);

  // ---- Bodies
  void Rebuild(uint32_t slot, BodyEntry& b, const Pose& pose, BodyMode mode, float mass);
  void DropBody(BodyEntry& b);

  Scene* scene;
  const TypeInfo* bodyType;  // RigidBody as registered, for a quick walk up the hierarchy

  // Bullet plumbing, in the order it is built (and the reverse of the order it goes).
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> triggerDispatcher;
  std::unique_ptr<btDbvtBroadphase> triggerBroadphase;
  std::unique_ptr<btCollisionWorld> triggerWorld;
  std::unique_ptr<btCollisionDispatcher> bodyDispatcher;
  std::unique_ptr<btDbvtBroadphase> bodyBroadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> bodyWorld;

  // Before the colliders, which give their slots back as they go.
  ObjectPool objectPool;
  ShapePool shapePool;
  std::vector<ColliderEntry> colliders;
  std::vector<uint32_t> freeColliders;
  HandleIndex colliderSlots;  // by the collider's handle
  std::vector<BodyEntry> bodies;
  std::vector<uint32_t> freeBodies;
  HandleIndex bodySlots;
  uint32_t nextSerial = 1;
  TriggerPairFilter filter{colliders};

  ContactTracker contacts;
  // What the next step looks at: colliders that joined, moved or changed, and those that left.
  std::vector<uint32_t> dirty, leaving;
  size_t revisited = 0;          // colliders the last step looked at
  uint32_t simulatedBodies = 0;  // in Bullet after the last SyncBodies
  // Reused from step to step.
  std::vector<uint32_t> sweeping;
  std::vector<const Transform*> walk;
  std::vector<Overlap> overlaps;
  std::vector<ContactReport> reports;
  std::vector<Handle> receivers;
  std::vector<PooledShape> retired;
};

}  // namespace sc
