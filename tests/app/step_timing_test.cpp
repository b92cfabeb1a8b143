// When script steps take effect, frame by frame: a probe logs what it sees in each Update, and
// the trace shows in which frame it saw it. Frames of 0.25 s keep every boundary exact.
//   press      down in the one frame after its time
//   hold/joy   for the frames that start before at + for (and at least one)
//   set        at once, so the next frame sees it
//   clocks     during frame k game time reads k·dt scaled, the frame time dt × timeScale
#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"
#include "game_types.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"

namespace sc::test {
namespace {

class InputProbe : public Component {
 public:
  bool clocks = false;
  void Update() override {
    const Input& in = scene().input();
    std::string seen;
    if (in.GetKeyDown(Key::B)) seen += " B down";
    if (in.GetKeyDown(Key::H)) seen += " H down";
    if (in.GetKey(Key::H)) seen += " H held";
    Vec2 stick = in.joystick();
    if (stick.x != 0 || stick.y != 0) {
      seen += " stick " + std::to_string(static_cast<int>(stick.x)) + "," +
              std::to_string(static_cast<int>(stick.y));
    }
    if (clocks) {
      const Time& t = scene().time();
      seen += " game " + std::to_string(t.time) + " frame " + std::to_string(t.deltaTime);
    }
    if (!seen.empty()) scene().log().Debug(seen.substr(1));
  }
};

const Registry& ProbeRegistry() {
  static const Registry* registry = [] {
    auto* r = new Registry();
    RegisterGameTypes(*r);
    r->Component<InputProbe>("InputProbe").Field("clocks", &InputProbe::clocks);
    return r;
  }();
  return *registry;
}

std::string ProbeScene(bool clocks) {
  return std::string(
             R"({"objects": [{"name": "P", "components": [{"type": "InputProbe", "clocks": )") +
         (clocks ? "true" : "false") + "}]}]}";
}

// The log lines of the trace as "frame: text".
std::vector<std::string> Seen(const RunResult& r) {
  std::vector<std::string> out;
  for (const std::string& line : r.trace) {
    Json j = Json::parse(line);
    if (j.contains("log")) {
      out.push_back(std::to_string(j["frame"].get<int>()) + ": " + j["log"].get<std::string>());
    }
  }
  return out;
}

TEST(StepTiming, InputTakesEffectInTheFramesTheScriptNames) {
  FileFolder folder;
  RunResult r = RunInProcess(ProbeRegistry(), folder, ProbeScene(false), R"({
    "dt": 0.25, "duration": 3, "steps": [
      {"at": 0, "press": "B"},
      {"at": 0.6, "press": "B"},
      {"at": 1.0, "hold": "H", "for": 0.5},
      {"at": 1.75, "joystick": [1, 0], "for": 0.1},
      {"at": 2.0, "joystick": [0, 1], "for": 0.75},
      {"at": 2.25, "joystick": [-1, 0], "for": 0.25}]})");
  ASSERT_EQ(r.status, 0) << r.messages;
  // The press at 0.6 comes due at the boundary of 0.75, before frame 4.
  EXPECT_EQ(Seen(r), (std::vector<std::string>{"1: B down", "4: B down", "5: H down H held",
                                               "6: H held", "8: stick 1,0", "9: stick 0,1",
                                               "10: stick -1,0", "11: stick 0,1"}))
      << r.TraceText();
}

TEST(StepTiming, FramesReadTheClocksUpToTheirEnd) {
  FileFolder folder;
  RunResult r = RunInProcess(ProbeRegistry(), folder, ProbeScene(true), R"({
    "dt": 0.25, "duration": 1.25, "steps": [
      {"at": 0, "expect": "time.gameTime", "equals": 0},
      {"at": 0.5, "expect": "time.frame", "equals": 2},
      {"at": 0.5, "set": "time.timeScale", "value": 2},
      {"at": 0.75, "set": "time.timeScale", "value": 0},
      {"at": 1.0, "expect": "time.gameTime", "equals": 1.0},
      {"at": 1.0, "expect": "time.realTime", "equals": 1.0},
      {"after": "quit", "expect": "time.realTime", "equals": 1.25}]})");
  ASSERT_EQ(r.status, 0) << r.messages << r.TraceText();
  EXPECT_EQ(Seen(r), (std::vector<std::string>{
                         "1: game 0.250000 frame 0.250000", "2: game 0.500000 frame 0.250000",
                         "3: game 1.000000 frame 0.500000", "4: game 1.000000 frame 0.000000",
                         "5: game 1.000000 frame 0.000000"}))
      << r.TraceText();
}

TEST(StepTiming, StepsOfOneMomentRunInFileOrderAndReadTheLastFrame) {
  FileFolder folder;
  RunResult r = RunInProcess(ProbeRegistry(), folder, ProbeScene(false), R"({
    "dt": 0.25, "duration": 1, "steps": [
      {"at": 0.5, "query": "P.position.x"},
      {"at": 0.5, "set": "P.position", "value": [3, 0, 0]},
      {"at": 0.5, "query": "P.position.x"},
      {"every": 0.5, "from": 0.25, "to": 1, "query": "time.frame"},
      {"at": 0.75, "quit": true},
      {"at": 0.75, "query": "time.frame"},
      {"at": 1.0, "query": "P.position.x"},
      {"after": "quit", "query": "time.frame"}]})");
  EXPECT_EQ(r.status, 0) << r.messages;
  std::vector<std::string> queries;
  for (const std::string& line : r.trace) {
    if (line.find("\"query\"") != std::string::npos) queries.push_back(line);
  }
  EXPECT_EQ(queries,
            (std::vector<std::string>{R"({"t":0.25,"frame":1,"query":"time.frame","value":1})",
                                      R"({"t":0.5,"frame":2,"query":"P.position.x","value":0})",
                                      R"({"t":0.5,"frame":2,"query":"P.position.x","value":3})",
                                      R"({"t":0.75,"frame":3,"query":"time.frame","value":3})",
                                      R"({"t":0.75,"frame":3,"query":"time.frame","value":3})",
                                      R"({"t":0.75,"frame":3,"query":"time.frame","value":3})"}))
      << r.TraceText();
  // The step at 1.0 never came: the run was quit at 0.75, and a query is only warned about.
  EXPECT_NE(r.messages.find("steps[6]: not reached"), std::string::npos) << r.messages;
}

}  // namespace
}  // namespace sc::test
