// The type registry: names, fields and operations as registered, every field kind read from
// and written to JSON, the mistakes a scene can make in each, and calls by name.
#include "platform/files/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/calls/event_list.h"
#include "platform/files/query_read.h"
#include "platform/files/value_context.h"
#include "platform/motion/easing.h"
#include "probe.h"
#include "support/every_kind.h"

namespace sc::test {
namespace {

using ::testing::HasSubstr;

// Offers a registered Shed in a small world, with helpers that go through the registry's own
// readers, writers and calls and not through the C++ members. A test can therefore compare what
// the registry did with what the component holds.
class RegistryTest : public ::testing::Test {
 protected:
  RegistryTest()
      : w(RegisterShed),
        yard(w.Object("Yard")),
        shed(w.Add<Shed>(w.Object("Shed"))),
        type(w.registry.TypeOf<Shed>()) {}
  // A name that is not registered throws here, so a typo in a test shows up as itself and not as a
  // null dereference.
  const FieldInfo& Field(std::string_view name) {
    const FieldInfo* f = type.FindField(name);
    if (!f) throw std::logic_error("no field " + std::string(name));
    return *f;
  }
  // Writes `json` into the field as a scene file would; the problems found, if any.
  std::vector<ValueProblem> Write(std::string_view name, const Json& json) {
    SceneValueContext ctx(*w.scene, "components[0]");
    // The scope adds the field's name to the path for as long as it lives, so problems read
    // components[0].capacity. It has to stay open until write returns.
    PathScope scope(ctx, std::string(name));
    Field(name).write(static_cast<Component*>(&shed), json, ctx);
    return ctx.problems();
  }
  Json Read(std::string_view name) {
    SceneReadContext reader(*w.scene);
    return Field(name).read(static_cast<const Component*>(&shed), reader);
  }
  void Call(std::string_view op, const Json& args) {
    // Unlike Write, which collects problems into a list, a call at run time meets a bad argument
    // by throwing a SceneFault. The tests of wrong arguments rely on that.
    RuntimeValueContext ctx(*w.scene);
    // An operation takes its arguments as a pointer and a count, so the entries of the JSON array
    // are first copied into one contiguous list.
    std::vector<Json> list(args.begin(), args.end());
    w.registry.FindOp(type, op)->call(shed, list.data(), list.size(), ctx);
  }

