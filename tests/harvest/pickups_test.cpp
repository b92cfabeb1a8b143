// Harvest pickups: the pools, the launch, the spin, the flight and the report on arrival;
// the "+1" texts, corn cubes, and the cap and straw of a juice glass.
#include <gtest/gtest.h>

#include "harvest/pickups_scene.h"
#include "platform/core/random.h"
#include "platform/motion/copy_pool.h"
#include "platform/motion/easing.h"

namespace sc::test {
namespace {

TEST(ParticleManager, BuildsEveryPoolInactiveUnderItself) {
  PickupScene s;
  s.Build();
  ParticleManager& pm = *s.pm;
  EXPECT_EQ(ParticleManager::instance(*s.world.scene).get(), &pm);
  // These three pools hang under the manager and share its position, which is why the scene puts
  // it at y = -5: a copy left at the origin would fail the check.
  for (auto* pool :
       {&pm._spawnedSugarCaneParticles, &pm._spawnedCornParticles, &pm._spawnedleaveParticless}) {
    ASSERT_EQ(pool->Count(), kPickupPool);
    for (auto& p : *pool) {
      EXPECT_FALSE(p->gameObject().activeSelf());
      EXPECT_EQ(p->transform().parent(), &pm.transform());
      ExpectNear(p->transform().position(), {0, -5, 0});
    }
  }
  EXPECT_EQ(pm._spawnedTextParticles.Count(), kPickupPool);
  EXPECT_EQ(pm._spawnedGlassCaps.Count(), kPickupPool);
  EXPECT_EQ(pm._spawnedglassStraws.Count(), kPickupPool);
  ASSERT_EQ(pm._spawnedcubeParticles.Count(), 3);
  // Cubes are the exception: they go under their own parent object, not under the manager.
  EXPECT_EQ(pm._spawnedcubeParticles[0]->transform().parent(), &*pm.cornCubeParent);
  // In basket mode both kinds of pickup fly to the basket.
  EXPECT_EQ(pm._spawnedSugarCaneParticles[4]->target.get(), s.basket);
  EXPECT_EQ(pm._spawnedCornParticles[4]->target.get(), s.basket);
  EXPECT_TRUE(s.world.faults.empty()) << s.world.FaultText();
}

TEST(ParticleManager, InStackModeOnlyCornPickupsAimAtTheBasket) {
  PickupScene s;
  // Has to come before Build(), because the targets are already settled when the pools have been
  // built.
  s.pm->isStack = true;
  s.Build();
  EXPECT_EQ(s.pm->_spawnedSugarCaneParticles[0]->target.get(), nullptr);
  EXPECT_EQ(s.pm->_spawnedCornParticles[0]->target.get(), s.basket);
}

TEST(ParticleManager, AMissingTemplateLeavesOnlyItsOwnPoolEmpty) {
  PickupScene s;
  s.pm->glassCaps = nullptr;
  s.pm->glassStraw = nullptr;
  s.pm->textParticle = nullptr;
  s.pm->cubeParticle = nullptr;
  // finalTarget still names the basket, so the corn pickup launched below has somewhere to fly.
  s.pm->_mainBag = nullptr;
  s.Build();
  EXPECT_EQ(s.pm->_spawnedSugarCaneParticles.Count(), kPickupPool);
  EXPECT_EQ(s.pm->_spawnedGlassCaps.Count(), 0);
  EXPECT_EQ(s.pm->_spawnedcubeParticles.Count(), 0);
  Transform& crop = s.world.Object("Crop").transform();
  s.pm->ActivateParticle(&crop, CropType::Corn);
  // Two seconds cover the whole trip: the rise takes 0.2 s, the spin under a second, and the
  // roughly 4.2 units from the top at y = 4 to the basket at {0, 1, -3} take about 0.42 s at speed
  // 10.
  s.Run(2);
  EXPECT_EQ(s.Entry(CropType::Corn)._counter, 1);
  EXPECT_TRUE(s.world.faults.empty()) << s.world.FaultText();
}

TEST(ParticleManager, APoolStopsAtItsLimitAndSaysSoOnce) {
  PickupScene s;
  // With the other templates gone, sugarcane is the one pool still sized by SpawnCounter, so that
  // field can be reported for one pool only.
  s.pm->cornParticle = nullptr;
  s.pm->leaveParticles = nullptr;
  s.pm->textParticle = nullptr;
  s.pm->glassCaps = nullptr;
  s.pm->glassStraw = nullptr;
  s.pm->SpawnCounter = 2'000'000'000;  // a slip of the designer's finger
  s.Build();
  EXPECT_EQ(s.pm->_spawnedSugarCaneParticles.Count(), kMaxPoolCopies);
  // The pool is already full, so this adds no copies, and it must not add a second fault for the
  // same field either.
  s.pm->SpawnParticles(5);
  EXPECT_EQ(s.pm->_spawnedSugarCaneParticles.Count(), kMaxPoolCopies);
  // Build() has already made 3 cubes, so asking for a full pool on top goes 3 past the limit and
  // triggers the second fault.
  s.pm->SpawnCornCubes(kMaxPoolCopies);
  EXPECT_EQ(s.pm->_spawnedcubeParticles.Count(), kMaxPoolCopies);
  // The two spawn calls ran outside a step, so their faults are gathered here before being
  // counted.
  s.world.Collect();
  ASSERT_EQ(s.world.faults.size(), 2u) << s.world.FaultText();
  EXPECT_EQ(s.world.faults[0].field, "SpawnCounter");
  EXPECT_EQ(s.world.faults[1].field, "SpawnCounterCubes");
}

struct LaunchCase {
  CropType type;
  // Measured from the crop, while the pickup starts 2 above it. For sugarcane on a crop at y = 1
  // the pickup goes from 3 up to 6, a rise of 3.
  float top;      // height above the crop after the bounce
  // Euler angles in degrees. Half a turn is the largest angle two rotations can be apart, so the
  // measured angle grows steadily over a whole pass.
  Vec3 spin;      // where the spinning part ends
  Vec3 spinAxis;  // the axis it turns about
};

class PickupLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(PickupLaunch, PopsUpBouncesSpinsTwiceThenFlies) {
  const LaunchCase& c = GetParam();
  PickupScene s;
  s.Build();
  particleScript& pickup = *s.Pool(c.type)[0];
  // At speed 0 the pickup stays active once Up is set, so its final angle can still be read after
  // the loop.
  pickup.speed = 0;  // hover where it was launched
  Transform& crop = s.world.Object("Crop").transform();
  crop.SetPosition({3, 1, 7});

