// World values through a three-level hierarchy, reparenting, Euler angles and the motion
// helpers, each against values worked out by hand.
#include "platform/core/transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

// Absolute, not relative: the hand-worked values here are small, so this leaves room for the
// rounding of sines and cosines while a wrong axis or sign still fails.
constexpr float kTol = 1e-4f;

// The expected components come as separate arguments because the preprocessor would split a braced
// Vec3 at its commas; __VA_ARGS__ puts them back together. The actual expression is evaluated
// once, and its text labels a failure. The do-while makes the whole a single statement, so it can
// stand under an if.
#define EXPECT_VEC(actual, ...)                 \
  do {                                          \
    Vec3 a_ = (actual), e_ = Vec3{__VA_ARGS__}; \
    EXPECT_NEAR(a_.x, e_.x, kTol) << #actual;   \
    EXPECT_NEAR(a_.y, e_.y, kTol) << #actual;   \
    EXPECT_NEAR(a_.z, e_.z, kTol) << #actual;   \
  } while (0)

// Degrees compared round the circle, so 359.9999 is near 0.
::testing::AssertionResult AnglesNear(Vec3 actual, Vec3 expected, float tol = 2e-3f) {
  for (int i = 0; i < 3; ++i) {
    float d = WrapDegrees(actual[i] - expected[i]);
    // Takes the shorter way round: 359.9999 against 0 gives d = 359.9999, and 360 - d = 0.0001 is
    // what meets the tolerance.
    if (std::min(d, 360 - d) > tol) {
      return ::testing::AssertionFailure()
             << "axis " << i << ": " << actual[i] << " vs " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Root, then Mid at (0, 0, 2) turned 90 degrees about y, then Leaf at (1, 0, 0) in Mid:
// in Root's space the leaf sits at (0, 0, 1).
class Hierarchy : public ::testing::Test {
 protected:
  Hierarchy()
      : root(w.Object("Root").transform()),
        mid(w.Object("Mid", &root.gameObject()).transform()),
        leaf(w.Object("Leaf", &mid.gameObject()).transform()) {
    // Yaw 90 takes local +x to -z, so the leaf's (1, 0, 0) becomes (0, 0, -1), and adding Mid's
    // (0, 0, 2) gives (0, 0, 1).
    mid.SetLocalPosition({0, 0, 2});
    mid.SetLocalEulerAngles({0, 90, 0});
    leaf.SetLocalPosition({1, 0, 0});
  }
  // Must stay declared before the three references: members are initialised in declaration order,
  // and each reference is bound to an object that this world creates.
  EngineWorld w;
  Transform& root;
  Transform& mid;
  Transform& leaf;
};

// Each expected position is the leaf's (0, 0, 1) scaled, then turned, then moved by the root. In
// the fifth row scale 3 gives (0, 0, 3), yaw 180 gives (0, 0, -3), and the root's position makes
// it (5, 1, -3). The leaf's yaw is Mid's 90 plus the root's, here 270.
TEST_F(Hierarchy, LeafFollowsEveryChangeOfTheRoot) {
  struct Row {
    Vec3 rootPosition, rootEuler;
    float rootScale;
    Vec3 leafPosition;
    float leafYaw;
  } rows[] = {
      {{0, 0, 0}, {0, 0, 0}, 1, {0, 0, 1}, 90},
      {{5, 1, 0}, {0, 0, 0}, 1, {5, 1, 1}, 90},
      {{0, 0, 0}, {0, 90, 0}, 1, {1, 0, 0}, 180},
      {{0, 0, 0}, {0, 0, 0}, 2, {0, 0, 2}, 90},
      {{5, 1, 0}, {0, 180, 0}, 3, {5, 1, -3}, 270},
      {{0, 0, 0}, {0, -90, 0}, 0.5f, {-0.5f, 0, 0}, 0},
      {{0, 0, 0}, {90, 0, 0}, 1, {0, -1, 0}, 90},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "root at " << row.rootPosition.x << "," << row.rootPosition.y << ","
                 << row.rootPosition.z << " yaw " << row.rootEuler.y << " pitch " << row.rootEuler.x
                 << " scale " << row.rootScale);
    (void)leaf.position();  // the cached values must follow what comes next
    root.SetLocalPosition(row.rootPosition);
    root.SetLocalEulerAngles(row.rootEuler);
    root.SetLocalScale(Vec3::One() * row.rootScale);
    EXPECT_VEC(leaf.position(), row.leafPosition.x, row.leafPosition.y, row.leafPosition.z);
    EXPECT_NEAR(leaf.lossyScale().x, row.rootScale, kTol);
    // Under a pitched root the leaf's angles are no longer a plain yaw, so the leafYaw of the last
    // row is not compared.
    if (row.rootEuler.x == 0) {
      EXPECT_TRUE(AnglesNear(leaf.eulerAngles(), {0, row.leafYaw, 0}));
    }
    // Moving an ancestor changes world values only; the leaf's own local position has to stay as
    // the fixture set it.
    EXPECT_VEC(leaf.localPosition(), 1, 0, 0);
  }
}

TEST_F(Hierarchy, MovingTheMiddleMovesOnlyWhatIsBelow) {
  root.SetLocalPosition({10, 0, 0});
  (void)leaf.position();
  mid.SetLocalPosition({0, 3, 2});
  EXPECT_VEC(root.position(), 10, 0, 0);
  EXPECT_VEC(mid.position(), 10, 3, 2);
  // Mid's turn still puts the leaf 1 behind it on z: 2 - 1 = 1. Doubling Mid's scale below
  // stretches that offset to 2, which brings z to 0.
  EXPECT_VEC(leaf.position(), 10, 3, 1);
  mid.SetLocalScale({2, 2, 2});
  EXPECT_VEC(leaf.position(), 10, 3, 0);
}

TEST_F(Hierarchy, WorldSettersWriteTheLocalValuesThatReachThem) {
  root.SetLocalPosition({1, 0, 0});
  root.SetLocalEulerAngles({0, 90, 0});
  root.SetLocalScale({2, 2, 2});
  leaf.SetPosition({4, 5, 6});
  EXPECT_VEC(leaf.position(), 4, 5, 6);
  leaf.SetRotation(Euler({0, 45, 0}));
  EXPECT_NEAR(Angle(leaf.rotation(), Euler({0, 45, 0})), 0, 1e-2f);
  // Root and Mid already turn the leaf by 90 + 90 = 180, so a world yaw of 45 needs a local one of
  // 45 - 180 = -135, read back as 225.
  EXPECT_TRUE(AnglesNear(leaf.localEulerAngles(), {0, 225, 0}));
  Vec3 local{0.5f, -1, 2};
  // The round trip goes through the root's scale of 2 as well as the turns, so the two calls must
  // undo each other in the reverse order.
  EXPECT_VEC(leaf.InverseTransformPoint(leaf.TransformPoint(local)), local.x, local.y, local.z);
}

TEST(Transform, SetParentKeepsOrResetsWorldValues) {
  EngineWorld w;
  Transform& shed = w.Object("Shed").transform();
  shed.SetLocalPosition({1, 0, 0});
  shed.SetLocalEulerAngles({0, 90, 0});
  shed.SetLocalScale({2, 2, 2});

  Transform& keep = w.Object("Keep").transform();
  keep.SetLocalPosition({3, 0, 0});
  keep.SetParent(&shed, true);
  EXPECT_VEC(keep.position(), 3, 0, 0);
  // The world offset from Shed is (2, 0, 0). Undoing yaw 90 turns it into (0, 0, 2), and dividing
  // by scale 2 gives (0, 0, 1). The turn and scale are cancelled likewise: -90 reads as 270, and 1
  // / 2 is 0.5.
  EXPECT_VEC(keep.localPosition(), 0, 0, 1);
  EXPECT_TRUE(AnglesNear(keep.localEulerAngles(), {0, 270, 0}));
  EXPECT_VEC(keep.localScale(), 0.5f, 0.5f, 0.5f);
  EXPECT_NEAR(Angle(keep.rotation(), Quat::Identity()), 0, 1e-2f);

  Transform& reset = w.Object("Reset").transform();
  reset.SetLocalPosition({3, 0, 0});
  reset.SetParent(&shed, false);
  EXPECT_VEC(reset.localPosition(), 3, 0, 0);
  // With false the local values are kept and the world pose changes: (3, 0, 0) doubled is (6, 0,
  // 0), yaw 90 takes it to (0, 0, -6), and Shed's position adds 1 on x.
  EXPECT_VEC(reset.position(), 1, 0, -6);

  // Back out to the root keeps the world pose too.
  keep.SetParent(nullptr);
  EXPECT_VEC(keep.position(), 3, 0, 0);
  EXPECT_VEC(keep.localScale(), 1, 1, 1);
  EXPECT_EQ(shed.childCount(), 1);
  EXPECT_EQ(&shed.GetChild(0), &reset);
  // Reset was the second child, so its index must close up to 0 once Keep leaves.
  EXPECT_EQ(reset.GetSiblingIndex(), 0);
}

TEST(Transform, SetParentRefusesLoops) {
  EngineWorld w;
  Transform& a = w.Object("A").transform();
  Transform& b = w.Object("B", &a.gameObject()).transform();
  // Both refused calls, onto itself and onto its own child, return without a fault and leave the
  // existing parents in place.
  b.SetParent(&b);
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
  EXPECT_TRUE(b.IsChildOf(a));
  EXPECT_FALSE(a.IsChildOf(b));
}

TEST(Transform, ChildrenKeepTheirOrderAndAMissingChildIsAFault) {
  EngineWorld w;
  GameObject& rack = w.Object("Rack");
  for (const char* n : {"Slot0", "Slot1", "Slot2"}) w.Object(n, &rack);
  ASSERT_EQ(rack.transform().childCount(), 3);
  EXPECT_EQ(rack.transform().GetChild(2).gameObject().name(), "Slot2");
  rack.transform().GetChild(0).SetParent(nullptr);
  EXPECT_EQ(rack.transform().GetChild(0).gameObject().name(), "Slot1");
  EXPECT_THROW(rack.transform().GetChild(-1), SceneFault);
  // The fault names whose children they are: the caller is often another object's component.
  try {
    // Two children remain after Slot0 left, so 2 is the first index past the end. A try block is
    // used here because the text of the fault is checked too.
    rack.transform().GetChild(2);
    ADD_FAILURE() << "no fault";
  } catch (const SceneFault& e) {
    EXPECT_STREQ(e.what(), "child index 2 is outside the 2 children of Rack");
  }
}

// The rows with two angles tell the order apart. For {90, 0, 90}, z takes right to up and then x
// takes up to forward; with x first, right would stay put and end as up.
TEST(Transform, EulerAppliesAboutZThenXThenY) {
  struct Row {
    Vec3 euler, vector, expected;
  } rows[] = {
      {{0, 90, 0}, Vec3::Forward(), Vec3::Right()}, {{90, 0, 0}, Vec3::Forward(), {0, -1, 0}},
      {{0, 0, 90}, Vec3::Right(), Vec3::Up()},      {{90, 0, 90}, Vec3::Right(), Vec3::Forward()},
      {{0, 90, 90}, Vec3::Right(), Vec3::Up()},     {{90, 90, 0}, Vec3::Up(), Vec3::Right()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.euler.x << "," << row.euler.y << "," << row.euler.z);
    EXPECT_VEC(Euler(row.euler) * row.vector, row.expected.x, row.expected.y, row.expected.z);
  }
}

// Pitch reads back within 90 degrees of level, so 100 comes back as 80 with yaw and roll both 180,
// which is the same rotation.
TEST(Transform, EulerAnglesReadBackInZeroTo360) {
  struct Row {
    Vec3 given, read;
  } rows[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{45, 180, 270}, {45, 180, 270}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, 720.5f, 0}, {0, 0.5f, 0}},
      {{89, 10, 20}, {89, 10, 20}},
      {{-89, 10, 20}, {271, 10, 20}},
      {{100, 0, 0}, {80, 180, 180}},
  };
  EngineWorld w;
  Transform& t = w.Object("Spinner").transform();
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.given.x << "," << row.given.y << "," << row.given.z);
    t.SetLocalEulerAngles(row.given);
    Vec3 e = t.localEulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      // The upper bound is strict because a tiny negative angle such as -1e-6 plus 360 rounds to
      // exactly 360 in float.
      EXPECT_LT(e[i], 360.0f);
    }
    EXPECT_NEAR(Angle(Euler(e), Euler(row.given)), 0, 0.02f);
    EXPECT_TRUE(AnglesNear(e, row.read));
  }
}

