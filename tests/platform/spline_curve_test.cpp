// Curved paths (centripetal Catmull-Rom through the points) and walkers that face their way:
// the curve against the textbook construction, even speed along it, closed joins, places with
// no direction, and the scene form of the kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/files/registry.h"
#include "platform/files/value_context.h"
#include "platform/motion/spline.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

constexpr float kPi = 3.14159265f;

// The curve's point at knot time t on the stretch p1 -> p2, by the pyramid of blends (knots
// spaced by the square root of the distance): a construction of its own, not the one the
// engine uses.
Vec3 Pyramid(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float f) {
  double t0 = 0, t1 = t0 + std::sqrt(Distance(p0, p1)), t2 = t1 + std::sqrt(Distance(p1, p2)),
         t3 = t2 + std::sqrt(Distance(p2, p3));
  double t = t1 + (t2 - t1) * f;
  auto mix = [](Vec3 a, Vec3 b, double ta, double tb, double t) {
    return a * static_cast<float>((tb - t) / (tb - ta)) +
           b * static_cast<float>((t - ta) / (tb - ta));
  };
  Vec3 a1 = mix(p0, p1, t0, t1, t), a2 = mix(p1, p2, t1, t2, t), a3 = mix(p2, p3, t2, t3, t);
  Vec3 b1 = mix(a1, a2, t0, t2, t), b2 = mix(a2, a3, t1, t3, t);
  return mix(b1, b2, t1, t2, t);
}

// How far `target` is from the path, read from PointAt every `step` along it.
float Gap(const SplinePath& path, Vec3 target, float step = 0.005f) {
  float best = std::numeric_limits<float>::infinity();
  for (float d = 0; d <= path.Length() + step; d += step)
    best = std::min(best, Distance(path.PointAt(d), target));
  return best;
}

struct CurveWorld {
  EngineWorld world;
  SplinePath& path = world.AddTo<SplinePath>("Path");
  explicit CurveWorld(std::vector<Vec3> points, bool closed = false) {
    path.points = CountedList<Vec3>(points);
    path.closed = closed;
    path.kind = PathKind::catmullRom;
  }
};

// Uneven points, so the knots differ from a uniform curve's: the inner stretches' points at
// quarter knot times lie on the path, and so does every point itself.
TEST(CurvedPath, RunsThroughThePointsAlongTheCentripetalCurve) {
  const std::vector<Vec3> pts = {{0, 0, 0}, {1, 0, 0}, {4, 0, 3}, {4, 0, 7}, {1, 2, 9}};
  CurveWorld c(pts);
  for (const Vec3& p : pts) EXPECT_LT(Gap(c.path, p), 0.003f);
  for (size_t i = 1; i + 2 < pts.size(); ++i) {
    for (float f : {0.25f, 0.5f, 0.75f}) {
      SCOPED_TRACE(testing::Message() << "stretch " << i << " at " << f);
      EXPECT_LT(Gap(c.path, Pyramid(pts[i - 1], pts[i], pts[i + 1], pts[i + 2], f)), 0.01f);
    }
  }
  EXPECT_EQ(c.path.PointAt(0), pts.front());
  EXPECT_LT(Distance(c.path.PointAt(c.path.Length()), pts.back()), 1e-5f);
}

