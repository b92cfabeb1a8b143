// Stepwise liquid and the squeeze: rises of one step each, the target that only grows, shapes
// morphed one after another from the highest index down, and the limits a scene can break.
#include <gtest/gtest.h>

#include <vector>

#include "game_flow/game_manager.h"
#include "machines/liquid_scaler.h"
#include "machines/morpher.h"
#include "platform/motion/tween.h"
#include "platform/view/liquid.h"
#include "platform/view/renderer.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

constexpr double kDt = 1.0 / 64;

// The tank's shown level, the scaler's target, its steps to full and the time of a rise.
struct Tank {
  float level = 0;
  float target = 0;
  float steps = 4;
  float time = 1;
};

struct LiquidRig {
  explicit LiquidRig(Tank t) {
    GameObject& tank = world.Object("Tank");
    liquid = &world.Add<LiquidRenderer>(tank);
    liquid->level = t.level;
    scaler = &world.Add<LiquidScaler>(tank);
    scaler->liquid = liquid;
    scaler->valueToMove = t.target;
    scaler->divVal = t.steps;
    scaler->_time = t.time;
    world.Step(1, kDt);
  }
  TestWorld world;
  LiquidRenderer* liquid;
  LiquidScaler* scaler;
};

TEST(LiquidScaler, StartTakesTheShownLevel) {
  LiquidRig rig({.level = 0.3f, .target = 0, .steps = 4});
  EXPECT_FLOAT_EQ(rig.scaler->fromValue, 0.3f);
}

