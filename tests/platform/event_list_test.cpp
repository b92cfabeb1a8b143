// Event lists as a scene wires them: loading entries through the registry, raising them in
// order, faults in one entry, broken wiring, and lists shared between fields.
#include "platform/calls/event_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/files/registry.h"
#include "platform/files/value_context.h"
#include "probe.h"

namespace sc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A component that holds event lists, like a zone or a button.
class Bell : public Component {
 public:
  EventList onRing, onOther;
  // Makes onRing name the same list as onOther. As a registered operation it can be called by an
  // entry of onRing itself, in the middle of a raise.
  void ReplaceRing() { onRing = onOther; }
};

// The strings given here are the ones the JSON in these tests must use for "component" and "call".
// The probes are registered too, as the entries aim at them.
void RegisterBell(Registry& r) {
  RegisterProbes(r);
  r.Component<Bell>("Bell")
      .Field("onRing", &Bell::onRing)
      .Field("onOther", &Bell::onOther)
      .Op("ReplaceRing", &Bell::ReplaceRing);
}

// A world with a Mill, a Barn as its child, and a Bell. Both probes write to one log, so the order
// of calls across objects can be checked.
class EventListTest : public ::testing::Test {
 protected:
  EventListTest()
      : world(RegisterBell, {.fixedTimestep = 10}),
        mill(AddProbe(world.Object("Mill"))),
        barn(AddProbe(world.Object("Barn", &mill.gameObject()))),
        bell(world.Add<Bell>(world.Object("Bell"))) {
    world.Begin();
    // Drops whatever the probes logged while the world began, so each test sees only its own
    // calls.
    log.clear();
  }
  Probe& AddProbe(GameObject& o) {
    Probe& p = world.Add<Probe>(o);
    p.log = &log;
    return p;
  }
  // Loads `json` into `list` as the scene loader would; returns the problems found.
  std::vector<ValueProblem> Load(EventList& list, const Json& json) {
    // The path of a problem starts with this name whichever list is loaded, so the expected paths
    // read "onRing[0]..." even for a local list.
    SceneValueContext ctx(*world.scene, "onRing");
    FieldTraits<EventList>::Load(list, json, ctx);
    return ctx.problems();
  }
  // Collect follows the raise, before a test looks at world.faults.
  void Ring(const EventList& list) {
    list.Invoke(*world.scene);
    world.Collect();
  }

  // Members are set up in this order, whatever the order of the initializers: the objects need the
  // world, the probes take the address of the log, and Barn needs Mill as its parent.
  EngineWorld world;
  CallLog log;
  Probe& mill;
  Probe& barn;
  Bell& bell;
};

TEST_F(EventListTest, RaisingCallsEveryEntryInOrder) {
  auto problems = Load(bell.onRing, Json::parse(R"([
      {"target": {"ref": "Mill", "component": "Probe"}, "call": "Ping"},
      {"target": {"ref": "Mill/Barn", "component": "Probe"}, "call": "Take", "arg": 3},
      {"target": {"ref": "Mill/Barn"}, "call": "SetActive", "arg": false},
      {"target": {"ref": "Mill", "component": "Probe"}, "call": "SetEnabled", "arg": false},
      {"target": {"ref": "Mill", "component": "Probe"}, "call": "Pong"}
  ])"));
  // The message is built only on failure, so problems[0] is not read when there are none.
  ASSERT_TRUE(problems.empty()) << problems[0].path << ": " << problems[0].message;
  ASSERT_EQ(bell.onRing.size(), 5u);
  Ring(bell.onRing);
  // SetActive and SetEnabled show up as OnDisable. Pong is still called on Mill after the entry
  // before it disabled that component: being disabled does not shield a target from a raise.
  EXPECT_THAT(log, ElementsAre("Mill.Ping", "Barn.Take 3", "Barn.OnDisable", "Mill.OnDisable",
                               "Mill.Pong"));
  EXPECT_FALSE(barn.gameObject().activeSelf());
  EXPECT_FALSE(mill.enabled());
}

