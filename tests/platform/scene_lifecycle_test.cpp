// The order in which the scene calls components: on load, in a frame, on activation changes,
// on destroy, for copies and for components added at run time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/files/registry.h"
#include "probe.h"

namespace sc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// One fixed step per frame, so every frame reads FixedUpdate, Update, LateUpdate.
constexpr double kFrame = 0.02;

// GoogleTest builds a new fixture for each test, so every test starts with its own world and an
// empty log. The tests share one pattern: build objects, act, then compare what Take returns with
// the exact order of calls. Take also empties the log, which is why its result is often dropped
// before the part under test.
class LifeCycle : public ::testing::Test {
 protected:
  ProbeWorld w;
  Probe& Make(const std::string& name, GameObject* parent = nullptr) { return w.Make(name, parent); }
  // The first frame also begins a scene that has not begun yet, so tests without a Begin find
  // Awake and OnEnable in the log ahead of Start.
  void Frame() { w.world.Step(1, kFrame); }
};

// Each phase runs through the whole scene before the next one starts, with parents ahead of their
// children. An Awake can therefore count on every object being there, but not on the others having
// been enabled.
TEST_F(LifeCycle, LoadAwakesEverythingThenEnablesThenStartsBeforeTheFirstStep) {
  Probe& farm = Make("Farm");
  Probe& field = Make("Field", &farm.gameObject());
  Make("Crop", &field.gameObject());
  Make("Barn", &farm.gameObject());
  Make("Sky");

  // Begin stops after OnEnable; Start is held back until the first frame.
  w.world.Begin();
  EXPECT_THAT(w.Take(), ElementsAre("Farm.Awake", "Field.Awake", "Crop.Awake", "Barn.Awake",
                                    "Sky.Awake", "Farm.OnEnable", "Field.OnEnable", "Crop.OnEnable",
                                    "Barn.OnEnable", "Sky.OnEnable"));
  Frame();
  EXPECT_THAT(w.Take(),
              ElementsAre("Farm.Start", "Field.Start", "Crop.Start", "Barn.Start", "Sky.Start",
                          "Farm.FixedUpdate", "Field.FixedUpdate", "Crop.FixedUpdate",
                          "Barn.FixedUpdate", "Sky.FixedUpdate", "Farm.Update", "Field.Update",
                          "Crop.Update", "Barn.Update", "Sky.Update", "Farm.LateUpdate",
                          "Field.LateUpdate", "Crop.LateUpdate", "Barn.LateUpdate",
                          "Sky.LateUpdate"));
  Frame();
  EXPECT_THAT(w.Take(), ElementsAre("Farm.FixedUpdate", "Field.FixedUpdate", "Crop.FixedUpdate",
                                    "Barn.FixedUpdate", "Sky.FixedUpdate", "Farm.Update",
                                    "Field.Update", "Crop.Update", "Barn.Update", "Sky.Update",
                                    "Farm.LateUpdate", "Field.LateUpdate", "Crop.LateUpdate",
                                    "Barn.LateUpdate", "Sky.LateUpdate"));
}

// A step of 0.01 is half a fixed step. The first frame gathers too little time for a FixedUpdate
// but must still call Start before Update; the second brings the total to 0.02, and one
// FixedUpdate runs.
TEST_F(LifeCycle, FirstFrameWithoutAFixedStepStillStartsFirst) {
  Make("Farm");
  w.world.Begin();
  w.Take();
  w.world.Step(1, 0.01);
  EXPECT_THAT(w.Take(), ElementsAre("Farm.Start", "Farm.Update", "Farm.LateUpdate"));
  w.world.Step(1, 0.01);
  EXPECT_THAT(w.Take(), ElementsAre("Farm.FixedUpdate", "Farm.Update", "Farm.LateUpdate"));
}

// A comes first in the order, so when its Update switches B off, B and B1 lose their Update in
// that same frame. A's LateUpdate switches them on again before their turn, so they do get
// LateUpdate. Neither gets a second Start.
TEST_F(LifeCycle, ActivationChangesDuringAFrameRunAtOnce) {
  Probe& a = Make("A");
  Probe& b = Make("B");
  Make("B1", &b.gameObject());
  Frame();
  w.Take();
  // The probe writes its log entry before it runs the hook, so whatever a hook causes appears
  // right behind the call that caused it.
  a.hook = [&](Probe&, std::string_view call) {
    if (call == "Update") b.gameObject().SetActive(false);
    if (call == "LateUpdate") b.gameObject().SetActive(true);
  };
  Frame();
  EXPECT_THAT(w.Take(), ElementsAre("A.FixedUpdate", "B.FixedUpdate", "B1.FixedUpdate", "A.Update",
                                    "B.OnDisable", "B1.OnDisable", "A.LateUpdate", "B.OnEnable",
                                    "B1.OnEnable", "B.LateUpdate", "B1.LateUpdate"));
}

