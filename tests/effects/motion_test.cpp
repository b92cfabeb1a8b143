// Motion helpers: constant rates in game and real time, the updater that drives items after
// every frame update, world-axis spin, and the small helpers.
#include <gtest/gtest.h>

#include "effects/auto_move_and_rotate.h"
#include "effects/auto_rotate_updater.h"
#include "effects/debug_script.h"
#include "effects/disable_me.h"
#include "effects/rotator.h"
#include "effects/text_culling.h"
#include "platform/files/registry.h"
#include "platform/view/ui.h"
#include "support/expect_near.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

constexpr double kDt = 1.0 / 64;

// Records where an item stands each time its own frame update runs.
class PositionProbe : public Component {
 public:
  Ref<Transform> watched;
  std::vector<float> seen;
  void Update() override { seen.push_back(watched->position().x); }
};

void RegisterProbe(Registry& r) {
  r.Component<PositionProbe>("PositionProbe");
}

AutoMoveAndRotate& Mover(TestWorld& world, const std::string& name, Vec3 move, Vec3 turn = {}) {
  auto& m = world.AddTo<AutoMoveAndRotate>(name);
  m.moveUnitsPerSecond = {move, Space::World};
  m.rotateDegreesPerSecond = {turn, Space::Self};
  return m;
}