TEST_F(EventListTest, AFaultInOneEntryDoesNotStopTheNext) {
  GameObject& shed = world.Object("Shed");
  AddProbe(shed);
  Load(bell.onRing, Json::parse(R"([
      {"target": {"ref": "Mill", "component": "Probe"}, "call": "PokeOther"},
      {"target": {"ref": "Mill/Barn", "component": "Probe"}, "call": "Ping"},
      {"target": {"ref": "Shed", "component": "Probe"}, "call": "Ping"},
      {"target": {"ref": "Shed"}, "call": "SetActive", "arg": false},
      {"target": {"ref": "Mill", "component": "Probe"}, "call": "Pong"}
  ])"));
  // All five entries must load while the Shed still exists; only then is it destroyed, so the
  // faults come from raising and not from loading.
  ASSERT_EQ(bell.onRing.size(), 5u);
  world.scene->Destroy(shed);
  // The step lets the destruction finish, and the log is cleared after it to leave out calls made
  // on the way.
  world.Step(1);
  log.clear();
  Ring(bell.onRing);
  EXPECT_THAT(log, ElementsAre("Barn.Ping", "Mill.Pong"));
  // One fault each for the unset reference inside PokeOther, the Ping on the destroyed probe and
  // the SetActive on the destroyed object, in the order of the entries.
  ASSERT_EQ(world.faults.size(), 3u) << world.FaultText();
  EXPECT_EQ(world.faults[0].message, "reference is not set");
  EXPECT_EQ(world.faults[0].object, "Mill");
  EXPECT_EQ(world.faults[0].component, "Probe");
  EXPECT_EQ(world.faults[0].field, "other");
  EXPECT_THAT(world.faults[1].message, HasSubstr("destroyed"));
  EXPECT_THAT(world.faults[1].message, HasSubstr("Ping"));
  EXPECT_THAT(world.faults[2].message, HasSubstr("SetActive"));
  // Raised again, the same faults are not reported again.
  Ring(bell.onRing);
  EXPECT_EQ(world.faults.size(), 3u);
  // The log was not cleared between the raises, so the two good calls appear twice: faults are
  // reported once, but the list still runs in full.
  EXPECT_THAT(log, ElementsAre("Barn.Ping", "Mill.Pong", "Barn.Ping", "Mill.Pong"));
}

// Each row is one bad entry, the path where the problem must be reported and a part of its
// message.
TEST_F(EventListTest, BrokenWiringIsReportedWithItsPath) {
  struct Row {
    const char* entry;
    const char* path;
    const char* message;
  } rows[] = {
      {R"({"target": {"ref": "Mill", "component": "Probe"}, "call": "Fly"})", "onRing[0].call",
       "unknown operation \"Fly\""},
      {R"({"target": {"ref": "Mill", "component": "Probe"}, "call": "Take"})", "onRing[0].arg",
       "takes 1 argument"},
      {R"({"target": {"ref": "Mill", "component": "Probe"}, "call": "Ping", "arg": 1})",
       "onRing[0].arg", "takes 0 argument"},
      {R"({"target": {"ref": "Mill", "component": "Probe"}, "call": "Take", "arg": "three"})",
       "onRing[0].arg", "expected an integer"},
      {R"({"target": {"ref": "Mill", "component": "Probe"}, "call": "Ping", "when": 1})",
       "onRing[0].when", "unknown key"},
      {R"({"target": {"ref": "Mill"}, "call": "Ping"})", "onRing[0].call", "only \"SetActive\""},
      {R"({"target": {"ref": "Mill"}, "call": "SetActive", "arg": 1})", "onRing[0].arg",
       "takes a flag"},
      {R"({"target": {"ref": "Mill/Loft", "component": "Probe"}, "call": "Ping"})",
       "onRing[0].target", "no object named \"Loft\""},
      {R"({"target": {"ref": "Mill", "component": "Bell"}, "call": "Ping"})", "onRing[0].target",
       "has no Bell"},
      {R"({"call": "Ping"})", "onRing[0]", "needs \"target\" and \"call\""},
      // A scene file cannot reach an object by its slot number.
      {R"({"target": {"$handle": [1, 1]}, "call": "Ping"})", "onRing[0].target",
       "unknown key \"$handle\""},
      {R"({"target": {"ref": "Mill", "component": "Probe"}, "call": "Greet",
           "arg": {"$handle": [1, 1]}})",
       "onRing[0].arg", "unknown key \"$handle\""},
      {R"([1, 2])", "onRing[0]", "expected an entry"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.entry);
    EventList list;
    // The entry is wrapped in an array of its own, so its index is always 0, and the row [1, 2] is
    // read as one malformed entry rather than two.
    auto problems = Load(list, Json::array({Json::parse(row.entry)}));
    // Exactly one problem: a bad entry must not set off further reports about itself.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].path, row.path);
    EXPECT_THAT(problems[0].message, HasSubstr(row.message));
    // A broken entry is left out of the list, so it can never be raised.
    EXPECT_TRUE(list.empty());
  }
  // A single entry without the array around it is refused as a list.
  EventList list;
  auto problems = Load(list, Json::parse(R"({"target": 1})"));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0].message, HasSubstr("expected an event list"));
}

