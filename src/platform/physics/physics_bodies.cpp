// PhysicsWorld's rigid bodies: one Bullet body each in the body world, built from the solid
// colliders found on it, integrated by our own rule and written back to its transform.
//
// One step of a simulated body, with no contacts (Bullet adds those in between):
//   v <- (v + (gravity + acceleration + force / mass) * dt + impulse / mass + velocityChange)
//        / (1 + drag * dt)
//   x <- x + v * dt
// so a fall from rest ends at gravity / drag and the tests can check the closed form.
#include <algorithm>
#include <cmath>

#include "platform/internal/physics_bullet.h"
#include "platform/physics/physics.h"

namespace sc {

namespace {

float SafeMass(float m) {
  return std::isfinite(m) ? std::max(m, 1e-7f) : 1.0f;
}
float SafeDrag(float d) {
  return std::isfinite(d) && d > 0 ? d : 0.0f;
}

}  // namespace

RigidBody* PhysicsWorld::Impl::BodyAt(const BodyEntry& b) const {
  if (b.leaving) return nullptr;
  void* p = scene->slots().Get(b.handle, SlotTable::Kind::Component);
  return p ? static_cast<RigidBody*>(static_cast<Component*>(p)) : nullptr;
}

void PhysicsWorld::Impl::DropBody(BodyEntry& b) {
  if (b.rigid && b.rigid->isInWorld()) bodyWorld->removeRigidBody(b.rigid.get());
  b.rigid.reset();
  b.shape.reset();
  b.built.clear();
}

void PhysicsWorld::Impl::Rebuild(uint32_t slot, BodyEntry& b, const Pose& pose, BodyMode mode,
                                 float mass) {
  DropBody(b);
  if (b.found.empty()) {
    b.shape = std::make_unique<btEmptyShape>();
  } else {
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.found.size()));
    for (const BodyChild& child : b.found) compound->addChildShape(ToBt(child.pose), child.shape);
    b.shape = std::move(compound);
  }
  btScalar m = mode == BodyMode::Simulated ? mass : 0;
  btVector3 inertia(0, 0, 0);
  if (m > 0) {
    // A body with no solid collider turns like a ball half a unit across.
    if (b.found.empty()) {
      inertia = btVector3(0.1f * m, 0.1f * m, 0.1f * m);
    } else {
      b.shape->calculateLocalInertia(m, inertia);
    }
  }
  btRigidBody::btRigidBodyConstructionInfo info(m, nullptr, b.shape.get(), inertia);
  info.m_startWorldTransform = ToBt(pose);
  b.rigid = std::make_unique<btRigidBody>(info);
  if (mode == BodyMode::Kinematic) {
    b.rigid->setCollisionFlags(b.rigid->getCollisionFlags() |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  // Never asleep: we set velocities by hand every step and Bullet would not notice.
  b.rigid->forceActivationState(DISABLE_DEACTIVATION);
  b.rigid->setUserIndex(static_cast<int>(slot));
  bodyWorld->addRigidBody(b.rigid.get());
  b.built = b.found;
  b.mode = mode;
  b.mass = mass;
  b.written = pose;
}

void PhysicsWorld::Impl::SyncBodies() {
  auto dt = static_cast<float>(scene->time().fixedDeltaTime);
  Vec3 gravity = scene->settings().gravity;
  if (!Finite(gravity)) gravity = {};
  simulatedBodies = 0;
  for (uint32_t slot = 0; slot < bodies.size(); ++slot) {
    BodyEntry& b = bodies[slot];
    if (b.leaving) {
      // Its colliders moved on in this step's SyncColliders; none may point here after.
      for (uint32_t member : b.members) {
        colliders[member].body = kNoBody;
        colliders[member].solidInBody = false;
      }
      DropBody(b);
      b = BodyEntry{};
      freeBodies.push_back(slot);
      continue;
    }
    if (b.handle.IsNull()) continue;
    RigidBody* rb = BodyAt(b);
    if (!rb) {
      DropBody(b);
      continue;
    }
    const Transform& t = rb->transform();
    Pose pose{t.position(), t.rotation()};
    b.before = pose;
    auto& motion = MotionOf(*rb);
    if (!Finite(pose)) {
      // Out of the simulation until the game puts it somewhere sane.
      DropBody(b);
      continue;
    }
    BodyMode mode = rb->isKinematic ? BodyMode::Kinematic : BodyMode::Simulated;
    float mass = SafeMass(rb->mass);
    if (b.membersChanged) GatherFound(b);
    if (!b.rigid || mode != b.mode || (mode == BodyMode::Simulated && mass != b.mass) ||
        b.found != b.built) {
      Rebuild(slot, b, pose, mode, mass);
    }
    if (!(pose == b.written)) {
      // Moved by the game: a kinematic body sweeps there (Bullet works out its velocity), a
      // simulated one is put there and keeps its velocity.
      b.rigid->setCenterOfMassTransform(ToBt(pose));
      b.written = pose;
    }
    if (mode == BodyMode::Kinematic) {
      motion = {};
      continue;
    }
    ++simulatedBodies;
    Vec3 v =
        motion.velocity +
        (gravity * (rb->useGravity ? 1.0f : 0.0f) + motion.acceleration + motion.force / mass) *
            dt +
        motion.impulse / mass + motion.velocityChange;
    v = v * (1.0f / (1.0f + SafeDrag(rb->drag) * dt));
    Vec3 w = motion.angularVelocity * (1.0f / (1.0f + SafeDrag(rb->angularDrag) * dt));
    motion = {};
    motion.velocity = v;
    motion.angularVelocity = w;
    b.rigid->setLinearVelocity(ToBt(v));
    b.rigid->setAngularVelocity(ToBt(w));
  }
  // Shapes retired by this step's colliders are no longer in any compound.
  retired.clear();
}

void PhysicsWorld::Impl::Simulate() {
  auto dt = static_cast<btScalar>(scene->time().fixedDeltaTime);
  if (simulatedBodies == 0) {
    // Nothing for Bullet to move or push. Kinematic bodies still note where they are, as a
    // step would, so one that stops reads at rest when a simulated body comes along.
    for (BodyEntry& b : bodies) {
      if (b.rigid && b.mode == BodyMode::Kinematic) b.rigid->saveKinematicState(dt);
    }
    return;
  }
  bodyWorld->stepSimulation(dt, 0, dt);
}

void PhysicsWorld::Impl::WriteBack() {
  for (BodyEntry& b : bodies) {
    if (!b.rigid || b.mode != BodyMode::Simulated) continue;
    RigidBody* rb = BodyAt(b);
    if (!rb) continue;
    auto& motion = MotionOf(*rb);
    Pose p = FromBt(b.rigid->getWorldTransform());
    Vec3 v = FromBt(b.rigid->getLinearVelocity());
    Vec3 w = FromBt(b.rigid->getAngularVelocity());
    if (!Finite(p) || !Finite(v) || !Finite(w)) {
      // Bullet lost it (forces beyond floats): back where it was, at rest.
      b.rigid->setCenterOfMassTransform(ToBt(b.before));
      b.rigid->setLinearVelocity(btVector3(0, 0, 0));
      b.rigid->setAngularVelocity(btVector3(0, 0, 0));
      motion.velocity = motion.angularVelocity = {};
      continue;
    }
    Transform& t = rb->transform();
    t.SetPosition(p.position);
    t.SetRotation(p.rotation);
    // What the transform reads now, which a parent's rounding may make a hair off Bullet's.
    b.written = {t.position(), t.rotation()};
    motion.velocity = v;
    motion.angularVelocity = w;
  }
}

}  // namespace sc
