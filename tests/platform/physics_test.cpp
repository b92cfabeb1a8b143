// Physics: the trigger matrix, how exact the overlap test is, contacts across enable flags,
// activation, destroys and callbacks that change the world, report order and determinism,
// rigid bodies against the closed form, forces, colliders that ride on bodies, scale.
#include "platform/physics/physics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/files/query_path.h"
#include "platform/files/query_write.h"
#include "platform/files/registry.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using Log = std::vector<std::string>;

// Writes every trigger report its object gets ("Zone.Enter(Crop)"), then runs a hook.
class TriggerProbe : public Component {
 public:
  // A probe without a log writes nothing. Rig::Probe points each probe at the rig's one log, so
  // lines from different objects stand in the order the calls came, and the tests can check that
  // order.
  Log* log = nullptr;
  // Called for each of the three events, after the line is written; it may change the world or
  // throw in the middle of a report.
  std::function<void(const std::string& event, Collider& other)> hook;

  void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
  void OnTriggerStay(Collider& other) override { Note("Stay", other); }
  void OnTriggerExit(Collider& other) override { Note("Exit", other); }

 private:
  void Note(const std::string& event, Collider& other) {
    // The line goes in before the hook runs, so a hook that throws or removes a collider still
    // leaves a trace of the call it came from. AFaultInOneCallbackLeavesTheOthersToRun counts on
    // this.
    if (log) log->push_back(name() + "." + event + "(" + other.name() + ")");
    if (hook) hook(event, other);
  }
};

// The order matters: the test of the world's end casts i % 3 to a Shape, and it treats crop 1 as a
// sphere because Sphere has the value 1.
enum class Shape { Box, Sphere, Capsule };
enum class Body { None, Simulated, Kinematic };

// Rig::Fixed gives this as the length of a frame, and the closed forms below use it as their dt,
// so the two must agree. A test that wants a frame without a fixed step passes 0.001 instead.
constexpr double kStep = 0.02;  // the default fixed step: one per frame

// A scene with probes on every object made through it.
class Rig {
 public:
  // Scene settings go in at construction: the fall test fills in its gravity first and builds the
  // rig from it.
  explicit Rig(SceneSettings settings = {})
      : w([](Registry& r) { r.Component<TriggerProbe>("TriggerProbe"); }, settings) {}

  // The position is local, so under a parent it is an offset: Bin, made at {0, 0, 0} under a cart
  // at x = 10, stands at x = 10. The object gets its probe here; colliders and bodies are added by
  // the caller afterwards.
  GameObject& Make(const std::string& name, Vec3 position = {}, GameObject* parent = nullptr) {
    GameObject& o = w.Object(name, parent);
    o.transform().SetLocalPosition(position);
    Probe(o);
    return o;
  }
  // Make has already put one probe on the object. Calling this again adds a second, and each event
  // of that object is then written twice.
  TriggerProbe& Probe(GameObject& o) {
    TriggerProbe& p = w.Add<TriggerProbe>(o);
    p.log = &log;
    return p;
  }
  // One size serves the three shapes: a box's edge, a sphere's diameter, or a capsule's diameter
  // with twice that as its length. Size 0.5 gives a capsule of radius 0.25 and height 1. The
  // settings are written after the collider has joined the object, and no step runs in between.
  Collider& Add(GameObject& o, Shape shape, bool trigger, float size = 1) {
    Collider* c = nullptr;
    switch (shape) {
      case Shape::Box: {
        auto& box = w.Add<BoxCollider>(o);
        box.size = {size, size, size};
        c = &box;
        break;
      }
      case Shape::Sphere: {
        auto& sphere = w.Add<SphereCollider>(o);
        sphere.radius = size / 2;
        c = &sphere;
        break;
      }
      case Shape::Capsule: {
        auto& capsule = w.Add<CapsuleCollider>(o);
        capsule.radius = size / 2;
        // The height takes in the round ends: a capsule of size 1 has height 2, and the bounds
        // test expects it to reach 1 each way from its centre.
        capsule.height = size * 2;
        c = &capsule;
        break;
      }
    }
    c->isTrigger = trigger;
    return *c;
  }
  // Gravity is off unless a test turns it on, so a simulated body stays where it was put while
  // triggers are checked. Body::None gives null; a caller that dereferences the result must ask
  // for one of the other two.
  RigidBody* AddBody(GameObject& o, Body body) {
    if (body == Body::None) return nullptr;
    auto& rb = w.Add<RigidBody>(o);
    rb.useGravity = false;
    rb.isKinematic = body == Body::Kinematic;
    return &rb;
  }
  // Runs this many frames of one fixed step each. The reports of all of them gather in the log
  // until Take.
  void Fixed(int steps = 1) { w.Step(steps, kStep); }
  // Hands the lines over and leaves the log empty, so the next check sees just what came after it.
  Log Take() { return std::exchange(log, {}); }
  // One fixed step, and what it reported.
  Log StepLog() {
    // Lines still waiting from earlier steps come out too, so a test that ran Fixed first calls
    // Take before it relies on this.
    Fixed();
    return Take();
  }
  PhysicsWorld& physics() { return w.scene->System<PhysicsWorld>(); }
  Scene& scene() { return *w.scene; }

  EngineWorld w;
  Log log;
};

// The two lines one touching pair gives in a step: a hears first, then b. Pass first the collider
// that joined the world first, because the tests compare the order as well as the content.
Log Both(const std::string& event, const std::string& a, const std::string& b) {
  return {a + "." + event + "(" + b + ")", b + "." + event + "(" + a + ")"};
}

// ---- The trigger matrix

struct Side {
  Shape shape;
  bool trigger;
  Body body;
};

// One pair of colliders and whether their meeting is reported. Each side is built alone on its own
// object, so a body belongs to just that side.
struct MatrixRow {
  const char* name;
  Side a, b;
  bool reports;
};

// Each row takes B through the whole course: apart, in, two steps of staying, out, and one step
// more. The rows with a trigger on at least one side report, whatever bodies are there; the rows
// with two solids stay silent, even where a body is simulated or both are kinematic.
TEST(PhysicsTriggers, MatrixReportsEnterStayExitWhenOneOfThePairIsATrigger) {
  const MatrixRow rows[] = {
      {"trigger-trigger", {Shape::Box, true, Body::None}, {Shape::Sphere, true, Body::None}, true},
      {"trigger-solid", {Shape::Box, true, Body::None}, {Shape::Capsule, false, Body::None}, true},
      {"trigger-simulated body",
       {Shape::Sphere, true, Body::None},
       {Shape::Box, false, Body::Simulated},
       true},
      {"trigger-kinematic body",
       {Shape::Capsule, true, Body::None},
       {Shape::Sphere, false, Body::Kinematic},
       true},
      {"trigger on a body-solid",
       {Shape::Box, true, Body::Simulated},
       {Shape::Box, false, Body::None},
       true},
      {"trigger on a kinematic body-trigger on a simulated one",
       {Shape::Sphere, true, Body::Kinematic},
       {Shape::Capsule, true, Body::Simulated},
       true},
      {"solid-solid", {Shape::Box, false, Body::None}, {Shape::Sphere, false, Body::None}, false},
      {"solid-simulated body",
       {Shape::Box, false, Body::None},
       {Shape::Sphere, false, Body::Simulated},
       false},
      {"kinematic body-kinematic body",
       {Shape::Capsule, false, Body::Kinematic},
       {Shape::Box, false, Body::Kinematic},
       false},
  };
  for (const MatrixRow& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig;
    GameObject& a = rig.Make("A");
    rig.Add(a, row.a.shape, row.a.trigger);
    rig.AddBody(a, row.a.body);
    GameObject& b = rig.Make("B", {5, 0, 0});
    rig.Add(b, row.b.shape, row.b.trigger);
    rig.AddBody(b, row.b.body);

    EXPECT_THAT(rig.StepLog(), IsEmpty());
    // Each shape reaches 0.5 from its centre along x, so centres 0.5 apart overlap by half a unit,
    // while at 5 apart there are 4 units of clear space. The result does not hang on rounding.
    b.transform().SetPosition({0.5f, 0, 0});
    Log enter = rig.StepLog();
    Log stay1 = rig.StepLog();
    Log stay2 = rig.StepLog();
    b.transform().SetPosition({5, 0, 0});
    Log exit = rig.StepLog();
    Log after = rig.StepLog();
    if (row.reports) {
      EXPECT_THAT(enter, ElementsAreArray(Both("Enter", "A", "B")));
      EXPECT_THAT(stay1, ElementsAreArray(Both("Stay", "A", "B")));
      EXPECT_THAT(stay2, ElementsAreArray(Both("Stay", "A", "B")));
      EXPECT_THAT(exit, ElementsAreArray(Both("Exit", "A", "B")));
    } else {
      EXPECT_THAT(enter, IsEmpty());
      EXPECT_THAT(stay1, IsEmpty());
      EXPECT_THAT(exit, IsEmpty());
    }
    // The exit is told once: a step after it brings nothing more for any row.
    EXPECT_THAT(after, IsEmpty());
    EXPECT_THAT(rig.w.FaultText(), IsEmpty());
  }
}

