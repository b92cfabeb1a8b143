// Copies of a template: the whole subtree with its field values, references inside the
// template pointing inside the copy (plain, in lists, in records and in event lists), and
// references outside it left alone; where the copy goes and how it is placed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/calls/event_list.h"
#include "platform/files/query_read.h"
#include "platform/files/registry.h"
#include "platform/files/value_context.h"
#include "probe.h"

namespace sc::test {
namespace {

using ::testing::ElementsAre;

// Builds a world around a template named Cart and checks what Scene::Instantiate makes of it. The
// fixture's constructor fills a Hauler with references of several shapes, some to parts of the
// cart and some to the depot outside it, then loads an event list and begins the world. The tests
// copy the cart and find the copy's parts by child index, so Body has to stay child 0 and Wheel
// child 1. Probes share one call log, so a test that checks it clears it first.
struct Hitch {
  Ref<Probe> probe;
  float length = 0;
};

// Holds a reference in each place one can sit: a plain field, a list, a record, a list of records
// and an event list. speed and _stock hold no reference and show that plain values come across as
// well.
class Hauler : public Component {
 public:
  Ref<GameObject> self;
  Ref<Transform> body;
  Ref<Probe> wheel;
  Ref<GameObject> outside;
  List<Ref<Probe>> parts;
  Hitch hitch;
  List<Hitch> spares;
  EventList onArrive;
  float speed = 1;
  int Stock() const { return _stock; }
  void SetStock(int s) { _stock = s; }

 private:
  // Registration takes the address of the private _stock, which needs friend access.
  friend void RegisterHauler(Registry& r);
  int _stock = 0;
};

// Passed to EngineWorld by the fixture. Probe and Hitch are registered ahead of Hauler, whose
// fields use them; a field added to Hauler needs its own line here to be known to the registry.
void RegisterHauler(Registry& r) {
  RegisterProbes(r);
  r.Record<Hitch>("Hitch").Field("probe", &Hitch::probe).Field("length", &Hitch::length);
  r.Component<Hauler>("Hauler")
      .Field("self", &Hauler::self)
      .Field("body", &Hauler::body)
      .Field("wheel", &Hauler::wheel)
      .Field("outside", &Hauler::outside)
      .Field("parts", &Hauler::parts)
      .Field("hitch", &Hauler::hitch)
      .Field("spares", &Hauler::spares)
      .Field("onArrive", &Hauler::onArrive)
      .Field("speed", &Hauler::speed)
      .Private("_stock", &Hauler::_stock);
}

class InstantiateTest : public ::testing::Test {
 protected:
  InstantiateTest()
      : w(RegisterHauler, {.fixedTimestep = 10}),
        depot(w.Object("Depot")),
        depotProbe(AddProbe(depot)),
        yard(w.Object("Yard")),
        cart(w.scene->CreateTemplate("Cart")),
        body(w.Object("Body", &cart)),
        wheel(w.Object("Wheel", &cart)),
        hauler(w.Add<Hauler>(cart)),
        bodyProbe(AddProbe(body)),
        wheelProbe(AddProbe(wheel)) {
    // Gives the yard a child of its own, so the first copy must land at index 1 and "last" differs
    // from "first".
    w.Object("Gate", &yard);
    body.transform().SetLocalPosition({0, 1, 0});
    wheel.transform().SetLocalPosition({1, 0, 0});
    hauler.self = cart;
    hauler.body = body.transform();
    hauler.wheel = wheelProbe;
    hauler.outside = depot;
    // Mixes parts of the cart with an outside probe, so each element has to be decided by itself
    // and not the list as a whole.
    hauler.parts = {bodyProbe, wheelProbe, depotProbe};
    hauler.hitch = {wheelProbe, 2.5f};
    hauler.spares = {{bodyProbe, 1}, {depotProbe, 2}};
    hauler.speed = 3.5f;
    hauler.SetStock(7);
    SceneValueContext ctx(*w.scene);
    // Must come before Load: the "./" paths in the entries are looked up from this root.
    ctx.SetTemplateRoot(&cart);
    // The entries cover a target inside the cart, an outside target with an inside argument, and a
    // game object target with a plain value as argument.
    FieldTraits<EventList>::Load(hauler.onArrive, Json::parse(R"([
        {"target": {"ref": "./Wheel", "component": "Probe"}, "call": "Ping"},
        {"target": {"ref": "Depot", "component": "Probe"}, "call": "Greet",
         "arg": {"ref": "./Body", "component": "Probe"}},
        {"target": {"ref": "./Body"}, "call": "SetActive", "arg": false}])"),
                                 ctx);
    // gtest evaluates the streamed message only when the check fails, so problems()[0] is not read
    // while the list is empty.
    EXPECT_TRUE(ctx.problems().empty()) << ctx.problems()[0].message;
    w.Begin();
  }
  // Runs inside the constructor's initialiser list, so it may use only w and log, which are
  // already built by then.
  Probe& AddProbe(GameObject& o) {
    Probe& p = w.Add<Probe>(o);
    p.log = &log;
    return p;
  }
  // Dereferences the lookup without a check, so the object must have a Probe.
  static Probe& ProbeOf(GameObject& o) { return *o.GetComponent<Probe>(); }