  s.pm->ActivateParticle(&crop, c.type);
  Vec3 start = pickup.transform().position();
  EXPECT_TRUE(pickup.gameObject().activeSelf());
  // Two units above the crop's y of 1. The x and z offsets are random within 0.2, and the
  // tolerance leaves a little room for rounding.
  EXPECT_NEAR(start.y, 3, 1e-4);
  EXPECT_NEAR(start.x, 3, 0.2001);
  EXPECT_NEAR(start.z, 7, 0.2001);
  particleScript& leaf = *s.pm->_spawnedleaveParticless[0];
  EXPECT_TRUE(leaf.gameObject().activeSelf());
  // The leaf shares the pickup's random x and z but starts only 1 above the crop.
  ExpectNear(leaf.transform().position(), {start.x, 2, start.z});
  EXPECT_EQ(s.pm->leaveParticlesCounter, 1);

  // The rise bounces out: 0.125 s into its 0.2 s it is where an out-bounce puts it.
  s.Run(0.125);
  // The launch height of 2 is taken off, since c.top counts from the crop.
  float rise = c.top - 2;
  // 0.125 s of a 0.2 s rise is a fraction of 0.625, which is what the easing curve is given.
  EXPECT_NEAR(pickup.transform().position().y, 3 + rise * Evaluate(Ease::OutBounce, 0.625f), 1e-3);
  // 0.25 s in total is past the end of the rise, yet early enough that the spin is unfinished and
  // Up is still false.
  s.Run(0.125);
  EXPECT_NEAR(pickup.transform().position().y, 1 + c.top, 1e-3);
  EXPECT_FALSE(pickup.Up);

