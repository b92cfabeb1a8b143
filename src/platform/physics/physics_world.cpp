// PhysicsWorld: membership, the step's phases, colliders in the trigger world, the overlap
// test and the delivery of trigger reports. Bodies are in physics_bodies.cpp.
#include <algorithm>
#include <cstdint>

#include "platform/files/registry.h"
#include "platform/internal/physics_bullet.h"
#include "platform/physics/physics.h"

namespace sc {

namespace {

// Lets every object of a world out of its broadphase at once, ahead of the world's end: Bullet
// would take them out one by one, each refitting the broadphase's tree up to its root, which
// grows faster than the field. The pairs must be gone first (ClearPairs) and the tree too
// (ReleaseTree). The proxies are the dbvt broadphase's own, made with btAlignedAlloc.
void ReleaseProxies(btCollisionWorld& world) {
  btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
    if (!proxy) continue;
    objects[i]->setBroadphaseHandle(nullptr);
    btAlignedFree(proxy);
  }
}

// Frees a dbvt broadphase tree's nodes, leaving it empty. Its own clear walks the tree depth
// first, one node after another read from wherever it lies, and frees them in that order, so
// the heap later merges them in that order too: at the end of a big field both cost a cache
// miss a node. Here the nodes are gathered breadth first, reading ahead, then freed in address
// order (by page; a wide spread of addresses gets coarser buckets rather than more of them).
// The nodes are the tree's own, made with btAlignedAlloc; `nodes` and `order` are scratch.
void ReleaseTree(btDbvt& tree, std::vector<btDbvtNode*>& nodes, std::vector<btDbvtNode*>& order) {
  nodes.clear();
  if (!tree.m_root) return;
  nodes.reserve(2 * static_cast<size_t>(tree.m_leaves));
  nodes.push_back(tree.m_root);
  constexpr size_t kAhead = 8;
  for (size_t head = 0; head < nodes.size(); ++head) {
    if (head + kAhead < nodes.size()) __builtin_prefetch(nodes[head + kAhead]);
    const btDbvtNode* n = nodes[head];
    if (n->isinternal()) {
      nodes.push_back(n->childs[0]);
      nodes.push_back(n->childs[1]);
    }
  }
  tree.m_root = nullptr;
  tree.m_leaves = 0;
  auto [lo, hi] = std::minmax_element(nodes.begin(), nodes.end());
  auto low = reinterpret_cast<uintptr_t>(*lo), span = reinterpret_cast<uintptr_t>(*hi) - low;
  int shift = 12;
  while ((span >> shift) >= 4 * nodes.size()) ++shift;
  std::vector<uint32_t> start((span >> shift) + 2, 0);
  auto bucket = [&](const btDbvtNode* n) {
    return (reinterpret_cast<uintptr_t>(n) - low) >> shift;
  };
  for (const btDbvtNode* n : nodes) ++start[bucket(n) + 1];
  for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
  order.resize(nodes.size());
  for (btDbvtNode* n : nodes) order[start[bucket(n)]++] = n;
  for (btDbvtNode* n : order) btAlignedFree(n);
}

// Drops every overlapping pair of a world, last first, which costs nothing to find.
void ClearPairs(btCollisionWorld& world, btDispatcher& dispatcher) {
  btOverlappingPairCache* cache = world.getPairCache();
  btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
  while (pairs.size() > 0) {
    btBroadphaseProxy* a = pairs[pairs.size() - 1].m_pProxy0;
    btBroadphaseProxy* b = pairs[pairs.size() - 1].m_pProxy1;
    cache->removeOverlappingPair(a, b, &dispatcher);
    if (pairs.size() > 0 && pairs[pairs.size() - 1].m_pProxy0 == a &&
        pairs[pairs.size() - 1].m_pProxy1 == b) {
      break;  // not removed: leave the rest to the ordinary removal
    }
  }
}

// Each collider's shape in world units; Bullet keeps no scale of its own here.
PooledShape MakeShape(ShapePool& pool, const ShapeSize& s) {
  switch (s.kind) {
    case ShapeKind::Box: {
      auto box = MakePooled<btCollisionShape, btBoxShape>(pool, ToBt(s.halfExtents));
      // The margin rounds the corners; keep it small so a trigger box is the box it says.
      box->setMargin(std::min(box->getMargin(), btScalar(0.005)));
      return box;
    }
    case ShapeKind::Sphere:
      return MakePooled<btCollisionShape, btSphereShape>(pool, s.radius);
    case ShapeKind::Capsule:
      if (s.axis == 0) {
        return MakePooled<btCollisionShape, btCapsuleShapeX>(pool, s.radius, 2 * s.halfHeight);
      }
      if (s.axis == 2) {
        return MakePooled<btCollisionShape, btCapsuleShapeZ>(pool, s.radius, 2 * s.halfHeight);
      }
      return MakePooled<btCollisionShape, btCapsuleShape>(pool, s.radius, 2 * s.halfHeight);
    case ShapeKind::None:
      break;
  }
  return nullptr;
}

// Any contact point at or inside the surface: the two touch.
struct TouchTest : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0) touching = true;
    return 0;
  }
};

}  // namespace

