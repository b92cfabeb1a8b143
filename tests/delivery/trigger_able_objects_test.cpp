// Carried crop models flying from the character to a station input and back into place.
#include "delivery/trigger_able_objects.h"

#include <gtest/gtest.h>

#include "platform/tween.h"
#include "support/event_probe.h"
#include "support/expect_near.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

constexpr double kDt = 1.0 / 64;  // exact in binary, so tween ends land on known frames

// Tweens here land on exact frames, so positions are held closer than elsewhere.
constexpr float kClose = 1e-4f;

// A character at (1, 1, 0) with two corn and two sugarcane models on its back, a station input
// and a probe that counts arrivals.
struct Rig {
  Rig() {
    RegisterEventProbe(world.registry);
    GameObject& player = world.Object("Player");
    player.transform().SetPosition({1, 1, 0});
    unloader = &world.Add<TriggerAbleObjects>(player);
    GameObject& corn = world.Object("CornStack", &player);
    GameObject& cane = world.Object("CaneStack", &player);
    for (int i = 0; i < 2; ++i) {
      for (GameObject* stack : {&corn, &cane}) {
        GameObject& model = world.Object("Model", stack);
        model.transform().SetLocalPosition({0, 0.5f * i, -0.3f});
        model.SetActive(false);
        (stack == &corn ? unloader->cornObjects : unloader->sugarCaneObjects)
            .push_back(Ref<Transform>(model.transform()));
      }
    }
    unloader->cornParent = Ref<Transform>(corn.transform());
    unloader->sugarCaneParent = Ref<Transform>(cane.transform());
    unloader->incraeseVal = 2;
    target = &world.Object("Station").transform();
    target->SetPosition({10, 0, 5});
    probe = &world.AddTo<EventProbe>("Probe");
    arrived = CallOn(*world.scene, "Probe", "EventProbe", "Hit");
    world.Step(1, kDt);  // start: the places are recorded
  }
  void Deliver(CropType type, float time = 1) {
    unloader->MoveToTarget(Ref<Transform>(*target), type, arrived, time);
  }
  Transform& Corn(int i) { return *unloader->cornObjects[i]; }
  Transform& Cane(int i) { return *unloader->sugarCaneObjects[i]; }

  TestWorld world;
  TriggerAbleObjects* unloader = nullptr;
  Transform* target = nullptr;
  EventProbe* probe = nullptr;
  EventList arrived;
};

class Unloading : public ::testing::Test, protected Rig {};

TEST_F(Unloading, StartRecordsEveryModelsLocalPlace) {
  ASSERT_EQ(unloader->cornObjectsStartPositions.size(), 2u);
  ASSERT_EQ(unloader->sugarCaneObjectsStartPosition.size(), 2u);
  ExpectNear(unloader->cornObjectsStartPositions[1], {0, 0.5f, -0.3f}, kClose);
  ExpectNear(unloader->sugarCaneObjectsStartPosition[0], {0, 0, -0.3f}, kClose);
}

// The rise takes half the time to incraeseVal above the character, then the flight aims at
// where the target stands when the rise ends and takes the whole time, linearly.
TEST(UnloadingFlight, RisesThenFliesToWhereTheTargetIsWhenTheRiseEnds) {
  struct Case {
    const char* name;
    bool targetMoves;
  };
  for (Case c : {Case{"still target", false}, Case{"moving target", true}}) {
    SCOPED_TRACE(c.name);
    Rig rig;
    auto& world = rig.world;
    auto& target = rig.target;
    auto& probe = rig.probe;
    auto Cane = [&](int i) -> Transform& { return rig.Cane(i); };
    Vec3 home = Cane(0).position();
    rig.Deliver(CropType::SugarCane);
    EXPECT_EQ(Cane(0).parent(), nullptr);
    EXPECT_TRUE(Cane(0).gameObject().activeSelf());

    world.Step(16, kDt);
    if (c.targetMoves) target->SetPosition({-4, 2, 8});
    // Half the rise's time, out-quad: three quarters of the way up, and only the height moves.
    ExpectNear(Cane(0).position(), {home.x, home.y + 0.75f * (3.0f - home.y), home.z}, kClose);
    world.Step(16, kDt);  // 0.5 s: at the top
    Vec3 top{home.x, 3.0f, home.z};
    ExpectNear(Cane(0).position(), top, kClose);

    Vec3 aim = c.targetMoves ? Vec3{-4, 2, 8} : Vec3{10, 0, 5};
    world.Step(32, kDt);                                   // half-way through the flight
    if (c.targetMoves) target->SetPosition({30, 30, 30});  // too late to matter
    ExpectNear(Cane(0).position(), Lerp(top, aim, 0.5f), kClose);
    world.Step(31, kDt);
    EXPECT_EQ(probe->hits, 0);
    ExpectNear(Cane(0).position(), Lerp(top, aim, 63.0f / 64), 1e-3f);
    world.Step(1, kDt);  // 1.5 s
    EXPECT_EQ(probe->hits, 1);
    EXPECT_TRUE(world.faults.empty()) << world.FaultText();
  }
}

