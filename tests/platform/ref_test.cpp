// Weak references and scene faults: a destroyed target reads as null, a reused slot does not
// bring it back, and reading through a null reference or outside a list is reported once per
// place with the object, the component and the field, while the frame goes on.
#include "platform/core/ref.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "probe.h"

namespace sc::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Destroys one component first and the whole object second, to show that a reference follows its
// own target: losing the sibling component leaves the other four references set.
TEST(Ref, ReadsNullOnceItsTargetIsDestroyed) {
  ProbeWorld w;
  GameObject& crate = w.world.Object("Crate");
  Probe& probe = w.Add(crate);
  QuietProbe& quiet = w.world.Add<QuietProbe>(crate);
  Ref<GameObject> object(crate);
  Ref<Transform> transform(crate.transform());
  Ref<Probe> component(probe);
  // A reference to a derived component converts to one of its base and still yields the same
  // object, so it must also become null along with it.
  Ref<Component> base = component;
  Ref<QuietProbe> other(quiet);
  EXPECT_EQ(base.get(), &probe);
  EXPECT_EQ(transform.get(), &crate.transform());
  EXPECT_TRUE(component == Ref<Probe>(&probe));

  // Destruction is only carried out by the Step that follows, so each check of a null reference
  // comes after one.
  w.scene().Destroy(quiet);
  w.world.Step();
  EXPECT_FALSE(other);
  EXPECT_TRUE(other == nullptr);
  EXPECT_TRUE(object && transform && component && base);

  w.scene().Destroy(crate);
  EXPECT_TRUE(object);  // until the end of the frame
  w.world.Step();
  EXPECT_FALSE(object);
  EXPECT_FALSE(transform);
  EXPECT_FALSE(component);
  EXPECT_FALSE(base);
  // get() hands back a plain null for a dead target, while the * and -> operators below throw a
  // SceneFault. Code that expects a target to vanish has to test first.
  EXPECT_EQ(component.get(), nullptr);
  EXPECT_TRUE(component == Ref<Probe>());
  EXPECT_THROW(*object, SceneFault);
  EXPECT_THROW(component->Ping(), SceneFault);
}

// The slot number alone cannot identify a target, since it is handed out again. The old reference
// must stay null although a living object now sits in its slot.
TEST(Ref, AReusedSlotDoesNotBringTheOldTargetBack) {
  ProbeWorld w;
  GameObject& first = w.world.Object("First");
  Ref<GameObject> old(first);
  uint32_t slot = old.handle().slot;
  w.scene().Destroy(first);
  w.world.Step();
  GameObject* reused = nullptr;
  // The freed slot need not be the first one given out, so up to eight objects are made until one
  // lands in it. The ASSERT below stops the test if none did, as the rest would then prove
  // nothing.
  for (int i = 0; i < 8 && !reused; ++i) {
    GameObject& o = w.world.Object("Next");
    if (o.handle().slot == slot) reused = &o;
  }
  ASSERT_NE(reused, nullptr);
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<GameObject>(*reused));
  // A handle of the right slot read as the wrong kind is null too.
  EXPECT_EQ(Ref<Probe>(&w.scene().slots(), reused->handle()).get(), nullptr);
}

TEST(Ref, AnUnsetRefIsNullAndComparesEqualToOtherNulls) {
  Ref<Probe> a, b(nullptr);
  EXPECT_FALSE(a);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == nullptr);
  EXPECT_TRUE(a.handle().IsNull());
  // A reference that was never set faults in the same way as one whose target was destroyed.
  EXPECT_THROW(a->Ping(), SceneFault);
}

// Builds Farm with two children both named Field, and a separate root After. Probes sit on Farm,
// on the second Field and on After, so the tests can see what runs before and after the faulting
// one. The second Field is written Farm/Field[1] in reports: the index counts from 0 among
// siblings of the same name, and the first goes without one.
class FaultTest : public ::testing::Test {
 protected:
  FaultTest() : w({.fixedTimestep = 10}) {
    GameObject& farm = w.world.Object("Farm");
    w.world.Object("Field", &farm);
    GameObject& second = w.world.Object("Field", &farm);
    first = &w.Add(farm);
    broken = &w.Add(second);
    after = &w.Make("After");
  }
  // The world owns the objects behind the three pointers, which stay valid only until their object
  // is destroyed.
  ProbeWorld w;
  Probe* first = nullptr;
  Probe* broken = nullptr;
  Probe* after = nullptr;
};