TEST(PhysicsTriggers, ReportsReachEveryComponentOfTheObjectAndNameTheOtherCollider) {
  Rig rig;
  GameObject& zone = rig.Make("Zone");
  rig.Add(zone, Shape::Box, true, 2);
  // The zone now has two probes, so its enter is written twice. Both of its lines come before the
  // crop's, since one side's components are told before the other side is.
  TriggerProbe& second = rig.Probe(zone);
  second.SetEnabled(false);  // disabled components hear their object's contacts all the same
  GameObject& crop = rig.Make("Crop");
  crop.SetTag("CornCubes");
  Collider& cropCollider = rig.Add(crop, Shape::Sphere, false);
  std::vector<const Collider*> seen;
  second.hook = [&](const std::string&, Collider& other) { seen.push_back(&other); };

  EXPECT_THAT(rig.StepLog(),
              ElementsAre("Zone.Enter(Crop)", "Zone.Enter(Crop)", "Crop.Enter(Zone)"));
  // The hook sits on the second probe alone, so one entry shows that the disabled probe was called
  // once and was handed the crop's own collider, not the zone's.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], &cropCollider);
  EXPECT_TRUE(seen[0]->gameObject().CompareTag("CornCubes"));
}

// An owner is the object itself when no body stands above the collider, and otherwise the object
// with the body. Crop covers the first case with two boxes on one object; Cart and its child Bin
// cover the second. The contact count must be 0 too, so such a pair is not merely kept quiet but
// is not held at all.
TEST(PhysicsTriggers, CollidersOfOneOwnerNeverTouchEachOther) {
  Rig rig;
  // A crop with a solid and a trigger box on one object, and no body.
  GameObject& crop = rig.Make("Crop");
  rig.Add(crop, Shape::Box, false);
  rig.Add(crop, Shape::Box, true);
  // A cart whose body carries a trigger on a child, inside the cart's own solid box.
  GameObject& cart = rig.Make("Cart", {10, 0, 0});
  rig.Add(cart, Shape::Box, false, 2);
  rig.AddBody(cart, Body::Simulated);
  GameObject& bin = rig.Make("Bin", {0, 0, 0}, &cart);
  rig.Add(bin, Shape::Sphere, true);

  rig.Fixed(3);
  EXPECT_THAT(rig.Take(), IsEmpty());
  EXPECT_EQ(rig.physics().contactCount(), 0u);
}

// The two shapes overlap throughout and nothing moves, so the flag alone brings the Enter and the
// Exit. Turning it off while they overlap is reported, unlike switching a collider off, which ends
// its contacts silently.
TEST(PhysicsTriggers, TurningATriggerFlagReportsLikeComingAndGoing) {
  Rig rig;
  GameObject& a = rig.Make("A");
  Collider& flag = rig.Add(a, Shape::Box, false);
  GameObject& b = rig.Make("B", {0.5f, 0, 0});
  rig.Add(b, Shape::Sphere, false);

  EXPECT_THAT(rig.StepLog(), IsEmpty());
  flag.isTrigger = true;
  EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Enter", "A", "B")));
  EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Stay", "A", "B")));
  flag.isTrigger = false;
  EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Exit", "A", "B")));
  EXPECT_THAT(rig.StepLog(), IsEmpty());
}

// ---- How exact the overlap test is

struct ShapeSpec {
  ShapeSpec(Shape shape_, float size_, Vec3 position_ = {}, Vec3 euler_ = {},
            Vec3 scale_ = {1, 1, 1}, int direction_ = 1, Vec3 center_ = {})
      : shape(shape_),
        size(size_),
        position(position_),
        euler(euler_),
        scale(scale_),
        direction(direction_),
        center(center_) {}
  Shape shape;
  // Passed to Rig::Add as its size, before the object's scale is applied.
  float size;  // box edge, sphere and capsule diameter (a capsule is twice as long)
  Vec3 position;
  Vec3 euler;
  Vec3 scale{1, 1, 1};
  // Read for capsules alone: 0 lies along x, 1 stands along y, and a value out of range such as 7
  // counts as y.
  int direction = 1;
  Vec3 center;
};

struct OverlapRow {
  const char* name;
  ShapeSpec a, b;
  bool touching;
};

// Both colliders are triggers without bodies, so a touch is reported and nothing pushes the shapes
// apart. Each row asks the world directly with InContact and also counts the lines: two for a
// touching pair, one per probe, and none otherwise.
TEST(PhysicsShapes, OverlapFollowsTheShapesNotTheirBoundingBoxes) {
  // The distances sit close to the limit. A box corner is at (0.5, 0.5): a sphere of radius 0.15
  // at (0.62, 0.62) is 0.170 from it and misses, though their bounds overlap, while at (0.6, 0.6)
  // it is 0.141 away and touches. A box turned 45 degrees reaches 0.707, so with a straight box it
  // meets below 1.207: 1.15 touches, 1.25 does not. The centre {1, 0, 0}, doubled and turned 90
  // degrees about z, lands at {0, 2, 0}, so the box reaches up to y = 3 and meets the sphere at
  // 2.9.
  const OverlapRow rows[] = {
      {"spheres just touching",
       {Shape::Sphere, 1, {}, {}},
       {Shape::Sphere, 1, {0.98f, 0, 0}, {}},
       true},
      {"spheres just apart",
       {Shape::Sphere, 1, {}, {}},
       {Shape::Sphere, 1, {1.02f, 0, 0}, {}},
       false},
      {"sphere off a box corner, bounds overlapping",
       {Shape::Box, 1, {}, {}},
       {Shape::Sphere, 0.3f, {0.62f, 0, 0.62f}, {}},
       false},
      {"sphere on a box edge",
       {Shape::Box, 1, {}, {}},
       {Shape::Sphere, 0.3f, {0.6f, 0, 0.6f}, {}},
       true},
      {"box turned 45 degrees reaches a sphere",
       {Shape::Box, 1, {}, {0, 45, 0}},
       {Shape::Sphere, 0.2f, {0.78f, 0, 0}, {}},
       true},
      {"box turned 45 degrees misses beside its corner",
       {Shape::Box, 1, {}, {0, 45, 0}},
       {Shape::Sphere, 0.2f, {0.6f, 0, 0.6f}, {}},
       false},
      {"boxes, one turned, corner in",
       {Shape::Box, 1, {}, {0, 0, 45}},
       {Shape::Box, 1, {1.15f, 0, 0}, {}},
       true},
      {"boxes, one turned, corner short",
       {Shape::Box, 1, {}, {0, 0, 45}},
       {Shape::Box, 1, {1.25f, 0, 0}, {}},
       false},
      {"capsule along x reaches along x",
       {Shape::Capsule, 0.5f, {}, {}, {1, 1, 1}, 0},
       {Shape::Sphere, 0.2f, {0.55f, 0, 0}, {}},
       true},
      {"capsule along x is thin across",
       {Shape::Capsule, 0.5f, {}, {}, {1, 1, 1}, 0},
       {Shape::Sphere, 0.2f, {0, 0.4f, 0}, {}},
       false},
      {"capsule direction out of range counts as y",
       {Shape::Capsule, 0.5f, {}, {}, {1, 1, 1}, 7},
       {Shape::Sphere, 0.2f, {0, 0.55f, 0}, {}},
       true},
      {"capsules side by side, touching",
       {Shape::Capsule, 0.5f, {}, {}},
       {Shape::Capsule, 0.5f, {0.45f, 0.5f, 0}, {}},
       true},
      {"capsules side by side, apart",
       {Shape::Capsule, 0.5f, {}, {}},
       {Shape::Capsule, 0.5f, {0.55f, 0.5f, 0}, {}},
       false},
      {"scaled sphere reaches twice as far",
       {Shape::Sphere, 1, {}, {}, {2, 2, 2}},
       {Shape::Sphere, 0.2f, {1.05f, 0, 0}, {}},
       true},
      {"box stretched along x only",
       {Shape::Box, 1, {}, {}, {2, 1, 1}},
       {Shape::Sphere, 0.2f, {1.05f, 0, 0}, {}},
       true},
      {"box stretched along x stays thin in y",
       {Shape::Box, 1, {}, {}, {2, 1, 1}},
       {Shape::Sphere, 0.2f, {0, 0.65f, 0}, {}},
       false},
      {"negative scale is a mirror, not a hole",
       {Shape::Box, 1, {}, {}, {-1, 1, 1}},
       {Shape::Sphere, 0.2f, {0.55f, 0, 0}, {}},
       true},
      {"centre moves the box",
       {Shape::Box, 1, {}, {}, {1, 1, 1}, 1, {0, 2, 0}},
       {Shape::Sphere, 0.2f, {0, 2, 0}, {}},
       true},
      {"centre moves the box away",
       {Shape::Box, 1, {}, {}, {1, 1, 1}, 1, {0, 2, 0}},
       {Shape::Sphere, 0.2f, {}, {}},
       false},
      {"centre turns and scales with the object",
       {Shape::Box, 1, {}, {0, 0, 90}, {2, 2, 2}, 1, {1, 0, 0}},
       {Shape::Sphere, 0.2f, {0, 2.9f, 0}, {}},
       true},
      {"small sphere deep inside a box",
       {Shape::Box, 4, {}, {}},
       {Shape::Sphere, 0.2f, {0.3f, 0, 0}, {}},
       true},
      {"small box deep inside a capsule",
       {Shape::Capsule, 2, {}, {}},
       {Shape::Box, 0.2f, {0, 0.5f, 0}, {}},
       true},
  };
  for (const OverlapRow& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig;
    Collider* colliders[2];
    // Same order as the colliders array, so index 0 is A and index 1 is B in both.
    const ShapeSpec* specs[2] = {&row.a, &row.b};
    for (int i = 0; i < 2; ++i) {
      const ShapeSpec& s = *specs[i];
      GameObject& o = rig.Make(i == 0 ? "A" : "B", s.position);
      o.transform().SetLocalEulerAngles(s.euler);
      o.transform().SetLocalScale(s.scale);
      Collider& c = rig.Add(o, s.shape, true, s.size);
      c.center = s.center;
      // The cast gives null for boxes and spheres, whose rows leave the direction at its default.
      if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) capsule->direction = s.direction;
      colliders[i] = &c;
    }
    rig.Fixed();
    EXPECT_EQ(rig.physics().InContact(*colliders[0], *colliders[1]), row.touching);
    EXPECT_EQ(rig.Take().size(), row.touching ? 2u : 0u);
  }
}