TEST_F(LifeCycle, AChildKeepsItsOwnFlagWhileItsParentGoesOffAndOn) {
  Probe& parent = Make("Parent");
  Probe& child = Make("Child", &parent.gameObject());
  Frame();
  // The child is switched off first, so the parent's OnDisable and OnEnable come without any call
  // to the child. Being active needs both the object's own flag and an active parent, and the
  // parent's return does not touch the child's flag.
  child.gameObject().SetActive(false);
  parent.gameObject().SetActive(false);
  parent.gameObject().SetActive(true);
  EXPECT_THAT(w.Take(), ElementsAre("Parent.Awake", "Child.Awake", "Parent.OnEnable",
                                    "Child.OnEnable", "Parent.Start", "Child.Start",
                                    "Parent.FixedUpdate", "Child.FixedUpdate", "Parent.Update",
                                    "Child.Update", "Parent.LateUpdate", "Child.LateUpdate",
                                    "Child.OnDisable", "Parent.OnDisable", "Parent.OnEnable"));
  EXPECT_FALSE(child.gameObject().activeInHierarchy());
  EXPECT_FALSE(child.isActiveAndEnabled());
  child.gameObject().SetActive(true);
  EXPECT_THAT(w.Take(), ElementsAre("Child.OnEnable"));
  EXPECT_TRUE(child.gameObject().activeInHierarchy());
}

