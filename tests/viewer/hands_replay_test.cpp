// A person's hands on a live run, recorded, must replay headless to the same trace, byte for
// byte; and the record must say what was done, at the frames it was done.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/app_fixture.h"
#include "platform/core/scene.h"
#include "platform/files/scene_file_text.h"
#include "viewer/hands.h"

namespace sc::test {
namespace {

// The tests reach objects by their order here: roots()[1] is Player and roots()[3] is Switch.
// Clicking Switch turns Lamp off, which gives a click an effect the trace can show.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Canvas", "children": [ { "name": "Stick", "components": [ { "type": "Joystick" } ] } ] },
  { "name": "Player", "components": [ { "type": "CharacterMover", "speed": 2,
      "joystick": { "ref": "Canvas/Stick", "component": "Joystick" } } ] },
  { "name": "Lamp" },
  { "name": "Switch", "children": [ { "name": "Knob.1" } ], "components": [ { "type": "Button",
      "onClick": [ { "target": { "ref": "Lamp" }, "call": "SetActive", "arg": false } ] } ] } ] })";

// The three queries write the state of every frame, and their 2 s outlast the recorded play. The
// script's own stick push, from 0.1 to 0.2, overlaps the person's from 0.12, so the replay must
// settle the two in the same way. These four steps come first in the record.
constexpr const char* kScript = R"({ "dt": 0.02, "steps": [
  { "every": 0.02, "from": 0, "to": 2, "query": "Player.position" },
  { "every": 0.02, "from": 0, "to": 2, "query": "Lamp.active" },
  { "every": 0.02, "from": 0, "to": 2, "query": "time.timeScale" },
  { "at": 0.1, "joystick": [-1, 0], "for": 0.1 } ] })";

// Opened as binary so that no line ending is translated before traces are compared byte for byte.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HandsReplay : public ::testing::Test {
 protected:
  // Must stay above scene and script: members are initialised in the order declared, and both
  // write their files through it.
  FileFolder folder;
  std::string scene = folder.Write("lamp.scene.json", kScene);
  std::string script = folder.Write("lamp.script.json", kScript);

  // The script is given as a full path, the trace as a bare name that is placed in the test's
  // folder.
  RunOptions Options(const std::string& scriptFile, const std::string& trace) {
    RunOptions o;
    o.scene = scene;
    o.script = scriptFile;
    o.trace = folder.Path(trace);
    o.settings = ":memory:";
    o.fallbackSeconds = 0;  // as the viewer runs: until the person stops
    return o;
  }
  // Runs at most n frames, fewer if the run finishes first.
  void Frames(Runner& r, int n) {
    for (int i = 0; i < n && !r.finished(); ++i) r.Advance();
  }
};

TEST_F(HandsReplay, ARecordedPlayReplaysToTheSameTrace) {
  std::ostringstream messages;
  view::OrderedJson record;
  {
    Runner live(GameRegistry(), Options(script, "live.trace.jsonl"), messages);
    ASSERT_TRUE(live.Start()) << messages.str();
    view::Hands hands(live, GameRegistry(), true);
    // Frames are 0.02 s long, so the hold that follows starts at 0.06. The frame counts below fix
    // the times expected of the record.
    Frames(live, 3);
    hands.KeyDown(Key::H);  // held for three frames
    Frames(live, 3);
    hands.KeyUp(Key::H);
    hands.Stick({0.5f, 1.0f});
    Frames(live, 4);
    hands.Stick({0.123f, -0.5f});  // rounded to the hundredth before it reaches the game
    Frames(live, 1);
    hands.Stick({});
    hands.KeyDown(Key::B);  // down and up between two frames: a press
    hands.KeyUp(Key::B);
    Frames(live, 2);
    // Slows game time only: the record's times go on counting 0.02 s a frame, so the five frames
    // after this still last 0.1.
    hands.SetTimeScale(0.5);
    if (const GameObject* button = live.scene()->roots()[3]) hands.Click(*button);
    hands.KeyDown(Key::Space);  // still down when the run is stopped
    Frames(live, 5);
    // Stopping closes the hold on Space, which has no KeyUp: it is recorded from 0.26 to the last
    // frame, 0.1 later.
    live.Stop();
    EXPECT_EQ(live.Finish(), 0) << messages.str();
    Json base = Json::parse(kScript);
    record =
        hands.recorder()->Script(live.frame(), &base, folder.Path(""), folder.Path(""), "test");
  }
  // The steps the person took, after the script's own, at the boundary each was applied.
  const auto& steps = record["steps"];
  // The script's four steps and the person's seven: two holds, two stick positions, a press, a
  // time scale and a click.
  ASSERT_EQ(steps.size(), 4u + 7u) << record.dump(1);
  EXPECT_EQ(record["dt"], 0.02);
  // 3 + 3 + 4 + 1 + 2 + 5 = 18 frames of 0.02 s.
  EXPECT_EQ(record["duration"], 0.36);
  EXPECT_EQ(steps[4].dump(), R"({"at":0.06,"hold":"H","for":0.06})");
  EXPECT_EQ(steps[5].dump(), R"({"at":0.12,"joystick":[0.5,1],"for":0.08})");
  EXPECT_EQ(steps[6].dump(), R"({"at":0.2,"joystick":[0.12,-0.5],"for":0.02})");
  // No frame ran between down and up, so this is a press and not a hold of no length.
  EXPECT_EQ(steps[7].dump(), R"({"at":0.22,"press":"B"})");
  EXPECT_EQ(steps[8].dump(), R"({"at":0.26,"set":"time.timeScale","value":0.5})");
  EXPECT_EQ(steps[9].dump(), R"({"at":0.26,"click":"Switch"})");
  EXPECT_EQ(steps[10].dump(), R"({"at":0.26,"hold":"Space","for":0.1})");

  std::string recorded = folder.Write("recorded.script.json", record.dump(2));
  RunOptions replay = Options(recorded, "replay.trace.jsonl");
  replay.fallbackSeconds = 10;  // the record has its own duration
  std::ostringstream replayMessages;
  Runner again(GameRegistry(), replay, replayMessages);
  EXPECT_EQ(again.Run(), 0) << replayMessages.str();
  std::string liveTrace = ReadAll(folder.Path("live.trace.jsonl"));
  // Equal traces prove little if the click and the time scale left no mark, so both effects are
  // looked for first.
  EXPECT_NE(liveTrace.find(R"("query":"Lamp.active","value":false)"), std::string::npos);
  EXPECT_NE(liveTrace.find(R"("query":"time.timeScale","value":0.5)"), std::string::npos);
  EXPECT_EQ(ReadAll(folder.Path("replay.trace.jsonl")), liveTrace);
}