// Each call moves the shown level one step towards a target that never stops growing; the
// renderer holds a full container at 1. The target is the scaler's, not the liquid's.
TEST(LiquidScaler, EachCallRisesOneStepFromWhereTheLevelStands) {
  struct Case {
    const char* name;
    float level, target, steps;
    std::vector<float> shown;  // after each call's rise
    float finalTarget;
  };
  const Case cases[] = {
      {"from half, quarter steps", 0.5f, 0.5f, 4, {0.75f, 1, 1}, 1.25f},
      {"target behind the level lowers it", 0.5f, 0, 4, {0.25f, 0.5f}, 0.5f},
      {"empty, fifth steps", 0, 0, 5, {0.2f, 0.4f, 0.6f, 0.8f, 1, 1}, 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LiquidRig rig({.level = c.level, .target = c.target, .steps = c.steps});
    for (float want : c.shown) {
      rig.scaler->ScaleLiquidVolume();
      rig.world.RunFor(1.1, kDt);
      EXPECT_NEAR(rig.liquid->level, want, 1e-5f);
    }
    EXPECT_NEAR(rig.scaler->valueToMove, c.finalTarget, 1e-5f);
    EXPECT_NEAR(rig.scaler->fromValue, c.finalTarget, 1e-5f);  // beyond what is shown
    EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
  }
}

TEST(LiquidScaler, RiseIsLinearOverItsTime) {
  LiquidRig rig({.level = 0, .target = 0, .steps = 2, .time = 2});
  rig.scaler->ScaleLiquidVolume();
  rig.world.Step(1, kDt);  // the tween reads its start here
  rig.world.RunFor(1, kDt);
  EXPECT_NEAR(rig.liquid->level, 0.25f, 0.01f);
  rig.world.RunFor(1.1, kDt);
  EXPECT_NEAR(rig.liquid->level, 0.5f, 1e-5f);
}

// A second call mid-rise starts from the level reached then, never from the old start, and
// the first rise still runs to its own end underneath.
TEST(LiquidScaler, SecondCallMidRiseClimbsOnWithoutFallingBack) {
  LiquidRig rig({.level = 0, .target = 0, .steps = 4, .time = 1});
  rig.scaler->ScaleLiquidVolume();
  rig.world.RunFor(0.5, kDt);
  float reached = rig.liquid->level;
  EXPECT_GT(reached, 0.05f);
  rig.scaler->ScaleLiquidVolume();
  EXPECT_EQ(rig.world.scene->tweens().activeCount(), 2u);
  float last = reached;
  for (int i = 0; i < 120; ++i) {
    rig.world.Step(1, kDt);
    EXPECT_GE(rig.liquid->level, last - 1e-6f) << "frame " << i;
    last = rig.liquid->level;
  }
  EXPECT_NEAR(rig.liquid->level, 0.5f, 1e-5f);
}

// A step of 1/0 would be infinite: the call is refused and reported, nothing moves.
TEST(LiquidScaler, ZeroStepsIsReportedAndChangesNothing) {
  LiquidRig rig({.level = 0.5f, .target = 0.5f, .steps = 0});
  rig.scaler->ScaleLiquidVolume();
  rig.world.RunFor(1.1, kDt);
  EXPECT_FLOAT_EQ(rig.scaler->valueToMove, 0.5f);
  EXPECT_FLOAT_EQ(rig.liquid->level, 0.5f);
  rig.world.Collect();
  ASSERT_EQ(rig.world.faults.size(), 1u);
  EXPECT_EQ(rig.world.faults[0].field, "divVal");
}

// The index a chain starts at and the shapes the mesh has; 0.5 s a shape.
struct Chain {
  int start = 0;
  int shapes = 3;
};

struct MorphRig {
  explicit MorphRig(Chain c) {
    const int start = c.start;
    const int shapes = c.shapes;
    manager = &world.AddTo<GameManager>("GameManager");
    manager->sugarCaneMorphTime = 0.5f;
    GameObject& cane = world.Object("Cane");
    mesh = &world.Add<SkinnedMeshRenderer>(cane);
    for (int i = 0; i < shapes; ++i) mesh->blendShapes.push_back("squeeze" + std::to_string(i));
    morpher = &world.Add<Morpher>(cane);
    morpher->skinnedMesh = mesh;
    morpher->maxValue.assign(static_cast<size_t>(start) + 1, 0.0f);
    morpher->index = start;
    morpher->randomMin = 40;
    morpher->RandomMax = 60;
    morpher->ease = Ease::Linear;
    world.Step(1, kDt);
  }
  std::vector<float> Weights() const {
    std::vector<float> w;
    for (int i = 0; i < mesh->shapeCount(); ++i) w.push_back(mesh->GetBlendShapeWeight(i));
    return w;
  }
  TestWorld world;
  GameManager* manager;
  SkinnedMeshRenderer* mesh;
  Morpher* morpher;
};

// Shapes 2, 1, 0 in turn, one at a time, each to its own random weight kept in maxValue;
// 1.5 s in all at 0.5 s a shape.
TEST(Morpher, ChainMorphsShapesFromTheTopIndexDownOneAtATime) {
  MorphRig rig({.start = 2});
  rig.morpher->DoAction();
  std::vector<int> order;  // the shape that moved in each frame
  std::vector<float> before = rig.Weights();
  for (int frame = 0; frame < 110; ++frame) {
    rig.world.Step(1, kDt);
    std::vector<float> now = rig.Weights();
    int moved = -1;
    for (int i = 0; i < 3; ++i) {
      if (now[i] != before[i]) {
        EXPECT_EQ(moved, -1) << "two shapes moved in frame " << frame;
        moved = i;
      }
    }
    if (moved >= 0 && (order.empty() || order.back() != moved)) order.push_back(moved);
    before = now;
  }
  EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(rig.mesh->GetBlendShapeWeight(i), 40) << i;
    EXPECT_LE(rig.mesh->GetBlendShapeWeight(i), 60) << i;
    EXPECT_FLOAT_EQ(rig.mesh->GetBlendShapeWeight(i), rig.morpher->maxValue[i]) << i;
  }
  EXPECT_EQ(rig.morpher->index, 0);
  EXPECT_EQ(rig.world.scene->tweens().activeCount(), 0u);
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

TEST(Morpher, ChainTakesOneMorphTimePerShape) {
  MorphRig rig({.start = 2});
  rig.morpher->DoAction();
  rig.world.RunFor(0.5 + 0.25 + kDt, kDt);  // shape 2 done, shape 1 halfway
  EXPECT_FLOAT_EQ(rig.mesh->GetBlendShapeWeight(2), rig.morpher->maxValue[2]);
  EXPECT_GT(rig.mesh->GetBlendShapeWeight(1), 10);
  EXPECT_LT(rig.mesh->GetBlendShapeWeight(1), rig.morpher->maxValue[1] - 10);
  EXPECT_EQ(rig.mesh->GetBlendShapeWeight(0), 0);
  EXPECT_EQ(rig.morpher->index, 1);
  rig.world.RunFor(0.75, kDt);
  EXPECT_EQ(rig.world.scene->tweens().activeCount(), 0u);
}

// Each step follows the easing the designer chose, not the tween system's default.
TEST(Morpher, EachStepFollowsItsChosenEase) {
  struct Case {
    Ease ease;
    float shareAtHalfTime;
  };
  for (Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::InQuad, 0.25f}, Case{Ease::OutQuad, 0.75f}}) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    MorphRig rig({.start = 0});
    rig.morpher->ease = c.ease;
    rig.morpher->DoAction();
    rig.world.RunFor(0.25, kDt);
    EXPECT_NEAR(rig.mesh->GetBlendShapeWeight(0), c.shareAtHalfTime * rig.morpher->maxValue[0],
                1e-3f);
  }
}

