// Calls that reach themselves within one frame: event lists raising each other, copies made
// from Awake, objects switched from their own OnEnable, routines starting routines before they
// wait. Each chain stops at Scene::kMaxNesting with one fault that names its loop, and the
// frame goes on. Without the bound each of these overflows the stack or runs for ever.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/event_list.h"
#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/tween.h"
#include "platform/value_context.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kDepth = static_cast<int>(Scene::kMaxNesting);

// A relay: Fire counts and raises onFire at once; Awake copies `copyOf`; `flip` switches its
// object back when it is switched; Again is a routine that starts itself before it waits.
class Relay : public Component {
 public:
  EventList onFire;
  Ref<GameObject> copyOf;
  int copies = 1;
  bool flip = false;
  int fired = 0;

  void Fire() {
    ++fired;
    onFire.Invoke(*this);
  }
  void Awake() override {
    for (int i = 0; i < copies && copyOf; ++i) scene().Instantiate(*copyOf);
  }
  void OnEnable() override {
    if (flip) gameObject().SetActive(false);
  }
  void OnDisable() override {
    if (flip) gameObject().SetActive(true);
  }
  Routine Again() {
    ++fired;
    StartCoroutine(Again());
    co_await NextFrame();
  }
};

void RegisterRelay(Registry& r) {
  r.Component<Relay>("Relay")
      .Field("onFire", &Relay::onFire)
      .Field("copyOf", &Relay::copyOf)
      .Op("Fire", &Relay::Fire)
      .Raises({"onFire"})
      .RoutineOp("Again", &Relay::Again);
}

class NestingTest : public ::testing::Test {
 protected:
  NestingTest() : world(RegisterRelay) {}
  Relay& Make(const std::string& name) { return world.AddTo<Relay>(name); }
  // Wires `from.onFire` to call Fire on each of `to`, in order.
  void Wire(Relay& from, std::initializer_list<Relay*> to) {
    Json entries = Json::array();
    for (Relay* r : to) {
      entries.push_back({{"target", {{"ref", r->gameObject().name()}, {"component", "Relay"}}},
                         {"call", "Fire"}});
    }
    SceneValueContext ctx(*world.scene, "onFire");
    FieldTraits<EventList>::Load(from.onFire, entries, ctx);
    ASSERT_TRUE(ctx.problems().empty());
  }
  std::string OnlyFault() {
    world.Collect();
    EXPECT_EQ(world.faults.size(), 1u) << world.FaultText();
    return world.faults.empty() ? "" : world.faults[0].message;
  }

  EngineWorld world;
};

TEST_F(NestingTest, AListThatRaisesItselfStopsAtTheDepthWithOneFaultNamingTheLoop) {
  Relay& zone = Make("Zone");
  Wire(zone, {&zone});
  world.Begin();
  zone.Fire();
  // The first Fire and one for each raise entered: the innermost raise is not made.
  EXPECT_EQ(zone.fired, 1 + kDepth);
  std::string fault = OnlyFault();
  EXPECT_THAT(fault, HasSubstr("past 32 levels"));
  EXPECT_THAT(fault, HasSubstr(": Zone:Relay.onFire → Zone:Relay.Fire → Zone:Relay.onFire"));
}

// Each enclosing list stops where it is once the chain has stopped: a list of two entries that
// both raise it again would otherwise make 2^32 raises.
TEST_F(NestingTest, AStoppedChainStopsEveryListAroundIt) {
  Relay& zone = Make("Zone");
  Wire(zone, {&zone, &zone});
  world.Begin();
  zone.Fire();
  EXPECT_EQ(zone.fired, 1 + kDepth);
  OnlyFault();
}

TEST_F(NestingTest, ALoopOfListsIsNamedFromWhereItWasEnteredAndAgainNextFrameIsNotRepeated) {
  std::vector<Relay*> ring;
  for (char c = 'A'; c <= 'H'; ++c) ring.push_back(&Make(std::string(1, c)));
  for (size_t i = 0; i < ring.size(); ++i) Wire(*ring[i], {ring[(i + 1) % ring.size()]});
  Relay& lead = Make("Lead");
  Wire(lead, {ring[3]});
  world.Begin();
  lead.Fire();
  std::string fault = OnlyFault();
  // The loop starts at D's list, where the lead-in entered it, and goes round once.
  EXPECT_THAT(fault, HasSubstr(": D:Relay.onFire → E:Relay.Fire → E:Relay.onFire → "));
  EXPECT_THAT(fault, HasSubstr("C:Relay.onFire → D:Relay.Fire → D:Relay.onFire"));
  EXPECT_THAT(fault, Not(HasSubstr("Lead")));
  // The chain is cleared once it has unwound: the next raise goes as deep again, and the same
  // loop is not reported twice.
  int once = ring[3]->fired;
  lead.Fire();
  world.Step();
  EXPECT_EQ(ring[3]->fired, 2 * once);
  world.Collect();
  EXPECT_EQ(world.faults.size(), 1u) << world.FaultText();
}