// At a pitch of 90 yaw and roll turn about the same axis, so only their difference counts: {90,
// 30, 40} and {90, 350, 0} are one rotation. The test therefore compares rotations, not the
// separate angles.
TEST(Transform, EulerAnglesNearAndAtTheGimbalStillNameTheRotation) {
  for (Vec3 given : {Vec3{89.5f, 0, 30}, Vec3{89.9f, 40, 30}, Vec3{90, 30, 40}, Vec3{-90, 30, 40},
                     Vec3{-89.7f, 200, 10}, Vec3{270, 0, 5}}) {
    SCOPED_TRACE(::testing::Message() << given.x << "," << given.y << "," << given.z);
    Quat q = Euler(given);
    Vec3 e = ToEuler(q);
    EXPECT_NEAR(Angle(Euler(e), q), 0, 0.05f);
    for (int i = 0; i < 3; ++i) EXPECT_LT(e[i], 360.0f);
  }
}

TEST(Transform, MotionHelpers) {
  EngineWorld w;
  Transform& cart = w.Object("Cart").transform();
  cart.SetLocalEulerAngles({0, 90, 0});
  cart.Translate({0, 0, 2});  // along its own forward, which points right
  EXPECT_VEC(cart.position(), 2, 0, 0);
  cart.Translate({0, 0, 1}, Space::World);
  EXPECT_VEC(cart.position(), 2, 0, 1);
  cart.Rotate({0, 90, 0});
  EXPECT_VEC(cart.forward(), 0, 0, -1);
  cart.SetLocalEulerAngles({90, 0, 0});
  cart.Rotate({0, 90, 0}, Space::Self);  // about its own up, which now points forward
  EXPECT_VEC(cart.right(), 0, 1, 0);
  cart.SetLocalEulerAngles({90, 0, 0});
  // Forward points straight down after the pitch, so a turn about the world's y leaves it alone
  // and swings only right, from +x to -z. The Self turn above moved right up instead.
  cart.Rotate({0, 90, 0}, Space::World);
  EXPECT_VEC(cart.forward(), 0, -1, 0);
  EXPECT_VEC(cart.right(), 0, 0, -1);

  cart.SetPosition({0, 0, 0});
  cart.LookAt({0, 0, -5});
  EXPECT_VEC(cart.forward(), 0, 0, -1);
  EXPECT_VEC(cart.up(), 0, 1, 0);
  cart.LookAt({0, 5, 0});  // straight up: any right will do, but forward must be up
  EXPECT_VEC(cart.forward(), 0, 1, 0);
  Quat before = cart.rotation();
  cart.LookAt(cart.position());  // on itself: nothing to look at
  EXPECT_EQ(cart.rotation(), before);
}

