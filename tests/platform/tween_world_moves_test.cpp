// World moves of many objects under turned, scaled and nested parents, in one frame with tweens
// that move those parents: the frame's short way must give every float, and every watcher
// call, exactly as the long way does. A tween with an on-update callback takes the long way
// (one tween at a time, each write in full), so two copies of one random world, one with
// callbacks and one without, must stay the same to the bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/tween.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

// Writes down which transform told it, in order.
class MoveLog : public TransformWatcher {
 public:
  void Moved(Transform& t) override { order.push_back(t.watchTag()); }
  std::vector<uint32_t> order;
};

struct MovingWorld {
  // One fixed step a frame at most: a long frame (0.7 s) drops none, and reports no fault.
  EngineWorld world{SceneSettings{.fixedTimestep = 1}};
  MoveLog log;
  std::vector<Transform*> all;
};

Vec3 RandomVec(Random& r, float lo, float hi) {
  return {r.Range(lo, hi), r.Range(lo, hi), r.Range(lo, hi)};
}

// Scales that matter to the division: mirrored, tiny, and an axis of zero (either sign).
Vec3 RandomScale(Random& r) {
  switch (r.Range(0, 6)) {
    case 0:
      return {0.0f, r.Range(0.5f, 2.0f), 1.5f};
    case 1:
      return {1.0f, -0.0f, r.Range(-2.0f, -0.5f)};
    case 2:
      return {1e-3f, 1e3f, 1};
    default:
      return {r.Range(-2.0f, 2.0f), r.Range(0.25f, 3.0f), r.Range(-3.0f, -0.25f)};
  }
}

void Place(Random& r, Transform& t) {
  t.SetLocalPosition(RandomVec(r, -20, 20));
  t.SetLocalEulerAngles(RandomVec(r, -180, 180));
  t.SetLocalScale(RandomScale(r));
}

// Rows of parents, each with children, some of those with children of their own, and a few
// objects at the root; tweens in a random order over all of them: mostly world moves of
// leaves, with moves, local moves and scales of the parents in between.
void Build(MovingWorld& m, uint64_t seed, bool longWay) {
  Random r(seed);
  Scene& scene = *m.world.scene;
  auto make = [&](GameObject* parent) -> Transform& {
    Transform& t = scene.CreateObject("O" + std::to_string(m.all.size()), parent).transform();
    t.SetWatcher(&m.log, static_cast<uint32_t>(m.all.size()));
    m.all.push_back(&t);
    Place(r, t);
    return t;
  };
  std::vector<Transform*> leaves, inner;
  for (int root = 0; root < 6; ++root) {
    Transform& row = make(nullptr);
    inner.push_back(&row);
    for (int c = 0; c < 12; ++c) {
      Transform& child = make(&row.gameObject());
      int grandchildren = c % 3 == 0 ? r.Range(1, 4) : 0;
      (grandchildren ? inner : leaves).push_back(&child);
      for (int g = 0; g < grandchildren; ++g) leaves.push_back(&make(&child.gameObject()));
    }
  }
  for (int i = 0; i < 5; ++i) leaves.push_back(&make(nullptr));
  m.world.Begin();

  Tweens& tweens = scene.tweens();
  const Ease eases[] = {kDefaultEase, Ease::Linear, Ease::OutBounce, Ease::InOutSine,
                        Ease::OutBack};
  for (int i = 0; i < 400; ++i) {
    int pick = r.Range(0, 20);
    float duration = r.Range(0.05f, 1.5f);
    Vec3 to = RandomVec(r, -30, 30);
    TweenHandle h;
    if (pick < 14) {
      // The same leaf now and then twice running, so two writes to it share a batch.
      size_t k = static_cast<size_t>(r.Range(0, static_cast<int>(leaves.size())));
      int times = pick == 0 ? 2 : 1;
      for (int n = 0; n < times; ++n)
        h = tweens.Move(*leaves[k], to + Vec3{n * 1.0f, 0, 0}, duration);
    } else {
      Transform& p = *inner[static_cast<size_t>(r.Range(0, static_cast<int>(inner.size())))];
      if (pick < 17) {
        h = tweens.Move(p, to, duration);
      } else if (pick < 19) {
        h = tweens.LocalMove(p, to, duration);
      } else {
        h = tweens.ScaleTo(p, RandomScale(r), duration);
      }
    }
    h.SetEase(eases[r.Range(0, 5)]).SetLoops(r.Range(0, 4) == 0 ? r.Range(1, 4) : -1);
    if (r.Range(0, 8) == 0) h.SetDelay(r.Range(0.0f, 0.5f));
    if (longWay) h.OnUpdate([] {});
  }
}

bool SameBits(Vec3 a, Vec3 b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

TEST(TweenWorldMoves, TheShortWayGivesTheLongWaysFloatsBitForBit) {
  // Frames of 60 a second, a long one that ends many loops, and odd ones.
  const double frames[] = {1.0 / 60, 1.0 / 60, 1.0 / 30, 0.7, 1.0 / 60, 0.013, 0.25, 1.0 / 60};
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    MovingWorld shortWay, longWay;
    Build(shortWay, seed, false);
    Build(longWay, seed, true);
    for (int f = 0; f < 48; ++f) {
      double dt = frames[static_cast<size_t>(f) % std::size(frames)];
      shortWay.log.order.clear();
      longWay.log.order.clear();
      shortWay.world.Step(1, dt);
      longWay.world.Step(1, dt);
      ASSERT_EQ(shortWay.world.scene->tweens().activeCount(),
                longWay.world.scene->tweens().activeCount());
      ASSERT_EQ(shortWay.log.order, longWay.log.order) << "frame " << f;
      for (size_t i = 0; i < shortWay.all.size(); ++i) {
        const Transform& a = *shortWay.all[i];
        const Transform& b = *longWay.all[i];
        ASSERT_TRUE(SameBits(a.localPosition(), b.localPosition()))
            << "frame " << f << ", object " << i;
        ASSERT_TRUE(SameBits(a.position(), b.position())) << "frame " << f << ", object " << i;
      }
    }
    EXPECT_TRUE(shortWay.world.faults.empty()) << shortWay.world.FaultText();
  }
}

}  // namespace
}  // namespace sc::test