// A chain of distinct lists as deep as the limit is made whole; one level more is a fault,
// shown by its ends since nothing in it repeats.
TEST_F(NestingTest, AChainWithoutALoopIsCutOnlyPastTheDepth) {
  struct Case {
    int lists;
    bool fault;
  };
  for (Case c : {Case{kDepth, false}, Case{kDepth + 2, true}}) {
    SCOPED_TRACE(c.lists);
    EngineWorld w(RegisterRelay);
    std::vector<Relay*> chain;
    for (int i = 0; i < c.lists; ++i) chain.push_back(&w.AddTo<Relay>("R" + std::to_string(i)));
    for (int i = 0; i + 1 < c.lists; ++i) {
      Json entry =
          Json::array({{{"target", {{"ref", "R" + std::to_string(i + 1)}, {"component", "Relay"}}},
                        {"call", "Fire"}}});
      SceneValueContext ctx(*w.scene, "onFire");
      FieldTraits<EventList>::Load(chain[i]->onFire, entry, ctx);
    }
    w.Begin();
    chain[0]->Fire();
    w.Collect();
    ASSERT_EQ(w.faults.size(), c.fault ? 1u : 0u) << w.FaultText();
    EXPECT_EQ(chain.back()->fired, c.fault ? 0 : 1);
    if (c.fault) {
      EXPECT_THAT(w.faults[0].message, HasSubstr(": R0:Relay.onFire → R1:Relay.Fire → "));
      EXPECT_THAT(w.faults[0].message, HasSubstr(" → ... → "));
    }
  }
}

// A template whose Awake copies what it is a copy of: each copy's reference points at itself.
TEST_F(NestingTest, CopiesMadeFromAwakeStopAtTheDepth) {
  for (int copies : {1, 2}) {
    SCOPED_TRACE(copies);
    EngineWorld w(RegisterRelay);
    GameObject& seed = w.scene->CreateTemplate("Seed");
    Relay& relay = w.Add<Relay>(seed);
    relay.copyOf = Ref<GameObject>(seed);
    relay.copies = copies;
    w.Begin();
    size_t before = w.scene->objectCount();
    w.scene->Instantiate(seed);
    w.Step();
    EXPECT_LE(w.scene->objectCount() - before, static_cast<size_t>(kDepth));
    ASSERT_EQ(w.faults.size(), 1u) << w.FaultText();
    EXPECT_THAT(
        w.faults[0].message,
        HasSubstr(": a copy of template:Seed → a copy of Seed → a copy of Seed[1] → ... → "));
  }
}

TEST_F(NestingTest, AnObjectSwitchedBackFromItsOwnOnEnableStopsAtTheDepth) {
  Relay& flipper = Make("Flipper");
  world.Begin();
  flipper.flip = true;
  flipper.gameObject().SetActive(false);
  std::string fault = OnlyFault();
  EXPECT_THAT(fault, HasSubstr(": Flipper.SetActive(false) → Flipper.SetActive(true) → "
                               "Flipper.SetActive(false)"));
  // Whatever the chain left, the flags agree and the frame runs.
  flipper.flip = false;
  world.Step();
  EXPECT_EQ(flipper.gameObject().activeSelf(), flipper.gameObject().activeInHierarchy());
}

TEST_F(NestingTest, ARoutineThatStartsItselfBeforeItWaitsStopsAtTheDepth) {
  Relay& r = Make("Clock");
  world.Begin();
  r.StartCoroutine(r.Again());
  EXPECT_EQ(r.fired, kDepth);
  std::string fault = OnlyFault();
  EXPECT_THAT(fault, HasSubstr("Clock:Relay.(a routine) → Clock:Relay.(a routine)"));
  // The routines that did start wait for the next frame and end there.
  world.Step();
  EXPECT_EQ(r.fired, kDepth);
  EXPECT_EQ(world.scene->routines().size(), 0u);
}

// The paths that defer what they start run once a frame, never round in one.
TEST_F(NestingTest, ZeroDelaysRunOncePerFrameNotRoundInOne) {
  Relay& zone = Make("Zone");
  world.Begin();
  int completes = 0;
  std::function<void()> again = [&] {
    ++completes;
    world.scene->tweens().Move(zone.transform(), {0, 0, 0}, 0).OnComplete(again);
  };
  world.scene->tweens().Move(zone.transform(), {0, 0, 0}, 0).OnComplete(again);
  world.Step(3);
  EXPECT_EQ(completes, 3);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

}  // namespace
}  // namespace sc::test