TEST_F(HandsReplay, AStickLetGoBeforeItsFrameStillHadItsFirstFrame) {
  std::ostringstream messages;
  Runner live(GameRegistry(), Options(script, "live.trace.jsonl"), messages);
  ASSERT_TRUE(live.Start());
  view::Hands hands(live, GameRegistry(), true);
  hands.Stick({1, 0});
  hands.Stick({0, 1});  // changed before any frame ran: both reach the same first frame
  Frames(live, 1);
  hands.Stick({});
  Frames(live, 1);
  live.Stop();
  live.Finish();
  // Without a base script the record holds the person's steps alone, though the run itself played
  // one.
  auto record = hands.recorder()->Script(live.frame(), nullptr, "", "", "test");
  ASSERT_EQ(record["steps"].size(), 2u);
  // Both positions start at 0 and last one frame. The first was replaced before a frame ran, yet
  // it is not dropped or given zero length.
  EXPECT_EQ(record["steps"][0].dump(), R"({"at":0,"joystick":[1,0],"for":0.02})");
  EXPECT_EQ(record["steps"][1].dump(), R"({"at":0,"joystick":[0,1],"for":0.02})");
}

// Needs no run: 50 frames of 0.02 s give the duration of 1. The scene's path was relative to the
// script's folder, so it is rewritten to start from the record's: up two folders to /work, then
// into scripts.
TEST(RecordedScript, KeepsTheViewedScriptWithItsScenesFoundFromTheRecord) {
  Json base = Json::parse(R"({"dt": 0.02, "store": {"TutorialStarted": 1}, "steps": [
    {"at": 1, "loadScene": "again.scene.json"}, {"at": 2, "query": "time.frame"}]})");
  view::Recorder recorder(0.02);
  view::OrderedJson script =
      recorder.Script(50, &base, "/work/scripts", "/work/records/today", "note");
  EXPECT_EQ(script["dt"], 0.02);
  EXPECT_EQ(script["duration"], 1);
  EXPECT_EQ(script["store"].dump(), R"({"TutorialStarted":1})");
  ASSERT_EQ(script["steps"].size(), 2u);
  EXPECT_EQ(script["steps"][0]["loadScene"], "../../scripts/again.scene.json");
  EXPECT_EQ(script["steps"][1].dump(), R"({"at":2,"query":"time.frame"})");
}

TEST(RecordedNumbers, TimesAndSticksReadBackAsTheRunnerNeedsThem) {
  // Frame edges at 1/60 s: short where the runner cannot tell the difference.
  double dt = 1.0 / 60;
  for (int64_t k : {0, 1, 37, 599, 123456}) {
    double t = static_cast<double>(k) * dt;
    double back = view::Recorder::Seconds(t).get<double>();
    EXPECT_NEAR(back, t, 1e-10) << k;
  }
  // 37/60 has no end in decimals; cut to eleven places it is about 3e-12 off, well within the
  // 1e-10 allowed above.
  EXPECT_EQ(view::Recorder::Seconds(37 * dt).dump(), "0.61666666667");
  // A whole number is written without a fraction, where a plain double would give "2.0".
  EXPECT_EQ(view::Recorder::Seconds(2.0).dump(), "2");
  for (float v : {0.12f, -0.5f, 1.0f, 0.33f, -0.07f}) {
    double back = view::Recorder::StickValue(v).get<double>();
    // Compared exactly, since a replay must feed the game the same float. Widened to double as it
    // is, 0.12f would be written as 0.1199999973 and more digits.
    EXPECT_EQ(static_cast<float>(back), v);
  }
  EXPECT_EQ(view::Recorder::StickValue(0.12f).dump(), "0.12");
  // Rounds to the nearest hundredth, so -0.996 becomes -1; the next line shows each axis held
  // within -1 to 1.
  EXPECT_EQ(view::RoundStick({0.123f, -0.996f}), (Vec2{0.12f, -1.0f}));
  EXPECT_EQ(view::RoundStick({3, -3}), (Vec2{1, -1}));
}

// No frame is run, as the paths need only the started scene. A child that cannot be named is given
// by its index under its parent, here 0.
TEST_F(HandsReplay, PathsOfClickedObjectsLeadBackToThem) {
  std::ostringstream messages;
  Runner live(GameRegistry(), Options(script, "live.trace.jsonl"), messages);
  ASSERT_TRUE(live.Start());
  const GameObject& knob = live.scene()->roots()[3]->transform().GetChild(0).gameObject();
  EXPECT_EQ(view::ScriptPathOf(knob), "Switch/#0");  // "Knob.1" holds a dot paths use
  EXPECT_EQ(view::ScriptPathOf(*live.scene()->roots()[1]), "Player");
  live.Finish();
}

}  // namespace
}  // namespace sc::test