bool TriggerPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                btBroadphaseProxy* p1) const {
  int a = static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex();
  int b = static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex();
  int n = static_cast<int>(entries_->size());
  if (a < 0 || b < 0 || a >= n || b >= n) return false;
  const ColliderEntry& ea = (*entries_)[static_cast<size_t>(a)];
  const ColliderEntry& eb = (*entries_)[static_cast<size_t>(b)];
  return (ea.trigger || eb.trigger) && !(ea.owner == eb.owner);
}

// ---- Set-up and tear-down

PhysicsWorld::Impl::Impl(Scene& s) : scene(&s), bodyType(s.registry().FindType(typeid(RigidBody))) {
  btDefaultCollisionConstructionInfo info;
  // Bullet's default pools are sized for big games; ours grow from the heap when they must.
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  config = std::make_unique<btDefaultCollisionConfiguration>(info);
  triggerDispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  triggerBroadphase = std::make_unique<btDbvtBroadphase>();
  triggerWorld = std::make_unique<btCollisionWorld>(triggerDispatcher.get(),
                                                    triggerBroadphase.get(), config.get());
  triggerWorld->setForceUpdateAllAabbs(false);
  triggerWorld->getPairCache()->setOverlapFilterCallback(&filter);
  bodyDispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  bodyBroadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  bodyWorld = std::make_unique<btDiscreteDynamicsWorld>(bodyDispatcher.get(), bodyBroadphase.get(),
                                                        solver.get(), config.get());
  // Gravity, forces and drag are ours (see SyncBodies); Bullet only moves and resolves contacts.
  bodyWorld->setGravity(btVector3(0, 0, 0));
  bodyWorld->setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
  // Bullet's worlds must let go of every object before the objects go. The pairs go first, all
  // at once (removing an object scans every pair it might be in); then the broadphase trees, in
  // address order; then each world's proxies in one walk of its objects (removing them one by
  // one refits the tree each time), and the worlds end with nothing left in them to let go.
  ClearPairs(*triggerWorld, *triggerDispatcher);
  ClearPairs(*bodyWorld, *bodyDispatcher);
  std::vector<btDbvtNode*> nodes, order;
  for (btDbvtBroadphase* broadphase : {triggerBroadphase.get(), bodyBroadphase.get()}) {
    for (btDbvt& tree : broadphase->m_sets) ReleaseTree(tree, nodes, order);
  }
  ReleaseQueries();
  ReleaseProxies(*bodyWorld);
  triggerWorld->getPairCache()->setOverlapFilterCallback(nullptr);
  bodyWorld.reset();
  triggerWorld.reset();
}

