// Spline paths (points in the path object's space, open and closed) and the walker that follows
// one: with and without moveToPath, looping, restarts, and the operations scenes wire.
#include "platform/spline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/value_context.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// ---- Paths

struct PointCase {
  bool closed;
  float distance;
  Vec3 expected;
};

// Local points (0,0,0) (3,0,0) (3,0,4) on an object at (10,0,0) scaled by 2: in the world
// (10,0,0) (16,0,0) (16,0,8), 14 long open and 24 closed (the way back is 10 long).
TEST(SplinePath, PointsAreInThePathObjectsSpaceAndDistancesInTheWorld) {
  const PointCase cases[] = {
      {false, 0, {10, 0, 0}},  {false, 3, {13, 0, 0}},
      {false, 6, {16, 0, 0}},  {false, 10, {16, 0, 4}},
      {false, 14, {16, 0, 8}}, {false, 100, {16, 0, 8}},
      {false, -5, {10, 0, 0}}, {true, 19, {13, 0, 4}},
      {true, 24, {10, 0, 0}},  {true, 29, {15, 0, 0}},
      {true, 14, {16, 0, 8}},  {false, std::numeric_limits<float>::quiet_NaN(), {10, 0, 0}},
  };
  EngineWorld w;
  GameObject& o = w.Object("Path");
  o.transform().SetLocalPosition({10, 0, 0});
  o.transform().SetLocalScale({2, 2, 2});
  auto& path = w.Add<SplinePath>(o);
  path.points = {{0, 0, 0}, {3, 0, 0}, {3, 0, 4}};
  for (const PointCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.closed ? "closed " : "open ") << c.distance);
    path.closed = c.closed;
    EXPECT_FLOAT_EQ(path.Length(), c.closed ? 24 : 14);
    ExpectNear(path.PointAt(c.distance), c.expected);
  }
}

TEST(SplinePath, ShortPathsStandOnTheirOnlyPlace) {
  EngineWorld w;
  GameObject& o = w.Object("Path");
  o.transform().SetLocalPosition({1, 2, 3});
  auto& path = w.Add<SplinePath>(o);
  EXPECT_EQ(path.Length(), 0);
  ExpectNear(path.PointAt(5), {1, 2, 3});  // no points: the object itself
  path.points = {{1, 0, 0}};
  path.closed = true;
  EXPECT_EQ(path.Length(), 0);
  ExpectNear(path.PointAt(5), {2, 2, 3});
  path.points = {{1, 0, 0}, {1, 0, 0}};  // two points in one place
  ExpectNear(path.PointAt(5), {2, 2, 3});
}

// A zigzag of 1000 points, (3k, 0, 0) and (3k, 0, 4) by turns, 5 long a stretch: at distance
// d it stands on stretch k = d / 5, (d - 5k) / 5 of the way along. Open it is 4995 long; closed,
// the way back from (2997, 0, 4) adds its own length.
TEST(SplinePath, ALongPathGivesThePlacesOfItsStretches) {
  constexpr int kPoints = 1000;
  auto point = [](int k) { return Vec3{3.0f * k, 0, k % 2 ? 4.0f : 0}; };
  auto onStretch = [&](double d) {
    int k = std::min(static_cast<int>(d / 5), kPoints - 2);
    double f = (d - 5.0 * k) / 5;
    Vec3 a = point(k), b = point(k + 1);
    return Vec3{static_cast<float>(a.x + (b.x - a.x) * f), 0,
                static_cast<float>(a.z + (b.z - a.z) * f)};
  };
  const double back = std::sqrt(2997.0 * 2997.0 + 16.0);
  struct Case {
    bool closed;
    float distance;
    Vec3 expected;
  };
  const Case cases[] = {
      {false, 0, point(0)},
      {false, 2.5f, onStretch(2.5)},
      {false, 5, point(1)},
      {false, 1234.5f, onStretch(1234.5)},
      {false, 2500, point(500)},
      {false, 4994, onStretch(4994)},
      {false, 4995, point(kPoints - 1)},
      {false, 1e6f, point(kPoints - 1)},
      {true, 1234.5f, onStretch(1234.5)},
      {true,
       4995 + 1000,
       {static_cast<float>(2997 * (1 - 1000 / back)), 0,
        static_cast<float>(4 * (1 - 1000 / back))}},
      {true, static_cast<float>(4995 + back + 7.5), onStretch(7.5)},
  };
  EngineWorld w;
  auto& path = w.AddTo<SplinePath>("Path");
  for (int k = 0; k < kPoints; ++k) path.points.push_back(point(k));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.closed ? "closed " : "open ") << c.distance);
    path.closed = c.closed;
    EXPECT_NEAR(path.Length(), c.closed ? 4995 + back : 4995, 1e-3);
    ExpectNear(path.PointAt(c.distance), c.expected, 5e-3f);
  }
}

