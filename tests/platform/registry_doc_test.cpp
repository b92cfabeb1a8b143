// Descriptions and set-up needs in registrations: each .Doc lands on the member registered
// just before it (a field, a property or an operation, whichever came last), records and
// enumerations take theirs with the registration, and the Needs... calls keep what a set-up must
// give.
#include <gtest/gtest.h>

#include "platform/files/registry.h"

#include "platform/core/game_object.h"
#include "platform/motion/easing.h"

namespace sc::test {
namespace {

// A plain struct registered as a record, so that a description on one of its fields can be told
// from one on a component's field.
struct Lamp {
  float watts = 0;
};
enum class Shade { Warm, Cold };

// Has one member for each way of registering: a plain field, a reference, a record and a private
// field, with two operations beside them. The properties are lambdas and need no member of their
// own.
class Lantern : public Component {
 public:
  float brightness = 1;
  Ref<GameObject> wick;
  Lamp lamp;
  int lit = 0;
  void Light() { ++lit; }
  void Dim(float by) { brightness -= by; }
};

// The order of the calls is the subject of these tests: a Doc goes to whatever was registered
// last, so moving a line moves its description. The property watts and the fields lamp and lit are
// left without a Doc on purpose.
void RegisterLantern(Registry& r) {
  // The record's own description is an argument of Record, while the Doc after Field belongs to
  // the field watts.
  r.Record<Lamp>("Lamp", "The bulb inside.").Field("watts", &Lamp::watts).Doc("Power drawn.");
  r.Enum<Shade>("Shade", {{"Warm", Shade::Warm}, {"Cold", Shade::Cold}}, "The light's tint.");
  r.Component<Lantern>("Lantern")
      .Describe("A light.")
      .Field("brightness", &Lantern::brightness)
      .Doc("How bright.")
      .Op("Light", &Lantern::Light)
      .Doc("Lights it.")
      .Op("Dim", &Lantern::Dim)
      .Params({"by"})
      .Doc("Dims it.")
      .Property("glowing", [](const Lantern& l) { return l.lit > 0; })
      .Doc("Whether it was ever lit.")
      .Field("wick", &Lantern::wick)
      .Doc("What burns.")
      .Property("watts", [](const Lantern& l) { return l.lamp.watts; })
      .Field("lamp", &Lantern::lamp)
      .Private("lit", &Lantern::lit)
      .NeedsReference("wick", "nothing burns without it")
      .NeedsSibling("Rigidbody", "it falls")
      .NeedsChild(0, "the glass")
      .NeedsTag("Player", "only the player lights it");
}

TEST(RegistryDoc, EachDocDescribesTheMemberJustBeforeIt) {
  Registry r;
  RegisterLantern(r);
  const TypeInfo& t = r.TypeOf<Lantern>();
  EXPECT_EQ(t.FindField("brightness")->description, "How bright.");
  EXPECT_EQ(t.FindOp("Light")->description, "Lights it.");
  // After Params the operation is still the last member; after a field, the field is.
  EXPECT_EQ(t.FindOp("Dim")->description, "Dims it.");
  // The field wick comes after a documented property, so its Doc must reach the field and leave
  // the text of glowing alone.
  EXPECT_EQ(t.FindField("wick")->description, "What burns.");
  EXPECT_EQ(t.FindField("lamp")->description, "");
  EXPECT_EQ(t.FindField("lit")->description, "");
  // A property takes the Doc after it; a field after the property takes the next one.
  ASSERT_NE(t.FindProperty("glowing"), nullptr);
  EXPECT_EQ(t.FindProperty("glowing")->description, "Whether it was ever lit.");
  // The member registered next is lamp, also without a Doc, so nothing may spill onto watts. The
  // record's field of the same name has its own text, checked below.
  EXPECT_EQ(t.FindProperty("watts")->description, "");
  const RecordInfo* lamp = r.FindRecord(typeid(Lamp));
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->description, "The bulb inside.");
  EXPECT_EQ(lamp->FindField("watts")->description, "Power drawn.");
  ASSERT_NE(r.FindEnum(typeid(Shade)), nullptr);
  EXPECT_EQ(r.FindEnum(typeid(Shade))->description, "The light's tint.");
  // The engine's own enumerations and built-in operations carry theirs.
  EXPECT_FALSE(r.FindEnum(typeid(Ease))->description.empty());
  EXPECT_FALSE(r.builtinOps().front().description.empty());
  // The name is printed on failure, so a property added without a description can be found at
  // once.
  for (const PropertyInfo& p : r.objectProperties()) EXPECT_FALSE(p.description.empty()) << p.name;
  for (const PropertyInfo& p : r.builtinProperties()) EXPECT_FALSE(p.description.empty()) << p.name;
}

TEST(RegistryDoc, AnObjectPropertyTakesTheDocAfterIt) {
  Registry r;
  // A registry is not assumed to start empty, so the test counts what the two calls add and not
  // the total.
  size_t before = r.objectProperties().size();
  r.ObjectProperties()
      .Property("height", [](const GameObject&) { return 2.0f; })
      .Doc("How tall.")
      .Property("width", [](const GameObject&) { return 1.0f; });
  ASSERT_EQ(r.objectProperties().size(), before + 2);
  // Only height is followed by a Doc. The width registered after it must not inherit the text.
  EXPECT_EQ(r.FindObjectProperty("height")->description, "How tall.");
  EXPECT_EQ(r.FindObjectProperty("width")->description, "");
}

TEST(RegistryDoc, NeedsKeepKindWhatAndWhy) {
  Registry r;
  RegisterLantern(r);
  const TypeInfo& t = r.TypeOf<Lantern>();
  // The needs are kept in the order of the calls, which is why they can be checked by position
  // below.
  EXPECT_TRUE(t.needsStated);
  ASSERT_EQ(t.needs.size(), 4u);
  EXPECT_EQ(t.needs[0].kind, SetupNeed::Kind::Reference);
  EXPECT_EQ(t.needs[0].what, "wick");
  EXPECT_EQ(t.needs[0].why, "nothing burns without it");
  EXPECT_EQ(t.needs[1].kind, SetupNeed::Kind::Sibling);
  EXPECT_EQ(t.needs[1].what, "Rigidbody");
  EXPECT_EQ(t.needs[2].kind, SetupNeed::Kind::Child);
  // A child is needed by index, but every need keeps its subject as text, so 0 becomes "0".
  EXPECT_EQ(t.needs[2].what, "0");
  EXPECT_EQ(t.needs[3].kind, SetupNeed::Kind::Tag);
  EXPECT_EQ(t.needs[3].what, "Player");

  // An empty list of needs has two meanings, and needsStated tells them apart: false when the
  // registration said nothing about needs, true when NeedsNothing was called.
  Registry bare;
  bare.Component<Lantern>("Lantern");
  EXPECT_FALSE(bare.TypeOf<Lantern>().needsStated);
  Registry none;
  none.Component<Lantern>("Lantern").NeedsNothing();
  EXPECT_TRUE(none.TypeOf<Lantern>().needsStated);
  EXPECT_TRUE(none.TypeOf<Lantern>().needs.empty());
}

TEST(RegistryDoc, MistakesInARegistrationStopAtOnce) {
  Registry r;
  // The statement runs in a child process, so its end does not stop the test. Doc directly after
  // Component has no member to land on and must not be dropped quietly.
  EXPECT_DEATH(r.Component<Lantern>("Lantern").Doc("what?"),
               "broken invariant .*Doc describes the last field; there is none");
  Registry s;
  // The misspelt name would otherwise leave a need that no field could ever meet, so it ends the
  // run and the message quotes the name.
  EXPECT_DEATH(s.Component<Lantern>("Lantern").NeedsReference("wik", "typo"),
               "broken invariant .*Lantern needs reference \"wik\": no such field");
}

}  // namespace
}  // namespace sc::test
