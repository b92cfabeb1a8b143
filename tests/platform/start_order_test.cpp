// When Start runs for pooled copies: made at once, put away inactive, taken out later in any
// order. Whatever order they wake in, those ready at the same moment start in the order they
// were awoken; one that wakes behind a start pass already under way waits for the next pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "probe.h"

namespace sc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One fixed step per frame: a start pass before FixedUpdate and another before Update.
constexpr double kFrame = 0.02;

// No frame step of its own, so only the start passes can start it.
class Pooled : public Component {
 public:
  CallLog* log = nullptr;
  std::function<void(Pooled&)> onStart;
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void Note(const char* call) { log->push_back(name() + "." + call); }
};

class StartOrder : public ::testing::Test {
 protected:
  StartOrder()
      : world([](Registry& r) {
          RegisterProbes(r);
          r.Component<Pooled>("Pooled");
        }) {
    GameObject& templ = world.scene->CreateTemplate("Copy");
    world.Add<Pooled>(templ).log = &log;
    marker = &world.Add<Probe>(world.Object("Marker"));
    marker->log = &log;
    world.Begin();
    for (int i = 0; i < 5; ++i) {
      GameObject& copy = world.scene->Instantiate(templ);
      copy.SetName("Copy" + std::to_string(i));
      copy.SetActive(false);
      copies.push_back(copy.GetComponent<Pooled>());
    }
    Frame();
    log.clear();
  }
  void Frame() { world.Step(1, kFrame); }
  void Wake(int i) { copies[i]->gameObject().SetActive(true); }
  void Sleep(int i) { copies[i]->gameObject().SetActive(false); }
  // The log without the OnEnable lines, which come as each copy wakes.
  CallLog Starts() {
    CallLog out;
    for (auto& line : log) {
      if (line.find("OnEnable") == std::string::npos && line.find("OnDisable") == std::string::npos)
        out.push_back(line);
    }
    log.clear();
    return out;
  }

  CallLog log;
  EngineWorld world;
  Probe* marker = nullptr;
  std::vector<Pooled*> copies;
};

TEST_F(StartOrder, PutAwayCopiesDoNotStart) {
  Frame();
  EXPECT_THAT(Starts(), ElementsAre("Marker.FixedUpdate", "Marker.Update", "Marker.LateUpdate"));
}

TEST_F(StartOrder, CopiesWokenTogetherStartInTheOrderTheyWereMade) {
  Wake(3);
  copies[0]->SetEnabled(false);
  Wake(0);
  Wake(4);
  Wake(1);
  copies[0]->SetEnabled(true);  // through its flag, not its object
  Frame();
  EXPECT_THAT(Starts(), ElementsAre("Copy0.Start", "Copy1.Start", "Copy3.Start", "Copy4.Start",
                                    "Marker.FixedUpdate", "Marker.Update", "Marker.LateUpdate"));
  Wake(2);
  Frame();
  EXPECT_THAT(Starts(), ElementsAre("Copy2.Start", "Marker.FixedUpdate", "Marker.Update",
                                    "Marker.LateUpdate"));
}

TEST_F(StartOrder, CopiesWokenInDifferentFramesStartInTheirOwnFrames) {
  Wake(4);
  Frame();
  Wake(1);
  Frame();
  EXPECT_THAT(Starts(), ElementsAre("Copy4.Start", "Marker.FixedUpdate", "Marker.Update",
                                    "Marker.LateUpdate", "Copy1.Start", "Marker.FixedUpdate",
                                    "Marker.Update", "Marker.LateUpdate"));
}

TEST_F(StartOrder, CopiesWokenDuringUpdateStartBeforeTheNextFixedStep) {
  marker->hook = [&](Probe&, std::string_view call) {
    if (call == "Update") {
      Wake(3);
      Wake(1);
    }
  };
  Frame();
  marker->hook = nullptr;
  Frame();
  EXPECT_THAT(Starts(), ElementsAre("Marker.FixedUpdate", "Marker.Update", "Marker.LateUpdate",
                                    "Copy1.Start", "Copy3.Start", "Marker.FixedUpdate",
                                    "Marker.Update", "Marker.LateUpdate"));
}

TEST_F(StartOrder, AStartWakesLaterCopiesInItsPassAndEarlierOnesInTheNext) {
  Wake(3);
  Wake(2);
  copies[2]->onStart = [&](Pooled&) {
    Wake(4);   // made after Copy2: starts in this pass
    Wake(0);   // made before it: the pass is past it, so the next one
    Sleep(3);  // ready, but put away before its turn
  };
  Frame();
  EXPECT_THAT(Starts(), ElementsAre("Copy2.Start", "Copy4.Start", "Marker.FixedUpdate",
                                    "Copy0.Start", "Marker.Update", "Marker.LateUpdate"));
  Wake(3);
  Frame();
  EXPECT_THAT(Starts(), ElementsAre("Copy3.Start", "Marker.FixedUpdate", "Marker.Update",
                                    "Marker.LateUpdate"));
}

TEST_F(StartOrder, ACopyPutAwayOrDestroyedBeforeItsTurnNeverStarts) {
  // Woken at the end of a frame and destroyed with it.
  marker->hook = [&](Probe&, std::string_view call) {
    if (call == "LateUpdate") {
      Wake(2);
      world.scene->Destroy(copies[2]->gameObject());
    }
  };
  Frame();
  marker->hook = nullptr;
  Wake(1);
  Sleep(1);
  Frame();
  EXPECT_THAT(Starts(), ElementsAre("Marker.FixedUpdate", "Marker.Update", "Marker.LateUpdate",
                                    "Marker.FixedUpdate", "Marker.Update", "Marker.LateUpdate"));
  Wake(4);
  Wake(1);
  Sleep(4);
  Frame();
  EXPECT_THAT(Starts(), ElementsAre("Copy1.Start", "Marker.FixedUpdate", "Marker.Update",
                                    "Marker.LateUpdate"));
  Wake(4);
  Sleep(4);
  Wake(4);
  Frame();
  EXPECT_THAT(Starts(), ElementsAre("Copy4.Start", "Marker.FixedUpdate", "Marker.Update",
                                    "Marker.LateUpdate"));
  // Started ones stay started, whatever their object does.
  Sleep(1);
  Wake(1);
  Frame();
  EXPECT_THAT(Starts(), ElementsAre("Marker.FixedUpdate", "Marker.Update", "Marker.LateUpdate"));
  EXPECT_THAT(world.faults, IsEmpty());
}

TEST_F(StartOrder, ACopyDestroyedInTheFrameItWokeStillStartsFirst) {
  Wake(2);
  world.scene->Destroy(copies[2]->gameObject());
  Frame();  // it goes at the end of this frame
  EXPECT_THAT(Starts(), ElementsAre("Copy2.Start", "Marker.FixedUpdate", "Marker.Update",
                                    "Marker.LateUpdate"));
}

}  // namespace
}  // namespace sc::test
