// The viewer as a person sees it, under a virtual display: pictures of the farm at set times
// (not blank, the crops and the character where the camera shows them, the sugar counter
// changed by a harvest, a new view once the camera flew to a station), and a play recorded by
// real keyboard and mouse events that replays headless to the very same trace.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/app_fixture.h"
#include "viewer/png_file.h"
#include "viewer/virtual_display.h"

namespace sc::test {
namespace {

using view::Image;

struct Box {
  int x0, y0, x1, y1;  // pixels, half-open
};

// Pixels in `box` that `wanted` accepts.
template <class F>
int Count(const Image& im, Box box, F wanted) {
  int n = 0;
  for (int y = std::max(box.y0, 0); y < std::min(box.y1, im.height); ++y) {
    for (int x = std::max(box.x0, 0); x < std::min(box.x1, im.width); ++x) {
      const uint8_t* p = &im.rgb[(static_cast<size_t>(y) * static_cast<size_t>(im.width) +
                                  static_cast<size_t>(x)) *
                                 3];
      if (wanted(p[0], p[1], p[2])) ++n;
    }
  }
  return n;
}

// Mean difference of two pictures over `box`, 0..255.
double MeanDifference(const Image& a, const Image& b, Box box) {
  double sum = 0;
  int n = 0;
  for (int y = box.y0; y < box.y1 && y < a.height; ++y) {
    for (int x = box.x0; x < box.x1 && x < a.width; ++x) {
      size_t i =
          (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 3;
      for (int c = 0; c < 3; ++c) sum += std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c]));
      n += 3;
    }
  }
  return n ? sum / n : 0;
}

int Colours(const Image& im) {
  std::vector<bool> seen(1 << 15);
  int n = 0;
  for (size_t i = 0; i + 2 < im.rgb.size(); i += 3) {
    size_t key = (im.rgb[i] >> 3) << 10 | (im.rgb[i + 1] >> 3) << 5 | (im.rgb[i + 2] >> 3);
    if (!seen[key]) {
      seen[key] = true;
      ++n;
    }
  }
  return n;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ViewerWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = std::make_unique<VirtualDisplay>(); }
  static void TearDownTestSuite() { display_.reset(); }

  void SetUp() override {
#ifndef SC_HAS_VIEWER
    Unavailable("this build has no viewer (libsdl2-dev, libimgui-dev, OpenGL)");
#endif
    if (!display_->up()) Unavailable(display_->why());
    if (IsSkipped() || HasFailure()) return;
    ::setenv("DISPLAY", display_->name().c_str(), 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);  // Mesa's own renderer: the same on any machine
    // In a sanitizer build, the window's libraries (the bus SDL talks to, the GL driver) keep
    // a few blocks past exit that the leak checker would count against the viewer; its other
    // checks stay on, and the viewer's own parts are leak-checked in this process.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    ::setenv("ASAN_OPTIONS", (asan.empty() ? "" : asan + ":").append("detect_leaks=0").c_str(), 1);
  }
  // Where the viewer cannot run, say why; the project's CI must run it, so there it fails.
  void Unavailable(const std::string& why) {
    if (std::getenv("CI")) {
      ADD_FAILURE() << "the viewer cannot be tested here: " << why;
    } else {
      GTEST_SKIP() << "the viewer cannot be tested here: " << why;
    }
  }
  bool IsSkipped() {
    return ::testing::Test::IsSkipped();
  }

  static std::unique_ptr<VirtualDisplay> display_;
  FileFolder folder;
};

std::unique_ptr<VirtualDisplay> ViewerWindow::display_;

// Harvests three canes by walking through the cane field, then sends the camera to the cane
// station as a full zone does.
constexpr const char* kHarvestAndFly = R"({"dt": 0.02, "duration": 5, "steps": [
  {"at": 0, "joystick": [-0.8, 0.6], "for": 1.7},
  {"at": 1.7, "joystick": [1, 0], "for": 0.6},
  {"at": 2.3, "joystick": [-1, 0], "for": 0.6},
  {"at": 3.5, "expect": "Canvas/SugarCaneCount:TextLabel.text", "equals": "3"},
  {"at": 3.6, "call": "CameraRig:FollowCamera.SetEnabled", "arg": false},
  {"at": 3.6, "call": "GameManager:GameManager.MoveCamera", "arg": 0},
  {"at": 5, "expect": "CameraRig.position", "near": [-5, 6, 14], "tolerance": 0.01},
  {"every": 0.5, "from": 0, "to": 5, "query": "Player.position"}]})";