  // The spinning part turns about one axis, and starts over once on the way.
  Transform& part = pickup.transform().GetChild(1);
  int restarts = 0;
  float last = 0;
  // The loop ends when Up is set; the limit of 64 frames, one second, keeps a pickup that never
  // finishes from hanging the test.
  for (int frame = 0; frame < 64 && !pickup.Up; ++frame) {
    s.world.Step(1, kPickupDt);
    Quat q = part.localRotation();
    float angle = Angle(q, Quat::Identity());
    // Within a pass the angle only grows, so a fall of more than 90 degrees between frames can
    // only be the jump back to the start. One restart means two passes.
    if (angle < last - 90) ++restarts;
    last = angle;
    // Near zero rotation the vector part of the quaternion almost vanishes and gives no usable
    // axis, so those frames are skipped.
    if (angle > 1) {
      // The absolute value accepts either sign, because q and -q describe the same rotation.
      EXPECT_NEAR(std::fabs(Dot(Normalize(Vec3{q.x, q.y, q.z}), c.spinAxis)), 1, 1e-3);
    }
  }
  EXPECT_TRUE(pickup.Up);
  EXPECT_EQ(restarts, 1);
  EXPECT_LT(Angle(part.localRotation(), Euler(c.spin)), 0.5f);
  EXPECT_TRUE(s.world.faults.empty()) << s.world.FaultText();
}

// Only the two crops that launch something are listed; Custom and None have their own test below.
INSTANTIATE_TEST_SUITE_P(
    EachCrop, PickupLaunch,
    ::testing::Values(LaunchCase{CropType::SugarCane, 5, {180, 0, 0}, {1, 0, 0}},
                      LaunchCase{CropType::Corn, 4, {0, 180, 0}, {0, 1, 0}}),
    [](const auto& info) { return info.param.type == CropType::Corn ? "Corn" : "SugarCane"; });

TEST(ParticleManager, ALaunchOfCustomOrNoneMovesNothing) {
  for (CropType type : {CropType::Custom, CropType::None}) {
    // A fresh scene for each type, so that counters and random numbers start over.
    PickupScene s;
    s.Build();
    Transform& crop = s.world.Object("Crop").transform();
    // A copy of the generator: drawing from it leaves the scene's own sequence alone, so the two
    // can be compared afterwards.
    Random expected = s.world.scene->random();
    s.pm->ActivateParticle(&crop, type);
    EXPECT_EQ(
        s.pm->sugarCaneParticleCounter + s.pm->cornParticleCounter + s.pm->leaveParticlesCounter,
        0);
    for (auto* pool : {&s.pm->_spawnedSugarCaneParticles, &s.pm->_spawnedCornParticles,
                       &s.pm->_spawnedleaveParticless}) {
      for (auto& p : *pool) EXPECT_FALSE(p->gameObject().activeSelf());
    }
    // Both offsets are still drawn, so what comes after sees the same random numbers.
    expected.Range(-0.2f, 0.2f);
    expected.Range(-0.2f, 0.2f);
    // The next values agree only if the launch drew exactly as many numbers as the copy did.
    EXPECT_EQ(expected.Next(), s.world.scene->random().Next());
  }
}

TEST(ParticleManager, ASixthLaunchFromAPoolOfFiveReusesTheFirst) {
  PickupScene s;
  s.Build();
  // Keeps all five pickups from flying off, so none is handed in before the sixth launch.
  for (auto& p : s.pm->_spawnedSugarCaneParticles) p->speed = 0;
  Transform& crop = s.world.Object("Crop").transform();
  for (int i = 0; i < kPickupPool; ++i) {
    crop.SetPosition({static_cast<float>(i) * 10, 0, 0});
    s.pm->ActivateParticle(&crop, CropType::SugarCane);
  }
  // The counter holds the next index to use: five launches take it from 0 through 4 and back to 0.
  // The leaf pool has the same size and wraps along with it.
  EXPECT_EQ(s.pm->sugarCaneParticleCounter, 0);
  EXPECT_EQ(s.pm->leaveParticlesCounter, 0);
  // Long enough for the rise and the spin to end, so the first pickup is reused in its finished
  // state.
  s.Run(1);
  particleScript& first = *s.pm->_spawnedSugarCaneParticles[0];
  ASSERT_TRUE(first.Up);
  crop.SetPosition({100, 0, 0});
  s.pm->ActivateParticle(&crop, CropType::SugarCane);
  EXPECT_EQ(s.pm->sugarCaneParticleCounter, 1);
  // Well away from the 0 to 40 of the earlier launches, so this can only be the new position.
  EXPECT_NEAR(first.transform().position().x, 100, 0.2001);
  EXPECT_NEAR(first.transform().position().y, 2, 1e-4);
  // The reused pickup spins again from rest rather than standing on its last angle.
  EXPECT_LT(Angle(first.transform().GetChild(1).localRotation(), Quat::Identity()), 0.01f);
}

TEST(ParticleScript, FollowsAMovingTargetAndReportsOnceOnArrival) {
  PickupScene s;
  s.Build();
  Transform& crop = s.world.Object("Crop").transform();
  crop.SetPosition({6, 0, 6});
  s.pm->ActivateParticle(&crop, CropType::SugarCane);
  particleScript& pickup = *s.pm->_spawnedSugarCaneParticles[0];
  while (!pickup.Up) s.world.Step(1, kPickupDt);

  // 10 units per second over 1/64 s gives 0.156 units per frame.
  float step = pickup.speed * static_cast<float>(kPickupDt);
  int frames = 0;
  while (pickup.gameObject().activeSelf() && frames < 600) {
    // The basket moves before the step, so the gap is measured to where it stands when the pickup
    // moves. It drifts 3.2 units per second against the pickup's 10, so it is always caught.
    s.basket->SetPosition(s.basket->position() + Vec3{0.05f, 0, 0});
    Vec3 before = pickup.transform().position();
    float gap = Distance(before, s.basket->position());
    s.world.Step(1, kPickupDt);
    ++frames;
    // On the arrival frame the pickup is switched off, and the distance checks below no longer
    // apply to it.
    if (!pickup.gameObject().activeSelf()) break;
    Vec3 after = pickup.transform().position();
    EXPECT_NEAR(Distance(before, after), step, 1e-3);
    // The gap shrinks by the full step only if the move points exactly at the basket's present
    // place; steering by an old position would leave more.
    EXPECT_NEAR(Distance(after, s.basket->position()), gap - step, 1e-3);  // straight at it
  }
  ASSERT_FALSE(pickup.gameObject().activeSelf());
  EXPECT_FALSE(pickup.Up);
  EXPECT_LT(Distance(pickup.transform().position(), s.basket->position()), 0.2f);
  EXPECT_EQ(s.Entry(CropType::SugarCane)._counter, 1);
  EXPECT_EQ(s.Entry(CropType::Corn)._counter, 0);
  EXPECT_EQ(s.ui->sugarCaneTextCounter, 1);
  // Another second passes to show that a pickup that has arrived does not report again.
  s.Run(1);
  EXPECT_EQ(s.Entry(CropType::SugarCane)._counter, 1);
  EXPECT_EQ(s.ui->sugarCaneTextCounter, 1);
  EXPECT_TRUE(s.world.faults.empty()) << s.world.FaultText();
}

TEST(ParticleScript, ReachedMeansCloserThanATenthOfTwoUnits) {
  PickupScene s;
  s.Build();
  particleScript& pickup = *s.pm->_spawnedCornParticles[0];
  // The limit itself is outside: 0.2 does not count as reached, 0.19 does.
  pickup.transform().SetPosition(s.basket->position() + Vec3{0.2f, 0, 0});
  EXPECT_FALSE(pickup.IsReachedPosition());
  pickup.transform().SetPosition(s.basket->position() + Vec3{0.19f, 0, 0});
  EXPECT_TRUE(pickup.IsReachedPosition());
  // Stands in for the rise and the spin, which this pickup never went through, so one step is
  // enough for the report.
  pickup.SetBoolUpTrue();
  s.world.Step(1, kPickupDt);
  EXPECT_EQ(s.Entry(CropType::Corn)._counter, 1);
  EXPECT_EQ(s.ui->cornTextCounter, 1);
}

TEST(ParticleManager, ShowsTheNextTextFourUnitsAboveItsTarget) {
  PickupScene s;
  s.Build();
  Transform& spot = s.world.Object("Spot").transform();
  spot.SetPosition({1, 2, 3});
  s.pm->ActivateText(&spot);
  TextMovement& text = *s.pm->_spawnedTextParticles[0];
  EXPECT_TRUE(text.gameObject().activeSelf());
  EXPECT_EQ(text.earningText->text, "+1");
  ExpectNear(text.transform().position(), {1, 6, 3});
  EXPECT_EQ(s.pm->textParticleCounter, 1);
}

TEST(ParticleManager, DropsTheNextCornCubeUnderPhysics) {
  PickupScene s;
  s.Build();
  Transform& spot = s.world.Object("Spot").transform();
  spot.SetPosition({4, 3, 0});
  // The counter runs 1, 2, 0, 1, so cube 0 is dropped first and again on the fourth call.
  for (int i = 0; i < 4; ++i) s.pm->ActivateCubeCornParticles(&spot);
  GameObject& cube = *s.pm->_spawnedcubeParticles[0];
  EXPECT_TRUE(cube.activeSelf());
  EXPECT_FALSE(cube.GetComponent<RigidBody>()->isKinematic);
  // No step has run since the drop, so gravity has not moved the cube yet.
  ExpectNear(cube.transform().position(), {4, 3, 0});
  EXPECT_EQ(s.pm->cubeParticleCounter, 1);  // four drops from a pool of three
}

TEST(ParticleManager, CapAndStrawLandWhereTheGlassWas) {
  PickupScene s;
  s.Build();
  Transform& glass = s.world.Object("Glass").transform();
  glass.SetPosition({2, 1, 0});
  // A child of the glass, so it travels along when the glass is moved below.
  Transform& top = s.world.Object("Top", &glass.gameObject()).transform();
  top.SetLocalPosition({0, 0.5f, 0});
  GameObject& capOnGlass = s.world.Object("CapOnGlass");
  GameObject& strawInGlass = s.world.Object("StrawInGlass");
  capOnGlass.SetActive(false);
  strawInGlass.SetActive(false);

  s.pm->ActivateGlass(&glass, &top, &capOnGlass, &strawInGlass);
  glass.SetPosition({5, 1, 0});  // the glass moves on; the cap still lands where it was
  GameObject& cap = *s.pm->_spawnedGlassCaps[0];
  s.Run(0.125);
  // The times add up over the test: hidden at 0.125 s, visible at 0.375 s, landed and hidden again
  // at 0.625 s.
  EXPECT_FALSE(cap.activeSelf());  // lifted out of sight while hidden
  EXPECT_GT(cap.transform().position().y, 1);
  s.Run(0.25);
  EXPECT_TRUE(cap.activeSelf());
  s.Run(0.25);
  EXPECT_FALSE(cap.activeSelf());
  ExpectNear(cap.transform().position(), {2, 1, 0});
  // As the flying cap disappears, the one fixed to the glass is shown in its place.
  EXPECT_TRUE(capOnGlass.activeSelf());
  EXPECT_EQ(s.pm->glassCapsCounter, 1);

  // The straw starts from where the top is when the cap has landed.
  GameObject& straw = *s.pm->_spawnedglassStraws[0];
  EXPECT_FALSE(strawInGlass.activeSelf());
  s.Run(0.75);
  EXPECT_FALSE(straw.activeSelf());
  // Unlike the cap, the straw ends at the top's new place: the glass at {5, 1, 0} plus the local
  // 0.5 gives y = 1.5.
  ExpectNear(straw.transform().position(), {5, 1.5f, 0});
  EXPECT_TRUE(strawInGlass.activeSelf());
  EXPECT_EQ(s.pm->glassStrawCounter, 1);
  EXPECT_TRUE(s.world.faults.empty()) << s.world.FaultText();
}

}  // namespace
}  // namespace sc::test
