// Broken scenes, scripts and command lines: each row is one small file and what the run must
// answer (its exit status and the words its message must hold).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "game_types.h"
#include "platform/files/scene_file_text.h"
#include "run/script.h"

namespace sc::test {
namespace {

// Feeds wrong scenes, scripts and command lines to the program and checks its exit status and the
// words of its answer. Two tables of Row run in this process through RunInProcess and are judged
// by ExpectWords; tests of the command line and of validate start the real binary with RunBinary,
// and two call ParseJsonText directly. Status 2 stands for refused input, 1 for a run that missed
// an expectation or its goals, and 0 for one that went through, even with a fault in it.
struct Row {
  const char* name;
  std::string text;
  int status;
  std::vector<std::string> words;
};

// Words are looked up as plain substrings, in no set order, so a row can name just the telling
// parts of a message and leave out the temporary folder in front of the file name. The checks are
// EXPECTs, so a wrong status does not hide which words are missing.
void ExpectWords(const RunResult& r, const Row& row) {
  EXPECT_EQ(r.status, row.status) << row.name << "\n" << r.messages;
  for (const std::string& w : row.words) {
    EXPECT_NE(r.messages.find(w), std::string::npos)
        << row.name << ": the message lacks \"" << w << "\":\n"
        << r.messages;
  }
}

// One object with a label, wrapped around the component's JSON.
std::string WithComponent(const std::string& component) {
  // The text lands inside the component list, so it may hold several components separated by
  // commas. The event-list rows use that: their TextLabel is components[0] and the Button under
  // test components[1]. The only object is A, which is why references that should resolve name it.
  return R"({"objects": [{"name": "A", "components": [)" + component + "]}]}";
}

// Places read file:line:column, counted from 1, and point at the offending character. In the first
// row the second line is two spaces and then {"name": "A",, so the second comma is column 16. A
// trailing comma is reported at the comma and not at the bracket after it, which may be a line
// further down. In the nesting row the 129th of 200 brackets is the first past 128. The size row
// holds 16777216 spaces, the whole limit, and the braces around them push it over.
const std::vector<Row> kBrokenScenes = {
    {"not json",
     "{\"objects\": [\n  {\"name\": \"A\",,}]}",
     2,
     {"run.scene.json:2:16: not valid JSON"}},
    {"a trailing comma in an object",
     "{\"objects\": [\n  {\"name\": \"A\",\n  }]}",
     2,
     {"run.scene.json:2:15: not valid JSON: a trailing comma before '}'; JSON takes none after "
      "the last entry"}},
    {"a trailing comma in a list",
     "{\"objects\": [{\"name\": \"A\"}, ]}",
     2,
     {"run.scene.json:1:27: not valid JSON: a trailing comma before ']'"}},
    {"empty file", "  \n", 2, {"empty"}},
    // Not bad input but a fault when it runs: the tool's code trips over the crop's field, and
    // the fault names the crop, its component and the field left out.
    {"an unset reference met by another component's code",
     R"({"objects": [
      {"name": "Tool", "components": [{"type": "BoxCollider", "isTrigger": true},
                                      {"type": "PlayerAxeController"}]},
      {"name": "Crop", "position": [0.2, 0, 0],
       "components": [{"type": "BoxCollider"}, {"type": "CropTrigger", "_cropType": "Custom"}]}]})",
     0,
     {"fault at 0.03333333333 s: Crop:CropTrigger.fieldGrow: reference is not set"}},
    {"a number too large",
     "{\"objects\": [],\n \"settings\": {\"seed\": 1e400}}",
     2,
     {"run.scene.json:2:23: not valid JSON: the number 1e400 is too large"}},
    {"not an object", "[]", 2, {"expected a scene object"}},
    {"unknown top key", R"({"object": []})", 2, {"object: unknown key \"object\"", "objects"}},
    {"unknown setting",
     R"({"settings": {"fixedStep": 1}})",
     2,
     {"settings.fixedStep: unknown setting", "fixedTimestep"}},
    {"fixed step of zero",
     R"({"settings": {"fixedTimestep": 0}})",
     2,
     {"settings.fixedTimestep", "0.0001", "found 0"}},
    {"negative seed", R"({"settings": {"seed": -1}})", 2, {"settings.seed", "whole number"}},
    {"object not an object", R"({"objects": [3]})", 2, {"objects[0]: expected an object"}},
    {"object without a name",
     R"({"objects": [{"active": true}]})",
     2,
     {"objects[0]: an object needs a \"name\""}},
    {"name with a slash", R"({"objects": [{"name": "B/C"}]})", 2, {"objects[0].name", "\"/\""}},
    {"name like an index", R"({"objects": [{"name": "#3"}]})", 2, {"objects[0].name", "#k"}},
    {"name like Name[k]",
     R"({"objects": [{"name": "Crop[2]"}]})",
     2,
     {"objects[0].name", "Name[k]"}},
    {"unknown object key",
     R"({"objects": [{"name": "A", "colour": 1}]})",
     2,
     {"objects[0].colour: unknown key \"colour\"", "children"}},
    {"short position",
     R"({"objects": [{"name": "A", "position": [1, 2]}]})",
     2,
     {"objects[0].position: expected a vector [x, y, z], found [1,2]"}},
    {"rotation of five",
     R"({"objects": [{"name": "A", "rotation": [1, 2, 3, 4, 5]}]})",
     2,
     {"objects[0].rotation", "rotation"}},
    {"active as text",
     R"({"objects": [{"name": "A", "active": "yes"}]})",
     2,
     {"objects[0].active", "flag"}},
    {"deep child",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "scale": 1}]}]})",
     2,
     {"objects[0].children[0].scale"}},
    {"components not a list",
     R"({"objects": [{"name": "A", "components": {}}]})",
     2,
     {"objects[0].components", "list of components"}},
    {"unknown type",
     WithComponent(R"({"type": "Nope"})"),
     2,
     {"objects[0].components[0].type: unknown component type \"Nope\""}},
    {"component without type",
     WithComponent(R"({"text": "x"})"),
     2,
     {"objects[0].components[0]", "needs a \"type\""}},
    {"unknown field",
     WithComponent(R"({"type": "TextLabel", "txt": "x"})"),
     2,
     {"objects[0].components[0].txt: unknown field \"txt\" of TextLabel", "text"}},
    {"field of the wrong kind",
     WithComponent(R"({"type": "TextLabel", "text": 3})"),
     2,
     {"objects[0].components[0].text: expected a text, found 3"}},
    {"enabled as number",
     WithComponent(R"({"type": "TextLabel", "enabled": 1})"),
     2,
     {"objects[0].components[0].enabled", "flag"}},
    {"private field",
     WithComponent(R"({"type": "SimpleTriggerHandler", "counter": 2})"),
     2,
     {"objects[0].components[0].counter", "private"}},
    {"unknown enumeration",
     WithComponent(R"({"type": "MeshRenderer", "mesh": "cubes"})"),
     2,
     {"objects[0].components[0].mesh", "cube", "found \"cubes\""}},
    {"unknown easing",
     WithComponent(R"({"type": "ObjectTweener", "easeType": "OutBouncy"})"),
     2,
     {"objects[0].components[0].easeType", "OutBounce"}},
    {"path to nowhere",
     WithComponent(R"({"type": "FollowCamera", "target": {"ref": "Nowhere"}})"),
     2,
     {"objects[0].components[0].target", "no object named \"Nowhere\""}},
    {"reference with a stray key",
     WithComponent(R"({"type": "FollowCamera", "target": {"rf": "A"}})"),
     2,
     {"objects[0].components[0].target", "unknown key \"rf\""}},
    {"reference to a missing component",
     WithComponent(
         R"({"type": "CharacterMover", "joystick": {"ref": "A", "component": "Joystick"}})"),
     2,
     {"objects[0].components[0].joystick", "has no Joystick"}},
    {"template path outside a template",
     WithComponent(R"({"type": "FollowCamera", "target": {"ref": "./A"}})"),
     2,
     {"objects[0].components[0].target", "inside a template"}},
    {"unknown template",
     WithComponent(R"({"type": "ObjectTweener", "canes": {"template": "Nope"}})"),
     2,
     {"objects[0].components[0].canes", "unknown template \"Nope\""}},
    {"unknown material",
     WithComponent(R"({"type": "MeshRenderer", "materials": [{"material": "Nope"}]})"),
     2,
     {"objects[0].components[0].materials[0]", "unknown material \"Nope\""}},
    {"a misspelt key of a reference",
     WithComponent(
         R"({"type": "ObjectTweener", "canes": {"ref": "A", "compnent": "ObjectTweener"}})"),
     2,
     {"objects[0].components[0].canes", "unknown key \"compnent\" in a reference",
      "did you mean \"component\"?", "(its keys: ref, component, template)"}},
    {"a misspelt key of a material reference",
     WithComponent(R"({"type": "MeshRenderer", "materials": [{"materail": "Paint"}]})"),
     2,
     {"objects[0].components[0].materials[0]", "unknown key \"materail\" in a reference",
      "did you mean \"material\"?", "(its keys: material)"}},
    {"event list: unknown operation",
     WithComponent(R"({"type": "TextLabel"}, {"type": "Button", "onClick": [
        {"target": {"ref": "A", "component": "TextLabel"}, "call": "SetTxt", "arg": "x"}]})"),
     2,
     {"objects[0].components[1].onClick[0].call", "unknown operation \"SetTxt\""}},
    {"event list: missing argument",
     WithComponent(R"({"type": "TextLabel"}, {"type": "Button", "onClick": [
        {"target": {"ref": "A", "component": "TextLabel"}, "call": "SetText"}]})"),
     2,
     {"objects[0].components[1].onClick[0]", "takes 1 argument"}},
    {"event list: an object's operation",
     WithComponent(R"({"type": "Button", "onClick": [{"target": {"ref": "A"}, "call": "Hide"}]})"),
     2,
     {"onClick[0]", "only \"SetActive\""}},
    {"material float as text",
     R"({"materials": {"M": {"floats": {"_Fill": "x"}}}})",
     2,
     {"materials.M.floats._Fill: expected a number"}},
    {"material group unknown",
     R"({"materials": {"M": {"ints": {}}}})",
     2,
     {"materials.M.ints", "unknown key \"ints\""}},
    {"texture without offset",
     R"({"materials": {"M": {"textures": {"_MainTex": {"scale": 1}}}}})",
     2,
     {"materials.M.textures._MainTex.scale", "offset"}},
    {"two templates of one name",
     R"({"templates": [{"name": "T"}, {"name": "T"}]})",
     2,
     {"templates[1].name", "two templates"}},
    {"a key twice",
     R"({"objects": [{"name": "A", "name": "B"}]})",
     2,
     {"objects[0].name", "given twice"}},
    {"nested too deep",
     std::string(200, '[') + std::string(200, ']'),
     2,
     {"run.scene.json:1:129: nested more than 128"}},
    {"scene larger than its limit",
     R"({"objects": [)" + std::string(16u << 20, ' ') + "]}",
     2,
     {"run.scene.json", "larger than the 16777216 bytes"}},
    {"deep objects inside the limit still load",
     [] {
       // Each of the 60 objects opens a brace and a bracket, which makes 120 levels; the scene's
       // own two and the leaf's one bring it to 123, just under the limit of 128. The misspelt key
       // sits in the leaf, so an answer about that key shows that the reader got all the way down.
       std::string text = R"({"objects": [)";
       for (int i = 0; i < 60; ++i) text += R"({"name": "A", "children": [)";
       text += R"({"name": "Leaf", "colour": 1})";
       // Closes what the first loop opened, so both loops must keep the same count.
       for (int i = 0; i < 60; ++i) text += "]}";
       return text + "]}";
     }(),
     2,
     {"objects[0].children[0].children[0]", "unknown key \"colour\""}},
};