// A world write to a child lands on the local value of the plain sums (the parent's inverse
// turn of the offset, then each axis divided by the parent's scale, a zero axis giving 0),
// to the bit: traces print positions.
TEST(Transform, AWorldWriteToAChildGivesThePlainSumsToTheBit) {
  // The rows cover negative scales, a tiny scale that magnifies the offset a thousandfold, and
  // zeros of both signs; -0.0f == 0.0f holds, so div gives 0 for either.
  struct Row {
    const char* name;
    Vec3 position, euler, scale;
  } rows[] = {
      {"turned and scaled", {0, 1, 7}, {0, 25.2f, 0}, {1.5f, 1.5f, 1.5f}},
      {"turned about every axis", {-3, 0.5f, 2}, {33, -71, 12.5f}, {0.7f, 2.25f, 1.1f}},
      {"mirrored", {1e3f, -2e3f, 0.125f}, {180, 90, 45}, {-1, 1, -3}},
      {"flattened", {5, 5, 5}, {10, 20, 30}, {0, 1e-3f, -0.0f}},
  };
  const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-7.25f, 1e-4f, 123.5f}, {1e5f, -3e4f, 0.3f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EngineWorld w;
    Transform& parent = w.Object("Row").transform();
    parent.SetLocalPosition(row.position);
    parent.SetLocalEulerAngles(row.euler);
    parent.SetLocalScale(row.scale);
    Transform& child = w.Object("Pickup", &parent.gameObject()).transform();
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    for (Vec3 p : points) {
      child.SetPosition(p);
      // The order of these sums matters as EXPECT_EQ allows no tolerance: multiplying by a
      // reciprocal, or dividing before the turn, can round differently in the last bit.
      Vec3 turned = Inverse(parent.rotation()) * (p - parent.position());
      Vec3 s = parent.lossyScale();
      Vec3 expected{div(turned.x, s.x), div(turned.y, s.y), div(turned.z, s.z)};
      Vec3 local = child.localPosition();
      EXPECT_EQ(local.x, expected.x);
      EXPECT_EQ(local.y, expected.y);
      EXPECT_EQ(local.z, expected.z);
    }
  }
}

TEST(Transform, AParentScaledToZeroGivesFiniteValues) {
  EngineWorld w;
  Transform& flat = w.Object("Flat").transform();
  Transform& child = w.Object("Child", &flat.gameObject()).transform();
  flat.SetLocalScale({0, 1, 0});
  child.SetLocalPosition({1, 1, 1});
  // The zero scales flatten x and z, leaving only y. No local value can then reach x = 3 or z = 3,
  // so the write below is checked for finite results, not for arriving.
  EXPECT_VEC(child.position(), 0, 1, 0);
  child.SetPosition({3, 3, 3});
  Vec3 local = child.localPosition();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(local[i]));
  Transform& other = w.Object("Other").transform();
  // Keeping the world scale of 1 under a parent scale of 0 would call for 1 / 0, so the local
  // scale must come out finite instead.
  other.SetParent(&flat);
  EXPECT_TRUE(std::isfinite(other.localScale().x));
}

}  // namespace
}  // namespace sc::test
