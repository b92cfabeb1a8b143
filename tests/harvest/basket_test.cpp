// Arrived pickups: routed to the character's basket entry for their crop, shown every so many
// as a basket model or a stack item, and counted on screen only in basket mode.
#include <gtest/gtest.h>

#include "harvest/pickups_scene.h"

namespace sc::test {
namespace {

using Layout = StackMaker::CurrentState;

// One route an arrival can take, given by crop, by stack or plain basket, and by stack layout. The
// layout is only used when isStack is true, so the basket rows carry one that has no effect.
struct RouteCase {
  const char* name;
  CropType type;
  bool isStack;
  Layout layout;
  int every;  // arrivals per revealed model or item
};

class BasketRouting : public ::testing::TestWithParam<RouteCase> {};

// Checks both sides of the interval: every - 1 arrivals reveal nothing and the next one reveals
// exactly one. For CaneBasket that is 24 arrivals with 0 shown, then the 25th with 1 shown.
TEST_P(BasketRouting, EverySoManyArrivalsShowOneMoreAndOnlyTheBasketCounts) {
  const RouteCase& c = GetParam();
  PickupScene s;
  // Thirty slots are far more than the single reveal needs, so the end of the stack plays no part
  // here.
  if (c.isStack) s.Stack(c.layout, 30);
  s.Build();
  bool corn = c.type == CropType::Corn;
  // The two modes reveal different things: basket mode turns on models held by the crop's own
  // entry, stack mode turns on slots in the pickup manager's target list for that crop.
  auto shown = [&] {
    if (!c.isStack) return s.Shown(s.Entry(c.type).objects);
    return s.ShownSlots(corn ? s.pm->finalTargetsCorn : s.pm->finalTargetsSugarCane);
  };
  for (int i = 1; i < c.every; ++i) s.gm->ActivateObjectInBasket(c.type);
  EXPECT_EQ(shown(), 0);
  s.gm->ActivateObjectInBasket(c.type);
  EXPECT_EQ(shown(), 1);
  // _counter is a running total that a reveal does not reset. It also grows in stack mode, unlike
  // the on-screen count checked below.
  EXPECT_EQ(s.Entry(c.type)._counter, c.every);
  EXPECT_EQ(s.Entry(corn ? CropType::SugarCane : CropType::Corn)._counter, 0);
  int counted = c.isStack ? 0 : c.every;
  EXPECT_EQ(corn ? s.ui->cornTextCounter : s.ui->sugarCaneTextCounter, counted);
  EXPECT_EQ(corn ? s.ui->sugarCaneTextCounter : s.ui->cornTextCounter, 0);
  EXPECT_TRUE(s.world.faults.empty()) << s.world.FaultText();
}

// The interval depends on crop and layout together: a machine stack shows a corn item every 5
// arrivals but a cane item every 2, and the plain baskets use 20 and 25.
INSTANTIATE_TEST_SUITE_P(
    EachRoute, BasketRouting,
    ::testing::Values(RouteCase{"CornBasket", CropType::Corn, false, Layout::character, 20},
                      RouteCase{"CornCharacterStack", CropType::Corn, true, Layout::character, 5},
                      RouteCase{"CornMachineStack", CropType::Corn, true, Layout::machine, 5},
                      RouteCase{"CaneBasket", CropType::SugarCane, false, Layout::character, 25},
                      RouteCase{"CaneCharacterStack", CropType::SugarCane, true, Layout::character,
                                5},
                      RouteCase{"CaneMachineStack", CropType::SugarCane, true, Layout::machine, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Fifty arrivals of each type is at least twice the longest interval, 25, so a wrongly routed crop
// would show up as a model as well as in the counters.
TEST(BasketRouting, CustomAndNoneChangeNothing) {
  PickupScene s;
  s.Build();
  for (int i = 0; i < 50; ++i) {
    s.gm->ActivateObjectInBasket(CropType::Custom);
    s.gm->ActivateObjectInBasket(CropType::None);
  }
  for (CropType t : {CropType::SugarCane, CropType::Corn}) {
    EXPECT_EQ(s.Entry(t)._counter, 0);
    EXPECT_EQ(s.Shown(s.Entry(t).objects), 0);
  }
  EXPECT_EQ(s.ui->sugarCaneTextCounter + s.ui->cornTextCounter, 0);
}

TEST(BasketRouting, WithoutCountersTheBasketStillFills) {
  PickupScene s;
  s.Build();
  // Only the static reference is cleared. The object behind s.ui is still there, so its counter
  // can be read to show that nothing reached it.
  s.world.scene->SetStatic<UiManager>(nullptr);
  for (int i = 0; i < 20; ++i) s.gm->ActivateObjectInBasket(CropType::Corn);
  EXPECT_EQ(s.Shown(s.Entry(CropType::Corn).objects), 1);
  EXPECT_EQ(s.ui->cornTextCounter, 0);
  EXPECT_TRUE(s.world.faults.empty()) << s.world.FaultText();
}

// Calls the entry directly with its own interval argument. The total runs on across calls: 25
// shows model 0, 50 shows model 1, and an interval of 1 then makes each further arrival a reveal.
// The third reveal brings index back to 0, so the entry has three models.
TEST(BasketObjects, ModelsShowInOrderAndWrapToTheFirst) {
  PickupScene s;
  s.Build();
  MyBasketObjects& cane = s.Entry(CropType::SugarCane);
  for (int i = 0; i < 24; ++i) cane.ActivateObject(*s.world.scene, 25, CropType::SugarCane);
  EXPECT_EQ(s.Shown(cane.objects), 0);
  cane.ActivateObject(*s.world.scene, 25, CropType::SugarCane);
  EXPECT_TRUE(cane.objects[0]->activeSelf());
  for (int i = 0; i < 25; ++i) cane.ActivateObject(*s.world.scene, 25, CropType::SugarCane);
  EXPECT_TRUE(cane.objects[1]->activeSelf());
  EXPECT_FALSE(cane.objects[2]->activeSelf());

  // After the last model the next reveal re-shows the first.
  cane.ActivateObject(*s.world.scene, 1, CropType::SugarCane);
  EXPECT_EQ(cane.index, 0);
  // The first model is still on from the first round, so it is hidden here to make its second
  // reveal visible.
  cane.objects[0]->SetActive(false);
  cane.ActivateObject(*s.world.scene, 1, CropType::SugarCane);
  EXPECT_TRUE(cane.objects[0]->activeSelf());
  EXPECT_EQ(cane.index, 1);
}

// With three slots the aim moves on one slot per reveal and then holds: reveal 1 aims at slot 1,
// reveal 2 at slot 2, and reveal 3 stays at slot 2 because there is no slot 3.
TEST(BasketObjects, TheLastStackSlotStaysTheTarget) {
  PickupScene s;
  s.Stack(Layout::machine, 3);
  s.Build();
  MyBasketObjects& cane = s.Entry(CropType::SugarCane);
  auto& slots = s.pm->finalTargetsSugarCane;
  auto aim = [&] { return s.pm->_spawnedSugarCaneParticles[0]->target.get(); };
  EXPECT_EQ(aim(), &*slots[0]);
  for (int reveal = 1; reveal <= 3; ++reveal) {
    cane.ActivateObject(*s.world.scene, 1, CropType::SugarCane);
    EXPECT_TRUE(slots[reveal - 1]->gameObject().activeSelf());
    EXPECT_EQ(aim(), &*slots[std::min(reveal, 2)]);
  }
  EXPECT_EQ(cane.index, 2);
  // Hiding the last slot shows that a reveal past the end turns that same slot on again and does
  // not wrap to slot 0 as the basket models do.
  slots[2]->gameObject().SetActive(false);
  cane.ActivateObject(*s.world.scene, 1, CropType::SugarCane);
  EXPECT_TRUE(slots[2]->gameObject().activeSelf());
  EXPECT_EQ(cane.index, 2);
  EXPECT_EQ(aim(), &*slots[2]);
  // Every sugarcane pickup follows, not only the first.
  for (auto& p : s.pm->_spawnedSugarCaneParticles) EXPECT_EQ(p->target.get(), &*slots[2]);
}

TEST(BasketObjects, ACornStackRevealAimsTheCanePickupsByTheCornIndex) {
  PickupScene s;
  s.Stack(Layout::character, 4);
  s.Build();
  // Five arrivals are one interval for corn on a character stack, so there is exactly one reveal
  // and the index used for the aim below is 1.
  for (int i = 0; i < 5; ++i) s.gm->ActivateObjectInBasket(CropType::Corn);
  EXPECT_TRUE(s.pm->finalTargetsCorn[0]->gameObject().activeSelf());
  EXPECT_EQ(s.pm->_spawnedSugarCaneParticles[0]->target.get(), &*s.pm->finalTargetsSugarCane[1]);
  EXPECT_EQ(s.pm->_spawnedCornParticles[0]->target.get(), s.basket);
}

TEST(BasketObjects, ResettingTheCharacterSetsEveryEntryBack) {
  PickupScene s;
  s.Build();
  // Thirty cane and 45 corn arrivals each pass at least one reveal (at 25 and at 20), so both the
  // totals and the indexes have moved before the reset.
  for (int i = 0; i < 30; ++i) s.gm->ActivateObjectInBasket(CropType::SugarCane);
  for (int i = 0; i < 45; ++i) s.gm->ActivateObjectInBasket(CropType::Corn);
  s.player->ResetCounter();
  for (CropType t : {CropType::SugarCane, CropType::Corn}) {
    EXPECT_EQ(s.Entry(t)._counter, 0);
    EXPECT_EQ(s.Entry(t).index, 0);
  }
  // With no entries left the reset has nothing to loop over and must still finish without a fault.
  s.player->objects.clear();
  s.player->ResetCounter();
  EXPECT_TRUE(s.world.faults.empty()) << s.world.FaultText();
}

// Covers the whole path, where the other tests call the arrival step by hand: pickups launch at
// the crop, fly to the basket, and each arrival raises the entry's total, the screen counter and
// its text.
TEST(BasketObjects, PickupsFlyingHomeFillTheBasket) {
  PickupScene s;
  s.Build();
  Transform& crop = s.world.Object("Crop").transform();
  crop.SetPosition({4, 0, 4});
  for (int i = 0; i < 3; ++i) s.pm->ActivateParticle(&crop, CropType::SugarCane);
  s.Run(3);
  EXPECT_EQ(s.ui->sugarCaneTextCounter, 3);
  EXPECT_EQ(s.ui->sugarCaneText->text, "3");
  EXPECT_EQ(s.Entry(CropType::SugarCane)._counter, 3);
}

}  // namespace
}  // namespace sc::test