// The trigger world's objects go in one walk of the colliders, each with its proxy and (when
// nothing else can use it) its shape, both in the world's pools in the order they were made;
// the world is left with an empty list, so its own end walks nothing. Walking the world's
// list, then again at its end, then the colliders, went over memory the size of the field
// three times.
void PhysicsWorld::Impl::ReleaseQueries() {
  for (ColliderEntry& e : colliders) {
    if (!e.query) continue;
    if (btBroadphaseProxy* proxy = e.query->getBroadphaseHandle()) {
      e.query->setBroadphaseHandle(nullptr);
      btAlignedFree(proxy);
    }
    e.query.reset();
    if (!e.fixed && e.body == kNoBody) e.shape.reset();  // no body's compound may hold it
  }
  triggerWorld->getCollisionObjectArray().clear();
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

// ---- Membership

void PhysicsWorld::Add(Collider& collider) {
  Impl& w = *impl_;
  if (w.colliderSlots.Has(collider.handle())) return;
  uint32_t slot;
  if (!w.freeColliders.empty()) {
    slot = w.freeColliders.back();
    w.freeColliders.pop_back();
  } else {
    slot = static_cast<uint32_t>(w.colliders.size());
    w.colliders.emplace_back();
  }
  ColliderEntry& e = w.colliders[slot];
  e.handle = collider.handle();
  e.serial = w.nextSerial++;
  e.kind = KindOf(collider);
  w.colliderSlots.Set(collider.handle(), slot);
  collider.world_ = this;
  w.Link(slot, collider.transform());
  w.MarkDirty(slot);
}

void PhysicsWorld::Remove(Collider& collider) {
  impl_->RemoveCollider(collider);
}

void PhysicsWorld::Changed(const Collider& collider) {
  uint32_t slot = impl_->colliderSlots.Find(collider.handle());
  if (slot != kNoSlot) impl_->MarkDirty(slot);
}

void PhysicsWorld::Add(RigidBody& body) {
  Impl& w = *impl_;
  if (w.bodySlots.Has(body.handle())) return;
  uint32_t slot;
  if (!w.freeBodies.empty()) {
    slot = w.freeBodies.back();
    w.freeBodies.pop_back();
  } else {
    slot = static_cast<uint32_t>(w.bodies.size());
    w.bodies.emplace_back();
  }
  w.bodies[slot].handle = body.handle();
  w.bodySlots.Set(body.handle(), slot);
  // The colliders below may belong to it now.
  w.MarkSubtree(body.transform());
}

void PhysicsWorld::Remove(const RigidBody& body) {
  impl_->RemoveBody(body);
}

void PhysicsWorld::ComponentGone(Component& c) {
  // The handle names the component, so it is of the kind the book it is found in holds.
  if (impl_->colliderSlots.Has(c.handle())) impl_->RemoveCollider(static_cast<Collider&>(c));
  if (impl_->bodySlots.Has(c.handle())) impl_->RemoveBody(static_cast<const RigidBody&>(c));
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
  uint32_t slot = colliderSlots.Find(c.handle());
  if (slot == kNoSlot) return;
  ColliderEntry& e = colliders[slot];
  // Its contacts end here, silently; its reports still waiting are skipped (the serial is gone).
  contacts.Forget({e.serial, slot});
  e.serial = 0;
  e.leaving = true;
  colliderSlots.Erase(c.handle());
  Unlink(slot, c.transform());
  c.world_ = nullptr;
  leaving.push_back(slot);
}

void PhysicsWorld::Impl::RemoveBody(const RigidBody& body) {
  uint32_t slot = bodySlots.Find(body.handle());
  if (slot == kNoSlot) return;
  bodies[slot].leaving = true;
  bodySlots.Erase(body.handle());
  // Its colliders go to the next body up, or stand alone.
  MarkSubtree(body.transform());
}

// ---- What changed

void PhysicsWorld::Impl::MarkDirty(uint32_t slot) {
  ColliderEntry& e = colliders[slot];
  if (e.dirty) return;
  e.dirty = true;
  dirty.push_back(slot);
}

void PhysicsWorld::Impl::Moved(Transform& t) {
  for (uint32_t s = t.watchTag(); s != kNoSlot; s = colliders[s].nextOnObject) MarkDirty(s);
}

void PhysicsWorld::Impl::MarkSubtree(const Transform& root) {
  walk.clear();
  walk.push_back(&root);
  while (!walk.empty()) {
    const Transform* t = walk.back();
    walk.pop_back();
    if (t->watcher() == this) {
      for (uint32_t s = t->watchTag(); s != kNoSlot; s = colliders[s].nextOnObject) MarkDirty(s);
    }
    for (const Transform* child : t->children()) walk.push_back(child);
  }
}

void PhysicsWorld::Impl::Link(uint32_t slot, Transform& t) {
  colliders[slot].nextOnObject = t.watcher() == this ? t.watchTag() : kNoSlot;
  t.SetWatcher(this, slot);
}

void PhysicsWorld::Impl::Unlink(uint32_t slot, Transform& t) {
  if (t.watcher() != this) return;
  uint32_t next = colliders[slot].nextOnObject;
  colliders[slot].nextOnObject = kNoSlot;
  if (t.watchTag() == slot) {
    if (next == kNoSlot) {
      t.SetWatcher(nullptr, 0);
    } else {
      t.SetWatcher(this, next);
    }
    return;
  }
  for (uint32_t s = t.watchTag(); s != kNoSlot; s = colliders[s].nextOnObject) {
    if (colliders[s].nextOnObject == slot) {
      colliders[s].nextOnObject = next;
      return;
    }
  }
}

void PhysicsWorld::Impl::JoinBody(uint32_t slot, uint32_t body) {
  BodyEntry& b = bodies[body];
  b.members.insert(std::lower_bound(b.members.begin(), b.members.end(), slot), slot);
  b.membersChanged = true;
  colliders[slot].body = body;
}

void PhysicsWorld::Impl::LeaveBody(uint32_t slot) {
  ColliderEntry& e = colliders[slot];
  if (e.body == kNoBody) return;
  BodyEntry& b = bodies[e.body];
  auto it = std::lower_bound(b.members.begin(), b.members.end(), slot);
  if (it != b.members.end() && *it == slot) b.members.erase(it);
  b.membersChanged = true;
  e.body = kNoBody;
  e.solidInBody = false;
}

void PhysicsWorld::Impl::GatherFound(BodyEntry& b) {
  b.membersChanged = false;
  b.found.clear();
  for (uint32_t slot : b.members) {
    const ColliderEntry& e = colliders[slot];
    if (e.solidInBody) b.found.push_back({slot, e.serial, e.shape.get(), e.inBody});
  }
}

// ---- The step

void PhysicsWorld::PhysicsStep() {
  Impl& w = *impl_;
  w.SyncColliders();
  w.SyncBodies();
  w.Simulate();
  w.WriteBack();
  w.FollowBodies();
  w.FindOverlaps();
  w.Deliver();
}

size_t PhysicsWorld::colliderCount() const {
  return impl_->colliderSlots.size();
}
size_t PhysicsWorld::bodyCount() const {
  return impl_->bodySlots.size();
}
size_t PhysicsWorld::contactCount() const {
  return impl_->contacts.size();
}
size_t PhysicsWorld::lastStepRevisited() const {
  return impl_->revisited;
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
  uint32_t ia = impl_->colliderSlots.Find(a.handle());
  uint32_t ib = impl_->colliderSlots.Find(b.handle());
  if (ia == kNoSlot || ib == kNoSlot) return false;
  return impl_->contacts.Holds(impl_->colliders[ia].serial, impl_->colliders[ib].serial);
}

// ---- Colliders

Collider* PhysicsWorld::Impl::ColliderAt(ColliderKey k) const {
  if (k.slot >= colliders.size()) return nullptr;
  const ColliderEntry& e = colliders[k.slot];
  if (e.serial != k.serial || e.leaving) return nullptr;
  void* p = scene->slots().Get(e.handle, SlotTable::Kind::Component);
  return p ? static_cast<Collider*>(static_cast<Component*>(p)) : nullptr;
}

void PhysicsWorld::Impl::Retire(PooledShape shape) {
  if (shape) retired.push_back(std::move(shape));
}

uint32_t PhysicsWorld::Impl::FindBody(const Collider& c, Handle& owner,
                                      const Transform*& bodyTransform) const {
  owner = c.gameObject().handle();
  bodyTransform = nullptr;
  if (bodySlots.empty()) return kNoBody;
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject().components()) {
      if (&comp->type() != bodyType || !comp->enabled()) continue;
      uint32_t slot = bodySlots.Find(comp->handle());
      if (slot == kNoSlot) continue;
      owner = comp->handle();
      bodyTransform = t;
      return slot;
    }
  }
  return kNoBody;
}