TEST_F(FaultTest, ANullReferenceInUpdateStopsTheCallbackOnceAndTheFrameGoesOn) {
  // PokeOther reads the reference named other, which no one has set, so the fault leaves the hook
  // before the Note.
  broken->hook = [](Probe& self, std::string_view call) {
    if (call == "Update") {
      self.PokeOther();
      self.Note("not reached");
    }
  };
  w.world.Step(3);
  ASSERT_EQ(w.world.faults.size(), 1u) << w.world.FaultText();
  const FaultRecord& f = w.world.faults[0];
  EXPECT_EQ(f.message, "reference is not set");
  EXPECT_EQ(f.object, "Farm/Field[1]");
  EXPECT_EQ(f.component, "Probe");
  EXPECT_EQ(f.field, "other");
  EXPECT_EQ(f.frame, 1);
  CallLog log = w.Take();
  EXPECT_THAT(log, ::testing::Not(Contains("Field.not reached")));
  // Every frame: the faulting component's later steps and the components after it still run.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Field.LateUpdate"), 3);
  // The faulting Update is still logged in all three frames: the call is entered each time and
  // only its remainder is lost.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Field.Update"), 3);
  EXPECT_EQ(std::count(log.begin(), log.end(), "After.Update"), 3);
  // Three frames hit the same fault, yet the scene counts it once, in step with the list of
  // records.
  EXPECT_EQ(w.scene().faultCount(), 1u);
}

// Only the scene's own faults are swallowed: an error of the program itself is no scene fault
// and does not leave the frame going on as if the state were sound.
TEST_F(FaultTest, AnErrorThatIsNoSceneFaultIsNotSwallowed) {
  broken->hook = [](Probe&, std::string_view call) {
    if (call == "Update") throw std::logic_error("the program broke");
  };
  EXPECT_THROW(w.world.Step(), std::logic_error);
  EXPECT_TRUE(w.world.faults.empty()) << w.world.FaultText();
  broken->hook = nullptr;
}

TEST_F(FaultTest, EachPlaceIsReportedOnItsOwn) {
  // Two components with two faulting fields each make four places. The second frame repeats all
  // four and must add nothing.
  for (Probe* p : {first, broken}) {
    p->hook = [](Probe& self, std::string_view call) {
      if (call == "Update") self.PokeOther();
      // The list is empty, so the index itself is the fault and the field is reported as others,
      // without an entry number.
      if (call == "LateUpdate") self.others[0]->Ping();
    };
  }
  w.world.Step(2);
  std::vector<std::string> places;
  for (const FaultRecord& f : w.world.faults) places.push_back(f.object + ":" + f.field);
  // Both Update faults come before both LateUpdate faults, because every component finishes one
  // phase before the next phase starts.
  EXPECT_THAT(places, ElementsAre("Farm:other", "Farm/Field[1]:other", "Farm:others",
                                  "Farm/Field[1]:others"));
}

// The place is where the object stands when the fault comes: the same fault again is news only
// once its object's path has changed, and a path already reported stays reported.
TEST_F(FaultTest, AFaultIsReportedAgainOnlyWhereItsObjectNowStands) {
  broken->hook = [](Probe& self, std::string_view call) {
    if (call == "Update") self.PokeOther();
  };
  GameObject& farm = first->gameObject();
  GameObject& field = broken->gameObject();
  GameObject& firstField = farm.transform().GetChild(0).gameObject();
  struct Move {
    const char* what;
    std::function<void()> make;
    std::vector<std::string> reported;
  };
  // The rows build on each other and cannot be reordered: each move starts from the tree the
  // previous one left. Going back to Farm/Field[1] reports nothing because the first row already
  // did, and once the first Field is gone the second loses its index and becomes the new place
  // Farm/Field.
  std::vector<Move> moves = {
      {"first frames", [] {}, {"Farm/Field[1]"}},
      {"another object goes", [&] { w.scene().Destroy(after->gameObject()); }, {}},
      {"renamed", [&] { field.SetName("Meadow"); }, {"Farm/Meadow"}},
      {"made a root", [&] { field.transform().SetParent(nullptr); }, {"Meadow"}},
      {"back where it was",
       [&] {
         field.transform().SetParent(&farm.transform());
         field.SetName("Field");
       },
       {}},
      {"the earlier namesake goes", [&] { w.scene().Destroy(firstField); }, {"Farm/Field"}},
  };
  for (const Move& m : moves) {
    m.make();
    // Two frames are needed, since a destroyed object stays until the end of the frame and the
    // path may change only in the second. The repeat also shows that one place gives one report.
    w.world.Step(2);
    std::vector<std::string> objects;
    for (const FaultRecord& f : w.world.faults) objects.push_back(f.object);
    // Emptying the records does not make the scene forget which places it has reported; it only
    // leaves each row with its own news.
    w.world.faults.clear();
    EXPECT_EQ(objects, m.reported) << m.what;
  }
}

