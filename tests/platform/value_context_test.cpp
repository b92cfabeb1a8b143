// References in every form a scene or the runtime writes them, against a live scene.
#include "platform/files/value_context.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/view/material.h"
#include "probe.h"

namespace sc::test {
namespace {

using ::testing::HasSubstr;
using Kind = SlotTable::Kind;

// Turns JSON references into handles against a live scene and checks both the handle and the
// problems reported. Resolve reads as a scene file does, ResolveMadeByRuntime as for arguments the
// runtime resolved itself. Both put their problems in one fixture field, replacing the list of the
// call before, so a test must look at it before it resolves again. The function passed as isA
// decides which components are acceptable; this one takes them all.
bool AnyComponent(const void*) { return true; }
// A dynamic_cast cannot start from a void pointer, so the pointer first goes back to Component,
// which is right only if it was made from a Component pointer.
bool IsProbe(const void* c) {
  return dynamic_cast<const Probe*>(static_cast<const Component*>(c)) != nullptr;
}

class ValueContextTest : public ::testing::Test {
 protected:
  // The quiet probe is added to the barn before the probe, and the tests rely on that order: a
  // reference that names no component gives the first one the filter accepts.
  ValueContextTest()
      : w(RegisterProbes),
        barn(w.Object("Barn")),
        quiet(w.Add<QuietProbe>(barn)),
        probe(w.Add<Probe>(barn)),
        pickup(w.scene->CreateTemplate("Pickup")),
        glow(w.Object("Glow", &pickup)),
        rim(w.scene->CreateMaterial("Rim")) {}
  Handle Resolve(const Json& j, Kind kind, bool (*isA)(const void*) = AnyComponent,
                 GameObject* root = nullptr) {
    // "field" is the path that problems start from, and BrokenReferencesAreReported expects it
    // back.
    SceneValueContext ctx(*w.scene, "field");
    ctx.SetTemplateRoot(root);
    // Probe is named as the wanted type in every call, but the filter makes the choice: with
    // AnyComponent a QuietProbe is returned as well.
    Handle h = ctx.ResolveRef(j, kind, typeid(Probe), isA);
    problems = ctx.problems();
    return h;
  }
  // As the runtime reads arguments it resolved itself (a script call's, say).
  Handle ResolveMadeByRuntime(const Json& j, Kind kind, bool (*isA)(const void*) = AnyComponent) {
    ResolvedValueContext ctx(*w.scene);
    Handle h = ctx.ResolveRef(j, kind, typeid(Probe), isA);
    problems = ctx.problems();
    return h;
  }

  EngineWorld w;
  GameObject& barn;
  QuietProbe& quiet;
  Probe& probe;
  GameObject& pickup;
  GameObject& glow;
  Material& rim;
  std::vector<ValueProblem> problems;
};

TEST_F(ValueContextTest, EveryReferenceForm) {
  // The same text {"ref": "Barn"} appears three times: as an object it gives the barn, as a
  // component with IsProbe it passes over the quiet probe and gives the probe, and with
  // AnyComponent it gives the quiet probe. The "./Glow" row is the one that needs a root, since
  // its path starts there.
  struct Row {
    const char* json;
    Kind kind;
    bool (*isA)(const void*);
    GameObject* root;
    Handle expected;
  } rows[] = {
      {R"({"ref": "Barn"})", Kind::Object, AnyComponent, nullptr, barn.handle()},
      {R"({"template": "Pickup"})", Kind::Object, AnyComponent, nullptr, pickup.handle()},
      {R"({"ref": "./Glow"})", Kind::Object, AnyComponent, &pickup, glow.handle()},
      {R"({"ref": "Barn", "component": "Probe"})", Kind::Component, AnyComponent, nullptr,
       probe.handle()},
      {R"({"ref": "Barn"})", Kind::Component, IsProbe, nullptr, probe.handle()},
      {R"({"ref": "Barn"})", Kind::Component, AnyComponent, nullptr, quiet.handle()},
      {R"({"material": "Rim"})", Kind::Material, AnyComponent, nullptr, rim.handle()},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Resolve(Json::parse(row.json), row.kind, row.isA, row.root), row.expected) << row.json;
    // The text after << is evaluated only when the check fails, so problems[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(problems.empty()) << row.json << ": " << problems[0].message;
  }
  Json resolved = SceneValueContext::Resolved(probe.handle());
  EXPECT_EQ(ResolveMadeByRuntime(resolved, Kind::Component, IsProbe), probe.handle());
  EXPECT_TRUE(problems.empty());
}

// The resolved form names a slot: a scene file (or an animation event's argument, read at run
// time) that writes it is told so, and reaches nothing.
TEST_F(ValueContextTest, OnlyTheRuntimeMayGiveAReferenceByItsSlot) {
  Json resolved = SceneValueContext::Resolved(probe.handle());
  EXPECT_TRUE(Resolve(resolved, Kind::Component, IsProbe).IsNull());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0].message, HasSubstr("unknown key \"$handle\""));
  // This context keeps its own failure state, so the test asks failed() and not the fixture's
  // problems.
  RuntimeValueContext runtime(*w.scene);
  EXPECT_TRUE(runtime.ResolveRef(resolved, Kind::Component, typeid(Probe), IsProbe).IsNull());
  EXPECT_TRUE(runtime.failed());
}