// Resting at 0, every later call squeezes shape 0 alone, again from weight 0, and the other
// shapes keep what they reached.
TEST(Morpher, AtIndexZeroEachCallMorphsShapeZeroOnceFromZero) {
  MorphRig rig({.start = 0});
  rig.morpher->DoAction();
  rig.world.RunFor(0.6, kDt);
  float first = rig.mesh->GetBlendShapeWeight(0);
  EXPECT_GE(first, 40);
  EXPECT_EQ(rig.world.scene->tweens().activeCount(), 0u);
  rig.mesh->SetBlendShapeWeight(1, 33);
  rig.morpher->DoAction();
  rig.world.Step(2, kDt);
  EXPECT_LT(rig.mesh->GetBlendShapeWeight(0), 20);  // restarted from 0, not from `first`
  rig.world.RunFor(0.6, kDt);
  EXPECT_GE(rig.mesh->GetBlendShapeWeight(0), 40);
  EXPECT_FLOAT_EQ(rig.mesh->GetBlendShapeWeight(1), 33);
  EXPECT_EQ(rig.morpher->index, 0);
}

// A maxValue shorter than the chain, or a shape the mesh lacks, stops that step with a fault.
TEST(Morpher, ChainOutsideItsListsIsAFaultNotACrash) {
  struct Case {
    const char* name;
    int start, shapes, entries;
    const char* field;
  };
  const Case cases[] = {{"maxValue too short", 2, 3, 2, "maxValue"},
                        {"mesh has fewer shapes", 2, 2, 3, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MorphRig rig({.start = c.start, .shapes = c.shapes});
    rig.morpher->maxValue.resize(static_cast<size_t>(c.entries));
    rig.world.scene->Guard(rig.morpher, [&] { rig.morpher->DoAction(); });
    rig.world.RunFor(2, kDt);
    ASSERT_FALSE(rig.world.faults.empty());
    if (*c.field) {
      EXPECT_EQ(rig.world.faults[0].field, c.field);
    }
    EXPECT_EQ(rig.mesh->GetBlendShapeWeight(1), 0);  // the chain stopped at the bad step
  }
}

TEST(Morpher, EditorStepTakesTheMeshOfItsOwnObjectWhenValidating) {
  MorphRig rig({.start = 0});
  rig.morpher->skinnedMesh = nullptr;
  rig.morpher->OnValidate();
  EXPECT_EQ(rig.morpher->skinnedMesh.get(), nullptr);
  rig.morpher->_validate = true;
  rig.morpher->OnValidate();
  EXPECT_EQ(rig.morpher->skinnedMesh.get(), rig.mesh);
}

}  // namespace
}  // namespace sc::test
