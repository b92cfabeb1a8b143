// The trace as one stream: lines of every kind in the order they happened, numbers printed as
// their rounded text, a line for each action a script takes (and why one had no effect), and
// the lines a watch writes when its value changes.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "game_types.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "run/trace.h"

namespace sc::test {
namespace {

// Each trace line without its clock, so a test can compare the stream as a list.
std::vector<std::string> Stream(const RunResult& r, int frame = -1) {
  std::vector<std::string> out;
  for (const std::string& text : r.trace) {
    TraceJson line = TraceJson::parse(text);
    // A negative frame, the default, keeps the lines of all frames. Lines with a "summary" key are
    // dropped whichever frame is asked for.
    if (line.contains("summary") || (frame >= 0 && line["frame"] != frame)) continue;
    line.erase("t");
    line.erase("frame");
    // The line is printed again through Trace::Text, so expected strings must match its spacing,
    // key order and number text exactly.
    out.push_back(Trace::Text(line));
  }
  return out;
}

// Cause comes before effect: the call's line is first, then the analytics and log lines that its
// handler produced. The lists are compared whole, so a swapped, missing or additional line in
// frame 1 fails the test.
TEST(TraceStream, AnOperationsLinesComeInTheOrderItMadeThem) {
  FileFolder folder;
  RunOptions options;
  options.scene = std::string(SC_SOURCE_DIR) + "/tests/scenarios/trace_order.scene.json";
  options.script = std::string(SC_SOURCE_DIR) + "/tests/scenarios/trace_order.script.json";
  // The runner writes its trace to this file. It is read back once Run has returned, and the
  // result is filled by hand so that Stream and TraceText can work on it.
  options.trace = folder.Path("order.jsonl");
  options.settings = ":memory:";
  std::ostringstream messages;
  RunResult r;
  r.status = Runner(GameRegistry(), options, messages).Run();
  r.trace = ReadLines(options.trace);
  ASSERT_EQ(r.status, 0) << messages.str() << r.TraceText();
  EXPECT_EQ(
      Stream(r, 1),
      (std::vector<std::string>{
          R"({"call":"Analytics:AnalyticEvents.LogLevel_achievedEvent","arg":10})",
          R"({"analytics":"social","event":"level_achieved","params":{"level":10}})",
          R"({"log":"level_achieved 10"})", R"({"analytics":"social","event":"level_10_achieved"})",
          R"({"analytics":"engine","event":"level_achieved","params":{"level":10}})"}))
      << r.TraceText();
  // Only the first line of frame 2 is fixed, so what the click sets off may change without
  // breaking this test.
  EXPECT_EQ(Stream(r, 2).front(), R"({"click":"Canvas/LevelButton"})") << r.TraceText();
}

TEST(TraceStream, NumbersAreTheirRoundedText) {
  struct Row {
    double value;
    const char* text;
  };
  // Values keep ten significant digits: 1/3 prints ten threes, and 12345678901234.5 keeps
  // 1234567890 and fills the remaining places with zeros. Negative zero loses its sign, exponents
  // have no padding or plus sign, and NaN and infinity become null because JSON has no number for
  // them.
  const Row rows[] = {
      {0.1 + 0.2, "0.3"},
      {0.31999996000000003, "0.31999996"},  // once printed back as a double at full length
      {static_cast<double>(0.32f), "0.3199999928"},
      {1.0 / 3.0, "0.3333333333"},
      {123456789.123, "123456789.1"},
      {2.0, "2"},
      {-0.0, "0"},
      {1e-5, "1e-5"},
      {-2.5e-7, "-2.5e-7"},
      {1.5e20, "1.5e20"},
      {12345678901234.5, "12345678900000"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Row& row : rows) {
    // Normalize changes the JSON in place, so the value sits in a one-element array, and the
    // expected text gets the same brackets.
    TraceJson j = TraceJson::array({row.value});
    Trace::Normalize(j);
    EXPECT_EQ(Trace::Text(j), std::string("[") + row.text + "]") << row.text;
  }
}

// Reads the B key in each Update; nothing else in these scenes reads a key.
class KeyReader : public Component {
 public:
  void Update() override {
    // Asking for the key is what makes a press of B count as read. Once this component is
    // disabled, Update no longer asks, and the same press is reported as ignored.
    if (scene().input().GetKeyDown(Key::B)) scene().log().Debug("B");
  }
};

// Built on the first call and then shared by the tests below. It is never deleted, so the
// reference stays valid until the process ends.
const Registry& ReaderRegistry() {
  static const Registry* registry = [] {
    auto* r = new Registry();
    RegisterGameTypes(*r);
    // This name must match the "type" that kActionScene gives its Reader object.
    r->Component<KeyReader>("KeyReader");
    return r;
  }();
  return *registry;
}

// The three buttons cover the three outcomes of a click: Shown works and changes Box's label,
// Hidden sits on an inactive object, and Off is active but its Button is disabled. The label's
// starting "0" is the old value that the watch test expects.
const char* kActionScene = R"({"objects": [
  {"name": "Box", "components": [{"type": "TextLabel", "text": "0"}]},
  {"name": "Reader", "components": [{"type": "KeyReader"}]},
  {"name": "Canvas", "children": [
    {"name": "Shown", "components": [{"type": "Button", "onClick": [
      {"target": {"ref": "Box", "component": "TextLabel"}, "call": "SetText", "arg": "clicked"}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Button"}]},
    {"name": "Off", "components": [{"type": "Button", "enabled": false}]}]}]})";

TEST(TraceStream, EveryActionWritesWhatItDidAndWhyItDidNothing) {
  FileFolder folder;
  // The script's last step loads this scene by name, so it has to be in the folder before the run.
  folder.Write("next.json", R"({"objects": [{"name": "Next"}]})");
  // The trace does not follow the script's order. The hold of H starts at 0.1 and lasts 0.2, so
  // its line comes after the steps at 0.3. At 0.4 the reader is disabled before B is pressed,
  // which is why the second B logs nothing.
  RunResult r =
      RunInProcess(ReaderRegistry(), folder, kActionScene, R"({"dt": 0.1, "duration": 1, "steps": [
      {"at": 0.1, "press": "B"},
      {"at": 0.1, "press": "Q"},
      {"at": 0.1, "hold": "H", "for": 0.2},
      {"at": 0.1, "joystick": [0, 1], "for": 0.1},
      {"at": 0.3, "call": "Box:TextLabel.SetText", "arg": "called"},
      {"at": 0.3, "call": "Box.SetActive", "arg": true},
      {"at": 0.3, "set": "Box.position", "value": [1, 2, 3]},
      {"at": 0.3, "click": "Canvas/Shown"},
      {"at": 0.3, "click": "Canvas/Hidden"},
      {"at": 0.3, "click": "Canvas/Off:Button"},
      {"at": 0.4, "set": "Reader:KeyReader.enabled", "value": false},
      {"at": 0.4, "press": "B"},
      {"at": 0.6, "destroy": "Box:TextLabel"},
      {"at": 0.7, "loadScene": "next.json"}]})",
                   RunOptions{});
  ASSERT_EQ(r.status, 0) << r.messages << r.TraceText();
  // Inputs write their line when they end: how long they lasted, and why nothing came of them.
  const std::vector<std::string> wanted = {
      R"({"log":"B"})",
      R"({"press":"B"})",
      R"~({"press":"Q","ignored":"nothing read the key Q in the frame it was down (the component that answers it may be off)"})~",
      R"~({"joystick":[0,1],"for":0.1,"ignored":"nothing read the joystick while it was pushed (a hidden or disabled Joystick gives no direction)"})~",
      R"({"call":"Box:TextLabel.SetText","arg":"called"})",
      R"({"call":"Box.SetActive","arg":true})",
      R"({"set":"Box.position","value":[1,2,3]})",
      R"({"click":"Canvas/Shown"})",
      R"~({"click":"Canvas/Hidden","ignored":"the button is hidden (Canvas/Hidden is not active)"})~",
      R"({"click":"Canvas/Off:Button","ignored":"the Button is disabled"})",
      R"~({"hold":"H","for":0.2,"ignored":"nothing read the key H in the frames it was held (the component that answers it may be off)"})~",
      R"({"set":"Reader:KeyReader.enabled","value":false})",
      R"~({"press":"B","ignored":"nothing read the key B in the frame it was down (the component that answers it may be off)"})~",
      R"({"destroy":"Box:TextLabel"})",
      R"({"loadScene":"next.json"})",
  };