// Measured once, a path is measured again when its points are written or its object (or a
// parent) moves, turns or is scaled: (0,0,0) (4,0,0) (4,0,3), 7 long, 5 along is (4,0,1).
TEST(SplinePath, APathFollowsItsPointsAndItsObjectAfterTheFirstMeasure) {
  struct Case {
    const char* name;
    std::function<void(SplinePath&, Transform& parent)> change;
    float length;
    Vec3 at5;
  };
  const std::vector<Case> cases = {
      {"Nothing", [](SplinePath&, Transform&) {}, 7, {4, 0, 1}},
      {"ObjectMoved",
       [](SplinePath& p, Transform&) {
         p.transform().SetLocalPosition({0, 2, 0});
       },
       7,
       {4, 2, 1}},
      {"ObjectTurned",
       [](SplinePath& p, Transform&) {
         p.transform().SetLocalEulerAngles({0, 90, 0});
       },
       7,
       {1, 0, -4}},
      {"ObjectScaled",
       [](SplinePath& p, Transform&) {
         p.transform().SetLocalScale({2, 1, 1});
       },
       11,
       {5, 0, 0}},
      {"ParentMoved",
       [](SplinePath&, Transform& parent) {
         parent.SetLocalPosition({0, 0, 5});
       },
       7,
       {4, 0, 6}},
      {"PointWritten",
       [](SplinePath& p, Transform&) {
         p.points[2] = {4, 0, -3};
       },
       7,
       {4, 0, -1}},
      {"PointsAssigned",
       [](SplinePath& p, Transform&) {
         p.points = {{0, 0, 0}, {0, 0, 4}, {3, 0, 4}};
       },
       7,
       {1, 0, 4}},
      {"PointsSetInTheSceneForm",
       [](SplinePath& p, Transform&) {
         SceneValueContext ctx(p.scene());
         p.scene().registry().TypeOf<SplinePath>().FindField("points")->write(
             &p, Json::array({{0, 0, 0}, {0, 4, 0}, {0, 4, 3}}), ctx);
         ASSERT_TRUE(ctx.problems().empty());
       },
       7,
       {0, 4, 1}},
      {"PointsCopiedFromAnother",
       [](SplinePath& p, Transform&) {
         CountedList<Vec3> other = {{0, 0, 0}, {0, 0, -4}, {0, 3, -4}};
         p.points = other;
       },
       7,
       {0, 1, -4}},
      {"Closed", [](SplinePath& p, Transform&) { p.closed = true; }, 12, {4, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineWorld w;
    GameObject& parent = w.Object("Rig");
    auto& path = w.Add<SplinePath>(w.Object("Path", &parent));
    path.points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}};
    ASSERT_FLOAT_EQ(path.Length(), 7);
    ExpectNear(path.PointAt(5), {4, 0, 1});
    c.change(path, parent.transform());
    EXPECT_NEAR(path.Length(), c.length, 1e-4);
    ExpectNear(path.PointAt(5), c.at5);
  }
}

// ---- Walker

// A path from (0,0,0) to (4,0,0); the walker starts at (0,0,-3), 3 from the first point, and
// walks at 2 per second.
struct Walk {
  EngineWorld world;
  SplinePath& path = world.AddTo<SplinePath>("Path");
  GameObject& piece = world.Object("Piece");
  SplineWalker& walker = world.Add<SplineWalker>(piece);

  Walk(bool moveToPath, bool loop) {
    path.points = {{0, 0, 0}, {4, 0, 0}};
    piece.transform().SetPosition({0, 0, -3});
    walker.path = path;
    walker.speed = 2;
    walker.moveToPath = moveToPath;
    walker.loop = loop;
  }
  Vec3 where() const { return piece.transform().position(); }
};

struct WalkCase {
  const char* name;
  bool moveToPath;
  bool loop;
  double dt;
  int frames;
  Vec3 expected;
  bool finished;
};
void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.name;
}

class SplineWalking : public ::testing::TestWithParam<WalkCase> {};