  // Members are initialised in the order they are declared. The world must stay first, since the
  // three references below are taken from it, and the Shed must exist before its type is looked
  // up.
  EngineWorld w;
  GameObject& yard;
  Shed& shed;
  const TypeInfo& type;
};

TEST_F(RegistryTest, ATypeKnowsItsFieldsAndOperations) {
  EXPECT_EQ(w.registry.FindType("Shed"), &type);
  EXPECT_EQ(w.registry.FindType(std::type_index(typeid(Shed))), &type);
  // Type names are matched with their case.
  EXPECT_EQ(w.registry.FindType("shed"), nullptr);
  EXPECT_EQ(type.name, "Shed");
  EXPECT_EQ(type.phases, 0u);
  std::vector<std::string> names;
  // Fields keep the order of their registration, so the list below has to change along with
  // RegisterShed.
  for (const FieldInfo& f : type.fields) names.push_back(f.name);
  EXPECT_THAT(names,
              ::testing::ElementsAre("capacity", "exact", "count", "small", "open", "label", "uv",
                                     "spot", "wave", "tint", "turn", "ease", "grain", "levels",
                                     "points", "bin", "bins", "target", "place", "twin", "paint",
                                     "prefab", "crops", "onFull", "stock", "picked", "doubled"));
  EXPECT_TRUE(Field("capacity").isPublic);
  EXPECT_FALSE(Field("stock").isPublic);
  EXPECT_FALSE(Field("doubled").isPublic);
  // A field without a writer can be read but not set, so callers must test write before they use
  // it.
  EXPECT_EQ(Field("doubled").write, nullptr);
  EXPECT_EQ(Field("capacity").kind, "a number");
  EXPECT_THAT(Field("twin").kind, HasSubstr("component"));
  // The kind of a list is built from the kind of its entries.
  EXPECT_THAT(Field("levels").kind, HasSubstr("a list of an integer"));

  struct Row {
    const char* op;
    size_t arity;
  } rows[] = {{"Fill", 0}, {"Add", 1},  {"Name", 1},    {"Link", 1},
              {"Both", 2}, {"Peek", 1}, {"Relabel", 2}, {"SetEnabled", 1}};
  for (const Row& row : rows) {
    // FindOp on the registry searches the type's own operations and the built-in ones, which is
    // how SetEnabled is found. The same search on the type alone does not see it.
    const OpInfo* op = w.registry.FindOp(type, row.op);
    ASSERT_NE(op, nullptr) << row.op;
    EXPECT_EQ(op->arity(), row.arity) << row.op;
  }
  EXPECT_EQ(w.registry.FindOp(type, "Empty"), nullptr);
  EXPECT_EQ(type.FindOp("SetEnabled"), nullptr);  // a built-in, not the type's own
  EXPECT_EQ(w.registry.FindOp(type, "Add")->paramKinds[0], "an integer");
}

TEST_F(RegistryTest, ConstMembersAndLambdasAreOperationsWithTheirOwnArguments) {
  Call("Peek", Json::array({7}));
  EXPECT_EQ(shed.peeked, 7);
  // The lambda puts the text before the number, so 3 and "bin " give "bin 3". Exchanged arguments
  // would fail the conversion before they could reach the label.
  Call("Relabel", Json::array({3, "bin "}));
  EXPECT_EQ(shed.label, "bin 3");
  const OpInfo* relabel = w.registry.FindOp(type, "Relabel");
  ASSERT_NE(relabel, nullptr);
  EXPECT_EQ(relabel->paramKinds, (std::vector<std::string>{"an integer", "a text"}));
  // The deduced arguments convert and check like a member's.
  EXPECT_THROW(Call("Relabel", Json::array({"three", "bin "})), SceneFault);
  // The number of arguments is checked for lambdas as well: one is given where two are needed.
  EXPECT_THROW(Call("Relabel", Json::array({3})), SceneFault);
}

// A routine called by name starts on the component, one more at each call.
TEST_F(RegistryTest, ARoutineCalledByNameStartsOneMoreEachTime) {
  w.Step(1);
  Call("Drain", Json::array());
  Call("Drain", Json::array());
  // No frame has passed since the calls, so both routines have already begun within the call
  // itself.
  EXPECT_EQ(shed.drainsStarted, 2);
  EXPECT_EQ(w.scene->routines().size(), 2u);
  EXPECT_EQ(w.registry.FindOp(type, "Drain")->arity(), 0u);
  w.RunFor(1.1);
  EXPECT_EQ(shed.drainsEnded, 2);
  // Routines that have ended leave the scene's list and do not pile up there.
  EXPECT_EQ(w.scene->routines().size(), 0u);
  // Calling a routine by name still checks the number of arguments: Drain takes none.
  EXPECT_THROW(Call("Drain", Json::array({1})), SceneFault);
}

TEST_F(RegistryTest, NamesAreRegisteredOnce) {
  Registry r;
  RegisterShed(r);
  // Broken invariants stop the run with their sentence; they are never scene faults.
  EXPECT_DEATH(r.Component<Shed>("Shed"), "broken invariant .*type registered twice: Shed");
  // RegisterShed knows nothing of Probe, so asking for its type is an error of the program and not
  // a lookup that returns null.
  EXPECT_DEATH(r.TypeOf<Probe>(), "broken invariant .*type is not registered");
  // Deriving from Component is not enough: a type has to be registered before it can be added to
  // an object.
  struct Unlisted : Component {};
  EXPECT_DEATH(w.scene->AddComponent<Unlisted>(yard), "broken invariant .*type is not registered");
}

TEST_F(RegistryTest, EveryKindReadsFromTheSceneAndBackToTheTrace) {
  // The Shed on Yard gives the twin and onFull rows a second component to point to.
  w.Add<Shed>(yard);
  // The text read back may differ from the text given. The integer 4.0 returns as 4, a colour of
  // three parts gains an alpha of 1, and a rotation given as four numbers returns as three angles.
  // Missing record fields return their defaults, and a twin reference without a component picks
  // the Shed on that object.
  struct Row {
    const char* field;
    const char* given;
    const char* read;
  } rows[] = {
      {"capacity", "2.5", "2.5"},
      {"capacity", "0.3", "0.3"},
      {"capacity", "7", "7"},
      {"capacity", "1e30", "1e+30"},
      {"count", "-3", "-3"},
      {"count", "4.0", "4"},
      {"small", "255", "255"},
      {"small", "12.0", "12"},
      {"open", "true", "true"},
      {"label", R"("+1")", R"("+1")"},
      {"spot", "[1, 2.5, -3]", "[1,2.5,-3]"},
      {"tint", "[1, 0.5, 0]", "[1,0.5,0,1]"},
      {"tint", "[0, 0, 0, 0.25]", "[0,0,0,0.25]"},
      {"turn", "[0, 90, 0]", "[0,90,0]"},
      {"turn", "[0, 0, 0, 1]", "[0,0,0]"},
      {"ease", R"("OutBounce")", R"("OutBounce")"},
      {"grain", R"("Corn")", R"("Corn")"},
      {"levels", "[1, 2, 3]", "[1,2,3]"},
      {"levels", "[]", "[]"},
      {"bins", R"([{"size": 2, "at": {"ref": "Yard"}}, {}])",
       R"([{"at":"Yard","size":2,"stops":[]},{"at":null,"size":0,"stops":[]}])"},
      {"target", R"({"ref": "Yard"})", R"("Yard")"},
      {"target", "null", "null"},
      {"place", R"({"ref": "Shed"})", R"("Shed")"},
      {"twin", R"({"ref": "Yard", "component": "Shed"})", R"("Yard:Shed")"},
      {"twin", R"({"ref": "Shed"})", R"("Shed:Shed")"},
      {"onFull", R"([{"target": {"ref": "Yard", "component": "Shed"}, "call": "Add", "arg": 2}])",
       R"([{"arg":2,"call":"Add","target":"Yard:Shed"}])"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.field << " = " << row.given);
    auto problems = Write(row.field, Json::parse(row.given));
    // Writing has to succeed before the value is read back, or the row would compare what an
    // earlier row left in the field.
    ASSERT_TRUE(problems.empty()) << problems[0].path << ": " << problems[0].message;
    Json read = Read(row.field);
    // Angles are compared with a tolerance because converting a rotation to and from them rounds.
    if (std::string(row.field) == "turn") {
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(read[i].get<double>(), Json::parse(row.read)[i].get<double>(), 1e-3);
    } else {
      // This is an exact comparison, so the 0.3 given to capacity must return as 0.3 and not with
      // the extra digits a float shows when it is widened to a double.
      EXPECT_EQ(read, Json::parse(row.read));
    }
  }
  // The field without a writer can still be read.
  EXPECT_EQ(Read("doubled"), 0);
}

TEST_F(RegistryTest, AValueOfTheWrongKindIsReportedWithItsPath) {
  // The message column holds only a part of the text to look for. Whole numbers too large for the
  // field are out of range, such as 300.0 for small or 3000000000 for count, while 2.5 and 1e300
  // are not accepted as integers at all. Inside lists and records the path goes on to the exact
  // entry, as in bins[0].depth.
  struct Row {
    const char* field;
    const char* given;
    const char* path;
    const char* message;
  } rows[] = {
      {"capacity", R"("big")", "components[0].capacity", "expected a number"},
      {"capacity", "true", "components[0].capacity", "expected a number"},
      {"capacity", "1e300", "components[0].capacity", "out of range"},
      {"count", "2.5", "components[0].count", "expected an integer"},
      {"count", "3000000000", "components[0].count", "out of range"},
      {"count", "1e300", "components[0].count", "expected an integer"},
      {"count", "-1e19", "components[0].count", "expected an integer"},
      {"small", "300", "components[0].small", "out of range"},
      {"small", "300.0", "components[0].small", "out of range"},
      {"small", "-1", "components[0].small", "out of range"},
      {"open", "1", "components[0].open", "expected a flag"},
      {"label", "3", "components[0].label", "expected a text"},
      {"spot", "[1, 2]", "components[0].spot", "expected a vector [x, y, z]"},
      {"spot", R"([1, "a", 3])", "components[0].spot", "expected a vector [x, y, z]"},
      {"spot", "[1, 2, 1e300]", "components[0].spot", "out of range"},
      {"tint", "[1, 1]", "components[0].tint", "expected a colour"},
      {"turn", "[1, 2, 3, 4, 5]", "components[0].turn", "expected a rotation"},
      {"ease", R"("Bouncy")", "components[0].ease", "OutBounce"},
      {"grain", "1", "components[0].grain", "expected a name of Grain (Cane, Corn, Egg)"},
      {"levels", "3", "components[0].levels", "expected a list of an integer"},
      {"levels", R"([1, "x"])", "components[0].levels[1]", "expected an integer"},
      {"bins", R"([{"size": 1, "depth": 2}])", "components[0].bins[0].depth",
       "unknown field \"depth\""},
      {"bins", "[5]", "components[0].bins[0]", "expected an object of Bin fields"},
      {"target", R"({"ref": "Nowhere"})", "components[0].target", "no object named \"Nowhere\""},
      {"target", R"({"ref": "Yard", "component": "Shed"})", "components[0].target",
       "a component was given"},
      {"target", "5", "components[0].target", "expected a reference object"},
      {"target", R"({"path": "Yard"})", "components[0].target", "unknown key \"path\""},
      {"target", R"({"template": "Nope"})", "components[0].target", "unknown template"},
      {"twin", R"({"ref": "Yard"})", "components[0].twin", "has no Shed"},
      {"twin", R"({"ref": "Shed", "component": "Probe"})", "components[0].twin",
       "unknown component type \"Probe\""},
      {"onFull", R"({"call": "Add"})", "components[0].onFull", "expected an event list"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.field << " = " << row.given);
    auto problems = Write(row.field, Json::parse(row.given));
    // One wrong value gives exactly one problem, so a bad entry deep in a list is not reported
    // again for the list around it.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].path, row.path);
    EXPECT_THAT(problems[0].message, HasSubstr(row.message));
  }
  // A wrong value leaves the field as it was.
  shed.count = 9;
  Write("count", Json::parse("2.5"));
  EXPECT_EQ(shed.count, 9);
}

TEST_F(RegistryTest, OperationsAreCalledByNameWithArgumentsFromJson) {
  // Link needs a Shed on Yard to resolve its argument.
  Shed& other = w.Add<Shed>(yard);
  Call("Fill", Json::array());
  Call("Add", Json::parse("[3]"));
  Call("Name", Json::parse(R"(["full"])"));
  Call("Link", Json::parse(R"([{"ref": "Yard", "component": "Shed"}])"));
  Call("Both", Json::parse("[1, 0.5]"));
  EXPECT_EQ(shed.fills, 1);
  EXPECT_EQ(shed.stock, 9);
  EXPECT_EQ(shed.label, "full");
  // The JSON reference was resolved to the living component, not kept as a name.
  EXPECT_EQ(shed.twin.get(), &other);
  Call("SetEnabled", Json::parse("[false]"));
  EXPECT_FALSE(shed.enabled());

  // Covers too few and too many arguments, the wrong kind, a reference to nothing, and the same
  // checks on the built-in SetEnabled.
  struct Row {
    const char* op;
    const char* args;
    const char* message;
  } rows[] = {
      {"Add", "[]", "takes 1 argument(s), given 0"},
      {"Fill", "[1]", "takes 0 argument(s), given 1"},
      {"Both", "[1]", "takes 2 argument(s), given 1"},
      {"Add", R"(["x"])", "expected an integer"},
      {"Link", R"([{"ref": "Nowhere"}])", "no object named"},
      {"SetEnabled", "[]", "SetEnabled takes 1 argument"},
      {"SetEnabled", "[3]", "expected a flag"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.op);
    try {
      Call(row.op, Json::parse(row.args));
      // Reached only when the call did not throw. Without it, a bad call that was accepted would
      // pass unnoticed.
      ADD_FAILURE() << "no fault";
    } catch (const SceneFault& f) {
      EXPECT_THAT(f.what(), HasSubstr(row.message));
    }
  }
  // The refused calls to Add, Fill and Both have left the stock as it was, so arguments are
  // checked before the operation runs.
  EXPECT_EQ(shed.stock, 9);
}

TEST_F(RegistryTest, EnginesBuiltInEnumerationsAreRegistered) {
  const EnumInfo* ease = w.registry.FindEnum(typeid(Ease));
  ASSERT_NE(ease, nullptr);
  // Count stands after the last easing, so its value is the number of names expected. An easing
  // added to the enumeration but not to the registration fails here.
  EXPECT_EQ(ease->values.size(), static_cast<size_t>(Ease::Count));
  ASSERT_NE(ease->ValueOf("OutQuad"), nullptr);
  // ValueOf and NameOf return pointers that are null for an unknown entry, so callers have to test
  // them, as the check on Bouncy shows.
  EXPECT_EQ(*ease->ValueOf("OutQuad"), static_cast<long long>(Ease::OutQuad));
  EXPECT_EQ(*ease->NameOf(static_cast<long long>(Ease::InOutBounce)), "InOutBounce");
  EXPECT_EQ(ease->ValueOf("Bouncy"), nullptr);
  EXPECT_NE(w.registry.FindEnum(typeid(Space)), nullptr);
}

}  // namespace
}  // namespace sc::test