TEST_F(ViewerWindow, PicturesShowTheFarmAsItPlays) {
  std::string script = folder.Write("harvest.script.json", kHarvestAndFly);
  std::string shots[3] = {folder.Path("start.png"), folder.Path("harvested.png"),
                          folder.Path("station.png")};
  RunResult r =
      RunBinary(folder, "view scenes/farm.json --script " + script + " --screenshot " + shots[0] +
                            " --at 0 --screenshot " + shots[1] + " --at 3.5 --screenshot " +
                            shots[2] + " --at 5 --trace " + folder.Path("view.trace.jsonl"));
  ASSERT_EQ(r.status, 0) << r.messages;
  Image im[3];
  for (int i = 0; i < 3; ++i) {
    std::string error;
    ASSERT_TRUE(view::ReadPng(shots[i], im[i], &error)) << error;
    ASSERT_EQ(im[i].width, 960);
    ASSERT_EQ(im[i].height, 540);
    EXPECT_GT(Colours(im[i]), 40) << "picture " << i << " is nearly blank";
  }
  auto caneGreen = [](int r, int g, int b) { return g > 80 && g * 100 > r * 155 && g > b; };
  auto cornYellow = [](int r, int g, int b) { return r > 170 && g > 130 && b < 100; };
  auto playerBlue = [](int r, int g, int b) { return b > r + 80 && b > g + 40; };
  auto plotBrown = [](int r, int g, int b) { return r > g + 20 && g > b + 10 && r < 160; };
  // At the start the camera looks over the player at both fields: canes to the left, corn to
  // the right, each on its brown plot, the player in the middle.
  Box leftField{100, 40, 360, 190}, rightField{600, 40, 860, 190}, middle{400, 170, 560, 330};
  EXPECT_GT(Count(im[0], leftField, caneGreen), 300);
  EXPECT_GT(Count(im[0], leftField, plotBrown), 5000);
  EXPECT_GT(Count(im[0], rightField, cornYellow), 300);
  EXPECT_GT(Count(im[0], rightField, plotBrown), 5000);
  EXPECT_LT(Count(im[0], leftField, cornYellow), 20);
  EXPECT_GT(Count(im[0], middle,
                  [](int r, int g, int b) {
                    return r > g + 20 && g > b && r > 100;  // the basket on the player's back
                  }),
            800);
  // Harvesting in the cane field: the camera followed the player there.
  EXPECT_GT(Count(im[1], middle, playerBlue), 800);
  EXPECT_GT(Count(im[1], {250, 150, 650, 350}, plotBrown), 5000);
  // The sugar counter (top, left of centre) changed from 0 to 3; the corn counter did not.
  Box sugarCounter{408, 30, 428, 48}, cornCounter{531, 30, 551, 48};
  EXPECT_GT(MeanDifference(im[0], im[1], sugarCounter), 4);
  EXPECT_LT(MeanDifference(im[0], im[1], cornCounter), 1);
  // At the station: its grey machine fills the middle, the player is gone, and the back
  // button has come up at the top.
  auto machineGrey = [](int r, int g, int b) {
    return r > 70 && r < 170 && std::abs(r - g) < 15 && b >= g && b - g < 25;
  };
  Box station{360, 200, 600, 370}, backButton{255, 24, 335, 55};
  auto white = [](int r, int g, int b) { return r > 225 && g > 225 && b > 215; };
  EXPECT_GT(MeanDifference(im[1], im[2], station), 25);
  EXPECT_GT(Count(im[2], station, machineGrey), 20000);
  EXPECT_LT(Count(im[1], station, machineGrey), 2000);
  EXPECT_LT(Count(im[2], {0, 0, 960, 540}, playerBlue), 50);
  EXPECT_GT(Count(im[2], backButton, white), 1000);
  EXPECT_LT(Count(im[1], backButton, white), 100);
  // The window ran the same run as the headless runner would.
  RunResult headless = RunBinary(folder, "run scenes/farm.json --settings :memory: --script " +
                                             script + " --trace " + folder.Path("run.trace.jsonl"));
  EXPECT_EQ(headless.status, 0) << headless.messages;
  EXPECT_EQ(ReadAll(folder.Path("view.trace.jsonl")), ReadAll(folder.Path("run.trace.jsonl")));
}