TEST_F(FaultTest, AReferenceInsideAListNamesItsEntry) {
  broken->others = {Ref<Probe>(after), Ref<Probe>()};
  broken->hook = [](Probe& self, std::string_view call) {
    // Entry 1 exists but is unset, so the index passes and the reference faults, which is why the
    // field carries the entry number here.
    if (call == "Update") self.others[1]->Ping();
  };
  w.world.Step();
  ASSERT_EQ(w.world.faults.size(), 1u);
  EXPECT_EQ(w.world.faults[0].field, "others[1]");
  EXPECT_EQ(w.world.faults[0].message, "reference is not set");
}

TEST_F(FaultTest, AnIndexOutsideAListIsOneFaultWhateverTheIndex) {
  broken->others = {Ref<Probe>(after)};
  broken->hook = [](Probe& self, std::string_view call) {
    // The indices are 1, 2 and 3 over the three frames, all outside a list of one. With the -1 in
    // LateUpdate that makes six faults, but the place is the list and not the index, so only the
    // first is reported.
    if (call == "Update") self.others[self.counter++ + 1]->Ping();
    if (call == "LateUpdate") self.others[-1]->Ping();
  };
  w.world.Step(3);
  std::vector<std::string> messages;
  for (const FaultRecord& f : w.world.faults) {
    EXPECT_EQ(f.field, "others");
    messages.push_back(f.message);
  }
  EXPECT_EQ(messages.size(), 1u) << w.world.FaultText();
  EXPECT_THAT(messages[0], HasSubstr("index 1 is outside a list of 1"));
  // The counter moves on before the index is checked, so it reaches 3 although every Update
  // faults.
  EXPECT_EQ(broken->counter, 3);
}

TEST_F(FaultTest, ListEndsAreCheckedToo) {
  // The lists here belong to no component, so the fault reaches the caller directly as an
  // exception and nothing is recorded.
  List<int> empty;
  EXPECT_THROW(empty.front(), SceneFault);
  EXPECT_THROW(empty.back(), SceneFault);
  EXPECT_THROW(empty[0], SceneFault);
  List<int> three{1, 2, 3};
  EXPECT_EQ(three.front(), 1);
  EXPECT_EQ(three.back(), 3);
  EXPECT_EQ(three[2], 3);
  EXPECT_EQ(three.Count(), 3);
  EXPECT_THROW(three[3], SceneFault);
  // Reading through a const list goes through the same check, for a negative index too.
  const List<int>& view = three;
  EXPECT_EQ(view[0], 1);
  EXPECT_THROW(view[-1], SceneFault);
}

TEST_F(FaultTest, AReferenceCopiedIntoALocalStillNamesTheComponent) {
  broken->hook = [](Probe& self, std::string_view call) {
    if (call != "Update") return;
    Ref<Probe> copy = self.other;
    copy->Ping();
  };
  w.world.Step();
  ASSERT_EQ(w.world.faults.size(), 1u);
  EXPECT_EQ(w.world.faults[0].object, "Farm/Field[1]");
  EXPECT_EQ(w.world.faults[0].component, "Probe");
  // The copy no longer knows which field it came from, so the field is left empty while the object
  // and the component are still named.
  EXPECT_EQ(w.world.faults[0].field, "");
}

TEST_F(FaultTest, FaultsInStartAndOnEnableAreReportedToo) {
  broken->hook = [](Probe& self, std::string_view call) {
    // Both callbacks fault on the same field of the same component, which makes one place and one
    // report.
    if (call == "Start" || call == "OnEnable") self.PokeOther();
  };
  w.world.Step();
  ASSERT_EQ(w.world.faults.size(), 1u) << w.world.FaultText();
  CallLog log = w.Take();
  // A fault while starting does not switch the component off: its Update still runs.
  EXPECT_THAT(log, Contains("Field.Update"));
}

}  // namespace
}  // namespace sc::test