TEST_F(ValueContextTest, AResolvedReferenceToSomethingGoneReadsNullQuietly) {
  // Made while the probe is alive; the JSON still names its slot after the barn is destroyed
  // below.
  Json resolved = SceneValueContext::Resolved(probe.handle());
  // The right slot read as another kind, or as another type, is null too.
  EXPECT_TRUE(ResolveMadeByRuntime(resolved, Kind::Object).IsNull());
  Json quietResolved = SceneValueContext::Resolved(quiet.handle());
  EXPECT_TRUE(ResolveMadeByRuntime(quietResolved, Kind::Component, IsProbe).IsNull());
  w.scene->Destroy(barn);
  w.Step();
  EXPECT_TRUE(ResolveMadeByRuntime(resolved, Kind::Component, IsProbe).IsNull());
  EXPECT_TRUE(problems.empty());
}

TEST_F(ValueContextTest, BrokenReferencesAreReported) {
  struct Row {
    const char* json;
    Kind kind;
    const char* message;
  } rows[] = {
      {R"("Barn")", Kind::Object, "expected a reference object"},
      {R"({"ref": 3})", Kind::Object, "expected a path text"},
      {R"({"ref": "Barn", "extra": 1})", Kind::Object, "unknown key \"extra\""},
      {R"({"component": "Probe"})", Kind::Component, "expected {\"ref\": PATH}"},
      {R"({"ref": "Barn", "component": 2})", Kind::Component, "expected a component type name"},
      {R"({"ref": "Barn", "component": "Probe[3]"})", Kind::Component, "has no Probe[3]"},
      {R"({"template": 1})", Kind::Object, "expected a template name"},
      {R"({"material": "Dust"})", Kind::Material, "unknown material \"Dust\""},
      {R"({"ref": "Barn"})", Kind::Material, "expected a material"},
      {R"({"$handle": [1]})", Kind::Object, "unknown key \"$handle\""},
  };
  for (const Row& row : rows) {
    EXPECT_TRUE(Resolve(Json::parse(row.json), row.kind).IsNull()) << row.json;
    // An ASSERT, because the lines below index the first problem.
    ASSERT_EQ(problems.size(), 1u) << row.json;
    EXPECT_EQ(problems[0].path, "field");
    EXPECT_THAT(problems[0].message, HasSubstr(row.message)) << row.json;
  }
  // Kept out of the table because it needs the IsProbe filter: the named component exists on the
  // barn but is of the wrong type.
  EXPECT_TRUE(Resolve(Json::parse(R"({"ref": "Barn", "component": "QuietProbe"})"),
                      Kind::Component, IsProbe)
                  .IsNull());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0].message, HasSubstr("is not a Probe"));
}

TEST_F(ValueContextTest, ARunTimeContextTurnsTheFirstProblemIntoAFault) {
  RuntimeValueContext ctx(*w.scene);
  // With no problem recorded this must return quietly; a throw here would fail the test.
  ctx.ThrowIfFailed();
  {
    // The scope has ended before the fault is thrown, so "arg" can only be in its text if the path
    // was recorded along with the error.
    PathScope scope(ctx, "arg");
    ctx.Error("first");
    ctx.Error("second");
  }
  try {
    ctx.ThrowIfFailed();
    ADD_FAILURE() << "no fault";
  } catch (const SceneFault& f) {
    // The path, a colon and the first message; "second" does not appear.
    EXPECT_STREQ(f.what(), "arg: first");
  }
  // Throwing also clears the failure, so the context no longer counts as failed.
  EXPECT_FALSE(ctx.failed());
}

}  // namespace
}  // namespace sc::test