// Evenly spaced points on a line give the line, walked at its own distances; four points on a
// circle of radius 10 curve close to it (a cubic's bulge stays under 2 percent).
TEST(CurvedPath, EvenPointsOnALineAndOnACircle) {
  CurveWorld line({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}});
  EXPECT_NEAR(line.path.Length(), 6, 1e-4);
  for (float d : {0.0f, 0.7f, 2.0f, 3.3f, 5.9f, 6.0f}) {
    SCOPED_TRACE(d);
    EXPECT_NEAR(line.path.PointAt(d).x, d, 1e-4);
    EXPECT_NEAR(line.path.DirectionAt(d).x, 1, 1e-5);
  }
  std::vector<Vec3> round;
  for (int k = 0; k < 8; ++k)
    round.push_back({10 * std::cos(k * kPi / 4), 0, 10 * std::sin(k * kPi / 4)});
  CurveWorld circle(round, true);
  EXPECT_NEAR(circle.path.Length(), 2 * kPi * 10, 0.02 * 2 * kPi * 10);
  for (float d = 0; d < circle.path.Length(); d += 0.37f) {
    SCOPED_TRACE(d);
    EXPECT_NEAR(Length(circle.path.PointAt(d)), 10, 0.2);
    // The way round is across the radius (within the 5 degrees a cubic leans).
    Vec3 out = Normalize(circle.path.PointAt(d));
    EXPECT_NEAR(Dot(out, circle.path.DirectionAt(d)), 0, 0.08);
  }
  // Closed, the curve goes on through its first point without a corner.
  Vec3 leaving = circle.path.DirectionAt(0.001f),
       arriving = circle.path.DirectionAt(circle.path.Length() - 0.001f);
  EXPECT_GT(Dot(leaving, arriving), 0.99f);
  EXPECT_NEAR(circle.path.PointAt(circle.path.Length() + 1).x, circle.path.PointAt(1).x, 1e-3);
}

// A walker covers speed x time of curve, frame by frame the same stretch of world, even where
// the points crowd together and where they are far apart.
TEST(CurvedPath, AWalkerMovesAtAnEvenSpeedAlongTheCurve) {
  CurveWorld c({{0, 0, 0}, {0.5f, 0, 0}, {10, 0, 5}, {10.5f, 0, 5}, {20, 0, 0}});
  GameObject& piece = c.world.Object("Piece");
  auto& walker = c.world.Add<SplineWalker>(piece);
  walker.path = c.path;
  walker.speed = 3;
  c.world.Step(1, 0.05);
  Vec3 last = piece.transform().position();
  int frames = 1;
  while (!walker.finished() && frames < 1000) {
    c.world.Step(1, 0.05);
    ++frames;
    Vec3 now = piece.transform().position();
    if (!walker.finished()) {
      EXPECT_NEAR(Distance(last, now), 0.15, 0.004) << "frame " << frames;
    }
    EXPECT_NEAR(walker.distance(), std::min(c.path.Length(), 0.15f * frames), 1e-3);
    last = now;
  }
  EXPECT_TRUE(walker.finished());
  EXPECT_LT(Distance(piece.transform().position(), {20, 0, 0}), 1e-5f);
}

// Points written, the kind switched, the object moved: the next read is of the new curve;
// back to linear the straight path's exact floats return.
TEST(CurvedPath, MeasuredAgainWhenItsKindOrPointsChange) {
  EngineWorld w;
  auto& path = w.AddTo<SplinePath>("Path");
  path.points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
  const float straight = path.Length();
  const Vec3 straightAt5 = path.PointAt(5);
  EXPECT_EQ(straight, 8);
  path.kind = PathKind::catmullRom;
  float curved = path.Length();
  // Through the same points, a curve is longer than the straight way; this one is symmetric,
  // so halfway along is the corner point.
  EXPECT_GT(curved, 8);
  EXPECT_LT(curved, 9);
  EXPECT_LT(Distance(path.PointAt(curved / 2), {4, 0, 0}), 0.01f);
  path.points[2] = {4, 0, 8};
  EXPECT_GT(path.Length(), curved + 3);
  path.transform().SetLocalPosition({0, 5, 0});
  EXPECT_EQ(path.PointAt(0), (Vec3{0, 5, 0}));
  path.transform().SetLocalPosition({0, 0, 0});
  path.points[2] = {4, 0, 4};
  path.kind = PathKind::linear;
  EXPECT_EQ(path.Length(), straight);
  EXPECT_EQ(path.PointAt(5), straightAt5);
}

