// Which widget each field gets in the inspector comes from the registry's FieldInfo: its value
// type, the enumerations it knows, whether it is public and writable, whether it is a list.
#include <gtest/gtest.h>

#include <sstream>

#include "app/app_fixture.h"
#include "platform/files/registry.h"
#include "viewer/field_kind.h"
#include "viewer/hands.h"

namespace sc::test {
namespace {

using view::FieldShape;

// Each row looks up a type and then a field by name in the game's registry, and compares the shape
// KindOf derives from that entry. The shape check is an EXPECT, so one wrong row does not hide the
// rows after it.
TEST(FieldKind, EachFieldGetsTheWidgetOfItsValue) {
  struct Case {
    const char* type;
    const char* field;
    FieldShape shape;
  };
  const Case cases[] = {
      {"TextLabel", "text", FieldShape::Text},
      {"TextLabel", "color", FieldShape::Colour},
      {"TextLabel", "fontSize", FieldShape::Number},
      {"TextLabel", "world", FieldShape::Flag},
      {"TextLabel", "enableCulling", FieldShape::Shown},  // private: read, never set
      {"StackMaker", "index", FieldShape::Integer},
      {"MeshRenderer", "mesh", FieldShape::Enumeration},
      {"MeshRenderer", "materials", FieldShape::Shown},  // a list
      {"FollowCamera", "target", FieldShape::Reference},
      {"CharacterMover", "joystick", FieldShape::Reference},
  };
  const Registry& registry = GameRegistry();
  for (const Case& c : cases) {
    const TypeInfo* type = registry.FindType(c.type);
    // An ASSERT, because the next line dereferences the type. A renamed type or field ends the
    // test here with its name in the message.
    ASSERT_NE(type, nullptr) << c.type;
    const FieldInfo* field = type->FindField(c.field);
    ASSERT_NE(field, nullptr) << c.type << "." << c.field;
    EXPECT_EQ(view::KindOf(*field, registry).shape, c.shape) << c.type << "." << c.field;
  }
  // Looked up again without null checks: the loop has already passed the MeshRenderer row, and a
  // failed ASSERT there would have left the test. An enumeration shape must also carry the
  // enumeration itself, here one that knows "cube".
  const FieldInfo* mesh = registry.FindType("MeshRenderer")->FindField("mesh");
  const EnumInfo* meshes = view::KindOf(*mesh, registry).enumeration;
  ASSERT_NE(meshes, nullptr);
  EXPECT_NE(meshes->ValueOf("cube"), nullptr);
}

// Engine members get their widget from the kind the registry gives the property; one without
// a setter is shown.
TEST(FieldKind, EngineMembersByTheirPropertyKind) {
  const Registry& registry = GameRegistry();
  struct Case {
    const char* name;
    FieldShape shape;
  };
  const Case cases[] = {
      {"active", FieldShape::Flag},
      {"localPosition", FieldShape::Vector},
      {"rotation", FieldShape::Rotation},
      {"localScale", FieldShape::Vector},
      {"name", FieldShape::Shown},
      {"childCount", FieldShape::Shown},
      {"activeInHierarchy", FieldShape::Shown},
  };
  for (const Case& c : cases) {
    const PropertyInfo* p = registry.FindObjectProperty(c.name);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(view::KindOf(*p).shape, c.shape) << c.name;
  }
  // Unlike the object properties above, "enabled" is looked up through a component's type.
  const PropertyInfo* enabled = registry.FindProperty(*registry.FindType("TextLabel"), "enabled");
  ASSERT_NE(enabled, nullptr);
  EXPECT_EQ(view::KindOf(*enabled).shape, FieldShape::Flag);
}

// One accepted edit and five refused ones are made on a live run. The record made from it is then
// played by a second runner, whose trace must match the live one.
TEST(FieldEdit, AnEditIsASetStepInTheRecordAndAPathThatIsNotIsRefused) {
  FileFolder folder;
  RunOptions o;
  o.scene = folder.Write("s.scene.json", R"({"objects": [{"name": "Sign",
    "components": [{"type": "TextLabel", "text": "old"}]},
    {"name": "Cam", "components": [{"type": "FollowCamera"}]}]})");
  // The label's text is queried every frame, so the trace shows the frame at which the edit took
  // hold.
  const char* watch = R"({"dt": 0.02, "steps": [
    {"every": 0.02, "from": 0, "to": 1, "query": "Sign:TextLabel.text"}]})";
  o.script = folder.Write("s.script.json", watch);
  o.trace = folder.Path("live.jsonl");
  o.settings = ":memory:";
  // With no fallback length the live run lasts until Stop is called below.
  o.fallbackSeconds = 0;
  std::ostringstream messages;
  // Declared outside the block because it outlives the live runner and its hands.
  view::OrderedJson record;
  {
    Runner live(GameRegistry(), o, messages);
    ASSERT_TRUE(live.Start()) << messages.str();
    view::Hands hands(live, GameRegistry(), true);
    // One frame of 0.02 s runs before the edit, which is why the record has it at 0.02.
    live.Advance();
    std::string error;
    EXPECT_TRUE(hands.Set("Sign:TextLabel.text", "new", &error)) << error;
    struct Refused {
      const char* path;
      nlohmann::json value;
      const char* message;
    };
    // The rows fail for different reasons: a misspelt field, a private one, a read-only property,
    // a component Sign does not have, and a good path whose value refers to no object.
    const Refused refused[] = {
        {"Sign:TextLabel.txt", "new", "did you mean \"text\""},
        {"Sign:TextLabel.enableCulling", true, "enableCulling"},  // private
        {"Sign.name", "x", "name"},                               // read only
        {"Sign:FollowCamera.target", {{"ref", "Sign"}}, "FollowCamera"},
        {"Cam:FollowCamera.target", {{"ref", "Nowhere"}}, "\"Nowhere\" names nothing"},
    };
    for (const Refused& r : refused) {
      // Cleared so that a message left by the row before cannot satisfy this row's search.
      error.clear();
      EXPECT_FALSE(hands.Set(r.path, r.value, &error)) << r.path;
      EXPECT_NE(error.find(r.message), std::string::npos) << r.path << ": " << error;
    }
    // The edit needs later frames for the query to write the new text to the trace.
    for (int i = 0; i < 3; ++i) live.Advance();
    live.Stop();
    EXPECT_EQ(live.Finish(), 0) << messages.str();
    Json base = Json::parse(watch);
    record = hands.recorder()->Script(live.frame(), &base, "", "", "test");
  }
  // The watching query and the one accepted edit; a refused edit must leave no step.
  ASSERT_EQ(record["steps"].size(), 2u) << record.dump();
  EXPECT_EQ(record["steps"][1].dump(), R"({"at":0.02,"set":"Sign:TextLabel.text","value":"new"})");
  o.script = folder.Write("r.script.json", record.dump());
  o.trace = folder.Path("replay.jsonl");
  // The live run was four frames, 0.08 s, while the query goes on to 1 s. The replay must
  // therefore end by the record's own duration, or its trace would have more lines.
  o.fallbackSeconds = 10;
  Runner again(GameRegistry(), o, messages);
  EXPECT_EQ(again.Run(), 0) << messages.str();
  auto live = ReadLines(folder.Path("live.jsonl")), replay = ReadLines(folder.Path("replay.jsonl"));
  EXPECT_EQ(replay, live);
  // Two traces without the edit would also be equal, so the new text must be found in one.
  bool changed = false;
  for (const std::string& l : live) changed |= l.find(R"("value":"new")") != std::string::npos;
  EXPECT_TRUE(changed);
}

}  // namespace
}  // namespace sc::test