TEST_P(SplineWalking, FollowsThePathAtItsSpeed) {
  const WalkCase& c = GetParam();
  Walk w(c.moveToPath, c.loop);
  w.world.Step(c.frames, c.dt);
  ExpectNear(w.where(), c.expected);
  EXPECT_EQ(w.walker.finished(), c.finished);
}

INSTANTIATE_TEST_SUITE_P(
    Spline, SplineWalking,
    ::testing::Values(
        WalkCase{"PlacedThenHalfway", false, false, 0.1, 10, {2, 0, 0}, false},
        WalkCase{"PlacedThenAtTheEnd", false, false, 0.1, 21, {4, 0, 0}, true},
        WalkCase{"StopsAtTheEnd", false, false, 0.1, 30, {4, 0, 0}, true},
        WalkCase{"TravelsToThePathFirst", true, false, 0.1, 10, {0, 0, -1}, false},
        WalkCase{"ReachesThePath", true, false, 0.1, 15, {0, 0, 0}, false},
        WalkCase{"ThenFollowsIt", true, false, 0.1, 25, {2, 0, 0}, false},
        WalkCase{"ThenEndsLater", true, false, 0.1, 36, {4, 0, 0}, true},
        // 0.8 per frame: the fourth frame arrives 0.2 early and goes on along the path.
        WalkCase{"ArrivalKeepsTheRestOfTheFrame", true, false, 0.4, 4, {0.2f, 0, 0}, false},
        WalkCase{"LoopGoesRoundAgain", false, true, 0.1, 25, {1, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplineWalker, WithoutMoveToPathItStandsOnTheFirstPointOnceEnabled) {
  Walk w(false, false);
  w.world.Begin();
  ExpectNear(w.where(), {0, 0, 0});
}

TEST(SplineWalker, ClosedPathWithoutLoopEndsBackAtTheStart) {
  Walk w(false, false);
  w.path.points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}};  // 4 + 3 + 5 = 12 round
  w.path.closed = true;
  w.world.Step(5, 1.0);
  ExpectNear(w.where(), {1.6f, 0, 1.2f});  // 10 along: 3 into the 5 long way back
  w.world.Step(2, 1.0);
  ExpectNear(w.where(), {0, 0, 0});
  EXPECT_TRUE(w.walker.finished());
}

TEST(SplineWalker, DisablingStopsItAndEnablingStartsTheWalkAgain) {
  Walk w(false, false);
  w.world.Step(10, 0.1);
  w.walker.SetEnabled(false);
  w.world.Step(10, 0.1);
  ExpectNear(w.where(), {2, 0, 0});
  w.walker.SetEnabled(true);  // back on the first point, and off again
  ExpectNear(w.where(), {0, 0, 0});
  w.world.Step(5, 0.1);
  ExpectNear(w.where(), {1, 0, 0});
}

TEST(SplineWalker, AnotherPathWhileWalkingStartsOnIt) {
  Walk w(false, false);
  auto& other = w.world.AddTo<SplinePath>("Other");
  other.points = {{0, 5, 0}, {0, 5, 10}};
  w.world.Step(10, 0.1);
  w.walker.SetPath(other);
  ExpectNear(w.where(), {0, 5, 0});
  w.world.Step(10, 0.1);
  ExpectNear(w.where(), {0, 5, 2});
}

TEST(SplineWalker, APathGivenWhileDisabledWaitsForTheEnable) {
  Walk w(false, false);
  w.walker.SetEnabled(false);
  w.walker.path = nullptr;
  w.world.Step(5, 0.1);
  w.walker.SetPath(w.path);
  w.world.Step(5, 0.1);
  ExpectNear(w.where(), {0, 0, -3});
  w.walker.SetEnabled(true);
  w.world.Step(5, 0.1);
  ExpectNear(w.where(), {1, 0, 0});
}

TEST(SplineWalker, WithoutAPathOrAfterItsPathIsGoneItStandsStill) {
  Walk w(false, false);
  w.walker.path = nullptr;
  w.world.Step(5, 0.1);
  ExpectNear(w.where(), {0, 0, -3});
  w.walker.SetPath(w.path);
  w.world.Step(5, 0.1);
  w.world.scene->Destroy(w.path.gameObject());  // gone at the end of the next frame
  w.world.Step(5, 0.1);
  ExpectNear(w.where(), {1.2f, 0, 0});
  EXPECT_TRUE(w.world.faults.empty()) << w.world.FaultText();
}

// The path moves under a walker after its first steps: the walker goes on along the path
// where it now stands, at the distance it had walked.
TEST(SplineWalker, FollowsAPathWhosePointsMoveAfterItsFirstSteps) {
  Walk w(false, false);
  w.path.points = {{0, 0, 0}, {10, 0, 0}};
  w.world.Step(10, 0.1);
  ExpectNear(w.where(), {2, 0, 0});
  w.path.transform().SetLocalPosition({0, 5, 0});
  w.world.Step(5, 0.1);
  ExpectNear(w.where(), {3, 5, 0});
  w.path.points[1] = {0, 0, 10};
  w.world.Step(5, 0.1);
  ExpectNear(w.where(), {0, 5, 4});
}

// What scenes and the popcorn logic do to a walker, through the registry: assign a path,
// switch moveToPath off, disable, enable, remove.
TEST(SplineWalker, OperationsThatScenesWire) {
  Walk w(true, false);
  auto& other = w.world.AddTo<SplinePath>("Other");
  other.points = {{0, 0, 8}, {4, 0, 8}};
  w.world.Step(1, 0.1);
  const TypeInfo& type = w.world.registry.TypeOf<SplineWalker>();
  RuntimeValueContext ctx(*w.world.scene);
  auto call = [&](const char* op, const Json& arg) {
    const OpInfo* info = w.world.registry.FindOp(type, op);
    ASSERT_NE(info, nullptr) << op;
    info->call(w.walker, &arg, 1, ctx);
  };
  call("SetEnabled", false);
  call("SetMoveToPath", false);
  call("SetPath", Json{{"ref", "Other"}, {"component", "SplinePath"}});
  EXPECT_EQ(w.walker.path.get(), &other);
  call("SetEnabled", true);
  ExpectNear(w.where(), {0, 0, 8});
  w.world.Step(5, 0.1);
  ExpectNear(w.where(), {1, 0, 8});
  w.world.scene->Destroy(w.walker);
  w.world.Step(5, 0.1);
  EXPECT_EQ(w.piece.GetComponent<SplineWalker>(), nullptr);
  ExpectNear(w.where(), {1, 0, 8});  // a walker on its way out walks no more
}

// A walker that comes and goes while the game runs: added to a moving piece, given a path,
// removed, then added again; the piece reads as having one exactly while one is there.
TEST(SplineWalker, AddedAndRemovedWhileThePieceIsInPlay) {
  EngineWorld world;
  auto& path = world.AddTo<SplinePath>("Path");
  path.points = {{0, 0, 0}, {0, 0, 10}};
  GameObject& piece = world.Object("Piece");
  piece.transform().SetPosition({0, 0, -3});
  world.Step(2, 0.1);
  EXPECT_EQ(piece.GetComponent<SplineWalker>(), nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto& walker = world.Add<SplineWalker>(piece);
    walker.speed = 2;
    ExpectNear(piece.transform().position(), {0, 0, static_cast<float>(round) - 3});  // no path yet
    walker.SetPath(path);
    ExpectNear(piece.transform().position(), {0, 0, 0});
    world.Step(5, 0.1);
    ExpectNear(piece.transform().position(), {0, 0, 1});
    Ref<SplineWalker> ref(walker);
    world.scene->Destroy(walker);
    world.Step(1, 0.1);
    EXPECT_EQ(piece.GetComponent<SplineWalker>(), nullptr);
    EXPECT_EQ(ref.get(), nullptr);
    world.Step(3, 0.1);
    piece.transform().SetPosition({0, 0, static_cast<float>(round) - 2});
  }
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

// A walker destroyed this frame is still on its object until the frame ends, but the piece no
// longer counts as having one; a second walker added meanwhile does count.
TEST(SplineWalker, APieceWhoseWalkerIsOnItsWayOutHasNone) {
  EngineWorld world;
  GameObject& piece = world.Object("Piece");
  EXPECT_EQ(LiveWalker(piece), nullptr);
  auto& first = world.Add<SplineWalker>(piece);
  world.Step(1);
  EXPECT_EQ(LiveWalker(piece), &first);
  world.scene->Destroy(first);
  EXPECT_NE(piece.GetComponent<SplineWalker>(), nullptr);
  EXPECT_EQ(LiveWalker(piece), nullptr);
  auto& second = world.Add<SplineWalker>(piece);
  EXPECT_EQ(LiveWalker(piece), &second);
  world.Step(1);
  EXPECT_EQ(LiveWalker(piece), &second);
  EXPECT_EQ(piece.GetComponents<SplineWalker>().size(), 1u);
}

}  // namespace
}  // namespace sc::test