TEST_F(ViewerWindow, PicturesNeedTheirTimesAndAFrameThatComes) {
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"--screenshot a.png", "each --screenshot needs its --at"},
      {"--screenshot a.png --at 2 --seconds 1", "the run ended at 1 s, before the picture"},
      {"--screenshot a.png --at -1", "--at must be a time from 0"},
      {"--screenshot a.png --at 1 --record r.json", "pictures are taken without one"},
  };
  for (const Case& c : cases) {
    std::string args = c.args;
    for (const char* name : {"a.png", "r.json"}) {
      size_t at = args.find(name);
      if (at != std::string::npos) args.replace(at, std::string(name).size(), folder.Path(name));
    }
    RunResult r = RunBinary(folder, "view scenes/farm.json " + args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.messages.find(c.message), std::string::npos) << c.args << ": " << r.messages;
  }
}

// Runs `command` through the shell without waiting; its process id.
pid_t Launch(const std::string& command) {
  std::string shell = "/bin/sh";
  std::vector<std::string> args = {shell, "-c", command};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, shell.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int Wait(pid_t pid) {
  int raw = 0;
  if (::waitpid(pid, &raw, 0) != pid) return -1;
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST_F(ViewerWindow, APlayRecordedByHandReplaysToTheSameTrace) {
  if (FindProgram("xdotool").empty()) Unavailable("xdotool is not installed");
  if (IsSkipped() || HasFailure()) return;
  std::string watch = folder.Write("watch.script.json", R"({"steps": [
    {"every": 0.1, "from": 0, "to": 60, "query": "Player.position"},
    {"every": 0.1, "from": 0, "to": 60, "query": "Canvas/SugarCaneCount:TextLabel.text"}]})");
  std::string record = folder.Path("played.script.json");
  std::string viewTrace = folder.Path("view.trace.jsonl");
  pid_t viewer = Launch(std::string(SC_BINARY) + " view scenes/farm.json --seconds 6 --script " +
                        watch + " --record " + record + " --trace " + viewTrace + " >" +
                        folder.Path("view.out") + " 2>" + folder.Path("view.err"));
  ASSERT_GT(viewer, 0);
  // A person: walks up with W, taps B, then drags the joystick to the lower right.
  std::string hands =
      "set -e; x() { timeout 20 xdotool \"$@\"; }; "
      "w=$(x search --sync --name 'sugarcorn: ' | head -n 1); "
      "x windowfocus --sync \"$w\"; x mousemove --window \"$w\" 480 300; "
      "sleep 0.3; x keydown w; sleep 0.5; x keyup w; x key b; "
      "x mousedown 1; for i in 1 2 3 4 5 6 7 8; do x mousemove_relative -- 8 3; "
      "sleep 0.05; done; sleep 0.3; x mouseup 1";
  int handsStatus = std::system(hands.c_str());
  int viewStatus = Wait(viewer);
  ASSERT_EQ(handsStatus, 0) << "xdotool could not reach the window";
  ASSERT_EQ(viewStatus, 0) << ReadAll(folder.Path("view.err"));

  std::string played = ReadAll(record);
  EXPECT_NE(played.find(R"("hold":"W")"), std::string::npos) << played;
  EXPECT_NE(played.find(R"("B")"), std::string::npos) << played;
  EXPECT_NE(played.find(R"("joystick":[0,1])"), std::string::npos) << played;  // W's stick
  EXPECT_NE(played.find(R"("joystick":[0.)"), std::string::npos) << played;    // the drag
  RunResult replay =
      RunBinary(folder, "run scenes/farm.json --settings :memory: --script " + record +
                            " --trace " + folder.Path("replay.trace.jsonl"));
  ASSERT_EQ(replay.status, 0) << replay.messages;
  std::string live = ReadAll(viewTrace);
  EXPECT_NE(live.find(R"("frame":360,"query":"Player.position")"), std::string::npos);
  EXPECT_EQ(ReadAll(folder.Path("replay.trace.jsonl")), live);
}