void PhysicsWorld::Impl::Detach(ColliderEntry& e) {
  if (e.inTriggerWorld) triggerWorld->removeCollisionObject(e.query.get());
  if (e.inBodyWorld) bodyWorld->removeCollisionObject(e.fixed.get());
  e.inTriggerWorld = e.inBodyWorld = false;
}

void PhysicsWorld::Impl::Attach(ColliderEntry& e, uint32_t slot) {
  if (!e.size.touches || !e.shape) return;
  if (!e.query) {
    e.query = MakePooled<btCollisionObject>(objectPool);
    // Static to Bullet: it never checks their size or puts them to sleep; we move them.
    e.query->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  }
  e.query->setCollisionShape(e.shape.get());
  e.query->setWorldTransform(ToBt(e.pose));
  e.query->setUserIndex(static_cast<int>(slot));
  triggerWorld->addCollisionObject(e.query.get());
  e.inTriggerWorld = true;
  if (e.trigger || e.body != kNoBody) return;
  if (!e.fixed) {
    e.fixed = MakePooled<btCollisionObject>(objectPool);
    e.fixed->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  }
  e.fixed->setCollisionShape(e.shape.get());
  e.fixed->setWorldTransform(ToBt(e.pose));
  e.fixed->setUserIndex(static_cast<int>(slot));
  // Asleep, so the body world leaves its bounds alone until we move it.
  e.fixed->forceActivationState(ISLAND_SLEEPING);
  bodyWorld->addCollisionObject(e.fixed.get(), btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  e.inBodyWorld = true;
}

void PhysicsWorld::Impl::FreeCollider(uint32_t slot) {
  ColliderEntry& e = colliders[slot];
  LeaveBody(slot);
  Detach(e);
  Retire(std::move(e.shape));
  e = ColliderEntry{};
  freeColliders.push_back(slot);
}

void PhysicsWorld::Impl::SyncColliders() {
  for (uint32_t slot : leaving) FreeCollider(slot);
  leaving.clear();
  // In slot order, as a walk of every collider would meet them.
  std::sort(dirty.begin(), dirty.end());
  revisited = 0;
  for (uint32_t slot : dirty) {
    ColliderEntry& e = colliders[slot];
    if (!e.dirty) continue;  // freed above
    e.dirty = false;
    Collider* c = ColliderAt({e.serial, slot});
    if (!c) {
      LeaveBody(slot);
      continue;
    }
    ++revisited;
    UpdateCollider(slot, e, *c);
  }
  dirty.clear();
}

void PhysicsWorld::Impl::UpdateCollider(uint32_t slot, ColliderEntry& e, const Collider& c) {
  const Transform& t = c.transform();
  bool trigger = c.isTrigger;
  Pose pose = WorldPoseOf(c);
  ShapeSize size = Finite(pose) ? SizeOf(c, e.kind, t.lossyScale()) : NoShape(e.kind);
  Handle owner;
  const Transform* bodyTransform;
  uint32_t body = FindBody(c, owner, bodyTransform);
  uint32_t oldBody = e.body;

  bool reshaped = e.fresh || !(size == e.size);
  if (reshaped || trigger != e.trigger || !(owner == e.owner)) {
    // What it is changed: out of Bullet and back in, so the pairs are proposed afresh.
    Detach(e);
    if (reshaped) {
      Retire(std::move(e.shape));
      if (size.touches) e.shape = MakeShape(shapePool, size);
    }
    e.fresh = false;
    e.trigger = trigger;
    e.size = size;
    e.owner = owner;
    e.body = body;
    e.pose = pose;
    Attach(e, slot);
  } else if (!(pose == e.pose)) {
    e.pose = pose;
    if (e.inTriggerWorld) {
      e.query->setWorldTransform(ToBt(pose));
      triggerWorld->updateSingleAabb(e.query.get());
    }
    if (e.inBodyWorld) {
      e.fixed->setWorldTransform(ToBt(pose));
      bodyWorld->updateSingleAabb(e.fixed.get());
    }
  }
  if (body != oldBody) {
    e.body = oldBody;
    LeaveBody(slot);
    if (body != kNoBody) JoinBody(slot, body);
  }
  e.body = body;
  if (body == kNoBody) return;
  // Its part in the body's compound, which the body compares with what it was built from.
  e.solidInBody = !trigger && e.shape;
  if (e.solidInBody) e.inBody = PoseInBody(c, *bodyTransform);
  bodies[body].membersChanged = true;
}

void PhysicsWorld::Impl::FollowBodies() {
  for (const BodyEntry& b : bodies) {
    if (!b.rigid || b.mode != BodyMode::Simulated) continue;
    for (uint32_t slot : b.members) {
      ColliderEntry& e = colliders[slot];
      if (!e.inTriggerWorld) continue;
      const Collider* c = ColliderAt({e.serial, slot});
      if (!c) continue;
      Pose pose = WorldPoseOf(*c);
      if (pose == e.pose || !Finite(pose)) continue;
      e.pose = pose;
      e.query->setWorldTransform(ToBt(pose));
      triggerWorld->updateSingleAabb(e.query.get());
    }
  }
}

// ---- Overlaps and reports

void PhysicsWorld::Impl::FindOverlaps() {
  overlaps.clear();
  triggerBroadphase->calculateOverlappingPairs(triggerDispatcher.get());
  btBroadphasePairArray& pairs = triggerWorld->getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    btBroadphaseProxy* p0 = pairs[i].m_pProxy0;
    btBroadphaseProxy* p1 = pairs[i].m_pProxy1;
    // The broadphase drops pairs that drifted apart only now and then.
    if (!TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax)) continue;
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto s0 = static_cast<uint32_t>(o0->getUserIndex());
    auto s1 = static_cast<uint32_t>(o1->getUserIndex());
    const ColliderEntry& e0 = colliders[s0];
    const ColliderEntry& e1 = colliders[s1];
    if (!(e0.trigger || e1.trigger) || e0.owner == e1.owner) continue;
    TouchTest touch;
    triggerWorld->contactPairTest(o0, o1, touch);
    // Bounds overlap only proposes the pair; the shapes themselves must meet.
    if (!touch.touching) continue;
    ColliderKey k0{e0.serial, s0}, k1{e1.serial, s1};
    if (k1.serial < k0.serial) std::swap(k0, k1);
    overlaps.push_back({k0, k1});
  }
  std::sort(overlaps.begin(), overlaps.end(), [](const Overlap& x, const Overlap& y) {
    return x.a.serial != y.a.serial ? x.a.serial < y.a.serial : x.b.serial < y.b.serial;
  });
  contacts.Step(overlaps, reports);
}