TEST(PhysicsShapes, WorldBoundsHoldTheTurnedAndScaledShape) {
  struct Row {
    const char* name;
    ShapeSpec spec;
    Vec3 center, extents;
  };
  // The extents are half sizes. The first box has halves {1, 1, 1}, scaled to {1, 0.5, 2}; a
  // quarter turn about y swaps x and z, giving {2, 0.5, 1}. A sphere cannot be stretched, so
  // radius 0.5 under scale {1, 3, 1} becomes 1.5 on each axis. A box scaled to zero keeps its
  // place and has no extent.
  const Row rows[] = {
      {"box turned a quarter about y",
       {Shape::Box, 2, {1, 2, 3}, {0, 90, 0}, {1, 0.5f, 2}},
       {1, 2, 3},
       {2, 0.5f, 1}},
      {"sphere takes the largest axis",
       {Shape::Sphere, 1, {}, {}, {1, 3, 1}},
       {},
       {1.5f, 1.5f, 1.5f}},
      {"capsule along x", {Shape::Capsule, 1, {}, {}, {1, 1, 1}, 0}, {}, {1, 0.5f, 0.5f}},
      {"centre offset is scaled",
       {Shape::Box, 1, {}, {}, {2, 2, 2}, 1, {1, 0, 0}},
       {2, 0, 0},
       {1, 1, 1}},
      {"scaled to zero holds nothing", {Shape::Box, 1, {4, 0, 0}, {}, {0, 0, 0}}, {4, 0, 0}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig;
    GameObject& o = rig.Make("A", row.spec.position);
    o.transform().SetLocalEulerAngles(row.spec.euler);
    o.transform().SetLocalScale(row.spec.scale);
    Collider& c = rig.Add(o, row.spec.shape, false, row.spec.size);
    c.center = row.spec.center;
    if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) capsule->direction = row.spec.direction;
    // Asked for before any step has run: the bounds must come from the transform and settings as
    // they are now, not from what a step left behind.
    Bounds b = c.WorldBounds();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(b.center[i], row.center[i], 1e-4f) << "axis " << i;
      EXPECT_NEAR(b.extents[i], row.extents[i], 1e-4f) << "axis " << i;
    }
  }
}

