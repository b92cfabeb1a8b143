// Delivery zones against the real physics: the fresh entry when the zone's collider comes
// back on around a player who stands still, and no exit while it is off.
#include <gtest/gtest.h>

#include "delivery/zone_rig.h"

namespace sc::test {
namespace {

// With the real physics: a player who stands in the zone gets a fresh entry each time the
// collider comes back on, so fills follow one another until the count is reached.
TEST(ZonePhysics, APlayerStandingStillFillsMaxCounterTimesThenAllFull) {
  ZoneRig rig;
  rig.zone->_time = 0.5f;
  auto& body = rig.world.Add<RigidBody>(rig.character->gameObject());
  body.isKinematic = true;
  body.useGravity = false;
  // Exits are counted besides emptying the image.
  EventProbe& exits = rig.world.AddTo<EventProbe>("Exits");
  rig.zone->OnTriggerExitEvent.entries().push_back(
      CallOn(*rig.world.scene, "Exits", "EventProbe", "Hit").entries()[0]);
  rig.character->transform().SetPosition({0, 0, 0});
  rig.world.RunFor(5, kDt);
  EXPECT_EQ(rig.complete->hits, 3);
  EXPECT_EQ(rig.full->hits, 1);
  EXPECT_EQ(rig.Counter(), 3);
  EXPECT_TRUE(rig.trigger->enabled());
  EXPECT_EQ(exits.hits, 0);  // switching the collider off is not leaving

  rig.character->transform().SetPosition(kAway);
  rig.world.RunFor(0.5, kDt);
  EXPECT_EQ(exits.hits, 1);
  rig.character->transform().SetPosition({0, 0, 0});
  rig.world.RunFor(0.5, kDt);
  EXPECT_EQ(rig.full->hits, 2);
  EXPECT_EQ(rig.complete->hits, 3);
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

// Walking out half-way is a real exit report: the image empties, yet the fill under way still
// completes, and with the player gone the collider comes back on without a fresh entry.
TEST(ZonePhysics, APlayerWalkingOutHalfWayStillCompletesTheFillOnce) {
  ZoneRig rig;
  auto& body = rig.world.Add<RigidBody>(rig.character->gameObject());
  body.isKinematic = true;
  rig.character->transform().SetPosition({0, 0, 0});
  rig.world.RunFor(0.5, kDt);
  EXPECT_EQ(rig.Counter(), 1);
  rig.character->transform().SetPosition(kAway);
  rig.world.RunFor(0.1, kDt);
  float leaving = rig.image->fillAmount;
  rig.world.RunFor(0.1, kDt);
  EXPECT_LT(rig.image->fillAmount, leaving);  // emptying, not filling
  rig.world.RunFor(2, kDt);
  EXPECT_EQ(rig.complete->hits, 1);
  EXPECT_EQ(rig.full->hits, 0);
  EXPECT_EQ(rig.Counter(), 1);
  EXPECT_TRUE(rig.trigger->enabled());
  EXPECT_NEAR(rig.image->fillAmount, 0.0f, 1e-4f);
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

// Only the character counts: anything else walking in and out raises none of the zone's lists.
TEST(ZonePhysics, BodiesWithoutThePlayerTagAreIgnored) {
  for (const char* tag : {"Untagged", "player", "CornCubes"}) {
    SCOPED_TRACE(tag);
    ZoneRig rig;
    GameObject& cow = rig.world.Object("Cow");
    cow.SetTag(tag);
    rig.world.Add<SphereCollider>(cow);
    rig.world.Add<RigidBody>(cow).isKinematic = true;
    EventProbe& exits = rig.world.AddTo<EventProbe>("Exits");
    rig.zone->OnTriggerExitEvent = CallOn(*rig.world.scene, "Exits", "EventProbe", "Hit");
    cow.transform().SetPosition(kAway);
    rig.world.RunFor(0.2, kDt);
    cow.transform().SetPosition({0, 0, 0});
    rig.world.RunFor(1.5, kDt);
    cow.transform().SetPosition(kAway);
    rig.world.RunFor(0.2, kDt);
    EXPECT_EQ(rig.Counter(), 0);
    EXPECT_EQ(rig.complete->hits + rig.full->hits + exits.hits, 0);
    EXPECT_EQ(rig.image->fillAmount, 0.0f);
  }
}

}  // namespace
}  // namespace sc::test