TEST(BrokenScenes, EachRowFailsWithItsMessage) {
  for (const Row& row : kBrokenScenes) {
    // Made anew for each row: the folder is named after the process and the test, so all rows
    // share one path, and the constructor empties it before the row writes its files.
    FileFolder folder;
    // The empty last argument means no script, so the answer comes from the scene alone.
    ExpectWords(RunInProcess(GameRegistry(), folder, row.text, ""), row);
  }
}

TEST(BrokenScenes, ValidateReportsEveryProblemOfAFile) {
  FileFolder folder;
  // Four slips in three objects: a type that does not exist, a number for a text, a slash in a
  // name and a position of one number. The reader has to go on after each one for all four to be
  // told.
  std::string scene = folder.Write("many.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Nope"}, {"type": "TextLabel", "text": 3}]},
      {"name": "B/C"},
      {"name": "D", "position": [1]}]})");
  std::string clean = folder.Write("clean.json", R"({"objects": [{"name": "A"}]})");
  // One call with a broken and a clean file: the broken one decides the status, and the clean one
  // still gets its ok.
  RunResult r = RunBinary(folder, "validate " + scene + " " + clean);
  EXPECT_EQ(r.status, 2);
  // RunBinary keeps error output in messages and standard output in trace, so the problems are
  // looked for here and the summary further down.
  for (const char* w : {"objects[0].components[0].type", "objects[0].components[1].text",
                        "objects[1].name", "objects[2].position"}) {
    EXPECT_NE(r.messages.find(w), std::string::npos) << w << "\n" << r.messages;
  }
  // An ASSERT, because the checks below index into the list.
  ASSERT_EQ(r.trace.size(), 2u);  // standard output: the clean file, then the count
  EXPECT_EQ(r.trace[0], clean + ": ok");
  EXPECT_EQ(r.trace[1], "sugarcorn validate: 2 files, 1 clean, 4 problems");
}