// Game-time items follow the time scale; real-time items keep going when it is 0.5 or 0.
TEST(AutoMoveAndRotate, MovesAndTurnsAtItsRatesInGameOrRealTime) {
  struct Case {
    const char* name;
    bool realTime;
    double timeScale;
    float wantDistance;
  };
  const Case cases[] = {
      {"game time", false, 1, 2},         {"game time, slowed", false, 0.5, 1},
      {"game time, paused", false, 0, 0}, {"real time, slowed", true, 0.5, 2},
      {"real time, paused", true, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    auto& mover = Mover(world, "Item", {1, 0, 0}, {0, 45, 0});
    mover.ignoreTimescale = c.realTime;
    world.Step(1, kDt);
    Vec3 from = mover.transform().position();
    Quat facing = mover.transform().rotation();
    world.scene->time().timeScale = c.timeScale;
    world.RunFor(2, kDt);
    ExpectNear(mover.transform().position() - from, {c.wantDistance, 0, 0});
    Quat want = facing * Euler({0, 45 * c.wantDistance, 0});
    EXPECT_NEAR(Angle(mover.transform().rotation(), want), 0, 0.05f);
  }
}

TEST(AutoMoveAndRotate, MovesAlongItsOwnOrTheWorldAxes) {
  for (Space space : {Space::Self, Space::World}) {
    TestWorld world;
    auto& mover = Mover(world, "Item", {0, 0, 1});
    mover.moveUnitsPerSecond.space = space;
    mover.transform().SetRotation(Euler({0, 90, 0}));
    world.RunFor(1, kDt);
    Vec3 want = space == Space::Self ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    ExpectNear(mover.transform().position(), want);
  }
}

TEST(AutoMoveAndRotate, BoostedItemsTravelButNeverTurn) {
  TestWorld world;
  auto& mover = Mover(world, "Item", {0, 1, 0}, {90, 90, 90});
  mover.isEffectedByBooster = true;
  world.RunFor(1, kDt);
  ExpectNear(mover.transform().position(), {0, 1, 0});
  EXPECT_EQ(mover.transform().rotation(), Quat::Identity());
}

// Disabling stops an item that steps itself, not one that an updater drives.
TEST(AutoRotateUpdater, DrivesListedItemsEvenWhenTheyAreDisabled) {
  TestWorld world;
  auto& own = Mover(world, "Own", {1, 0, 0});
  auto& driven = Mover(world, "Driven", {1, 0, 0});
  driven.isotherUpdate = true;
  auto& updater = world.AddTo<AutoRotateUpdater>("Updater");
  updater.autoMoveAndRotates = {Ref<AutoMoveAndRotate>(driven)};
  world.RunFor(1, kDt);
  own.SetEnabled(false);
  driven.SetEnabled(false);
  world.RunFor(1, kDt);
  ExpectNear(own.transform().position(), {1, 0, 0});
  ExpectNear(driven.transform().position(), {2, 0, 0});
}

// Listed and stepping itself as well: twice the speed in game time; in real time the second
// step only covers the time since the first, so the speed stays.
TEST(AutoRotateUpdater, AnItemSteppedTwiceAFrame) {
  for (bool realTime : {false, true}) {
    SCOPED_TRACE(realTime ? "real time" : "game time");
    TestWorld world;
    auto& item = Mover(world, "Item", {1, 0, 0});
    item.ignoreTimescale = realTime;
    world.AddTo<AutoRotateUpdater>("Updater").autoMoveAndRotates = {Ref<AutoMoveAndRotate>(item)};
    world.Step(1, kDt);
    Vec3 from = item.transform().position();
    world.RunFor(1, kDt);
    ExpectNear(item.transform().position() - from, {realTime ? 1.0f : 2.0f, 0, 0});
  }
}

// The updater moves its items after every frame update: a frame update never sees this
// frame's step, even when it runs after the updater's own object.
TEST(AutoRotateUpdater, StepsItsItemsAfterEveryFrameUpdate) {
  TestWorld world(&RegisterProbe);
  auto& item = Mover(world, "Item", {64, 0, 0});  // one unit per frame
  item.isotherUpdate = true;
  GameObject& host = world.Object("Host");
  world.Add<AutoRotateUpdater>(host).autoMoveAndRotates = {Ref<AutoMoveAndRotate>(item)};
  auto& probe = world.Add<PositionProbe>(host);
  probe.watched = Ref<Transform>(item.transform());
  world.Step(3, kDt);
  ASSERT_EQ(probe.seen.size(), 3u);
  EXPECT_NEAR(probe.seen[0], 0, 1e-4f);
  EXPECT_NEAR(probe.seen[1], 1, 1e-4f);
  EXPECT_NEAR(probe.seen[2], 2, 1e-4f);
}

// A disabled item never starts, yet its updater steps it: its real-time clock is set when it
// is made, so the first step covers one frame, not all the time since the game began.
TEST(AutoRotateUpdater, ADisabledRealTimeItemMadeLateStartsFromWhenItWasMade) {
  TestWorld world;
  auto& updater = world.AddTo<AutoRotateUpdater>("Updater");
  world.RunFor(2, kDt);
  auto& late = Mover(world, "Late", {1, 0, 0});
  late.ignoreTimescale = true;
  late.SetEnabled(false);
  updater.autoMoveAndRotates = {Ref<AutoMoveAndRotate>(late)};
  world.Step(1, kDt);
  ExpectNear(late.transform().position(), {static_cast<float>(kDt), 0, 0}, 1e-5f);
  world.RunFor(1, kDt);
  ExpectNear(late.transform().position(), {static_cast<float>(kDt) + 1, 0, 0});
}

TEST(AutoRotateUpdater, ABrokenEntryIsReportedAndTheRestStillMove) {
  TestWorld world;
  auto& gone = Mover(world, "Gone", {1, 0, 0});
  auto& item = Mover(world, "Item", {1, 0, 0});
  item.isotherUpdate = true;
  world.AddTo<AutoRotateUpdater>("Updater").autoMoveAndRotates = {Ref<AutoMoveAndRotate>(gone),
                                                                  Ref<AutoMoveAndRotate>(item)};
  world.scene->Destroy(gone.gameObject());
  world.RunFor(1, kDt);
  ExpectNear(item.transform().position(), {1, 0, 0});
  ASSERT_EQ(world.faults.size(), 1u);
  EXPECT_EQ(world.faults[0].field, "autoMoveAndRotates[0]");
}

TEST(AutoRotateUpdater, EditorSetUpHandsTheListToTheUpdater) {
  TestWorld world;
  auto& a = Mover(world, "A", {});
  auto& b = Mover(world, "B", {});
  auto& updater = world.AddTo<AutoRotateUpdater>("Updater");
  updater.autoMoveAndRotates = {Ref<AutoMoveAndRotate>(a), Ref<AutoMoveAndRotate>(b)};
  updater.OnValidate();
  EXPECT_FALSE(a.isotherUpdate || b.isotherUpdate);
  updater.validate = true;
  updater.OnValidate();
  EXPECT_TRUE(a.isotherUpdate && b.isotherUpdate);
}

TEST(Rotator, SpinsAboutTheWorldAxes) {
  struct Case {
    float speed;
    Vec3 direction;
    float wantDegrees;
  };
  for (Case c : {Case{90, {0, 1, 0}, 90}, Case{0, {0, 1, 0}, 0}, Case{90, {0, 0, 0}, 0}}) {
    TestWorld world;
    auto& spin = world.AddTo<rotator>("Spinner");
    spin.speed = c.speed;
    spin.direction = c.direction;
    Quat tilt = Euler({30, 0, 0});
    spin.transform().SetRotation(tilt);
    world.RunFor(1, kDt);
    Quat want = Euler({0, c.wantDegrees, 0}) * tilt;  // about world y, not the tilted one
    EXPECT_NEAR(Angle(spin.transform().rotation(), want), 0, 0.05f) << c.speed;
  }
}

// ---- Small helpers

TEST(SmallHelpers, DisableMeKeepsItsStartPlaceAndOffMeDoesNothing) {
  TestWorld world;
  auto& me = world.AddTo<DisableMe>("Me");
  me.transform().SetPosition({1, 2, 3});
  world.Step(1, kDt);
  me.OffMe();
  EXPECT_TRUE(me.gameObject().activeSelf());
  EXPECT_TRUE(me.enabled());
}

TEST(SmallHelpers, DebugScriptStartsRedAndFlat) {
  DebugScript marker;
  EXPECT_EQ(marker.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(marker.scale, Vec3::Zero());
}

TEST(SmallHelpers, TextCullingSwitchesCullingOnAtStart) {
  TestWorld world;
  GameObject& sign = world.Object("Sign");
  auto& label = world.Add<TextLabel>(sign);
  label.world = true;
  world.Add<TextCulling>(sign);
  EXPECT_FALSE(label.enableCulling);
  world.Step(1, kDt);
  EXPECT_TRUE(label.enableCulling);
}

}  // namespace
}  // namespace sc::test