// Points in one place, two points only, one point: a curve that has nowhere to bend is the
// straight path, and nothing reads as a number that is none.
TEST(CurvedPath, FewOrRepeatedPointsGiveNoBrokenNumbers) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    bool closed;
    float length;
  };
  const Case cases[] = {
      {"TwoPoints", {{0, 0, 0}, {3, 0, 4}}, false, 5},
      {"TwoPointsClosed", {{0, 0, 0}, {3, 0, 4}}, true, -1},
      {"RepeatedMiddle", {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {4, 0, 0}}, false, 4},
      {"RepeatedEnds", {{0, 0, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}}, false, 4},
      {"AllInOnePlace", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, true, 0},
      {"OnePoint", {{1, 2, 3}}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurveWorld w(c.points, c.closed);
    float length = w.path.Length();
    EXPECT_TRUE(std::isfinite(length));
    if (c.length >= 0) {
      EXPECT_NEAR(length, c.length, 1e-4);
    }
    for (float d :
         {-1.0f, 0.0f, 1.0f, 2.5f, 4.9f, 100.0f, std::numeric_limits<float>::quiet_NaN()}) {
      Vec3 p = w.path.PointAt(d), way = w.path.DirectionAt(d);
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << d;
      EXPECT_TRUE(std::isfinite(way.x) && std::isfinite(way.y) && std::isfinite(way.z)) << d;
    }
  }
}

// faceAlong: the walker looks along the curve as it goes, and towards the path while it
// approaches; without it the rotation is left alone, and where the way has no direction the
// last rotation stays.
TEST(CurvedPath, AWalkerThatFacesAlongLooksTheWayItGoes) {
  std::vector<Vec3> round;
  for (int k = 0; k < 8; ++k)
    round.push_back({10 * std::cos(k * kPi / 4), 0, 10 * std::sin(k * kPi / 4)});
  for (bool face : {false, true}) {
    SCOPED_TRACE(face ? "facing" : "not facing");
    CurveWorld c(round, true);
    GameObject& piece = c.world.Object("Piece");
    piece.transform().SetPosition({20, 0, 0});
    auto& walker = c.world.Add<SplineWalker>(piece);
    walker.path = c.path;
    walker.speed = 4;
    walker.moveToPath = true;
    walker.loop = true;
    walker.faceAlong = face;
    c.world.Step(1, 0.1);
    Vec3 towards = face ? Vec3{-1, 0, 0} : Vec3::Forward();
    EXPECT_NEAR(Dot(piece.transform().forward(), towards), 1, 1e-4);
    for (int i = 0; i < 60; ++i) {
      c.world.Step(1, 0.1);
      if (walker.approaching()) continue;
      Vec3 want = face ? c.path.DirectionAt(walker.distance()) : Vec3::Forward();
      EXPECT_NEAR(Dot(piece.transform().forward(), want), 1, 1e-3) << "frame " << i;
      EXPECT_NEAR(piece.transform().up().y, 1, 1e-3);
    }
  }
  EngineWorld w;
  auto& still = w.AddTo<SplinePath>("Still");
  still.points = {{1, 0, 0}, {1, 0, 0}};
  GameObject& piece = w.Object("Piece");
  piece.transform().SetRotation(Euler({0, 30, 0}));
  Quat before = piece.transform().rotation();
  auto& walker = w.Add<SplineWalker>(piece);
  walker.path = still;
  walker.faceAlong = true;
  w.Step(3, 0.1);
  EXPECT_EQ(piece.transform().rotation(), before);
}

// The scene form names the kinds; an unknown one is a problem named for the field.
TEST(CurvedPath, TheSceneFormNamesTheKinds) {
  EngineWorld w;
  auto& path = w.AddTo<SplinePath>("Path");
  const FieldInfo* kind = w.registry.TypeOf<SplinePath>().FindField("kind");
  ASSERT_NE(kind, nullptr);
  SceneValueContext ctx(*w.scene);
  EXPECT_EQ(path.kind, PathKind::linear);
  kind->write(&path, "catmullRom", ctx);
  EXPECT_TRUE(ctx.problems().empty());
  EXPECT_EQ(path.kind, PathKind::catmullRom);
  kind->write(&path, "curvy", ctx);
  EXPECT_FALSE(ctx.problems().empty());
  const FieldInfo* face = w.registry.TypeOf<SplineWalker>().FindField("faceAlong");
  EXPECT_NE(face, nullptr);
}

}  // namespace
}  // namespace sc::test