// A reference to what a slip left unmade is told after the slip, wherever each stands.
TEST(BrokenScenes, ACauseIsToldBeforeItsKnockOn) {
  // In both cases the reference stands in the first object and the slip that breaks it in the
  // second. Told in file order, the knock-on would come first and send the reader to the wrong
  // place.
  struct Case {
    const char* name;
    std::string scene;
    std::vector<std::string> order;  // words of each problem, in the order told
  } cases[] = {
      {"a misspelt children key",
       R"({"objects": [
      {"name": "Gate", "components": [{"type": "ObjectTweener", "canes": {"ref": "Shed/Door"}}]},
      {"name": "Shed", "childs": [{"name": "Door"}]}]})",
       {"objects[1].childs: unknown key \"childs\"", "objects[0].components[0].canes"}},
      {"a misspelt type",
       R"({"objects": [
      {"name": "Gate", "components": [{"type": "Button", "onClick": [
        {"target": {"ref": "Shed", "component": "TextLabel"}, "call": "SetText", "arg": "x"}]}]},
      {"name": "Shed", "components": [{"type": "TextLable"}]}]})",
       {"unknown component type \"TextLable\"", "objects[0].components[0].onClick[0].target"}},
  };
  for (const Case& c : cases) {
    FileFolder folder;
    // Goes through validate, which tells all problems of a file in one go; the order between them
    // is what counts here.
    RunResult r = RunBinary(folder, "validate " + folder.Write("slip.json", c.scene));
    EXPECT_EQ(r.status, 2) << c.name;
    size_t last = 0;
    for (const std::string& w : c.order) {
      size_t at = r.messages.find(w);
      ASSERT_NE(at, std::string::npos) << c.name << ": no \"" << w << "\"\n" << r.messages;
      // `last` is where the previous words were found, 0 at the start, so each find has to land at
      // or after the one before it.
      EXPECT_GE(at, last) << c.name << ": \"" << w << "\" comes too early\n" << r.messages;
      last = at;
    }
  }
}

TEST(BrokenScenes, ValidateGoesOnThroughEveryFile) {
  FileFolder folder;
  // The columns wanted below count the text exactly as written here, with the indentation inside
  // the raw string. The target on the second line has six spaces before its object and starts at
  // column 78; indenting that line differently would break the expectation.
  std::string first = folder.Write("first.json", R"({"settings": {"seed": "one"}, "objects": [
      {"name": "A", "components": [{"type": "Button", "onClick": [{"target": {"ref": "Nowhere"},
        "call": "SetActive", "arg": true}]}]}]})");
  // On the second line the comma right after the bracket is column 15, where a first entry or the
  // closing bracket was due.
  std::string typo = folder.Write("typo.json", "{\n  \"objects\": [,]}");
  std::string second =
      folder.Write("second.json", R"({"materials": {"M": {"floats": {"_Fill": "x"}}},
      "templates": [{"name": "T", "components": [{"type": "FollowCamera", "target": {"ref": "./Gone"}}]}]})");
  std::string clean = folder.Write("clean.json", R"({"objects": [{"name": "A"}]})");
  // The order matters: a file with slips, one that is not there, one that is not JSON, another
  // with slips, and the clean one last. The ok for the last shows that none of the four before it
  // ended the call.
  RunResult r = RunBinary(folder, "validate " + first + " " + folder.Path("missing.json") + " " +
                                      typo + " " + second + " " + clean);
  EXPECT_EQ(r.status, 2);
  // The same kind of slip is told with two names for its place: the object or template with its
  // component, and the position in the file's lists. A reference in a template is named template:T
  // and not as an object of the scene.
  for (const std::string& w :
       {first + ":1:23: settings.seed: expected a whole number",
        first +
            ":2:78: A:Button.onClick[0].target at objects[0].components[0].onClick[0].target: path "
            "does not resolve: no object named \"Nowhere\" (there: A)",
        folder.Path("missing.json") + ": cannot be opened", typo + ":2:15: not valid JSON",
        second + ":1:42: materials.M.floats._Fill: expected a number",
        second + ":2:85: template:T:FollowCamera.target at templates[0].components[0].target: "
                 "path does not resolve"}) {
    EXPECT_NE(r.messages.find(w), std::string::npos) << w << "\n" << r.messages;
  }
  ASSERT_EQ(r.trace.size(), 2u);
  EXPECT_EQ(r.trace[0], clean + ": ok");
  // rfind from position 0 is a test for a prefix. It leaves the number of problems open, while the
  // missing file must still count among the five.
  EXPECT_EQ(r.trace[1].rfind("sugarcorn validate: 5 files, 1 clean, ", 0), 0u) << r.trace[1];
}

TEST(BrokenScenes, SizeLimitIsCheckedBeforeParsing) {
  std::vector<FileProblem> problems;
  // 200 spaces and 15 other characters make 215 bytes, over the limit of 100. The text is
  // otherwise good JSON with two levels of the eight allowed, so only its size can be what is
  // refused.
  std::string text = R"({"objects": [)" + std::string(200, ' ') + "]}";
  // The limits are bytes first, then depth. The problem has to carry the limit given here and not
  // the one that scene files use.
  EXPECT_FALSE(ParseJsonText(text, "big.json", JsonLimits{100, 8}, problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].Text().find("more than the 100"), std::string::npos) << problems[0].Text();
}