  // Members are built in the order they are declared here: the objects are made from w, and
  // AddProbe hands out the address of log, so these two come first.
  EngineWorld w;
  CallLog log;
  GameObject& depot;
  Probe& depotProbe;
  GameObject& yard;
  GameObject& cart;
  GameObject& body;
  GameObject& wheel;
  Hauler& hauler;
  Probe& bodyProbe;
  Probe& wheelProbe;
};

TEST_F(InstantiateTest, TheCopyKeepsValuesAndPointsInsideItself) {
  GameObject& copy = w.scene->Instantiate(cart, &yard.transform());
  // An assertion that ends the test, because the GetChild calls below rely on both children being
  // there.
  ASSERT_EQ(copy.transform().childCount(), 2);
  GameObject& copyBody = copy.transform().GetChild(0).gameObject();
  GameObject& copyWheel = copy.transform().GetChild(1).gameObject();
  Hauler& h = *copy.GetComponent<Hauler>();
  EXPECT_EQ(copy.name(), "Cart");
  EXPECT_EQ(copyBody.name(), "Body");
  EXPECT_FALSE(copy.isTemplate());
  EXPECT_TRUE(copyWheel.activeInHierarchy());

  EXPECT_EQ(h.self.get(), &copy);
  EXPECT_EQ(h.body.get(), &copyBody.transform());
  EXPECT_EQ(h.wheel.get(), &ProbeOf(copyWheel));
  EXPECT_EQ(h.outside.get(), &depot);
  ASSERT_EQ(h.parts.size(), 3u);
  EXPECT_EQ(h.parts[0].get(), &ProbeOf(copyBody));
  EXPECT_EQ(h.parts[1].get(), &ProbeOf(copyWheel));
  // Stays the depot's own probe although its two neighbours in the list were redirected.
  EXPECT_EQ(h.parts[2].get(), &depotProbe);
  EXPECT_EQ(h.hitch.probe.get(), &ProbeOf(copyWheel));
  EXPECT_EQ(h.hitch.length, 2.5f);
  EXPECT_EQ(h.spares[0].probe.get(), &ProbeOf(copyBody));
  EXPECT_EQ(h.spares[1].probe.get(), &depotProbe);
  EXPECT_EQ(h.speed, 3.5f);
  EXPECT_EQ(h.Stock(), 7);
  EXPECT_EQ(copyBody.transform().localPosition().y, 1);

  // The template is untouched.
  EXPECT_EQ(hauler.self.get(), &cart);
  EXPECT_EQ(hauler.parts[0].get(), &bodyProbe);
  EXPECT_EQ(hauler.hitch.probe.get(), &wheelProbe);
}

// Compares entry targets by handle and the bound argument by its saved path, then invokes the list
// to see where the calls really go.
TEST_F(InstantiateTest, TheCopysEventListIsItsOwnAndCallsIntoTheCopy) {
  GameObject& copy = w.scene->Instantiate(cart, &yard.transform());
  Hauler& h = *copy.GetComponent<Hauler>();
  GameObject& copyBody = copy.transform().GetChild(0).gameObject();
  GameObject& copyWheel = copy.transform().GetChild(1).gameObject();
  EXPECT_FALSE(h.onArrive.SharesWith(hauler.onArrive));
  ASSERT_EQ(h.onArrive.size(), 3u);
  EXPECT_EQ(h.onArrive.entries()[0].target, ProbeOf(copyWheel).handle());
  EXPECT_EQ(h.onArrive.entries()[1].target, depotProbe.handle());
  // The bound argument of the copy's list names the copy's body; the template's its own.
  SceneReadContext paths(*w.scene);
  // Both sides use the same scene's paths, so this checks which object is named without fixing how
  // the path is spelled.
  EXPECT_EQ(h.onArrive.entries()[1].arg->Save(paths), w.scene->PathOf(ProbeOf(copyBody)));
  EXPECT_EQ(hauler.onArrive.entries()[1].arg->Save(paths), w.scene->PathOf(bodyProbe));
  EXPECT_EQ(h.onArrive.entries()[2].target, copyBody.handle());
  EXPECT_EQ(hauler.onArrive.entries()[0].target, wheelProbe.handle());
  log.clear();
  h.onArrive.Invoke(*w.scene);
  EXPECT_FALSE(copyBody.activeSelf());
  // The log says just "Body", a name the template's part has too; the two flags tell which one was
  // switched off.
  EXPECT_TRUE(body.activeSelf());
  EXPECT_THAT(log, ElementsAre("Wheel.Ping", "Depot.Greet Body", "Body.OnDisable"));
}

TEST_F(InstantiateTest, CopiesGoLastUnderTheirParentInTheOrderMade) {
  GameObject& a = w.scene->Instantiate(cart, &yard.transform());
  GameObject& b = w.scene->Instantiate(cart, &yard.transform());
  // Without a parent the copy becomes a root, so the yard's count stays at Gate plus two copies.
  GameObject& loose = w.scene->Instantiate(cart);
  ASSERT_EQ(yard.transform().childCount(), 3);
  EXPECT_EQ(&yard.transform().GetChild(1).gameObject(), &a);
  EXPECT_EQ(&yard.transform().GetChild(2).gameObject(), &b);
  EXPECT_EQ(a.Path(), "Yard/Cart");
  // The first namesake under a parent has no index and the second gets [1]. The loose copy is
  // plain "Cart" again because namesakes are counted per parent.
  EXPECT_EQ(b.Path(), "Yard/Cart[1]");
  EXPECT_EQ(b.transform().GetChild(1).gameObject().Path(), "Yard/Cart[1]/Wheel");
  EXPECT_EQ(w.scene->roots().back(), &loose);
  EXPECT_EQ(loose.Path(), "Cart");
  EXPECT_EQ(cart.Path(), "template:Cart");
}

// The yard is moved, turned and scaled so that a pose wrongly taken as local would show: a local y
// of 4 would end up at 8 under the scale of 2.
TEST_F(InstantiateTest, APositionAndRotationAreWorldValuesUnderAnyParent) {
  yard.transform().SetLocalPosition({10, 0, 0});
  yard.transform().SetLocalEulerAngles({0, 90, 0});
  yard.transform().SetLocalScale({2, 2, 2});
  float awakeX = 0;
  // Set on the template's probe and expected to run for the copy's. It reads self, since
  // wheelProbe would give the template's position, and awakeX starts at 0 so that a hook that
  // never ran fails the check for 1.
  wheelProbe.hook = [&](Probe& self, std::string_view call) {
    if (call == "Awake") awakeX = self.transform().position().x;
  };
  GameObject& copy = w.scene->Instantiate(cart, {3, 4, 5}, Euler({0, 180, 0}), &yard.transform());
  EXPECT_NEAR(copy.transform().position().x, 3, 1e-4f);
  EXPECT_NEAR(copy.transform().position().y, 4, 1e-4f);
  EXPECT_NEAR(copy.transform().position().z, 5, 1e-4f);
  EXPECT_LT(Angle(copy.transform().rotation(), Euler({0, 180, 0})), 1e-2f);
  // The wheel sits at (1, 0, 0) in the copy, which is scaled by the yard and turned round.
  Vec3 wheelAt = copy.transform().GetChild(1).position();
  // The local x of 1 becomes 2 under the yard's scale and -2 after the half turn, so 3 - 2 = 1,
  // while z keeps the copy's 5.
  EXPECT_NEAR(wheelAt.x, 1, 1e-4f);
  EXPECT_NEAR(wheelAt.z, 5, 1e-4f);
  EXPECT_NEAR(awakeX, 1, 1e-4f);  // Awake already sees the final pose
}

TEST_F(InstantiateTest, ACopyAwakesAtOnceAndAnInactivePartStaysAsleep) {
  wheel.SetActive(false);
  log.clear();
  GameObject& copy = w.scene->Instantiate(cart, &yard.transform());
  // No frame is stepped in between, so these calls happened inside Instantiate itself.
  EXPECT_THAT(log, ElementsAre("Body.Awake", "Body.OnEnable"));
  GameObject& copyWheel = copy.transform().GetChild(1).gameObject();
  EXPECT_FALSE(copyWheel.activeSelf());
  log.clear();
  copyWheel.SetActive(true);
  // Awake was only put off: the first activation runs it, ahead of OnEnable.
  EXPECT_THAT(log, ElementsAre("Wheel.Awake", "Wheel.OnEnable"));
}

// The copy's own flag stays true while the hierarchy flag follows the parent. Once the yard is
// switched on, both parts get Awake before either gets OnEnable.
TEST_F(InstantiateTest, ACopyUnderAnInactiveParentWaits) {
  yard.SetActive(false);
  log.clear();
  GameObject& copy = w.scene->Instantiate(cart, &yard.transform());
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(copy.activeSelf());
  EXPECT_FALSE(copy.activeInHierarchy());
  yard.SetActive(true);
  EXPECT_THAT(log, ElementsAre("Body.Awake", "Wheel.Awake", "Body.OnEnable", "Wheel.OnEnable"));
}

TEST_F(InstantiateTest, ALiveObjectCanBeCopiedEvenUnderItself) {
  GameObject& live = w.scene->Instantiate(cart, &yard.transform());
  w.Step(1);
  GameObject& inner = w.scene->Instantiate(live, &live.transform());
  EXPECT_EQ(inner.transform().parent(), &live.transform());
  EXPECT_EQ(inner.transform().childCount(), 2);  // the copy is made before it is put in place
  // Body, Wheel and the new inner copy.
  EXPECT_EQ(live.transform().childCount(), 3);
  Hauler& h = *inner.GetComponent<Hauler>();
  // In live this field names live itself, the root of what was copied, so it must now name inner.
  EXPECT_EQ(h.self.get(), &inner);
  EXPECT_EQ(h.wheel.get(), &ProbeOf(inner.transform().GetChild(1).gameObject()));
  GameObject& nested = w.scene->Instantiate(live.transform().GetChild(0).gameObject(),
                                            &live.transform().GetChild(0));
  // Body had no children when it was copied, so a count of 1 would mean the copy had picked up
  // itself.
  EXPECT_EQ(nested.transform().childCount(), 0);
  w.Step(1);
  EXPECT_TRUE(w.faults.empty()) << w.FaultText();
}

}  // namespace
}  // namespace sc::test