// Destroying an object only marks it: B and B1 still get the Update and LateUpdate of this frame.
// After the last step OnDisable runs from parent to child, then OnDestroy from child to parent, so
// a child is told while its parent is still there.
TEST_F(LifeCycle, DestroyDuringACallbackWaitsForTheEndOfTheFrame) {
  Probe& a = Make("A");
  Probe& b = Make("B");
  Make("B1", &b.gameObject());
  // A Ref turns false once its object is gone, so it can be tested after the destroy, when the
  // plain reference `b` may no longer be used.
  Ref<GameObject> doomed(b.gameObject());
  Frame();
  w.Take();
  a.hook = [&](Probe& self, std::string_view call) {
    if (call == "Update") self.scene().Destroy(b.gameObject());
    if (call == "LateUpdate") self.Note(doomed ? "B still there" : "B gone");
  };
  Frame();
  EXPECT_THAT(w.Take(), ElementsAre("A.FixedUpdate", "B.FixedUpdate", "B1.FixedUpdate", "A.Update",
                                    "B.Update", "B1.Update", "A.LateUpdate", "A.B still there",
                                    "B.LateUpdate", "B1.LateUpdate", "B.OnDisable", "B1.OnDisable",
                                    "B1.OnDestroy", "B.OnDestroy"));
  EXPECT_FALSE(doomed);
  // The hook still captures `b`, which no longer exists, so it has to be removed before another
  // frame runs.
  a.hook = nullptr;
  Frame();
  EXPECT_THAT(w.Take(), ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

// The two kinds of destroy differ within the frame. A destroys its whole object and still gets its
// LateUpdate. B's first probe destroys only itself and is skipped from then on, so LateUpdate is
// logged for B once instead of twice. Both get OnDisable and OnDestroy at the end of the frame, in
// the order in which the destroys were asked for.
TEST_F(LifeCycle, AComponentMayDestroyItsOwnObjectAndItsOwnSelf) {
  Probe& a = Make("A");
  Probe& b = Make("B");
  // A second probe on the same object logs under the same name, hence the doubled "B" entries.
  Probe& keep = w.Add(b.gameObject());
  Frame();
  w.Take();
  a.hook = [](Probe& self, std::string_view call) {
    if (call == "Update") self.scene().Destroy(self.gameObject());
  };
  b.hook = [](Probe& self, std::string_view call) {
    if (call == "Update") self.scene().Destroy(self);
  };
  Ref<Probe> kept(keep);
  Frame();
  // A destroyed component gets no more steps; its object and neighbours go on.
  EXPECT_THAT(w.Take(), ElementsAre("A.FixedUpdate", "B.FixedUpdate", "B.FixedUpdate", "A.Update",
                                    "B.Update", "B.Update", "A.LateUpdate", "B.LateUpdate",
                                    "A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->gameObject().components().size(), 1u);
}

TEST_F(LifeCycle, InactiveObjectsAwakenWhenFirstActivated) {
  Make("Visible");
  Probe& hidden = Make("Hidden");
  Probe& child = Make("HiddenChild", &hidden.gameObject());
  Probe& asleep = Make("StillHidden", &hidden.gameObject());
  // Both flags are cleared before Begin, so none of the three hidden objects has had its Awake.
  // StillHidden also has its own flag off and stays asleep when Hidden is switched on later.
  asleep.gameObject().SetActive(false);
  hidden.gameObject().SetActive(false);
  w.world.Begin();
  EXPECT_THAT(w.Take(), ElementsAre("Visible.Awake", "Visible.OnEnable"));
  Frame();
  EXPECT_THAT(w.Take(),
              ElementsAre("Visible.Start", "Visible.FixedUpdate", "Visible.Update", "Visible.LateUpdate"));

  // Awake and OnEnable run inside this call, again all of one before the other. Start waits for
  // the next frame, where it comes ahead of every FixedUpdate, even that of Visible, which started
  // long ago.
  hidden.gameObject().SetActive(true);
  EXPECT_THAT(w.Take(), ElementsAre("Hidden.Awake", "HiddenChild.Awake", "Hidden.OnEnable",
                                    "HiddenChild.OnEnable"));
  EXPECT_TRUE(child.gameObject().activeInHierarchy());
  EXPECT_FALSE(asleep.gameObject().activeInHierarchy());
  Frame();
  EXPECT_THAT(w.Take(), ElementsAre("Hidden.Start", "HiddenChild.Start", "Visible.FixedUpdate",
                                    "Hidden.FixedUpdate", "HiddenChild.FixedUpdate", "Visible.Update",
                                    "Hidden.Update", "HiddenChild.Update", "Visible.LateUpdate",
                                    "Hidden.LateUpdate", "HiddenChild.LateUpdate"));

  // Off and on again: no second Awake or Start.
  hidden.gameObject().SetActive(false);
  hidden.gameObject().SetActive(true);
  EXPECT_THAT(w.Take(), ElementsAre("Hidden.OnDisable", "HiddenChild.OnDisable", "Hidden.OnEnable",
                                    "HiddenChild.OnEnable"));
}

// Sleeper was in the scene before the frame and its turn comes after Waker's, so it joins in at
// once: Start, then Update and LateUpdate. The FixedUpdate part had already passed and is not made
// up for. A copy made during a frame behaves differently and waits for the next one.
TEST_F(LifeCycle, AnObjectWokenDuringAFrameStartsBeforeItsFirstStep) {
  Probe& waker = Make("Waker");
  Probe& sleeper = Make("Sleeper");
  sleeper.gameObject().SetActive(false);
  Frame();
  w.Take();
  waker.hook = [&](Probe&, std::string_view call) {
    if (call == "Update") sleeper.gameObject().SetActive(true);
  };
  Frame();
  EXPECT_THAT(w.Take(), ElementsAre("Waker.FixedUpdate", "Waker.Update", "Sleeper.Awake",
                                    "Sleeper.OnEnable", "Sleeper.Start", "Sleeper.Update",
                                    "Waker.LateUpdate", "Sleeper.LateUpdate"));
}

// Awake depends on the object being active, while OnEnable, Start and the steps also need the
// component's own flag. Start is put off until the first frame in which the component is enabled,
// here the second.
TEST_F(LifeCycle, ADisabledComponentAwakensButWaitsForItsFlag) {
  Probe& p = Make("Crop");
  p.SetEnabled(false);
  w.world.Begin();
  Frame();
  EXPECT_THAT(w.Take(), ElementsAre("Crop.Awake"));
  p.SetEnabled(true);
  EXPECT_THAT(w.Take(), ElementsAre("Crop.OnEnable"));
  Frame();
  EXPECT_THAT(w.Take(), ElementsAre("Crop.Start", "Crop.FixedUpdate", "Crop.Update", "Crop.LateUpdate"));
  p.SetEnabled(false);
  EXPECT_THAT(w.Take(), ElementsAre("Crop.OnDisable"));
  EXPECT_TRUE(p.gameObject().activeInHierarchy());
  EXPECT_FALSE(p.isActiveAndEnabled());
}

TEST_F(LifeCycle, CopiesAwakeAtOnceAndStartBeforeTheirFirstStep) {
  GameObject& pickup = w.scene().CreateTemplate("Pickup");
  w.Add(pickup);
  w.Add(w.world.Object("Glow", &pickup));
  Probe& spawner = Make("Spawner");
  Frame();
  w.Take();
  spawner.hook = [&](Probe& self, std::string_view call) {
    if (call == "Update") self.scene().Instantiate(pickup);
  };
  Frame();
  // Without this the next frame would make a second copy and add its calls to the log.
  spawner.hook = nullptr;
  // The copy joins the frame lists from the next frame on, not in the frame it was made.
  EXPECT_THAT(w.Take(), ElementsAre("Spawner.FixedUpdate", "Spawner.Update", "Pickup.Awake",
                                    "Glow.Awake", "Pickup.OnEnable", "Glow.OnEnable",
                                    "Spawner.LateUpdate"));
  Frame();
  EXPECT_THAT(w.Take(), ElementsAre("Pickup.Start", "Glow.Start", "Spawner.FixedUpdate",
                                    "Pickup.FixedUpdate", "Glow.FixedUpdate", "Spawner.Update",
                                    "Pickup.Update", "Glow.Update", "Spawner.LateUpdate",
                                    "Pickup.LateUpdate", "Glow.LateUpdate"));
}

// Position has to be set before Awake runs. Templates never run, so it is the copy's probe,
// carrying the hook along from the template, that fills `seen`.
TEST_F(LifeCycle, ACopyPlacedOnMakingAwakesWhereItWasPlaced) {
  GameObject& pickup = w.scene().CreateTemplate("Pickup");
  Probe& probe = w.Add(pickup);
  Vec3 seen;
  probe.hook = [&](Probe& self, std::string_view call) {
    if (call == "Awake") seen = self.transform().position();
  };
  // Puts the scene in its running state, so that Instantiate wakes the copy inside the call.
  Frame();
  w.Take();
  GameObject& copy = w.scene().Instantiate(pickup, {3, 4, 5}, {});
  EXPECT_EQ(seen, (Vec3{3, 4, 5}));
  EXPECT_THAT(w.Take(), ElementsAre("Pickup.Awake", "Pickup.OnEnable"));
  EXPECT_TRUE(copy.activeInHierarchy());
}

// Loading more into a running scene: nothing wakes while the build runs, all of it after; a
// build that fails or throws leaves nothing behind, and the scene's life cycle goes on.
TEST_F(LifeCycle, LoadingMoreWakesTheNewObjectsOnlyOnceTheyAreAllThere) {
  Make("Farm");
  Frame();
  w.Take();
  bool ok = w.scene().LoadMore([&] {
    Probe& barn = Make("Barn");
    Make("Hay", &barn.gameObject());
    // In a running scene this change of flag would wake Barn at once. During the build it must
    // leave no trace in the log; only the state at the end of the build counts.
    barn.gameObject().SetActive(false);
    barn.gameObject().SetActive(true);
    EXPECT_THAT(w.Take(), IsEmpty());
    return true;
  });
  EXPECT_TRUE(ok);
  // The new objects are awake by the time LoadMore returns, without a frame in between.
  EXPECT_THAT(w.Take(), ElementsAre("Barn.Awake", "Hay.Awake", "Barn.OnEnable", "Hay.OnEnable"));
}

TEST_F(LifeCycle, ABuildThatFailsOrThrowsLeavesNothingAndTheSceneRunsOn) {
  Make("Farm");
  Frame();
  w.Take();
  // Farm alone; the count must be the same after both broken builds.
  size_t roots = w.scene().roots().size();
  // A build that returns false makes LoadMore return false and takes back both the object and the
  // template made so far.
  EXPECT_FALSE(w.scene().LoadMore([&] {
    Make("Barn");
    w.scene().CreateTemplate("Cart");
    return false;
  }));
  // The return type is written out because the body only throws; without it the lambda would
  // return void and not bool.
  auto throwing = [&]() -> bool {
    Make("Shed");
    throw SceneFault("the build broke");
  };
  // The exception reaches the caller unchanged, after the half-built objects have been removed.
  EXPECT_THROW(w.scene().LoadMore(throwing), SceneFault);
  EXPECT_EQ(w.scene().roots().size(), roots);
  EXPECT_TRUE(w.scene().templates().empty());
  // The discarded objects never woke, so they leave without OnDisable or OnDestroy.
  EXPECT_THAT(w.Take(), IsEmpty());
  // What is added afterwards wakes at once, as in any running scene.
  Probe& silo = Make("Silo");
  w.world.Add<LateProbe>(silo.gameObject());
  EXPECT_THAT(w.Take(), ElementsAre("Silo.Awake", "Silo.OnEnable"));
}

// Switching a part of a template off and on would wake an ordinary object. Here it calls nothing,
// and activeInHierarchy stays false for the template and its child although their own flags are
// on.
TEST_F(LifeCycle, TemplatesNeverRun) {
  GameObject& pickup = w.scene().CreateTemplate("Pickup");
  w.Add(pickup);
  GameObject& glow = w.world.Object("Glow", &pickup);
  w.Add(glow);
  glow.SetActive(false);
  glow.SetActive(true);
  Frame();
  EXPECT_THAT(w.Take(), IsEmpty());
  EXPECT_FALSE(pickup.activeInHierarchy());
  EXPECT_FALSE(glow.activeInHierarchy());
}

// The new component logs under its object's name, so its calls look like Farm's own. In the frame
// that adds it there is only its Awake and OnEnable, and a single LateUpdate from the old probe.
// The next frame has one Start, which is the new component's, and every step twice.
TEST_F(LifeCycle, AComponentAddedAtRunTimeAwakensAtOnce) {
  Probe& farm = Make("Farm");
  Frame();
  w.Take();
  farm.hook = [&](Probe& self, std::string_view call) {
    if (call == "Update") self.scene().AddComponent<LateProbe>(self.gameObject());
  };
  Frame();
  // Left in place, the hook would add another component in each frame.
  farm.hook = nullptr;
  EXPECT_THAT(w.Take(), ElementsAre("Farm.FixedUpdate", "Farm.Update", "Farm.Awake",
                                    "Farm.OnEnable", "Farm.LateUpdate"));
  Frame();
  EXPECT_THAT(w.Take(), ElementsAre("Farm.Start", "Farm.FixedUpdate", "Farm.FixedUpdate",
                                    "Farm.Update", "Farm.Update", "Farm.LateUpdate",
                                    "Farm.LateUpdate"));
}

TEST_F(LifeCycle, DestroyingOneComponentLeavesTheRest) {
  Probe& a = Make("Crop");
  auto& quiet = w.world.Add<QuietProbe>(a.gameObject());
  // This component is added through the world directly, so it has to be given the log by hand. It
  // has no frame steps, and its entries carry ":Quiet" behind the object's name.
  quiet.log = &w.log;
  Probe& never = Make("Unborn");
  never.gameObject().SetActive(false);
  Frame();
  w.Take();
  // Called between frames, a destroy still waits: both take effect at the end of the next frame,
  // after Crop's LateUpdate.
  w.scene().Destroy(quiet);
  w.scene().Destroy(never.gameObject());
  Frame();
  // A component that never woke gets no OnDisable or OnDestroy.
  EXPECT_THAT(w.Take(), ElementsAre("Crop.FixedUpdate", "Crop.Update", "Crop.LateUpdate",
                                    "Crop:Quiet.OnDisable", "Crop:Quiet.OnDestroy"));
  EXPECT_EQ(a.gameObject().components().size(), 1u);
  // Unborn left no entry in the log, so the number of roots is what shows that it is really gone.
  EXPECT_EQ(w.scene().roots().size(), 1u);
}

// The phases recorded for a type tell which steps it provides. A type without steps records 0, and
// Derived, which overrides nothing itself, must still count the Update inherited from its base.
TEST_F(LifeCycle, OnlyTypesWithAFrameStepJoinTheFrameLists) {
  struct LateOnly : Component {
    void LateUpdate() override {}
  };
  struct FixedOnly : Component {
    void FixedUpdate() override {}
  };
  struct UpdateBase : Component {
    void Update() override {}
  };
  struct Derived : UpdateBase {};
  Registry r;
  r.Component<Probe>("Probe");
  r.Component<QuietProbe>("QuietProbe");
  r.Component<LateOnly>("LateOnly");
  r.Component<FixedOnly>("FixedOnly");
  r.Component<Derived>("Derived");
  struct Row {
    const char* type;
    uint32_t phases;
  } rows[] = {
      {"Probe", kPhaseUpdate | kPhaseLateUpdate | kPhaseFixedUpdate},
      {"QuietProbe", 0},
      {"LateOnly", kPhaseLateUpdate},
      {"FixedOnly", kPhaseFixedUpdate},
      {"Derived", kPhaseUpdate},
  };
  for (const Row& row : rows) {
    // Stops on an unknown type name, since the next line reads through the pointer.
    ASSERT_NE(r.FindType(row.type), nullptr) << row.type;
    EXPECT_EQ(r.FindType(row.type)->phases, row.phases) << row.type;
  }
}

// Hidden was switched off before the first frame and never woke, so it hears nothing of the quit.
TEST_F(LifeCycle, QuitReachesEveryAwokenComponent) {
  Make("Farm");
  Probe& hidden = Make("Hidden");
  hidden.gameObject().SetActive(false);
  Frame();
  w.Take();
  w.scene().Quit();
  EXPECT_THAT(w.Take(), ElementsAre("Farm.OnApplicationQuit"));
}

// The static is looked up by type within one scene, so a second world finds none for Probe. It
// does not keep its object alive: once the manager is destroyed the lookup comes back empty.
TEST_F(LifeCycle, ScenesKeepTheirOwnStatics) {
  Probe& manager = Make("Manager");
  w.scene().SetStatic(&manager);
  EXPECT_EQ(w.scene().GetStatic<Probe>().get(), &manager);
  ProbeWorld next;
  EXPECT_FALSE(next.scene().GetStatic<Probe>());
  w.scene().Destroy(manager.gameObject());
  // The destroy is carried out at the end of a frame, so one has to run before the check.
  Frame();
  EXPECT_FALSE(w.scene().GetStatic<Probe>());
}

// Dropping the whole scene is not the same as destroying its objects: neither OnDisable nor
// OnDestroy is called. The log belongs to the probe world and not to the scene, so it can still be
// read afterwards.
TEST_F(LifeCycle, EndingTheSceneCallsNothing) {
  Make("Farm");
  Frame();
  w.Take();
  w.world.scene.reset();
  EXPECT_THAT(w.Take(), IsEmpty());
}

TEST_F(LifeCycle, ReparentingMovesActivationAndRoots) {
  Probe& shed = Make("Shed");
  Probe& tool = Make("Tool");
  Frame();
  w.Take();
  shed.gameObject().SetActive(false);
  w.Take();
  // Tool's own flag stays on, but under an inactive parent it counts as inactive, so the move
  // itself calls OnDisable. It also leaves the roots, and its path now begins with Shed.
  tool.transform().SetParent(&shed.transform());
  EXPECT_THAT(w.Take(), ElementsAre("Tool.OnDisable"));
  EXPECT_FALSE(tool.gameObject().activeInHierarchy());
  EXPECT_TRUE(tool.gameObject().activeSelf());
  EXPECT_EQ(tool.gameObject().Path(), "Shed/Tool");
  EXPECT_EQ(w.scene().roots().size(), 1u);

  // Without a parent only Tool's own flag counts, so it is enabled at once, with no second Awake,
  // and takes the last place among the roots.
  tool.transform().SetParent(nullptr);
  EXPECT_THAT(w.Take(), ElementsAre("Tool.OnEnable"));
  EXPECT_EQ(tool.gameObject().Path(), "Tool");
  ASSERT_EQ(w.scene().roots().size(), 2u);
  EXPECT_EQ(w.scene().roots().back(), &tool.gameObject());
}

TEST_F(LifeCycle, ReparentingASleeperUnderAnActiveParentWakesIt) {
  GameObject& loose = w.world.Object("Loose");
  Probe& sleeper = Make("Sleeper", &loose);
  // Sleeper's own flag is on; only its parent keeps it from waking in the first frame.
  loose.SetActive(false);
  Probe& farm = Make("Farm");
  Frame();
  w.Take();
  // Coming under an active parent counts as a first activation, so Awake and OnEnable run within
  // the call. Start is not in the log because no frame has followed.
  sleeper.transform().SetParent(&farm.transform(), false);
  EXPECT_THAT(w.Take(), ElementsAre("Sleeper.Awake", "Sleeper.OnEnable"));
}

}  // namespace
}  // namespace sc::test