TEST(BrokenScenes, BracketsInsideTextsDoNotCountAsNesting) {
  std::vector<FileProblem> problems;
  // The real nesting is three levels, under the limit of 4. The name holds 50 more brackets and,
  // after an escaped quote, a brace; counting them, or taking the escaped quote for the end of the
  // text, would go wrong.
  std::string text = R"({"objects": [{"name": ")" + std::string(50, '[') + R"(\"{"}]})";
  EXPECT_TRUE(ParseJsonText(text, "texts.json", JsonLimits{1000, 4}, problems));
  EXPECT_TRUE(problems.empty());
}

// ---- Scripts, against a small scene

const char* kSmallScene = R"({"objects": [
  {"name": "Box", "components": [{"type": "TextLabel", "text": "0"}]},
  {"name": "Player", "components": [{"type": "ParticleEmitter"},
    {"type": "AnimationController", "parameters": {"Walk": false}, "defaultState": "Idle",
     "states": [{"name": "Idle", "length": 1, "loop": true}]}]},
  {"name": "Canvas", "children": [{"name": "Back", "components": [{"type": "Button"}]}]}]})";

std::string Steps(const std::string& steps) {
  // The text before the steps is 37 characters long, so the first step starts at column 38, which
  // is the 1:38 in the rows of failed expectations. Changing dt, the duration or the spacing here
  // moves that number. With a duration of 1 s, a step at 5 s is never reached.
  return R"({"dt": 0.1, "duration": 1, "steps": [)" + steps + "]}";
}