// Waits (at most `seconds`) until `file` holds `text`.
bool WaitForText(const std::string& file, const std::string& text, double seconds) {
  for (double waited = 0; waited < seconds; waited += 0.1) {
    if (ReadAll(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// A viewer playing the farm with a record, and hands that reach its window.
class RecordedPlay {
 public:
  RecordedPlay(const FileFolder& folder, const std::string& display)
      : folder_(folder), display_(display) {
    std::string watch = folder.Write("watch.script.json", R"({"steps": [
      {"every": 0.1, "from": 0, "to": 600, "query": "Player.position"}]})");
    // exec: the signal goes to the viewer itself, not to a shell waiting for it.
    pid_ = Launch("DISPLAY=" + display + " exec " + std::string(SC_BINARY) +
                  " view scenes/farm.json --seconds 600 --script " + watch + " --record " +
                  record() + " --trace " + trace() + " >" + folder.Path("view.out") + " 2>" +
                  folder.Path("view.err"));
  }
  std::string record() const { return folder_.Path("played.script.json"); }
  std::string trace() const { return folder_.Path("view.trace.jsonl"); }
  std::string errors() const { return ReadAll(folder_.Path("view.err")); }
  pid_t pid() const { return pid_; }
  // Runs xdotool commands against the window (`$w`); the shell's status.
  int Hands(const std::string& commands) const {
    std::string script = "set -e; export DISPLAY=" + display_ +
                         "; x() { timeout 20 xdotool \"$@\"; }; "
                         "w=$(x search --sync --name 'sugarcorn: ' | head -n 1); "
                         "x windowfocus --sync \"$w\"; " +
                         commands;
    return std::system(script.c_str());
  }
  // Lets go of W on the display, whether or not the window is still there.
  void LetGo() const { std::system(("DISPLAY=" + display_ + " xdotool keyup w").c_str()); }
  // The record replayed headless: its status, and whether its trace is the viewer's.
  RunResult Replay(const FileFolder& folder) const {
    return RunBinary(folder, "run scenes/farm.json --settings :memory: --script " + record() +
                                 " --trace " + folder.Path("replay.trace.jsonl"));
  }

 private:
  const FileFolder& folder_;
  std::string display_;
  pid_t pid_ = -1;
};

TEST_F(ViewerWindow, ARecordReplaysHoweverTheViewerIsStopped) {
  if (FindProgram("xdotool").empty()) Unavailable("xdotool is not installed");
  if (IsSkipped() || HasFailure()) return;
  struct Case {
    const char* name;
    int signal;
    bool whole;  // closed by the viewer: the replay's trace is the live one, byte for byte
  };
  const Case cases[] = {
      {"SIGHUP", SIGHUP, true}, {"SIGTERM", SIGTERM, true}, {"SIGKILL", SIGKILL, false}};
  for (const Case& c : cases) {
    FileFolder caseFolder;
    RecordedPlay play(caseFolder, display_->name());
    ASSERT_GT(play.pid(), 0);
    // W held past a flush: the record holds it while it is still down.
    ASSERT_EQ(play.Hands("x mousemove --window \"$w\" 480 300; sleep 0.3; x keydown w"), 0)
        << c.name;
    EXPECT_TRUE(WaitForText(play.record(), R"("hold":"W")", 20)) << c.name;
    ::kill(play.pid(), c.signal);
    int status = Wait(play.pid());
    play.LetGo();
    if (c.whole) {
      EXPECT_EQ(status, 0) << c.name << ": " << play.errors();
    }
    std::string played = ReadAll(play.record());
    EXPECT_NE(played.find(R"("hold":"W")"), std::string::npos) << c.name << ": " << played;
    RunResult replay = play.Replay(caseFolder);
    EXPECT_EQ(replay.status, 0) << c.name << ": " << replay.messages << "\n" << played;
    if (c.whole) {
      EXPECT_EQ(ReadAll(caseFolder.Path("replay.trace.jsonl")), ReadAll(play.trace())) << c.name;
    }
  }
}

TEST_F(ViewerWindow, ARecordIsClosedWhenTheDisplayGoes) {
  if (FindProgram("xdotool").empty()) Unavailable("xdotool is not installed");
  if (IsSkipped() || HasFailure()) return;
  auto own = std::make_unique<VirtualDisplay>();
  ASSERT_TRUE(own->up()) << own->why();
  RecordedPlay play(folder, own->name());
  ASSERT_GT(play.pid(), 0);
  ASSERT_EQ(play.Hands("x mousemove --window \"$w\" 480 300; sleep 0.3; x keydown w"), 0);
  ASSERT_TRUE(WaitForText(play.record(), R"("hold":"W")", 20));
  own.reset();  // the X server goes, with the key still down
  int status = Wait(play.pid());
  EXPECT_EQ(status, 0) << play.errors();
  EXPECT_NE(play.errors().find("the display went away"), std::string::npos) << play.errors();
  RunResult replay = play.Replay(folder);
  EXPECT_EQ(replay.status, 0) << replay.messages;
  EXPECT_EQ(ReadAll(folder.Path("replay.trace.jsonl")), ReadAll(play.trace()));
}

// The overlay's run controls, in window units: its title bar's arrow (it starts folded) and
// the game speed slider below the two buttons.
constexpr const char* kUnfoldOverlay =
    "x mousemove --window \"$w\" 480 300; sleep 0.2; x mousemove --window \"$w\" 16 17; "
    "sleep 0.2; x click 1; sleep 0.3; ";
constexpr const char* kTypeIntoSpeed =
    "x mousemove --window \"$w\" 90 101; sleep 0.2; "
    "x keydown ctrl; x click 1; x keyup ctrl; sleep 0.3; ";
// The overlay of this version reads keys once a frame: a key must stay down over one.
constexpr const char* kEnter = "x keydown Return; sleep 0.1; x keyup Return; sleep 0.3; ";

TEST_F(ViewerWindow, WhatIsTypedIntoTheOverlayStaysThereAndPlayGoesOn) {
  if (FindProgram("xdotool").empty()) Unavailable("xdotool is not installed");
  if (IsSkipped() || HasFailure()) return;
  std::string record = folder.Path("played.script.json");
  pid_t viewer =
      Launch("exec " + std::string(SC_BINARY) + " view scenes/farm.json --seconds 8 --record " +
             record + " >" + folder.Path("view.out") + " 2>" + folder.Path("view.err"));
  ASSERT_GT(viewer, 0);
  std::string hands = std::string(
                          "set -e; x() { timeout 20 xdotool \"$@\"; }; "
                          "w=$(x search --sync --name 'sugarcorn: ' | head -n 1); "
                          "x windowfocus --sync \"$w\"; ") +
                      kUnfoldOverlay + kTypeIntoSpeed +
                      // Letters typed into the field are the field's; the speed is far out of
                      // the slider's range.
                      "x keydown w; sleep 0.1; x keyup w; x type -- '-1500'; " + kEnter +
                      // Ctrl+A over the game is a shortcut, not A.
                      "x mousemove --window \"$w\" 480 400; sleep 0.2; "
                      "x keydown ctrl; x keydown a; sleep 0.1; x keyup a; x keyup ctrl";
  int handsStatus = std::system(hands.c_str());
  int viewStatus = Wait(viewer);
  ASSERT_EQ(handsStatus, 0) << "xdotool could not reach the window";
  std::string messages = ReadAll(folder.Path("view.err"));
  EXPECT_EQ(viewStatus, 0) << messages;
  EXPECT_NE(messages.find("480 frames"), std::string::npos) << "the run went on to its end\n"
                                                            << messages;
  std::string played = ReadAll(record);
  EXPECT_NE(played.find(R"("set":"time.timeScale","value":0)"), std::string::npos) << played;
  EXPECT_EQ(played.find(R"("W")"), std::string::npos) << played;
  EXPECT_EQ(played.find(R"("A")"), std::string::npos) << played;
  EXPECT_EQ(played.find("-1500"), std::string::npos) << played;
  RunResult replay = RunBinary(folder, "run scenes/farm.json --settings :memory: --script " +
                                           record + " --trace " + folder.Path("replay.jsonl"));
  EXPECT_EQ(replay.status, 0) << replay.messages;
}

// A scene saved beside the window is loaded again; a broken one leaves the last good scene
// playing and its problems said; the window plays on to its end.
TEST_F(ViewerWindow, ASceneChangedOnDiskIsLoadedAgainAndABrokenOneIsNot) {
  if (FindProgram("xdotool").empty()) Unavailable("xdotool is not installed");
  if (IsSkipped() || HasFailure()) return;
  auto scene = [](const std::string& text) {
    return R"({"objects": [{"name": "Sign", "components": [{"type": "TextLabel", "text": ")" +
           text + R"("}]}]})";
  };
  std::string file = folder.Write("live.json", scene("one"));
  pid_t viewer = Launch("exec " + std::string(SC_BINARY) + " view " + file + " --seconds 3 >" +
                        folder.Path("view.out") + " 2>" + folder.Path("view.err"));
  ASSERT_GT(viewer, 0);
  // The window is up, so the file it loaded is the first one.
  ASSERT_EQ(std::system("timeout 20 xdotool search --sync --name 'sugarcorn: ' >/dev/null"), 0);
  ::usleep(500 * 1000);
  folder.Write("live.json", scene("twenty-two"));
  ::usleep(1000 * 1000);
  folder.Write("live.json",
               R"({"objects": [{"name": "Sign", "components": [{"type": "TextLabl"}]}]})");
  ::usleep(1000 * 1000);
  int viewStatus = Wait(viewer);
  std::string messages = ReadAll(folder.Path("view.err"));
  EXPECT_EQ(viewStatus, 0) << messages;
  EXPECT_NE(messages.find("loaded " + file + " again"), std::string::npos) << messages;
  EXPECT_NE(messages.find(file + " does not load; the last good scene plays"), std::string::npos)
      << messages;
  EXPECT_NE(messages.find("did you mean \"TextLabel\""), std::string::npos) << messages;
}

}  // namespace
}  // namespace sc::test