TEST_F(EventListTest, AReferenceArgumentIsResolvedOnceAndReadsNullWhenGone) {
  struct Keeper : Component {
    Ref<Probe> kept;
    void Keep(Ref<Probe> p) { kept = p; }
  };
  // A world of its own, because the fixture's registry does not know Keeper.
  EngineWorld w([](Registry& reg) {
    RegisterProbes(reg);
    reg.Component<Keeper>("Keeper").Op("Keep", &Keeper::Keep);
  });
  Keeper& keeper = w.Add<Keeper>(w.Object("Keeper"));
  GameObject& crate = w.Object("Crate");
  Probe& p = w.Add<Probe>(crate);
  EventList list;
  SceneValueContext ctx(*w.scene);
  FieldTraits<EventList>::Load(list, Json::parse(R"([
      {"target": {"ref": "Keeper", "component": "Keeper"}, "call": "Keep",
       "arg": {"ref": "Crate", "component": "Probe"}}])"), ctx);
  ASSERT_TRUE(ctx.problems().empty()) << ctx.problems()[0].message;
  // The path is not looked up again: renaming the crate changes nothing.
  crate.SetName("Renamed");
  list.Invoke(*w.scene);
  // A lookup by path at this point would search for "Crate", a name no object has any more, so the
  // right probe shows that the reference was resolved at load.
  EXPECT_EQ(keeper.kept.get(), &p);
  w.scene->Destroy(crate);
  w.Step(1);
  list.Invoke(*w.scene);
  // The entry's argument now refers to a destroyed probe, and what Keep stored must read as null,
  // not as a stale pointer.
  EXPECT_FALSE(keeper.kept);
}

TEST_F(EventListTest, AFieldMayBeRepointedAtAnotherList) {
  Load(bell.onOther, Json::parse(R"([
      {"target": {"ref": "Mill", "component": "Probe"}, "call": "Ping"}])"));
  Load(bell.onRing, Json::parse(R"([
      {"target": {"ref": "Mill/Barn", "component": "Probe"}, "call": "Pong"}])"));
  EXPECT_FALSE(bell.onRing.SharesWith(bell.onOther));
  // Assignment shares the list rather than copying its entries; the Pong loaded into onRing is no
  // longer raised through it.
  bell.onRing = bell.onOther;
  EXPECT_TRUE(bell.onRing.SharesWith(bell.onOther));
  Ring(bell.onRing);
  EXPECT_THAT(log, ElementsAre("Mill.Ping"));
  // Both fields name one list: what is added through one is raised through the other.
  bell.onOther.entries().push_back(bell.onOther.entries()[0]);
  log.clear();
  Ring(bell.onRing);
  EXPECT_THAT(log, ElementsAre("Mill.Ping", "Mill.Ping"));
}

TEST_F(EventListTest, AnEntryMayRepointTheFieldBeingRaised) {
  Load(bell.onOther, Json::parse(R"([
      {"target": {"ref": "Mill/Barn", "component": "Probe"}, "call": "Pong"}])"));
  Load(bell.onRing, Json::parse(R"([
      {"target": {"ref": "Bell", "component": "Bell"}, "call": "ReplaceRing"},
      {"target": {"ref": "Mill", "component": "Probe"}, "call": "Ping"}])"));
  // The first entry repoints onRing while its list is being walked. The raise must finish the list
  // it began with, so Ping follows and Pong does not, and that list must last until the end though
  // neither field names it now.
  Ring(bell.onRing);
  EXPECT_THAT(log, ElementsAre("Mill.Ping"));
  EXPECT_TRUE(bell.onRing.SharesWith(bell.onOther));
  log.clear();
  // Only the next raise starts from the new list.
  Ring(bell.onRing);
  EXPECT_THAT(log, ElementsAre("Barn.Pong"));
}

}  // namespace
}  // namespace sc::test
