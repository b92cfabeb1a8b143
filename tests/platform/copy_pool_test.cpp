// Pools of prepared copies: where the copies are made, the cursor that hands them out and
// wraps, the room limit, and the faults of an empty pool, an index outside it, a full pool and
// a full scene.
#include <gtest/gtest.h>

#include "platform/copy_pool.h"
#include "probe.h"
#include "support/expect_near.h"

namespace sc::test {
namespace {

class CopyPoolTest : public ::testing::Test {
 protected:
  CopyPoolTest()
      : w(RegisterProbes),
        templ(w.Object("Template")),
        parent(w.Object("Parent")),
        probe(w.Add<Probe>(templ)) {
    templ.transform().SetPosition({5, 5, 5});
    parent.transform().SetPosition({1, 0, 0});
  }
  EngineWorld w;
  GameObject& templ;
  GameObject& parent;
  Probe& probe;
};

TEST_F(CopyPoolTest, CopiesAreMadeWhereAskedUnderTheParentInOrder) {
  List<Ref<Probe>> copies;
  int cursor = 0;
  CopyPool<Probe> pool(copies, cursor);
  Quat turn = Euler({0, 90, 0});
  Probe& first = pool.Add(*w.scene, probe, {1, 2, 3}, turn, &parent.transform());
  templ.SetActive(false);
  Probe& second = pool.Add(*w.scene, probe, {4, 5, 6}, turn, nullptr);

  ASSERT_EQ(pool.Count(), 2);
  EXPECT_EQ(&pool[0], &first);
  EXPECT_EQ(&pool[1], &second);
  EXPECT_NE(&first, &probe);
  ExpectNear(first.transform().position(), {1, 2, 3});
  ExpectNear(second.transform().position(), {4, 5, 6});
  EXPECT_EQ(first.transform().parent(), &parent.transform());
  EXPECT_EQ(second.transform().parent(), nullptr);
  // Each copy keeps the template's active state at the time it was made.
  EXPECT_TRUE(first.gameObject().activeSelf());
  EXPECT_FALSE(second.gameObject().activeSelf());
}

TEST_F(CopyPoolTest, PoolsOfObjectsAndOfTransformsHoldTheCopysOwnParts) {
  List<Ref<GameObject>> objects;
  List<Ref<Transform>> transforms;
  int cursor = 0;
  GameObject& o = CopyPool<GameObject>(objects, cursor).Add(*w.scene, templ, {}, {}, nullptr);
  // A list its owner walks without a cursor.
  Transform& t = AddCopy(*w.scene, transforms, templ.transform(), {}, {}, nullptr);
  EXPECT_NE(&o, &templ);
  EXPECT_NE(&t.gameObject(), &templ);
  EXPECT_NE(&t.gameObject(), &o);
  EXPECT_EQ(objects[0].get(), &o);
  EXPECT_EQ(transforms[0].get(), &t);
}

TEST_F(CopyPoolTest, TheCursorHandsOutEachCopyInTurnAndWraps) {
  List<Ref<Probe>> copies;
  int cursor = 0;
  CopyPool<Probe> pool(copies, cursor);
  for (int i = 0; i < 3; ++i) pool.Add(*w.scene, probe, {}, {}, nullptr);
  std::vector<int> handed;
  for (int i = 0; i < 7; ++i) {
    Probe& next = pool.Next();
    for (int k = 0; k < pool.Count(); ++k) {
      if (&pool[k] == &next) handed.push_back(k);
    }
  }
  EXPECT_EQ(handed, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
  // The cursor is the owner's field: the pool reads and moves it in place.
  EXPECT_EQ(cursor, 1);
  cursor = 2;
  EXPECT_EQ(&pool.Current(), &pool[2]);
  pool.Advance();
  EXPECT_EQ(cursor, 0);
}

TEST_F(CopyPoolTest, AnEmptyPoolAnIndexOutsideAndADestroyedCopyAreSceneFaults) {
  List<Ref<Probe>> copies;
  int cursor = 0;
  CopyPool<Probe> pool(copies, cursor);
  EXPECT_THROW(pool.Current(), SceneFault);
  pool.Advance();  // an empty pool's cursor stays at 0
  EXPECT_EQ(cursor, 0);

  Probe& only = pool.Add(*w.scene, probe, {}, {}, nullptr);
  EXPECT_THROW(pool[1], SceneFault);
  EXPECT_THROW(pool[-1], SceneFault);
  cursor = 4;  // a cursor the scene left outside the pool
  EXPECT_THROW(pool.Current(), SceneFault);
  cursor = 0;
  w.scene->Destroy(only.gameObject());
  w.Step();
  EXPECT_THROW(pool.Current(), SceneFault);
}

TEST(CopyPoolRoom, ACountNeverGrowsAPoolPastItsLimit) {
  struct Case {
    int held, wanted, room;
  };
  const Case cases[] = {
      {0, 5, 5},
      {kMaxPoolCopies - 2, 5, 2},
      {kMaxPoolCopies, 1, 0},
      {kMaxPoolCopies + 3, 1, 0},
      {0, -3, 0},
      {0, 2'000'000'000, kMaxPoolCopies},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PoolRoom(c.held, c.wanted), c.room) << c.held << " held, " << c.wanted << " wanted";
  }
}

TEST_F(CopyPoolTest, AFullPoolIsReportedAgainstTheCountThatAskedTooMuch) {
  ReportFullPool(probe, "count");
  w.Collect();
  ASSERT_EQ(w.faults.size(), 1u);
  EXPECT_EQ(w.faults[0].object, "Template");
  EXPECT_EQ(w.faults[0].component, "Probe");
  EXPECT_EQ(w.faults[0].field, "count");
  EXPECT_EQ(w.faults[0].message, "count asks for more than a pool holds (" +
                                     std::to_string(kMaxPoolCopies) + " copies); the pool is full");
}

// The scene's own limit, whatever the pools: a copy whose subtree would not fit is not made (the
// scene stays as it was), a smaller one still is, and however many owners meet the limit it is
// one fault of the scene.
TEST_F(CopyPoolTest, ACopyPastTheScenesObjectLimitIsNotMadeAndIsOneFaultOfTheScene) {
  w.Object("Wheel", &templ);  // a copy of the template is two objects
  Probe& other = w.Add<Probe>(parent);
  w.scene->SetObjectLimit(w.scene->objectCount() + 5);
  List<Ref<Probe>> copies;
  int cursor = 0;
  CopyPool<Probe> pool(copies, cursor);
  auto fill = [&](Probe& owner) {
    return w.scene->Guard(&owner, [&] {
      for (int i = 0; i < 3; ++i) pool.Add(*w.scene, probe, {}, {}, nullptr);
    });
  };
  size_t before = w.scene->objectCount();
  EXPECT_FALSE(fill(probe));
  EXPECT_EQ(pool.Count(), 2);
  EXPECT_EQ(w.scene->objectCount(), before + 4);
  EXPECT_FALSE(fill(other));
  EXPECT_EQ(pool.Count(), 2);
  // One object of room is left: a copy of one object still fits, and then nothing does.
  GameObject& single = w.scene->Instantiate(parent);
  EXPECT_EQ(single.name(), "Parent");
  EXPECT_EQ(w.scene->objectCount(), before + 5);
  EXPECT_THROW(w.scene->Instantiate(parent), SceneLimitFault);

  w.Collect();
  ASSERT_EQ(w.faults.size(), 1u) << w.FaultText();
  EXPECT_EQ(w.faults[0].object, "");
  EXPECT_EQ(w.faults[0].component, "");
  EXPECT_EQ(w.faults[0].message, "a copy would take the scene past " + std::to_string(before + 5) +
                                     " objects, the most it holds; no more copies are made");
}

// The scene's budget counts what a copy brings: its objects, its components and what their
// lists hold. A copy that would pass it is not made, one fault of the scene; what is destroyed
// gives its share back.
TEST_F(CopyPoolTest, ACopyPastTheScenesBudgetIsNotMadeAndItsShareComesBackWhenDestroyed) {
  size_t copyBytes = Scene::BudgetOf(templ) + Scene::BudgetOf(probe);
  EXPECT_GE(Scene::BudgetOf(probe), sizeof(Probe));
  w.scene->SetBudgetLimit(w.scene->budgetBytes() + 2 * copyBytes);
  GameObject& first = w.scene->Instantiate(templ);
  w.scene->Instantiate(templ);
  EXPECT_EQ(w.scene->budgetLimit() - w.scene->budgetBytes(), 0u);
  size_t objects = w.scene->objectCount();
  auto copy = [&] { return w.scene->Guard(&probe, [&] { w.scene->Instantiate(templ); }); };
  EXPECT_FALSE(copy());
  EXPECT_EQ(w.scene->objectCount(), objects);  // nothing of it was made

  // A list's entries count: the template grows past what one copy's room holds.
  w.scene->Destroy(first);
  w.scene->Frame(0.02);
  for (int i = 0; i < 64; ++i) probe.others.push_back(Ref<Probe>(probe));
  EXPECT_GE(Scene::BudgetOf(probe), sizeof(Probe) + 64 * sizeof(Ref<Probe>));
  EXPECT_FALSE(copy());
  probe.others.clear();
  EXPECT_TRUE(copy());

  w.Collect();
  ASSERT_EQ(w.faults.size(), 1u) << w.FaultText();
  EXPECT_EQ(w.faults[0].object, "");
  EXPECT_NE(w.faults[0].message.find("past its budget"), std::string::npos);
}

}  // namespace
}  // namespace sc::test