TEST_F(Unloading, ArrivalPutsTheModelBackHiddenBeforeRaisingTheEvent) {
  Vec3 home = Corn(0).localPosition();
  bool checked = false;
  probe->onHit = [&] {
    checked = true;
    EXPECT_EQ(Corn(0).parent(), &*unloader->cornParent);
    EXPECT_FALSE(Corn(0).gameObject().activeSelf());
    ExpectNear(Corn(0).localPosition(), home, kClose);
  };
  Deliver(CropType::Corn);
  world.RunFor(1.5, kDt);
  EXPECT_TRUE(checked);
  EXPECT_EQ(probe->hits, 1);
}

TEST_F(Unloading, EachCropWalksItsOwnRowAndWraps) {
  std::vector<Transform*> used;
  for (int i = 0; i < 3; ++i) {
    Deliver(CropType::Corn);
    world.Step(1, kDt);
    for (int k = 0; k < 2; ++k) {
      if (Corn(k).parent() == nullptr) used.push_back(&Corn(k));
    }
    world.RunFor(1.5, kDt);
  }
  EXPECT_EQ(used, (std::vector<Transform*>{&Corn(0), &Corn(1), &Corn(0)}));
  EXPECT_EQ(probe->hits, 3);

  // The sugarcane row has not moved: its first delivery takes model 0.
  Deliver(CropType::SugarCane);
  world.Step(1, kDt);
  EXPECT_EQ(Cane(0).parent(), nullptr);
  EXPECT_EQ(Cane(1).parent(), &*unloader->sugarCaneParent);
}

TEST_F(Unloading, ADeliveryStartedDuringAnotherOfTheSameCropTakesTheSameModel) {
  Deliver(CropType::Corn);
  world.RunFor(0.25, kDt);
  Deliver(CropType::Corn);
  world.Step(1, kDt);
  EXPECT_EQ(Corn(1).parent(), &*unloader->cornParent);
  EXPECT_FALSE(Corn(1).gameObject().activeSelf());
  world.RunFor(3, kDt);
  // Both arrive and both advance the row: it is back at model 0.
  EXPECT_EQ(probe->hits, 2);
  Deliver(CropType::Corn);
  world.Step(1, kDt);
  EXPECT_EQ(Corn(0).parent(), nullptr);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST_F(Unloading, CropsWithoutModelsAreIgnored) {
  for (CropType type : {CropType::Custom, CropType::None}) {
    Deliver(type);
    world.RunFor(2, kDt);
  }
  EXPECT_EQ(probe->hits, 0);
  EXPECT_EQ(world.scene->tweens().activeCount(), 0u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(Corn(i).gameObject().activeSelf());
    EXPECT_FALSE(Cane(i).gameObject().activeSelf());
  }
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

// An empty row is a scene mistake: reported, and nothing moves or arrives.
TEST_F(Unloading, AnEmptyRowIsReportedNotCrashed) {
  unloader->cornObjects.clear();
  world.scene->Guard(unloader, [&] { Deliver(CropType::Corn); });
  world.Collect();
  world.RunFor(2, kDt);
  EXPECT_EQ(probe->hits, 0);
  EXPECT_EQ(world.scene->faultCount(), 1u);
}

}  // namespace
}  // namespace sc::test
