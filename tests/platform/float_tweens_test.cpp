// Tweens of one float: a component's field, eased out by default and ending with its owner;
// a transform's height that leaves width and depth alone.
#include "platform/motion/float_tweens.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/files/registry.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

constexpr double kFrame = 0.25;

class Gauge : public Component {
 public:
  float level = 0;
  float other = 7;
};

void RegisterGauge(Registry& r) {
  r.Component<Gauge>("Gauge").Field("level", &Gauge::level).Field("other", &Gauge::other);
}

TEST(FloatTweens, AFieldEasesOutToItsTargetAndEndsWithItsOwner) {
  EngineWorld w{RegisterGauge};
  GameObject& o = w.Object("Gauge");
  Gauge& g = w.Add<Gauge>(o);
  w.Step(1, kFrame);
  TweenField<&Gauge::level>(4, g, 1);
  w.Step(2, kFrame);
  EXPECT_NEAR(g.level, 3, 1e-4f);  // 4 * (1 - (1 - 0.5)^2)
  EXPECT_EQ(g.other, 7);
  w.scene->Destroy(o);
  w.Step(3, kFrame);
  EXPECT_EQ(w.scene->tweens().activeCount(), 0u);
  EXPECT_TRUE(w.faults.empty()) << w.FaultText();
}

TEST(FloatTweens, TheHeightAloneChanges) {
  EngineWorld w;
  Transform& t = w.Object("Box").transform();
  t.SetLocalScale({2, 1, 3});
  w.Step(1, kFrame);
  TweenLocalScaleY(5, t, 1);
  w.Step(2, kFrame);
  EXPECT_NEAR(t.localScale().y, 4, 1e-4f);    // 1 + 4 * 0.75, eased out
  t.SetLocalScale({6, t.localScale().y, 8});  // width and depth set meanwhile are kept
  w.Step(2, kFrame);
  EXPECT_NEAR(t.localScale().x, 6, 1e-5f);
  EXPECT_NEAR(t.localScale().y, 5, 1e-4f);
  EXPECT_NEAR(t.localScale().z, 8, 1e-5f);
}

}  // namespace
}  // namespace sc::test