// Rows at time 5 that want status 2 show that a step is checked before the run, as a 1 s run never
// gets there. Rows at 0.2 fail when the step runs, such as a path to an object that is not there.
// In the nesting row the outer brace is level 1 and the first bracket, at column 10, level 2, so
// level 129 falls on column 137. The size row takes its length from kScriptLimits but spells the
// limit out in the message, so a new limit means a new number there.
const std::vector<Row> kBrokenScripts = {
    {"not json", "{\"steps\": [\n {\"at\": 0]}", 2, {"run.script.json:2:10: not valid JSON"}},
    {"a trailing comma",
     "{\"steps\": [\n {\"at\": 0,}]}",
     2,
     {"run.script.json:2:10: not valid JSON: a trailing comma before '}'"}},
    {"not an object", "[]", 2, {"expected a script object"}},
    {"steps not a list", R"({"steps": {}})", 2, {"steps: expected a list of steps"}},
    {"frame time of zero", R"({"dt": 0})", 2, {"dt:", "0.0001"}},
    {"negative duration", R"({"duration": -1})", 2, {"duration:", "more than 0"}},
    {"store of a text", R"({"store": {"K": "one"}})", 2, {"store.K: expected an integer"}},
    {"unknown kind", Steps(R"({"at": 0, "jump": 1})"), 2, {"steps[0]", "a step needs one of"}},
    {"two kinds",
     Steps(R"({"at": 0, "query": "Box.active", "press": "B"})"),
     2,
     {"does one thing"}},
    {"unknown step key",
     Steps(R"({"at": 0, "query": "Box.active", "colour": 1})"),
     2,
     {"steps[0].colour: unknown key \"colour\" of a query step"}},
    {"no time", Steps(R"({"query": "Box.active"})"), 2, {"steps[0]", "needs a time"}},
    {"two times", Steps(R"({"at": 0, "every": 1, "query": "Box.active"})"), 2, {"one time"}},
    {"from without every",
     Steps(R"({"at": 0, "from": 1, "query": "Box.active"})"),
     2,
     {"go with \"every\""}},
    {"every of zero",
     Steps(R"({"every": 0, "query": "Box.active"})"),
     2,
     {"steps[0].every", "more than 0"}},
    {"to before from",
     Steps(R"({"every": 1, "from": 2, "to": 1, "query": "Box.active"})"),
     2,
     {"steps[0].to", "before"}},
    {"after the end",
     Steps(R"({"after": "end", "query": "Box.active"})"),
     2,
     {"steps[0].after", "\"quit\""}},
    {"negative time", Steps(R"({"at": -1, "query": "Box.active"})"), 2, {"steps[0].at"}},
    {"unknown key name", Steps(R"({"at": 0, "press": "Shift"})"), 2, {"steps[0].press", "Alpha0"}},
    {"press with for",
     Steps(R"({"at": 0, "press": "B", "for": 1})"),
     2,
     {"steps[0].for: unknown key \"for\" of a press step"}},
    {"hold without for", Steps(R"({"at": 0, "hold": "H"})"), 2, {"steps[0]", "needs \"for\""}},
    {"joystick out of range",
     Steps(R"({"at": 0, "joystick": [2, 0], "for": 1})"),
     2,
     {"steps[0].joystick", "-1 to 1"}},
    {"call of an unknown operation",
     Steps(R"({"at": 0, "call": "Box:TextLabel.Nope"})"),
     2,
     {"steps[0].call", "unknown operation \"Nope\" of TextLabel", "SetText"}},
    {"call with a missing argument",
     Steps(R"({"at": 0, "call": "Box:TextLabel.SetText"})"),
     2,
     {"takes 1 argument(s), the step gives 0"}},
    {"call with arg and args",
     Steps(R"({"at": 0, "call": "Box:TextLabel.SetText", "arg": "a", "args": ["a"]})"),
     2,
     {"not both"}},
    {"call of an object's unknown built-in",
     Steps(R"({"at": 0, "call": "Box.Hide"})"),
     2,
     {"only SetActive"}},
    {"call on an unknown type",
     Steps(R"({"at": 0, "call": "Box:Nope.X"})"),
     2,
     {"unknown component type \"Nope\""}},
    {"call with an argument of the wrong kind",
     Steps(R"({"at": 0.2, "call": "Box:TextLabel.SetText", "arg": 3})"),
     2,
     {"steps[0]", "arg", "expected a text"}},
    {"call on a missing object",
     Steps(R"({"at": 0.2, "call": "Nowhere:TextLabel.SetText", "arg": "x"})"),
     2,
     {"steps[0]", "no object named \"Nowhere\""}},
    {"set of a name",
     Steps(R"({"at": 0, "set": "Box.name", "value": "B"})"),
     2,
     {"steps[0].set", "localScale"}},
    {"set of a part of a member",
     Steps(R"({"at": 0, "set": "Box.position.x", "value": 1})"),
     2,
     {"one whole member"}},
    {"set of a read-only built-in",
     Steps(R"({"at": 0, "set": "Box:MeshRenderer.sharedMaterials", "value": []})"),
     2,
     {"steps[0].set", "can be read, not set"}},
    {"set of an animation state",
     Steps(R"({"at": 0, "set": "Box:AnimationController.state", "value": "Idle"})"),
     2,
     {"steps[0].set", "can be read, not set"}},
    {"set of an animation parameter",
     Steps(R"({"at": 0, "set": "Player:AnimationController.parameters.Walk", "value": true},
              {"at": 0.1, "expect": "Player:AnimationController.parameters.Walk", "equals": true},
              {"at": 0.1, "expect": "Player:AnimationController.parameters", "equals": {"Walk": true}})"),
     0,
     {"0 of 2 expectation(s) failed"}},
    {"set of an animation parameter to a number",
     Steps(R"({"at": 0, "set": "Player:AnimationController.parameters.Walk", "value": 1})"),
     2,
     {"steps[0].value", "expected a flag"}},
    {"set of a part of an animation parameter",
     Steps(R"({"at": 0, "set": "Player:AnimationController.parameters.Walk.x", "value": 1})"),
     2,
     {"one whole member"}},
    {"set of an object's read-only member",
     Steps(R"({"at": 0, "set": "Player.activeInHierarchy", "value": false})"),
     2,
     {"steps[0].set",
      "set writes these members of an object: active, position, localPosition, "
      "rotation, localRotation, localScale"}},
    {"set of whether particles play",
     Steps(R"({"at": 0, "set": "Player:ParticleEmitter.isPlaying", "value": true})"),
     2,
     {"steps[0].set", "\"isPlaying\" of ParticleEmitter can be read, not set"}},
    {"set of private state",
     Steps(R"({"at": 0, "set": "Box:TextMovement._mainCam", "value": null})"),
     2,
     {"steps[0].set", "private state"}},
    {"set without a value", Steps(R"({"at": 0, "set": "Box.position"})"), 2, {"needs a \"value\""}},
    {"set of the wrong kind",
     Steps(R"({"at": 0, "set": "Box.position", "value": "up"})"),
     2,
     {"steps[0]", "expected a vector"}},
    {"set of a field of the wrong kind",
     Steps(R"({"at": 0, "set": "Box:TextLabel.text", "value": 3})"),
     2,
     {"steps[0].value", "expected a text"}},
    {"query of an unknown member",
     Steps(R"({"at": 0, "query": "Box.colour"})"),
     2,
     {"steps[0].query", "unknown member \"colour\" of an object"}},
    {"query of an unknown field",
     Steps(R"({"at": 0, "query": "Box:TextLabel.txt"})"),
     2,
     {"unknown member \"txt\" of TextLabel", "fontSize"}},
    {"query with a missing type", Steps(R"({"at": 0, "query": "Box:"})"), 2, {"type is missing"}},
    {"query with an open brace",
     Steps(R"({"at": 0, "query": "{Box:TextLabel.text"})"),
     2,
     {"no matching"}},
    {"query of an unknown clock",
     Steps(R"({"at": 0, "query": "time.now"})"),
     2,
     {"unknown clock \"now\""}},
    {"query with a bad index",
     Steps(R"({"at": 0, "query": "Box:TextLabel.text[x]"})"),
     2,
     {"[INDEX]"}},
    {"expect without a comparison",
     Steps(R"({"at": 0, "expect": "Box.active"})"),
     2,
     {"needs equals"}},
    {"expect comparing two ways",
     Steps(R"({"at": 0, "expect": "Box.active", "equals": 1, "near": 1})"),
     2,
     {"compares one way"}},
    {"tolerance without near",
     Steps(R"({"at": 0, "expect": "Box.active", "equals": 1, "tolerance": 1})"),
     2,
     {"steps[0].tolerance", "goes with \"near\""}},
    {"near a text",
     Steps(R"({"at": 0, "expect": "Box.name", "near": "Box"})"),
     2,
     {"steps[0].near", "a number or a vector"}},
    {"expectTrace of a text",
     Steps(R"({"at": 0, "expectTrace": "app_launch"})"),
     2,
     {"steps[0].expectTrace", "pattern object"}},
    {"expectTrace with a negative count",
     Steps(R"({"at": 0, "expectTrace": {"log": "x"}, "count": -1})"),
     2,
     {"steps[0].count", "whole number"}},
    {"click on a label", Steps(R"({"at": 0, "click": "Box:TextLabel"})"), 2, {"is not a Button"}},
    {"click on a member", Steps(R"({"at": 0, "click": "Box.active"})"), 2, {"with no member"}},
    {"click on an object without a button",
     Steps(R"({"at": 0.2, "click": "Box"})"),
     2,
     {"steps[0]", "\"Box\" has no Button"}},
    {"destroy of a missing object",
     Steps(R"({"at": 0.2, "destroy": "Canvas/Front"})"),
     2,
     {"steps[0]", "no object named \"Front\""}},
    {"loadScene of a missing file",
     Steps(R"({"at": 0.2, "loadScene": "nowhere.json"})"),
     2,
     {"nowhere.json: cannot be opened", "steps[0]"}},
    {"quit false", Steps(R"({"at": 0, "quit": false})"), 2, {"steps[0].quit", "expected true"}},
    {"every repeating too often",
     Steps(R"({"every": 0.000001, "query": "Box.active"})"),
     2,
     {"steps[0].every", "more than the 1000000"}},
    {"a run too long", R"({"dt": 0.0001, "duration": 100000})", 2, {"more than the 10000000"}},
    {"a failed expectation",
     Steps(R"({"at": 0.5, "expect": "Box:TextLabel.text", "equals": "1"})"),
     1,
     {"/run.script.json:1:38: expectation failed (steps[0])", "\"value\":\"0\"",
      "\"wanted\":\"1\""}},
    {"a failed expectation on a later line",
     "{\"steps\": [\n  {\"at\": 0, \"query\": \"Box.active\"},\n    {\"at\": 0, \"expectTrace\": "
     "{\"log\": \"x\"}, \"count\": 1}]}",
     1,
     {"/run.script.json:3:5: expectation failed (steps[1])"}},
    {"an expectation never reached",
     Steps(R"({"at": 5, "expect": "Box:TextLabel.text", "equals": "0"})"),
     1,
     {"run.script.json:1:38: expectation failed (steps[0])", "not reached"}},
    {"an every expectation never reached",
     Steps(R"({"every": 0.5, "from": 3, "expect": "Box:TextLabel.text", "equals": "0"})"),
     1,
     {"run.script.json:1:38: expectation failed (steps[0])", "not reached", "before 3 s"}},
    {"script nested too deep",
     R"({"note": )" + std::string(130, '[') + std::string(130, ']') + "}",
     2,
     {"run.script.json:1:137: nested more than 128"}},
    {"script larger than its limit",
     R"({"steps": [)" + std::string(kScriptLimits.maxBytes, ' ') + "]}",
     2,
     {"run.script.json", "larger than the 4194304 bytes"}},
    {"a key twice in a step",
     Steps(R"({"at": 0, "query": "Box.active", "query": "Box.name"})"),
     2,
     {"steps[0].query", "given twice"}},
    {"notes and _keys are comments",
     R"({"note": "a note", "notes": [1], "_author": "me", "steps": []})",
     0,
     {"0 of 0"}},
    {"a misspelt steps",
     R"({"Steps": [{"at": 0, "query": "Box.active"}]})",
     2,
     {"Steps: unknown key \"Steps\" of a script; did you mean \"steps\"?"}},
    {"a misspelt duration",
     R"({"duraton": 3})",
     2,
     {"duraton: unknown key \"duraton\" of a script; did you mean \"duration\"?"}},
    {"any other top-level key", R"({"author": "me"})", 2, {"author: unknown key", "its keys"}},
    {"a misspelt step kind",
     Steps(R"({"at": 0, "qeury": "Box.active"})"),
     2,
     {"steps[0]: a step needs one of", "(\"qeury\": did you mean \"query\"?)"}},
    {"a misspelt step key",
     Steps(R"({"at": 0, "expect": "Box.active", "equal": true})"),
     2,
     {"steps[0].equal: unknown key \"equal\" of a expect step; did you mean \"equals\"?"}},
    {"a key of another kind of step",
     Steps(R"({"at": 0, "press": "B", "count": 1})"),
     2,
     {"steps[0].count: unknown key \"count\" of a press step"}},
    {"a misspelt operation",
     Steps(R"({"at": 0, "call": "Box:TextLabel.SetTxt", "arg": "a"})"),
     2,
     {"unknown operation \"SetTxt\" of TextLabel; did you mean \"SetText\"?"}},
    {"equals a number where the path reads a text",
     Steps(R"({"at": 0, "expect": "Box:TextLabel.text", "equals": 3})"),
     2,
     {"steps[0].equals: the kinds differ: the path reads a text, and 3 is a number"}},
    {"equals a text where the path reads a flag",
     Steps(R"({"at": 0, "expect": "Box.active", "notEquals": "yes"})"),
     2,
     {"steps[0].notEquals: the kinds differ: the path reads a flag"}},
    {"equals a short vector",
     Steps(R"({"at": 0, "expect": "Box.position", "equals": [1, 2]})"),
     2,
     {"steps[0].equals", "a vector of 3 numbers"}},
    {"near a flag",
     Steps(R"({"at": 0, "expect": "Box.active", "near": 1})"),
     2,
     {"steps[0].near: near compares numbers and vectors; the path reads a flag"}},
    {"atLeast on a text",
     Steps(R"({"at": 0, "expect": "Box:TextLabel.text", "atLeast": 1})"),
     2,
     {"steps[0].atLeast", "bound a number; the path reads a text"}},
    {"a part of a vector is a number",
     Steps(R"({"at": 0, "expect": "Box.position.x", "equals": "0"})"),
     2,
     {"steps[0].equals: the kinds differ: the path reads a number"}},
    {"a list's count is a number",
     Steps(R"({"at": 0, "expect": "Box:SplinePath.points.count", "equals": true})"),
     2,
     {"steps[0].equals: the kinds differ"}},
    {"a component reads its path",
     Steps(R"({"at": 0, "expect": "Box:TextLabel", "equals": 1})"),
     2,
     {"the path reads a reference"}},
    // Each kind an engine member registers with is checked before the run, as fields are.
    {"an animation state is a text",
     Steps(R"({"at": 0, "expect": "Player:AnimationController.state", "equals": 5})"),
     2,
     {"steps[0].equals: the kinds differ: the path reads a text, and 5 is a number"}},
    {"an animation parameter is a flag",
     Steps(R"({"at": 0, "expect": "Player:AnimationController.parameters.Walk", "equals": 0})"),
     2,
     {"steps[0].equals: the kinds differ: the path reads a flag, and 0 is a number"}},
    {"a state's time is a number",
     Steps(R"({"at": 0, "expect": "Player:AnimationController.stateTime", "atLeast": 0},
              {"at": 0, "expect": "Player:AnimationController.stateTime", "equals": "0"})"),
     2,
     {"steps[1].equals: the kinds differ: the path reads a number, and \"0\" is a text"}},
    {"whether particles play is a flag",
     Steps(R"({"at": 0, "expect": "Player:ParticleEmitter.isPlaying", "near": 1})"),
     2,
     {"steps[0].near: near compares numbers and vectors; the path reads a flag"}},
    {"a component's enabled is a flag",
     Steps(R"({"at": 0, "expect": "Player:ParticleEmitter.enabled", "equals": "on"})"),
     2,
     {"steps[0].equals: the kinds differ: the path reads a flag, and \"on\" is a text"}},
    {"an object's tag is a text",
     Steps(R"({"at": 0, "expect": "Player.tag", "equals": 1})"),
     2,
     {"steps[0].equals: the kinds differ: the path reads a text, and 1 is a number"}},
    {"a child count is a number",
     Steps(R"({"at": 0, "expect": "Player.childCount", "equals": [0]})"),
     2,
     {"steps[0].equals: the kinds differ: the path reads a number, and [0] is a list of 1"}},
    {"a rotation is three or four numbers",
     Steps(R"({"at": 0, "expect": "Player.localRotation", "equals": [0, 0]})"),
     2,
     {"steps[0].equals: the kinds differ: the path reads a rotation"}},
    {"a part of a rotation is a number",
     Steps(R"({"at": 0, "expect": "Player.rotation.y", "equals": true})"),
     2,
     {"steps[0].equals: the kinds differ: the path reads a number"}},
    {"a computed field reads its kind",
     Steps(R"({"at": 0, "expect": "Box:SplinePath.length", "equals": "long"})"),
     2,
     {"steps[0].equals: the kinds differ: the path reads a number"}},
    {"a call argument of the wrong kind, caught before the run",
     Steps(R"({"at": 5, "call": "Box:TextLabel.SetText", "arg": 3})"),
     2,
     {"steps[0].arg: TextLabel.SetText", "expected a text, found 3"}},
    {"SetEnabled with a number",
     Steps(R"({"at": 5, "call": "Box:TextLabel.SetEnabled", "arg": 1})"),
     2,
     {"steps[0].arg: TextLabel.SetEnabled (enabled): expected a flag"}},
    {"a call argument that is no reference",
     Steps(R"({"at": 5, "call": "Box:CharacterMover.SetEnabled", "arg": true},
              {"at": 5, "call": "Box:FollowCamera.SetEnabled", "args": [{"rf": "Box"}]})"),
     2,
     {"steps[1].args[0]", "expected a flag"}},
    {"a watch that repeats",
     Steps(R"({"every": 1, "watch": "Box.active"})"),
     2,
     {"steps[0]: a watch starts once"}},
    {"a watch of an unknown member",
     Steps(R"({"at": 0, "watch": "Box.colour"})"),
     2,
     {"steps[0].watch", "unknown member \"colour\""}},
};

TEST(BrokenScripts, EachRowEndsWithItsStatusAndMessage) {
  for (const Row& row : kBrokenScripts) {
    FileFolder folder;
    // The scene is the same for each row and loads without complaint, as the rows with status 0
    // show, so the script is what makes the difference.
    ExpectWords(RunInProcess(GameRegistry(), folder, kSmallScene, row.text), row);
  }
}

TEST(BrokenScripts, AStepThatCannotRunStopsTheRunAndSaysSoInTheTrace) {
  FileFolder folder;
  // Canvas has one child: the path is no typo, it leads nowhere when the step runs.
  RunResult r = RunInProcess(GameRegistry(), folder, kSmallScene, Steps(R"(
      {"at": 0.2, "click": "Canvas/#1"},
      {"at": 0.5, "query": "Box.active"})"));
  // 2 and not 1: a step that cannot be carried out counts as bad input, while a failed expectation
  // lets the run go on to its end.
  EXPECT_EQ(r.status, 2);
  // With a frame time of 0.1 s the step at 0.2 s falls in frame 2, and the error is written into
  // the trace with that time and frame.
  EXPECT_TRUE(r.HasLine(R"({"t":0.2,"frame":2,"error":"steps[0]: no object at \"Canvas/#1\")"))
      << r.TraceText();
  // The query at 0.5 s was due three frames later, so any trace of it would mean that the run went
  // on.
  EXPECT_FALSE(r.HasLine("\"query\"")) << r.TraceText();
  // The summary is still written for a stopped run, with the frames done up to there.
  EXPECT_TRUE(r.HasLine(R"({"summary":{"frames":2,)")) << r.TraceText();
  // The last line says the run was stopped, not that nothing failed; the step is named with
  // its place in the script.
  EXPECT_NE(r.messages.find("run.script.json:2:7: steps[0]: no object at"), std::string::npos)
      << r.messages;
  // Cuts out the last line. The text ends with a newline, so the search starts one character
  // before it and finds the end of the line above. With a single line rfind gives npos, and adding
  // 1 wraps it to 0, which takes the whole text.
  EXPECT_EQ(r.messages.substr(r.messages.rfind('\n', r.messages.size() - 2) + 1),
            "sugarcorn: " + folder.Path("run.scene.json") +
                ": stopped by bad input (above) after 2 frames; nothing was judged\n")
      << r.messages;
}

TEST(BrokenScripts, AComparisonOfTwoKindsSaysSoWhenItRuns) {
  FileFolder folder;
  // A material's value is compared only when the step runs, so the mismatch is a failed
  // expectation with status 1. The same mistake on a component's field, in the table above, is
  // refused with status 2 before the first frame.
  RunResult r = RunInProcess(GameRegistry(), folder,
                             R"({"materials": {"M": {"floats": {"_Fill": 0.5}}}})", Steps(R"(
      {"at": 0, "expect": "material:M._Fill", "equals": "half"},
      {"at": 0, "expect": "material:M._Fill", "atMost": 1})"));
  EXPECT_EQ(r.status, 1) << r.messages;
  EXPECT_TRUE(r.HasLine(
      R"("ok":false,"value":0.5,"wanted":"half","error":"the kinds differ: the value is a number, the wanted value a text"})"))
      << r.TraceText();
  // The second expectation is judged although the first one failed: 0.5 is at most 1, so it holds.
  EXPECT_TRUE(r.HasLine(R"("ok":true,"value":0.5,"wanted":{"atMost":1}})")) << r.TraceText();
}

TEST(BrokenScripts, ValidateChecksScriptsBesideTheirScenes) {
  FileFolder folder;
  std::string scene = folder.Write("s.json", kSmallScene);
  std::string good = folder.Write("good.json", Steps(R"({"at": 0, "query": "Box.active"})"));
  // Two slips of different kinds in one script: a misspelt top-level key, placed at its value in
  // column 13, and a number where the path reads a text. The second can be found only with the
  // scene at hand, since the scene's types say what the path reads.
  std::string bad = folder.Write("bad.json", R"({"duraton": 1, "steps": [
      {"at": 0, "expect": "Box:TextLabel.text", "equals": 3}]})");
  // Has a Box but no label on it. The good script asks only whether Box is active, so it fits this
  // scene as well.
  std::string other = folder.Write("other.json", R"({"objects": [{"name": "Box"}]})");
  // A script belongs to the scene named before it: the first two go with s.json, the last with
  // other.json. The good script is given twice and checked against each scene.
  RunResult r = RunBinary(folder, "validate " + scene + " --script " + good + " --script " + bad +
                                      " " + other + " --script " + good);
  EXPECT_EQ(r.status, 2) << r.messages;
  for (const std::string& w :
       {bad + ":1:13: duraton: unknown key", bad + ":2:59: steps[0].equals: the kinds differ"}) {
    EXPECT_NE(r.messages.find(w), std::string::npos) << w << "\n" << r.messages;
  }
  // The good script counts once for each scene, so there are five files of which four are clean.
  // The bad script has no line here, as its two problems went to the error output.
  EXPECT_EQ(r.trace,
            (std::vector<std::string>{scene + ": ok", good + ": ok", other + ": ok", good + ": ok",
                                      "sugarcorn validate: 5 files, 4 clean, 2 problems"}));
  // Three wrong calls: a script with no scene before it, an option without its file, and a
  // misspelt option.
  EXPECT_EQ(RunBinary(folder, "validate --script " + good).status, 2);
  EXPECT_EQ(RunBinary(folder, "validate " + scene + " --script").status, 2);
  EXPECT_EQ(RunBinary(folder, "validate " + scene + " --scripts " + good).status, 2);
  // The same files in a correct call give 0, so the three refusals above were due to the call and
  // not to what the files hold.
  EXPECT_EQ(RunBinary(folder, "validate " + scene + " --script " + good).status, 0);
}

// ---- The command line

struct CommandRow {
  const char* name;
  // Pasted into a shell command by RunBinary, so it is split at spaces like anything typed by
  // hand.
  std::string args;
  int status;
  // Looked for in the error output and the standard output together, since some rows want words of
  // a report and not of a complaint.
  std::vector<std::string> words;
};

TEST(CommandLine, AnswersEachCallWithItsStatus) {
  // Shared by all rows, unlike in the tables above, because the rows name files that are written
  // once here and compared again at the end.
  FileFolder folder;
  std::string scene = folder.Write("s.json", kSmallScene);
  std::string script = folder.Write("t.json", Steps(""));
  std::string store = folder.Write("settings.db", "");
  // Kept in a constant because the same text is needed again below, to tell whether the file was
  // overwritten.
  const std::string kPrefab = R"({"templates": [{"name": "Crate"}]})";
  std::string prefab = folder.Write("crate.json", kPrefab);
  // Includes crate.json by its bare name; the two files lie in the same folder.
  std::string level = folder.Write("level.json", R"({"include": ["crate.json"], "objects": []})");
  // The status depends on the command as well as on the outcome: `run` with the autopilot gives 0
  // though the goals are not reached, because the run itself was sound, while `play` cut short of
  // its goals gives 1. The clean run counts 30 frames in 0.5 s, which is 60 a second. In the last
  // rows the trace is aimed at a file that the run reads, and the call has to be refused before
  // that file is opened for writing.
  const std::vector<CommandRow> rows = {
      {"help", "--help", 0, {}},
      {"run help", "run --help", 0, {}},
      {"no command", "", 2, {}},
      {"unknown command", "jump", 2, {}},
      {"unknown option", "run " + scene + " --speed 2", 2, {"--speed"}},
      {"run without a scene", "run", 2, {"SCENE"}},
      {"missing scene", "run " + folder.Path("none.json"), 2, {"none.json: cannot be opened"}},
      {"frame time too long", "run " + scene + " --dt 5 --settings :memory:", 2, {"--dt"}},
      {"negative seed", "run " + scene + " --seed -1 --settings :memory:", 2, {"--seed"}},
      {"validate nothing", "validate", 2, {"SCENE"}},
      {"autopilot on a scene it cannot play: the run's own status, and why",
       "run " + scene + " --autopilot --seconds 0.5 --settings :memory:",
       0,
       {"the scene has no GameManager", "goals              not reached"}},
      {"play for no time", "play --headless --seconds 0", 2, {"--seconds must be more than 0"}},
      {"play cut short of its goals",
       "play --headless --seconds 2",
       1,
       {"goals              not reached", "before the autopilot was done"}},
      {"a clean run", "run " + scene + " --seconds 0.5 --settings :memory:", 0, {"30 frames"}},
      {"a trace over the scene",
       "run " + scene + " --trace " + scene + " --settings :memory:",
       2,
       {"is the scene file", "overwrite"}},
      {"a trace over the script",
       "run " + scene + " --script " + script + " --trace " + script + " --settings :memory:",
       2,
       {"is the script file"}},
      {"a trace into a folder that is not there",
       "run " + scene + " --trace " + folder.Path("nowhere/t.jsonl"),
       2,
       {"cannot write the trace to " + folder.Path("nowhere/t.jsonl") + ": the folder " +
            folder.Path("nowhere") + " does not exist",
        "stopped by bad input"}},
      {"a trace onto a folder",
       "run " + scene + " --trace " + folder.Path(""),
       2,
       {"cannot write the trace"}},
      {"a trace over the settings store",
       "run " + scene + " --settings " + store + " --trace " + store,
       2,
       {"is the settings store"}},
      {"a trace over a file the scene includes",
       "run " + level + " --trace " + prefab + " --settings :memory:",
       2,
       {"is the included file", "overwrite"}},
  };
  for (const CommandRow& row : rows) {
    RunResult r = RunBinary(folder, row.args);
    // EXPECT lets the remaining rows run after a wrong status, with the row's name telling which
    // call it was.
    EXPECT_EQ(r.status, row.status) << row.name << "\n" << r.messages;
    for (const std::string& w : row.words) {
      EXPECT_NE((r.messages + r.TraceText()).find(w), std::string::npos)
          << row.name << ": lacks \"" << w << "\":\n"
          << r.messages << r.TraceText();
    }
  }
  // The runs that were refused left their files as they were.
  EXPECT_EQ(ReadLines(scene), ReadLines(folder.Write("again.json", kSmallScene)));
  // again.json is written over for each comparison and serves only as a fresh copy of the text.
  EXPECT_EQ(ReadLines(script), ReadLines(folder.Write("again.json", Steps(""))));
  // The included file is compared too: the command line never names it as an input, so the program
  // learns of it only by reading the level.
  EXPECT_EQ(ReadLines(prefab), ReadLines(folder.Write("again.json", kPrefab)));
}

}  // namespace
}  // namespace sc::test