// The two shapes share one centre throughout, so only the scale decides whether they touch. Unlike
// switching a collider off, shrinking to nothing during a contact is reported as an Exit. One axis
// at zero is enough to take a shape out of the world's reach.
TEST(PhysicsShapes, ScaledToZeroTouchesNothingAndGrowingBackEnters) {
  struct Row {
    const char* name;
    bool scaleZone;  // else the crop
    Vec3 zero;
  };
  const Row rows[] = {
      {"zone scaled to zero", true, {0, 0, 0}},
      {"crop scaled to zero", false, {0, 0, 0}},
      {"crop flattened along one axis", false, {1, 0, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig;
    GameObject& zone = rig.Make("Zone");
    rig.Add(zone, Shape::Box, true, 2);
    GameObject& crop = rig.Make("Crop");
    rig.Add(crop, Shape::Sphere, false);
    rig.AddBody(crop, Body::Simulated);
    // The object whose scale the row changes; the other keeps its size for the whole test.
    Transform& shrunk = (row.scaleZone ? zone : crop).transform();

    shrunk.SetLocalScale(row.zero);
    EXPECT_THAT(rig.StepLog(), IsEmpty());
    shrunk.SetLocalScale({1, 1, 1});
    EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Enter", "Zone", "Crop")));
    // Shrinking away while enabled is leaving like any other.
    shrunk.SetLocalScale(row.zero);
    EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Exit", "Zone", "Crop")));
    EXPECT_THAT(rig.StepLog(), IsEmpty());
  }
}

// ---- Contacts across enable flags, activation and destroys

enum class Toggle { ZoneCollider, CropCollider, ZoneObject, CropObject };

// The four ways to take one side of the pair out of the world and bring it back: by the collider's
// own flag or by its whole object, for the zone or for the crop.
void Switch(Toggle t, Collider& zone, Collider& crop, bool on) {
  switch (t) {
    case Toggle::ZoneCollider:
      return zone.SetEnabled(on);
    case Toggle::CropCollider:
      return crop.SetEnabled(on);
    case Toggle::ZoneObject:
      return zone.gameObject().SetActive(on);
    case Toggle::CropObject:
      return crop.gameObject().SetActive(on);
  }
}

// Each row first builds a held contact, then breaks it without moving anything. No Exit comes, and
// when the collider returns the pair enters again instead of staying, even if it was off for no
// step at all.
TEST(PhysicsContacts, OffAndOnAroundABodyInsideEndsSilentlyAndEntersAfresh) {
  struct Row {
    const char* name;
    Toggle toggle;
    bool offForAStep;  // else off and on again before the next step
  };
  const Row rows[] = {
      {"zone collider off for a step", Toggle::ZoneCollider, true},
      {"zone collider off and on at once", Toggle::ZoneCollider, false},
      {"crop collider off for a step", Toggle::CropCollider, true},
      {"crop collider off and on at once", Toggle::CropCollider, false},
      {"zone object deactivated for a step", Toggle::ZoneObject, true},
      {"zone object deactivated and activated at once", Toggle::ZoneObject, false},
      {"crop object deactivated for a step", Toggle::CropObject, true},
      {"crop object deactivated and activated at once", Toggle::CropObject, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig;
    GameObject& zoneObject = rig.Make("Zone");
    Collider& zone = rig.Add(zoneObject, Shape::Box, true, 2);
    GameObject& cropObject = rig.Make("Crop");
    Collider& crop = rig.Add(cropObject, Shape::Sphere, false);
    rig.AddBody(cropObject, Body::Simulated);

    EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Enter", "Zone", "Crop")));
    EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Stay", "Zone", "Crop")));
    Switch(row.toggle, zone, crop, false);
    // The contact is gone as soon as the collider is off; no step is needed for it to end.
    EXPECT_FALSE(rig.physics().InContact(zone, crop));
    if (row.offForAStep) {
      EXPECT_THAT(rig.StepLog(), IsEmpty());
      EXPECT_THAT(rig.StepLog(), IsEmpty());
    }
    Switch(row.toggle, zone, crop, true);
    // The one that joined the world last hears last: a zone back on now comes second.
    bool zoneRejoined = row.toggle == Toggle::ZoneCollider || row.toggle == Toggle::ZoneObject;
    // Being switched off and on counts as joining anew. The zone was made first and normally hears
    // first; once it has rejoined, the crop is the older of the two and its line comes first.
    const char* first = zoneRejoined ? "Crop" : "Zone";
    const char* second = zoneRejoined ? "Zone" : "Crop";
    EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Enter", first, second)));
    EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Stay", first, second)));
    // The old contact left nothing behind: the pair is held once, not once for each time it
    // entered.
    EXPECT_EQ(rig.physics().contactCount(), 1u);
  }
}

TEST(PhysicsContacts, DestroyingMidContactReportsNothingAndLeavesNoCollider) {
  enum class Doomed { ZoneObject, CropObject, CropCollider, CropFromTheZonesStay };
  struct Row {
    const char* name;
    Doomed doomed;
    Log lastReports;  // of the step in which the destroy is asked for
  };
  const Row rows[] = {
      {"zone object", Doomed::ZoneObject, {}},
      {"crop object", Doomed::CropObject, {}},
      {"crop collider only", Doomed::CropCollider, {}},
      // The destroy waits for the frame's end, so the crop still hears this step's report.
      {"crop object, from the zone's stay", Doomed::CropFromTheZonesStay,
       Both("Stay", "Zone", "Crop")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig;
    GameObject& zoneObject = rig.Make("Zone");
    rig.Add(zoneObject, Shape::Box, true, 2);
    TriggerProbe& zoneProbe = *zoneObject.GetComponent<TriggerProbe>();
    GameObject& cropObject = rig.Make("Crop");
    Collider& crop = rig.Add(cropObject, Shape::Sphere, false);
    rig.AddBody(cropObject, Body::Simulated);
    EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Enter", "Zone", "Crop")));
    ASSERT_EQ(rig.physics().colliderCount(), 2u);

    // The first three rows ask for the destroy between frames, so a frame is still needed to carry
    // it out. The last asks from inside the step, so the frame that runs the step also ends with
    // the destroy.
    switch (row.doomed) {
      case Doomed::ZoneObject:
        rig.scene().Destroy(zoneObject);
        break;
      case Doomed::CropObject:
        rig.scene().Destroy(cropObject);
        break;
      case Doomed::CropCollider:
        rig.scene().Destroy(crop);
        break;
      case Doomed::CropFromTheZonesStay:
        zoneProbe.hook = [&](const std::string& event, Collider& other) {
          if (event == "Stay") rig.scene().Destroy(other.gameObject());
        };
        rig.Fixed();
        EXPECT_THAT(rig.Take(), ElementsAreArray(row.lastReports));
        break;
    }
    if (row.doomed != Doomed::CropFromTheZonesStay) rig.w.Step(1, 0.001);  // a frame with no step
    // One collider is left in each row: either the zone or the crop goes. The held contact must go
    // with it, and the three steps that follow must bring no late Exit.
    EXPECT_EQ(rig.physics().colliderCount(), 1u);
    EXPECT_EQ(rig.physics().contactCount(), 0u);
    rig.Fixed(3);
    EXPECT_THAT(rig.Take(), IsEmpty());
    EXPECT_THAT(rig.w.FaultText(), IsEmpty());
  }
}

// Zone touches A and B in the same step, and A's pair is told first. Its hook switches B off while
// B's Enter still waits, and both lines of that pair are dropped: B hears nothing, and nor does
// the zone about B.
TEST(PhysicsContacts, ACallbackThatRemovesAColliderSkipsItsWaitingReports) {
  Rig rig;
  GameObject& zone = rig.Make("Zone");
  rig.Add(zone, Shape::Box, true, 4);
  GameObject& a = rig.Make("A");
  rig.Add(a, Shape::Sphere, false);
  GameObject& b = rig.Make("B", {1, 0, 0});
  rig.Add(b, Shape::Sphere, false);
  zone.GetComponent<TriggerProbe>()->hook = [&](const std::string& event, Collider& other) {
    if (event == "Enter" && &other.gameObject() == &a) b.SetActive(false);
  };

  EXPECT_THAT(rig.StepLog(), ElementsAre("Zone.Enter(A)", "A.Enter(Zone)"));
  EXPECT_THAT(rig.StepLog(), ElementsAre("Zone.Stay(A)", "A.Stay(Zone)"));
  zone.GetComponent<TriggerProbe>()->hook = nullptr;
  // B never entered as far as the probes know, so it enters now, after the older pair's Stay
  // lines.
  b.SetActive(true);
  EXPECT_THAT(rig.StepLog(),
              ElementsAre("Zone.Stay(A)", "A.Stay(Zone)", "Zone.Enter(B)", "B.Enter(Zone)"));
}

TEST(PhysicsContacts, ACallbackThatTogglesAColliderLosesTheRestOfItsReport) {
  Rig rig;
  GameObject& zone = rig.Make("Zone");
  rig.Add(zone, Shape::Box, true, 2);
  GameObject& crop = rig.Make("Crop");
  rig.Add(crop, Shape::Sphere, false);
  // Lets the hook act a single time. Without it each new Enter would toggle the crop again, the
  // crop's half would be dropped each time, and the pair would never reach a Stay.
  bool once = true;
  zone.GetComponent<TriggerProbe>()->hook = [&](const std::string&, Collider& other) {
    if (!once) return;
    once = false;
    other.SetEnabled(false);
    other.SetEnabled(true);
  };

  // The crop came back as a new collider: its half of the old report is dropped, and the next
  // step sees it enter.
  EXPECT_THAT(rig.StepLog(), ElementsAre("Zone.Enter(Crop)"));
  EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Enter", "Zone", "Crop")));
  EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Stay", "Zone", "Crop")));
}

TEST(PhysicsContacts, AFaultInOneCallbackLeavesTheOthersToRun) {
  Rig rig;
  GameObject& zone = rig.Make("Zone");
  rig.Add(zone, Shape::Box, true, 2);
  // The probe has already written its line when this throws. The fault is kept with the object's
  // and the component's name, and the report goes on to the zone's second probe and then to the
  // crop.
  zone.GetComponent<TriggerProbe>()->hook = [](const std::string&, Collider&) {
    throw SceneFault("the zone fell over");
  };
  rig.Probe(zone);
  GameObject& crop = rig.Make("Crop");
  rig.Add(crop, Shape::Sphere, false);

  EXPECT_THAT(rig.StepLog(),
              ElementsAre("Zone.Enter(Crop)", "Zone.Enter(Crop)", "Crop.Enter(Zone)"));
  EXPECT_THAT(rig.w.FaultText(), HasSubstr("Zone:TriggerProbe.: the zone fell over"));
}

// Two overlapping zones and four crops: a crop made between the zones is the later collider of
// its pair with the first zone and the earlier of its pair with the second. Switching one
// collider off drops exactly its lines from the next step, the rest in the order they were;
// switched on again, its pairs enter after every older pair.
TEST(PhysicsContacts, RemovingOneColliderDropsOnlyItsContactsAndKeepsTheOrder) {
  struct Row {
    const char* name;
    const char* removed;
    // Seven pairs less those the removed collider is in: B is in 2, each zone in 4 (three crops
    // and the other zone), and D in 1, which leaves 5, 3, 3 and 6.
    size_t contactsLeft;
  };
  const Row rows[] = {
      {"a crop in both zones, later than one and earlier than the other", "B", 5},
      {"the first zone", "Zone1", 3},
      {"the last zone", "Zone2", 3},
      {"a crop in one zone only", "D", 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig;
    std::map<std::string, Collider*> colliders;
    // The order of the calls is the order the colliders join the world, which settles who hears
    // first in each pair. Crops are solid, so crops that met would not be counted or reported.
    auto make = [&](const char* name, float x, bool zone) {
      colliders[name] = &rig.Add(rig.Make(name, {x, 0, 0}), zone ? Shape::Box : Shape::Sphere, zone,
                                 zone ? 4.0f : 0.5f);
    };
    make("Zone1", 0, true);  // spans -2..2
    make("A", -1, false);
    make("B", 0, false);
    make("C", 1, false);
    make("D", 3, false);
    make("Zone2", 1.5f, true);  // spans -0.5..3.5
    // The first step's Enter lines are thrown away, so that the next step shows the settled order
    // as Stay lines.
    rig.Fixed();
    rig.Take();
    Log before = rig.StepLog();
    ASSERT_EQ(before.size(), 14u);  // 7 pairs: Zone1 with A, B, C, Zone2; Zone2 with B, C, D
    ASSERT_EQ(rig.physics().contactCount(), 7u);

    const std::string gone = row.removed;
    // True if the removed collider hears the line or is named in it. The dot and the brackets are
    // part of the match, so a longer name that merely begins or ends the same way does not count.
    auto mentions = [&](const std::string& line) {
      return line.rfind(gone + ".", 0) == 0 || line.ends_with("(" + gone + ")");
    };
    Log rest;
    Log entries;
    for (const std::string& line : before) {
      if (!mentions(line)) {
        rest.push_back(line);
      } else {
        // Turns a Stay line into the Enter line expected when the collider returns:
        // "Zone1.Stay(B)" is cut at the dot and at the bracket and becomes "Zone1.Enter(B)".
        entries.push_back(line.substr(0, line.find('.')) + ".Enter" + line.substr(line.find('(')));
      }
    }
    Collider& removed = *colliders[row.removed];
    removed.SetEnabled(false);
    // The count falls as soon as the collider is off, before any step has run.
    EXPECT_EQ(rig.physics().contactCount(), row.contactsLeft);
    size_t held = 0;  // pairs still in contact, the removed collider's not among them
    for (auto& [name, c] : colliders) {
      for (auto& [otherName, other] : colliders) {
        // The map is sorted by name, and the comparison takes each pair once and skips a collider
        // paired with itself.
        if (name < otherName && rig.physics().InContact(*c, *other)) ++held;
      }
    }
    EXPECT_EQ(held, row.contactsLeft);
    EXPECT_THAT(rig.StepLog(), ElementsAreArray(rest));

    removed.SetEnabled(true);
    // Entries come in pair order (joined last, it hears second), after every older pair.
    Log expected = rest;
    // Both lines of a pair name the removed collider, so the entries lie two by two. B was older
    // than Zone2, which gives "B.Enter(Zone2)" then "Zone2.Enter(B)"; after rejoining, B is the
    // youngest and these two change places. Its pair with Zone1 already has Zone1 first and stays
    // as it is.
    for (size_t i = 0; i < entries.size(); i += 2) {
      bool firstIsRemoved = entries[i].rfind(gone + ".", 0) == 0;
      expected.push_back(firstIsRemoved ? entries[i + 1] : entries[i]);
      expected.push_back(firstIsRemoved ? entries[i] : entries[i + 1]);
    }
    EXPECT_THAT(rig.StepLog(), ElementsAreArray(expected));
    EXPECT_EQ(rig.physics().contactCount(), 7u);
  }
}

// ---- Order and determinism

// Three crops made in the order X, Y, Z walk into a zone in the order Z, X, Y; one leaves and
// comes back. Reports follow first touch, not the order the crops were made.
Log WalkIntoTheZone() {
  // Returns the whole run as one list so that two runs can be compared line by line. Each call
  // builds its own rig, so nothing carries over from one run to the next.
  Rig rig;
  GameObject& zone = rig.Make("Zone");
  rig.Add(zone, Shape::Box, true, 2);
  GameObject* crops[3];
  const char* names[] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    // Starts the crops at x = 10, 13 and 16, clear of the zone, which spans -1 to 1, and of one
    // another.
    crops[i] = &rig.Make(names[i], {10.0f + 3 * i, 0, 0});
    rig.Add(*crops[i], i == 1 ? Shape::Capsule : Shape::Sphere, false, 0.5f);
  }
  Log all;
  auto step = [&] {
    rig.Fixed();
    Log l = rig.Take();
    // Marks where a step begins. Without it the list could not tell a report that came one step
    // late from one that came on time.
    all.push_back("--");
    all.insert(all.end(), l.begin(), l.end());
  };
  crops[2]->transform().SetPosition({0.2f, 0, 0});
  step();
  crops[0]->transform().SetPosition({-0.2f, 0, 0});
  step();
  crops[1]->transform().SetPosition({0, 0.2f, 0});
  step();
  step();
  crops[2]->transform().SetPosition({10, 0, 0});
  step();
  // Z was the first to touch, so its Stay and its Exit came first. After leaving it has lost that
  // place: its new Enter stands after X and Y.
  crops[2]->transform().SetPosition({0, -0.2f, 0});
  step();
  return all;
}

TEST(PhysicsOrder, ReportsComeInTheOrderPairsFirstTouchedAndRepeatExactly) {
  Log first = WalkIntoTheZone();
  EXPECT_THAT(first,
              ElementsAre("--", "Zone.Enter(Z)", "Z.Enter(Zone)", "--", "Zone.Stay(Z)",
                          "Z.Stay(Zone)", "Zone.Enter(X)", "X.Enter(Zone)", "--", "Zone.Stay(Z)",
                          "Z.Stay(Zone)", "Zone.Stay(X)", "X.Stay(Zone)", "Zone.Enter(Y)",
                          "Y.Enter(Zone)", "--", "Zone.Stay(Z)", "Z.Stay(Zone)", "Zone.Stay(X)",
                          "X.Stay(Zone)", "Zone.Stay(Y)", "Y.Stay(Zone)", "--", "Zone.Exit(Z)",
                          "Z.Exit(Zone)", "Zone.Stay(X)", "X.Stay(Zone)", "Zone.Stay(Y)",
                          "Y.Stay(Zone)", "--", "Zone.Stay(X)", "X.Stay(Zone)", "Zone.Stay(Y)",
                          "Y.Stay(Zone)", "Zone.Enter(Z)", "Z.Enter(Zone)"));
  // The same moves in a fresh world must give the same lines in the same order.
  EXPECT_EQ(WalkIntoTheZone(), first);
}

// ---- Rigid bodies

struct FallRow {
  const char* name;
  float drag;
  float mass;
  bool useGravity;
  Vec3 gravity;
};

// The state after 100 steps is checked twice: closely against the exact sum of the discrete steps,
// then loosely against the continuous fall. Mass appears in neither formula, so the rows with mass
// 40 and mass 0 must fall like those with mass 1.
TEST(PhysicsBodies, AFallFollowsTheClosedFormWithAndWithoutDrag) {
  const FallRow rows[] = {
      {"no drag", 0, 1, true, {0, -9.81f, 0}},
      {"light drag", 0.5f, 1, true, {0, -9.81f, 0}},
      {"heavy drag", 3, 1, true, {0, -9.81f, 0}},
      {"heavy drag, heavy body", 3, 40, true, {0, -9.81f, 0}},
      {"mass zero falls like any other", 0.5f, 0, true, {0, -9.81f, 0}},
      {"the scene's own gravity, sideways", 1, 1, true, {2, 0, 0}},
      {"gravity off", 1, 1, false, {0, -9.81f, 0}},
  };
  const int n = 100;
  const double dt = kStep;
  for (const FallRow& row : rows) {
    SCOPED_TRACE(row.name);
    SceneSettings settings;
    settings.gravity = row.gravity;
    Rig rig(settings);
    GameObject& o = rig.Make("Crate", {0, 100, 0});
    rig.Add(o, Shape::Sphere, false);
    RigidBody& body = *rig.AddBody(o, Body::Simulated);
    body.useGravity = row.useGravity;
    body.drag = row.drag;
    body.mass = row.mass;
    rig.Fixed(n);

    // Discrete: v[i+1] = (v[i] + g dt) / (1 + k dt), x[i+1] = x[i] + v[i+1] dt, from rest.
    double k = row.drag, a = 1 / (1 + k * dt);
    for (int axis = 0; axis < 3; ++axis) {
      double g = row.useGravity ? row.gravity[axis] : 0;
      double v, x;
      // Without drag a is 1, and the formula below would divide by k and by 1 - a, both zero; that
      // case needs its own sum.
      if (k == 0) {
        v = g * dt * n;
        // Step i adds g * dt * dt * i, and 1 + 2 + ... + n is n(n + 1) / 2. For g = -9.81 and 100
        // steps of 0.02 this is -9.81 * 0.0004 * 5050 = -19.82, against -19.62 for the continuous
        // fall over 2 seconds.
        x = g * dt * dt * n * (n + 1) / 2;
      } else {
        // The speed at which the step's rule changes nothing more: v = (v + g dt) / (1 + k dt)
        // gives v = g / k. With drag 3 that is -3.27.
        double terminal = g / k;
        // The distance from the terminal speed shrinks by the factor a in each step, starting from
        // rest.
        v = terminal * (1 - std::pow(a, n));
        // Sums the velocities after steps 1 to n, times dt: n times the terminal speed, less the
        // geometric series a + a^2 + ... + a^n scaled by it.
        x = dt * (n * terminal - terminal * a * (1 - std::pow(a, n)) / (1 - a));
      }
      double start = axis == 1 ? 100 : 0;
      // The tolerance grows with the value, since the body works in floats and its rounding error
      // grows with what it holds. The 1 keeps some room on axes where nothing moves.
      EXPECT_NEAR(body.velocity()[axis], v, 1e-3 * (1 + std::fabs(v))) << "axis " << axis;
      EXPECT_NEAR(o.transform().position()[axis], start + x, 1e-3 * (1 + std::fabs(x)))
          << "axis " << axis;
      // And the continuous fall it stands for, to within the step's own error.
      double t = n * dt;
      double vc = k == 0 ? g * t : g / k * (1 - std::exp(-k * t));
      double xc = k == 0 ? g * t * t / 2 : g / k * (t - (1 - std::exp(-k * t)) / k);
      // Five per cent covers the gap between stepping and the smooth curve; the small constant is
      // for axes where the expected value is zero.
      EXPECT_NEAR(body.velocity()[axis], vc, 0.05 * std::fabs(vc) + 1e-4) << "axis " << axis;
      EXPECT_NEAR(o.transform().position()[axis], start + xc, 0.05 * std::fabs(xc) + 1e-4)
          << "axis " << axis;
    }
  }
}

// A push of 4 on mass 2, told apart by whether mass and step length count. Force uses both, 4 / 2
// * 0.02 = 0.04; Acceleration leaves out the mass, 0.08; Impulse leaves out the step, 2;
// VelocityChange leaves out both, 4.
TEST(PhysicsBodies, ForceModesChangeTheVelocityOnceEach) {
  enum class When { Live, BeforeItsObjectIsActive, OnAKinematicBody };
  struct Row {
    const char* name;
    ForceMode mode;
    When when;
    float velocityX;  // after the step, for a push of 4 on a body of mass 2
  };
  const Row rows[] = {
      {"force, over one step", ForceMode::Force, When::Live, 4.0f / 2 * kStep},
      {"acceleration, over one step", ForceMode::Acceleration, When::Live, 4.0f * kStep},
      {"impulse", ForceMode::Impulse, When::Live, 4.0f / 2},
      {"velocity change", ForceMode::VelocityChange, When::Live, 4.0f},
      {"force given before the body's object is active", ForceMode::Force,
       When::BeforeItsObjectIsActive, 4.0f / 2 * kStep},
      {"a kinematic body drops it", ForceMode::Impulse, When::OnAKinematicBody, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig;
    GameObject& o = rig.Make("Popcorn");
    rig.Add(o, Shape::Sphere, false);
    RigidBody& body =
        *rig.AddBody(o, row.when == When::OnAKinematicBody ? Body::Kinematic : Body::Simulated);
    body.mass = 2;
    // The object goes inactive before the step and comes back after the push, so the force has to
    // be kept until the body is in the simulation again.
    if (row.when == When::BeforeItsObjectIsActive) o.SetActive(false);
    rig.Fixed();
    body.AddForce({4, 0, 0}, row.mode);
    if (row.when == When::BeforeItsObjectIsActive) o.SetActive(true);
    rig.Fixed();
    EXPECT_NEAR(body.velocity().x, row.velocityX, 1e-5f);
    // The position moves by the velocity the push has just given, in the same step. A body that
    // moved first and took the push afterwards would still be at 0.
    EXPECT_NEAR(o.transform().position().x, row.velocityX * kStep, 1e-6f);
    rig.Fixed();
    // A further step must leave the velocity alone: a force still held would double the first
    // row's 0.04 to 0.08.
    EXPECT_NEAR(body.velocity().x, row.velocityX, 1e-5f) << "a push acts once";
  }
}

TEST(PhysicsBodies, AngularDragSlowsATurnByTheSameRule) {
  Rig rig;
  GameObject& o = rig.Make("Wheel");
  rig.Add(o, Shape::Sphere, false);
  RigidBody& body = *rig.AddBody(o, Body::Simulated);
  body.angularDrag = 2;
  body.SetAngularVelocity({0, 3, 0});
  const int n = 25;
  rig.Fixed(n);
  // Each step divides the spin by 1 + 2 * 0.02 = 1.04; after 25 steps about 0.375 of it is left,
  // so 3 has become about 1.13.
  EXPECT_NEAR(body.angularVelocity().y, 3 * std::pow(1 / (1 + 2 * kStep), n), 1e-3);
  // The spin must reach the transform as well. The turn adds up to about 0.94 radians, near 54
  // degrees, so the limit of 30 is a loose one.
  EXPECT_GT(Angle(o.transform().rotation(), Quat::Identity()), 30.0f);
}

TEST(PhysicsBodies, ABodyTheGameMovesGoesOnFromThereWithItsVelocity) {
  Rig rig;
  GameObject& o = rig.Make("Cube", {0, 10, 0});
  rig.Add(o, Shape::Box, false);
  RigidBody& body = *rig.AddBody(o, Body::Simulated);
  body.SetVelocity({1, 0, 0});
  rig.Fixed(5);
  // A position written by the game wins over the one the simulation held, while the velocity is
  // kept: one step on, x is -3 + 1 * 0.02 = -2.98. Gravity is off, so y stays at 20.
  o.transform().SetPosition({-3, 20, 0});
  rig.Fixed();
  EXPECT_NEAR(o.transform().position().x, -3 + kStep, 1e-5f);
  EXPECT_NEAR(o.transform().position().y, 20, 1e-5f);
  EXPECT_NEAR(body.velocity().x, 1, 1e-5f);
}

// Each row first lets the cube gather speed, then takes its body out in a different way. Three of
// them must leave it hanging exactly where it was; the last puts it back, and it has to begin its
// fall again with no speed.
TEST(PhysicsBodies, ABodyLeavingTheSimulationStopsWhereItIs) {
  enum class Leave { DisableBody, DestroyBody, MakeKinematic, DeactivateAndBack };
  struct Row {
    const char* name;
    Leave leave;
  };
  const Row rows[] = {
      {"body disabled", Leave::DisableBody},
      {"body destroyed", Leave::DestroyBody},
      {"made kinematic", Leave::MakeKinematic},
      {"object deactivated and back: falls again from rest", Leave::DeactivateAndBack},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig;
    GameObject& o = rig.Make("Cube", {0, 10, 0});
    rig.Add(o, Shape::Box, false);
    RigidBody& body = *rig.AddBody(o, Body::Simulated);
    body.useGravity = true;
    rig.Fixed(10);
    // Ten steps of gravity give about -1.96, so there is real speed to lose; without it the checks
    // below would prove little.
    ASSERT_LT(body.velocity().y, -1.5f);
    switch (row.leave) {
      case Leave::DisableBody:
        body.SetEnabled(false);
        break;
      case Leave::DestroyBody:
        rig.scene().Destroy(body);
        break;
      case Leave::MakeKinematic:
        body.isKinematic = true;
        break;
      case Leave::DeactivateAndBack:
        o.SetActive(false);
        o.SetActive(true);
        break;
    }
    rig.w.Step(1, 0.001);  // a frame with no fixed step, for the destroy to happen
    float y = o.transform().position().y;
    rig.Fixed(5);
    if (row.leave == Leave::DeactivateAndBack) {
      // From rest: five steps of the fall.
      EXPECT_NEAR(o.transform().position().y, y - 9.81f * kStep * kStep * 15, 1e-4f);
    } else {
      EXPECT_EQ(o.transform().position().y, y);
      // After the destroy the reference no longer names a live body, so its velocity is not read
      // for that row.
      if (row.leave != Leave::DestroyBody) {
        EXPECT_EQ(body.velocity().y, 0);
      }
    }
    // The collider outlives its body: the cube stays in the world as a shape in each row.
    EXPECT_EQ(rig.physics().colliderCount(), 1u);
  }
}

TEST(PhysicsBodies, ACopyOfAMovingBodyStartsAtRestAndJoinsTheWorld) {
  Rig rig;
  GameObject& o = rig.Make("Cube");
  rig.Add(o, Shape::Box, false);
  RigidBody& body = *rig.AddBody(o, Body::Simulated);
  body.SetVelocity({2, 0, 0});
  rig.Fixed();
  // Copied while the original moves at 2 along x. The settings come along but the velocity does
  // not, and the copy's collider and body are counted at once, before any step.
  GameObject& copy = rig.scene().Instantiate(o, Vec3{0, 5, 0}, Quat::Identity());
  RigidBody& copied = *copy.GetComponent<RigidBody>();
  EXPECT_EQ(copied.velocity(), Vec3{});
  EXPECT_EQ(rig.physics().colliderCount(), 2u);
  EXPECT_EQ(rig.physics().bodyCount(), 2u);
  rig.Fixed();
  EXPECT_NEAR(copy.transform().position().x, 0, 1e-6f);
  // The original goes on undisturbed: two steps at speed 2 make 4 * kStep = 0.08.
  EXPECT_NEAR(o.transform().position().x, 4 * kStep, 1e-5f);
}

TEST(PhysicsBodies, VelocitiesAndForcesThatAreNotNumbersAreSceneFaults) {
  Rig rig;
  GameObject& o = rig.Make("Cube");
  RigidBody& body = *rig.AddBody(o, Body::Simulated);
  float nan = std::nanf("");
  EXPECT_THROW(body.SetVelocity({nan, 0, 0}), SceneFault);
  EXPECT_THROW(body.SetAngularVelocity({0, INFINITY, 0}), SceneFault);
  EXPECT_THROW(body.AddForce({0, 0, nan}, ForceMode::Impulse), SceneFault);
  // A step after the refused calls shows that nothing of them was kept: the body has no velocity
  // and no push waiting.
  rig.Fixed();
  EXPECT_EQ(body.velocity(), Vec3{});
}

// A crate falls onto a floor with a sensor on a child. The sensor rides with the crate through
// a zone; the crate's own box never reports its floor or its own sensors.
TEST(PhysicsBodies, ChildCollidersRideTheirBodyAndItRestsOnTheFloor) {
  Rig rig;
  // One unit thick with its centre at -0.5, so its top lies at y = 0 and the crate, of edge 1,
  // comes to rest with its centre at 0.5.
  GameObject& floor = rig.Make("Floor", {0, -0.5f, 0});
  auto& floorBox = rig.w.Add<BoxCollider>(floor);
  floorBox.size = {20, 1, 20};
  // Spans y from 1.3 to 1.7 and x from 1.5 to 2.5: in the sensor's way down, but clear of the
  // crate, which reaches just to x = 0.5.
  GameObject& zone = rig.Make("Zone", {2, 1.5f, 0});
  auto& zoneBox = rig.w.Add<BoxCollider>(zone);
  zoneBox.size = {1, 0.4f, 1};
  zoneBox.isTrigger = true;

  GameObject& crate = rig.Make("Crate", {0, 3, 0});
  rig.Add(crate, Shape::Box, false);
  RigidBody& body = *rig.AddBody(crate, Body::Simulated);
  body.useGravity = true;
  GameObject& sensor = rig.Make("Sensor", {2, 0, 0}, &crate);
  rig.Add(sensor, Shape::Sphere, true, 0.4f);
  // Lies within the crate's own box and shares its owner, so it must stay silent. When the crate
  // rests, its lowest point is at 0.2, above the floor, so it has no contact to report there
  // either.
  GameObject& inner = rig.Make("Inner", {}, &crate);
  rig.Add(inner, Shape::Sphere, true, 0.6f);

  int enters = 0, exits = 0;
  sensor.GetComponent<TriggerProbe>()->hook = [&](const std::string& event, Collider& other) {
    EXPECT_EQ(&other, zone.GetComponent<Collider>());
    if (event == "Enter") {
      ++enters;
      // The zone's middle, plus its half height, plus the sensor's radius: first touch is at y =
      // 1.9. The crate has fallen 1.1 by then and moves about 0.09 a step, which the tolerance
      // takes in.
      EXPECT_NEAR(sensor.transform().position().y, 1.5f + 0.2f + 0.2f, 0.15f);
    }
    if (event == "Exit") ++exits;
  };
  // Two seconds, while the fall of 2.5 units takes about 0.7: the crate has time to land and
  // settle, and the sensor ends at y = 0.5, well below the zone.
  rig.Fixed(100);

  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  // Only the sensor and the zone hear anything, and only of each other.
  for (const std::string& line : rig.Take()) {
    bool sensorHears = line.rfind("Sensor.", 0) == 0 && line.ends_with("(Zone)");
    bool zoneHears = line.rfind("Zone.", 0) == 0 && line.ends_with("(Sensor)");
    EXPECT_TRUE(sensorHears || zoneHears) << line;
  }
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(body.velocity().y, 0, 0.05f);
  // The child keeps its offset of 2 along x even after the crate has hit the floor; a tilted or
  // drifting child would show here.
  Vec3 offset = sensor.transform().position() - crate.transform().position();
  EXPECT_NEAR(offset.x, 2, 1e-3f);
  EXPECT_NEAR(offset.y, 0, 1e-3f);
  EXPECT_THAT(rig.w.FaultText(), IsEmpty());
}

TEST(PhysicsBodies, AKinematicBodyFollowsItsTransformAndCarriesItsColliders) {
  Rig rig;
  GameObject& zone = rig.Make("Zone", {5, 0, 0});
  rig.Add(zone, Shape::Box, true);
  GameObject& tool = rig.Make("Tool");
  // The body sits on an object without a collider of its own; the blade on the child belongs to it
  // and has to be carried along.
  rig.AddBody(tool, Body::Kinematic);
  GameObject& blade = rig.Make("Blade", {0, 0, 0}, &tool);
  rig.Add(blade, Shape::Box, false, 0.5f);

  EXPECT_THAT(rig.StepLog(), IsEmpty());
  tool.transform().SetPosition({5, 0, 0});
  EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Enter", "Zone", "Blade")));
  // The step leaves the transform exactly where the game put it; the simulation does not move a
  // kinematic body.
  EXPECT_EQ(tool.transform().position().x, 5);
}

// A paddle the game moves at 5 units a second sweeps a resting ball ahead of it: the ball takes
// the paddle's speed, not only a nudge out of the overlap.
TEST(PhysicsBodies, AKinematicBodyTheGameMovesPushesWithItsOwnSpeed) {
  Rig rig;
  GameObject& paddle = rig.Make("Paddle", {-2, 0, 0});
  rig.Add(paddle, Shape::Box, false);
  rig.AddBody(paddle, Body::Kinematic);
  GameObject& ball = rig.Make("Ball");
  rig.Add(ball, Shape::Sphere, false);
  RigidBody& body = *rig.AddBody(ball, Body::Simulated);
  const float speed = 5;
  for (int i = 1; i <= 30; ++i) {
    // Moves 0.1 before each step, which at 0.02 a step is 5 units a second. The faces meet when
    // the paddle's centre is at -1, after ten steps; the other twenty push the ball, and the
    // paddle ends at x = 1.
    paddle.transform().SetPosition({-2 + speed * static_cast<float>(kStep) * i, 0, 0});
    rig.Fixed();
  }
  EXPECT_NEAR(body.velocity().x, speed, 0.5f);
  // Ahead of the paddle, not pressed into it.
  EXPECT_GT(ball.transform().position().x, paddle.transform().position().x + 0.9f);
  EXPECT_NEAR(ball.transform().position().y, 0, 1e-3f);
}

// A kinematic body moved with nothing simulated about, then stopped: it reads at rest when a
// ball comes along, so the ball is not swept off at the speed it once had.
TEST(PhysicsBodies, AKinematicBodyThatStoppedDoesNotPushWithItsOldSpeed) {
  Rig rig;
  GameObject& paddle = rig.Make("Paddle", {-2, 0, 0});
  rig.Add(paddle, Shape::Box, false);
  rig.AddBody(paddle, Body::Kinematic);
  for (int i = 1; i <= 10; ++i) {
    paddle.transform().SetPosition({-2 + 0.1f * static_cast<float>(i), 0, 0});
    rig.Fixed();
  }
  // Two steps without a move, with no simulated body in the scene yet, are what must bring the
  // paddle's speed of 5 back to rest.
  rig.Fixed(2);
  // The paddle stopped at about x = -1, so the ball is set down just touching its face. A speed
  // left over from the moves would reach it at once.
  GameObject& ball = rig.Make("Ball", {paddle.transform().position().x + 1.0f, 0, 0});
  rig.Add(ball, Shape::Sphere, false);
  RigidBody& body = *rig.AddBody(ball, Body::Simulated);
  rig.Fixed(5);
  EXPECT_LT(std::fabs(body.velocity().x), 0.5f);
}

// ---- What a step looks at again: only colliders that moved or changed

// Each way a collider can come into reach while the rest of the scene stands still: the world
// must hear of it, whichever object the change was made on and however it was made.
TEST(PhysicsChanges, EveryWayOfComingIntoReachIsNoticed) {
  // Handles to the pieces of the scene, so that each row's action can change one link of the
  // chain: the collider, its object, or an object above it.
  struct Layout {
    GameObject *zoneParent, *zone, *far, *parent, *crop;
    SphereCollider* zoneSphere;
    BoxCollider* cropBox;
  };
  struct Row {
    const char* name;
    std::function<void(Rig&, Layout&)> action;
  };
  // Each change closes the gap of 11 between the centres. A crop moved to -11 under Parent stands
  // at -6; turned 180 degrees about Far it goes from 5.5 to -5.5; a box stretched to 24 reaches 12
  // to the left, down to -6.5; a zone of radius 11 reaches from -5.5 to 5.5.
  const Row rows[] = {
      {"the crop moved itself",
       [](Rig&, Layout& s) {
         s.crop->transform().SetLocalPosition({-11, 0, 0});
       }},
      {"the crop's parent moved",
       [](Rig&, Layout& s) {
         s.parent->transform().SetLocalPosition({-6, 0, 0});
       }},
      {"the crop's grandparent moved",
       [](Rig&, Layout& s) {
         s.far->transform().Translate({-11, 0, 0});
       }},
      {"the crop's grandparent turned it round",
       [](Rig&, Layout& s) {
         s.far->transform().SetLocalEulerAngles({0, 180, 0});
       }},
      {"the crop was stretched",
       [](Rig&, Layout& s) {
         s.crop->transform().SetLocalScale({24, 1, 1});
       }},
      {"the zone's parent carried the zone over",
       [](Rig&, Layout& s) {
         s.zoneParent->transform().SetPosition({11, 0, 0});
       }},
      {"the zone's radius grew", [](Rig&, Layout& s) { s.zoneSphere->radius = 11; }},
      {"the zone's centre moved onto it",
       [](Rig&, Layout& s) {
         s.zoneSphere->center = {11, 0, 0};
       }},
      {"the crop's box grew",
       [](Rig&, Layout& s) {
         s.cropBox->size = {24, 1, 1};
       }},
      {"a script wrote the crop's box size",
       [](Rig& rig, Layout&) {
         std::string error;
         // Here the size is written through a path and the registry instead of by assigning the
         // field; the world has to notice it all the same.
         auto path = ParseQueryPath("Far/Parent/Crop:BoxCollider.size", rig.w.registry, &error);
         ASSERT_TRUE(path) << error;
         EXPECT_EQ(WriteQuery(rig.scene(), *path, Json::array({24, 1, 1}), "value"), "");
       }},
      {"the crop went under the zone, keeping its local place",
       [](Rig&, Layout& s) { s.crop->transform().SetParent(&s.zone->transform(), false); }},
      {"moved while its object was inactive, then activated",
       [](Rig&, Layout& s) {
         s.crop->SetActive(false);
         s.parent->transform().SetLocalPosition({-6, 0, 0});
         s.crop->SetActive(true);
       }},
      {"moved while its collider was off, then on",
       [](Rig&, Layout& s) {
         s.cropBox->SetEnabled(false);
         s.crop->transform().SetLocalPosition({-11, 0, 0});
         s.cropBox->SetEnabled(true);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig;
    Layout s{};
    // The zone, half a unit across, stands at x = -5.5; the crop's box at x = 5.5, two levels
    // down: Far at the origin, Parent 5 along, the crop half a unit further.
    s.zoneParent = &rig.Make("ZoneParent");
    s.zone = &rig.Make("Zone", {-5.5f, 0, 0}, s.zoneParent);
    s.zoneSphere = &static_cast<SphereCollider&>(rig.Add(*s.zone, Shape::Sphere, true, 1));
    s.far = &rig.Make("Far");
    s.parent = &rig.Make("Parent", {5, 0, 0}, s.far);
    s.crop = &rig.Make("Crop", {0.5f, 0, 0}, s.parent);
    s.cropBox = &static_cast<BoxCollider&>(rig.Add(*s.crop, Shape::Box, false, 1));
    EXPECT_THAT(rig.StepLog(), IsEmpty());
    rig.Fixed(2);  // settled: nothing left to look at
    // With nothing left to look at, whatever the next step finds must come from the row's action
    // and not from work still waiting.
    EXPECT_EQ(rig.physics().lastStepRevisited(), 0u);

    row.action(rig, s);
    EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Enter", "Zone", "Crop")));
    EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Stay", "Zone", "Crop")));
    // The pair is still held and reports its Stay although no collider was looked at again:
    // contacts last without being found anew.
    EXPECT_EQ(rig.physics().lastStepRevisited(), 0u);
  }
}

// What a still scene, a move, a setting or a body costs the next step, in colliders looked at.
TEST(PhysicsChanges, AStepLooksOnlyAtWhatMovedOrChanged) {
  constexpr int kCrops = 40;
  struct Field {
    GameObject *field, *cart, *lone;
    std::vector<Collider*> crops;
  };
  struct Row {
    const char* name;
    std::function<void(Rig&, Field&)> action;
    // Counts colliders, not changes: two moves of one crop before a step cost 1, and moving a
    // parent costs one for each collider below it.
    size_t revisited;
  };
  const Row rows[] = {
      {"nothing happened", [](Rig&, Field&) {}, 0},
      {"positions were only read",
       [](Rig&, Field& f) {
         for (Collider* c : f.crops) (void)c->WorldBounds();
         (void)f.cart->transform().GetChild(0).position();
       },
       0},
      {"one crop moved",
       [](Rig&, Field& f) {
         f.crops[7]->transform().SetLocalPosition({7, 0, 3});
       },
       1},
      {"one crop moved twice",
       [](Rig&, Field& f) {
         f.crops[7]->transform().Translate({0, 1, 0});
         f.crops[7]->transform().Translate({0, 1, 0});
       },
       1},
      {"one crop's setting written", [](Rig&, Field& f) { f.crops[3]->isTrigger = false; }, 1},
      {"the cart moved its two wheels",
       [](Rig&, Field& f) {
         f.cart->transform().Translate({1, 0, 0});
       },
       2},
      {"the field moved every crop",
       [](Rig&, Field& f) {
         f.field->transform().SetLocalPosition({0, 0, 1});
       },
       kCrops},
      {"a body on the cart takes its wheels",
       [](Rig& rig, Field& f) { rig.AddBody(*f.cart, Body::Kinematic); }, 2},
      {"a component that is no collider came and went",
       [](Rig& rig, Field& f) { rig.scene().Destroy(rig.Probe(*f.lone)); }, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig;
    Field f;
    f.field = &rig.Make("Field");
    for (int i = 0; i < kCrops; ++i) {
      // Rows of eight, two units apart, with boxes of edge 1, so that neighbours do not touch.
      GameObject& crop = rig.Make(
          "Crop", {static_cast<float>(i % 8) * 2, 0, static_cast<float>(i / 8) * 2}, f.field);
      f.crops.push_back(&rig.Add(crop, Shape::Box, true));
    }
    f.cart = &rig.Make("Cart", {0, 0, -10});
    for (float x : {-1.0f, 1.0f})
      rig.Add(rig.Make("Wheel", {x, 0, 0}, f.cart), Shape::Sphere, false);
    f.lone = &rig.Make("Lone", {0, 0, -20});
    rig.Add(*f.lone, Shape::Sphere, false);
    rig.Fixed();
    // The first step sees everything as new: 40 crops, two wheels and the lone sphere make 43.
    EXPECT_EQ(rig.physics().lastStepRevisited(), static_cast<size_t>(kCrops + 3));
    rig.Fixed();
    EXPECT_EQ(rig.physics().lastStepRevisited(), 0u);

    row.action(rig, f);
    rig.Fixed();
    EXPECT_EQ(rig.physics().lastStepRevisited(), row.revisited);
    // One step deals with the change completely, and the next finds nothing to do.
    rig.Fixed();
    EXPECT_EQ(rig.physics().lastStepRevisited(), 0u);
  }
}

// Two colliders on children of one object touch while each stands for its own object; a body
// above them makes them one owner's, which never touch, and its going parts them again.
TEST(PhysicsChanges, ABodyComingAndGoingAboveTwoCollidersChangesWhoseTheyAre) {
  struct Row {
    const char* name;
    // Whether the body stands one or two levels above the colliders; ownership has to be found
    // through the levels between as well.
    bool onGrandparent;
    bool byDestroy;  // else by its enable flag
  };
  const Row rows[] = {
      {"a body added on the parent, then destroyed", false, true},
      {"a body on the parent enabled, then disabled", false, false},
      {"a body added on the grandparent, then destroyed", true, true},
      {"a body on the grandparent enabled, then disabled", true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig;
    GameObject& grandparent = rig.Make("Grandparent");
    GameObject& parent = rig.Make("Parent", {}, &grandparent);
    rig.Add(rig.Make("Blade", {}, &parent), Shape::Box, true);
    rig.Add(rig.Make("Handle", {0.5f, 0, 0}, &parent), Shape::Sphere, false);
    GameObject& holder = row.onGrandparent ? grandparent : parent;
    RigidBody* body = nullptr;
    // In these rows the body is there from the start but switched off. The Enter that follows
    // shows that a disabled body does not make its children one owner's.
    if (!row.byDestroy) {
      body = rig.AddBody(holder, Body::Kinematic);
      body->SetEnabled(false);
    }
    EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Enter", "Blade", "Handle")));

    if (row.byDestroy) {
      body = rig.AddBody(holder, Body::Kinematic);
    } else {
      body->SetEnabled(true);
    }
    // Nothing has moved, yet the pair parts, and it is reported as an Exit, since both colliders
    // are still in the world.
    EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Exit", "Blade", "Handle")));
    EXPECT_THAT(rig.StepLog(), IsEmpty());

    if (row.byDestroy) {
      rig.scene().Destroy(*body);
    } else {
      body->SetEnabled(false);
    }
    // A destroy happens at the frame's end, after the frame's step: one step more.
    if (row.byDestroy) {
      EXPECT_THAT(rig.StepLog(), IsEmpty());
    }
    EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Enter", "Blade", "Handle")));
  }
}

// A copy's settings are its own: writing one changes the copy in the world, not the original.
TEST(PhysicsChanges, ACopysSettingsAreItsOwn) {
  Rig rig;
  GameObject& zone = rig.Make("Zone");
  auto& box = static_cast<BoxCollider&>(rig.Add(zone, Shape::Box, true, 1));
  GameObject& crop = rig.Make("Crop", {3, 0, 0});
  rig.Add(crop, Shape::Sphere, false);

  // The copy stands 3 along z from the crop: its box begins at z = 2.5 and the sphere ends at 0.5,
  // so they start apart.
  GameObject& copy = rig.scene().Instantiate(zone, {3, 0, 3}, Quat::Identity());
  // The probes write the object's name, and the expected lines must tell the copy from the zone.
  copy.SetName("Copy");
  auto* copied = copy.GetComponent<BoxCollider>();
  ASSERT_NE(copied, nullptr);
  EXPECT_THAT(rig.StepLog(), IsEmpty());
  // Eight deep about z = 3, the box now spans z from -1 to 7 and takes in the crop. The crop
  // joined the world before the copy did, so it hears first.
  copied->size = {1, 1, 8};
  EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Enter", "Crop", "Copy")));
  EXPECT_EQ(box.size.value(), (Vec3{1, 1, 1}));
  // The original's write reaches only the original: the copy stays in touch.
  box.size = {0.5f, 0.5f, 0.5f};
  EXPECT_THAT(rig.StepLog(), ElementsAreArray(Both("Stay", "Crop", "Copy")));
  EXPECT_EQ(copied->size.value(), (Vec3{1, 1, 8}));
  // Just the original was looked at: writing its size did not mark the copy as changed.
  EXPECT_EQ(rig.physics().lastStepRevisited(), 1u);
}

// ---- The end

// A scene ends with its physics world in each state a frame can leave it in. The end reports
// nothing and faults nothing; under the sanitizers it also must leave nothing behind and read
// nothing freed (the world lets go of Bullet's trees, proxies, objects and shapes its own way).
TEST(PhysicsEnd, AWorldEndsInAnyStateWithoutAReport) {
  // The states a world can end in: in the first three everything is settled, in the next three a
  // change came after the last ordinary step, and in the last a shape has shrunk away.
  enum class Left {
    HeldContacts,
    RestingBody,
    RidingKinematicBody,
    ResizedAfterTheStep,
    RemovedAfterTheStep,
    DisabledAfterTheStep,
    ScaledToNothing,
  };
  const std::pair<const char*, Left> rows[] = {
      {"contacts held", Left::HeldContacts},
      {"a body resting on a floor", Left::RestingBody},
      {"triggers riding a kinematic body", Left::RidingKinematicBody},
      {"a collider resized after the last step", Left::ResizedAfterTheStep},
      {"a collider removed after the last step", Left::RemovedAfterTheStep},
      {"a collider switched off after the last step", Left::DisabledAfterTheStep},
      {"a collider scaled to nothing", Left::ScaledToNothing},
  };
  for (const auto& [name, left] : rows) {
    SCOPED_TRACE(name);
    Rig rig;
    // A field big enough for a deep broadphase tree and several blocks of each pool, all in
    // one zone so the world holds a contact per crop.
    GameObject& zone = rig.Make("Zone", {4.5f, 0, 4.5f});
    // Twelve wide about 4.5, it spans -1.5 to 10.5 in x and z and so holds the whole ten by ten
    // field of crops.
    rig.Add(zone, Shape::Box, true, 12);
    std::vector<Collider*> crops;
    for (int i = 0; i < 100; ++i) {
      GameObject& crop =
          rig.Make("Crop", {static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
      // The shapes take turns as box, sphere, capsule in the order of the enum. The cast of crop 1
      // to a sphere further down holds only while that order and this formula stay as they are.
      crops.push_back(&rig.Add(crop, static_cast<Shape>(i % 3), true, 0.5f));
    }
    GameObject& floor = rig.Make("Floor", {0, -1, 0});
    rig.w.Add<BoxCollider>(floor).size = {30, 1, 30};
    switch (left) {
      case Left::RestingBody: {
        GameObject& crate = rig.Make("Crate", {0, 1, 0});
        rig.Add(crate, Shape::Box, false);
        rig.AddBody(crate, Body::Simulated)->useGravity = true;
        // A second solid shape under the same body, so the world ends with a body made of more
        // than one collider.
        rig.Add(rig.Make("Lid", {0, 0.6f, 0}, &crate), Shape::Sphere, false, 0.5f);
        break;
      }
      case Left::RidingKinematicBody: {
        GameObject& cart = rig.Make("Cart", {2, 0, 2});
        rig.AddBody(cart, Body::Kinematic);
        rig.Add(rig.Make("Bin", {0, 0.5f, 0}, &cart), Shape::Capsule, true, 0.5f);
        rig.Add(cart, Shape::Box, false);
        break;
      }
      default:
        break;
    }
    // Time enough for the crate to land: it falls one unit, from y = 1 to rest at 0 on the floor's
    // top at -0.5, in under half a second of these 1.2.
    rig.Fixed(60);
    ASSERT_GE(rig.physics().contactCount(), crops.size());
    switch (left) {
      case Left::ResizedAfterTheStep:
        // No step follows, so the world is ended with this change still waiting to be looked at.
        static_cast<SphereCollider*>(crops[1])->radius = 2;
        break;
      case Left::RemovedAfterTheStep:
        rig.scene().Destroy(crops[5]->gameObject());
        rig.w.Step();  // the destroy is done at the frame's end, after its fixed step
        break;
      case Left::DisabledAfterTheStep:
        crops[7]->SetEnabled(false);
        break;
      case Left::ScaledToNothing:
        crops[9]->transform().SetLocalScale({0, 1, 1});
        rig.Fixed();
        break;
      default:
        break;
    }
    rig.w.Collect();
    EXPECT_EQ(rig.w.FaultText(), "");
    // Empties the log of the steps' own reports; whatever is in it afterwards came from the
    // ending.
    rig.Take();
    // The scene is ended by hand while the rig and its log still stand, so that an Exit sent
    // during the teardown would be written down and caught.
    rig.w.scene.reset();
    EXPECT_THAT(rig.Take(), IsEmpty());
  }
}

}  // namespace
}  // namespace sc::test