  // No frame is given, so the whole run is compared, and a stray line anywhere in it fails.
  EXPECT_EQ(Stream(r), wanted) << r.TraceText();
}

TEST(TraceStream, AWatchWritesTheValueThenEachChangeWithTheOldOne) {
  FileFolder folder;
  // The second identical set at 0.2 must add no watch line, since the value is already false. The
  // click at 0.3 still changes the label although Box is inactive. The destroy at 0.4 shows in the
  // watches at 0.5, so a shorter duration would lose the last two lines.
  RunResult r = RunInProcess(ReaderRegistry(), folder, kActionScene,
                             R"({"dt": 0.1, "duration": 0.5, "steps": [
      {"at": 0, "watch": "Box.active"},
      {"at": 0.1, "watch": "Box:TextLabel.text"},
      {"at": 0.2, "set": "Box.active", "value": false},
      {"at": 0.2, "set": "Box.active", "value": false},
      {"at": 0.3, "click": "Canvas/Shown"},
      {"at": 0.4, "destroy": "Box"}]})");
  ASSERT_EQ(r.status, 0) << r.messages << r.TraceText();
  std::vector<std::string> watched;
  for (const std::string& line : r.trace) {
    // The quotes are part of the search, so it finds the key and not the bare word inside other
    // text. These lines keep their clock, because the frame in which a change is noticed is part
    // of the check.
    if (line.find("\"watch\"") != std::string::npos) watched.push_back(line);
  }
  // A first line has no "was"; later ones carry the previous value. When the object is gone the
  // value is null and an error says why. Entries whose text contains a parenthesis followed by a
  // quote need the ~ delimiter, or the raw string would end there.
  EXPECT_EQ(
      watched,
      (std::vector<std::string>{
          R"({"t":0,"frame":0,"watch":"Box.active","value":true})",
          R"({"t":0.1,"frame":1,"watch":"Box:TextLabel.text","value":"0"})",
          R"({"t":0.2,"frame":2,"watch":"Box.active","value":false,"was":true})",
          R"({"t":0.3,"frame":3,"watch":"Box:TextLabel.text","value":"clicked","was":"0"})",
          R"~({"t":0.5,"frame":5,"watch":"Box.active","value":null,"was":false,"error":"no object at \"Box\": no object named \"Box\" (there: Reader, Canvas)"})~",
          R"~({"t":0.5,"frame":5,"watch":"Box:TextLabel.text","value":null,"was":"clicked","error":"no object at \"Box\": no object named \"Box\" (there: Reader, Canvas)"})~"}))
      << r.TraceText();
}

}  // namespace
}  // namespace sc::test