void PhysicsWorld::Impl::Deliver() {
  // Callbacks may add, remove and move colliders; `reports` itself is left alone until the
  // next step, and each call checks again that both colliders are still the ones reported.
  for (size_t i = 0; i < reports.size(); ++i) {
    ContactReport r = reports[i];
    DeliverTo(r.event, r.a, r.b);
    DeliverTo(r.event, r.b, r.a);
  }
}

void PhysicsWorld::Impl::DeliverTo(ContactEvent event, ColliderKey self, ColliderKey other) {
  Collider* mine = ColliderAt(self);
  if (!mine || !Alive(other)) return;
  receivers.clear();
  for (const auto& comp : mine->gameObject().components()) receivers.push_back(comp->handle());
  for (size_t i = 0; i < receivers.size(); ++i) {
    Collider* theirs = ColliderAt(other);
    if (!theirs || !Alive(self)) return;
    void* p = scene->slots().Get(receivers[i], SlotTable::Kind::Component);
    if (!p) continue;
    Component& receiver = *static_cast<Component*>(p);
    scene->Guard(&receiver, [&] {
      switch (event) {
        case ContactEvent::Enter:
          receiver.OnTriggerEnter(*theirs);
          break;
        case ContactEvent::Stay:
          receiver.OnTriggerStay(*theirs);
          break;
        case ContactEvent::Exit:
          receiver.OnTriggerExit(*theirs);
          break;
      }
    });
  }
}

}  // namespace sc
