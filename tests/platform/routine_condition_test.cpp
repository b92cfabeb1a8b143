// Routines that wait on a condition: when the condition is asked (once as the wait begins, then
// once a frame after the updates), what co_await gives with and without a time-out, the end of
// the wait with its owner, and conditions that fault or break.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/calls/routine.h"
#include "platform/calls/routine_scheduler.h"
#include "probe.h"

namespace sc::test {
namespace {

using ::testing::ElementsAre;

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

enum class Form { Until, While };

// Waits on `flag` (until it is set, or while it is clear), then notes the frame and the result.
Routine AwaitFlag(Scene& scene, const bool& flag, Form form, double seconds, CallLog& log) {
  bool met = form == Form::Until ? co_await WaitUntil([&] { return flag; }, seconds)
                                 : co_await WaitWhile([&] { return !flag; }, seconds);
  log.push_back("frame " + std::to_string(scene.time().frameCount) + (met ? " met" : " timed out"));
}

// Frames of 0.1 s; the flag is set in the Update of `setIn` (0: before the wait, -1: never).
TEST(RoutineConditions, AWaitEndsInTheFrameItsConditionHoldsOrItsTimeRunsOut) {
  struct Row {
    const char* name;
    Form form;
    double seconds;
    int setIn;
    const char* expected;
  };
  const Row rows[] = {
      {"UntilSetLater", Form::Until, kNoLimit, 3, "frame 3 met"},
      {"WhileClearLater", Form::While, kNoLimit, 2, "frame 2 met"},
      {"AlreadyHeld", Form::Until, kNoLimit, 0, "frame 0 met"},
      {"WhileAlreadyOver", Form::While, kNoLimit, 0, "frame 0 met"},
      {"TimeRunsOut", Form::Until, 0.25, -1, "frame 3 timed out"},
      {"WhileTimeRunsOut", Form::While, 0.25, -1, "frame 3 timed out"},
      {"MetBeforeTheTime", Form::Until, 0.25, 2, "frame 2 met"},
      {"MetOnTheLastFrameCounts", Form::Until, 0.3, 3, "frame 3 met"},
      {"ExactlyTheTime", Form::Until, 0.3, -1, "frame 3 timed out"},
      {"NoTime", Form::Until, 0, -1, "frame 0 timed out"},
      {"NegativeTime", Form::While, -1, -1, "frame 0 timed out"},
      {"NoTimeButHeld", Form::Until, 0, 0, "frame 0 met"},
      {"NoNumber", Form::Until, std::numeric_limits<double>::quiet_NaN(), -1, "frame 0 timed out"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ProbeWorld w({.fixedTimestep = 10});
    Probe& mill = w.Make("Mill");
    w.world.Begin();
    bool flag = row.setIn == 0;
    mill.hook = [&](Probe& self, std::string_view call) {
      if (call == "Update" && self.scene().time().frameCount == row.setIn) flag = true;
    };
    CallLog log;
    mill.StartCoroutine(AwaitFlag(w.scene(), flag, row.form, row.seconds, log));
    for (int i = 0; i < 10 && log.empty(); ++i) w.world.Step(1, 0.1);
    EXPECT_THAT(log, ElementsAre(row.expected));
    EXPECT_EQ(w.scene().routines().size(), 0u);
  }
}

// The conditions are asked after Update and the delayed calls, all before the frame's due
// routines resume; then every due routine resumes in start order, whatever it waited for.
TEST(RoutineConditions, ConditionsAreAskedAfterTheUpdatesBeforeTheDueRoutines) {
  ProbeWorld w({.fixedTimestep = 10});
  Probe& mill = w.Make("Mill");
  w.world.Begin();
  w.Take();
  auto ticker = [](CallLog& log) -> Routine {
    co_await NextFrame();
    log.push_back("ticker resumed");
  };
  auto waiter = [](CallLog& log) -> Routine {
    int asked = 0;
    co_await WaitUntil([&] {
      log.push_back("asked");
      return ++asked == 3;
    });
    log.push_back("waiter resumed");
  };
  mill.StartCoroutine(ticker(w.log));
  mill.StartCoroutine(waiter(w.log));
  mill.Invoke("Ping", 0.05);
  w.world.Step(2, 0.1);
  EXPECT_THAT(w.Take(), ElementsAre("asked", "Mill.Start", "Mill.Update", "Mill.Ping", "asked",
                                    "ticker resumed", "Mill.LateUpdate", "Mill.Update", "asked",
                                    "waiter resumed", "Mill.LateUpdate"));
}

// One call a waiting routine a frame, whatever else waits; the routine phase that starts a
// wait does not ask it again that frame.
TEST(RoutineConditions, EachWaitingConditionIsAskedOnceAFrame) {
  ProbeWorld w({.fixedTimestep = 10});
  Probe& mill = w.Make("Mill");
  w.world.Begin();
  std::vector<int> asked(50, 0);
  auto counting = [](int& count) -> Routine {
    co_await NextFrame();  // begins its wait in a routine phase
    co_await WaitUntil([&] { return ++count > 5; });
  };
  for (int& count : asked) mill.StartCoroutine(counting(count));
  w.world.Step(3, 0.1);
  for (int count : asked) EXPECT_EQ(count, 3);  // frame 1 as it begins, frames 2 and 3
  w.world.Step(5, 0.1);
  for (int count : asked) EXPECT_EQ(count, 6);
  EXPECT_EQ(w.scene().routines().size(), 0u);
}

// Stopped, deactivated or destroyed with its owner, a waiting routine is asked no more and
// never resumes (a destroy takes effect at the end of the frame, so that frame still asks);
// other owners' routines go on.
TEST(RoutineConditions, AWaitEndsWithItsOwner) {
  struct Row {
    const char* name;
    std::function<void(Probe& owner, RoutineId id)> end;
    int asked;
  };
  const Row rows[] = {
      {"Stopped", [](Probe& owner, RoutineId id) { owner.StopCoroutine(id); }, 3},
      {"AllStopped", [](Probe& owner, RoutineId) { owner.StopAllCoroutines(); }, 3},
      {"Deactivated", [](Probe& owner, RoutineId) { owner.gameObject().SetActive(false); }, 3},
      {"Destroyed", [](Probe& owner, RoutineId) { owner.scene().Destroy(owner.gameObject()); }, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ProbeWorld w({.fixedTimestep = 10});
    Probe& mill = w.Make("Mill");
    Probe& press = w.Make("Press");
    w.world.Begin();
    int millAsked = 0, pressAsked = 0;
    bool resumed = false;
    auto waiting = [](int& asked, bool& resumed) -> Routine {
      co_await WaitWhile([&] { return ++asked < 100; });
      resumed = true;
    };
    RoutineId id = mill.StartCoroutine(waiting(millAsked, resumed));
    press.StartCoroutine(waiting(pressAsked, resumed));
    w.world.Step(2, 0.1);
    row.end(mill, id);
    w.world.Step(3, 0.1);
    EXPECT_EQ(millAsked, row.asked);
    EXPECT_EQ(pressAsked, 6);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(w.scene().routines().size(), 1u);
  }
}

// A condition that switches its own owner off, or starts routines while it is asked, leaves
// the books straight: the switched-off routine ends there, even with its condition met.
TEST(RoutineConditions, AConditionMayEndItsOwnerOrStartRoutines) {
  ProbeWorld w({.fixedTimestep = 10});
  Probe& mill = w.Make("Mill");
  Probe& press = w.Make("Press");
  w.world.Begin();
  bool millResumed = false, started = false;
  auto selfEnding = [](Probe& self, bool& resumed) -> Routine {
    co_await WaitUntil([&] {
      if (self.scene().time().frameCount == 2) self.gameObject().SetActive(false);
      return self.scene().time().frameCount >= 2;
    });
    resumed = true;
  };
  auto startsMany = [](Probe& self, bool& started) -> Routine {
    co_await WaitUntil([&] {
      auto idle = []() -> Routine { co_await Wait(0.5); };
      for (int i = 0; i < 40; ++i) self.StartCoroutine(idle());
      started = true;
      return true;
    });
  };
  mill.StartCoroutine(selfEnding(mill, millResumed));
  press.StartCoroutine(startsMany(press, started));
  w.world.Step(3, 0.1);
  EXPECT_FALSE(millResumed);
  EXPECT_TRUE(started);
  EXPECT_EQ(w.scene().routines().size(), 40u);
  w.world.Step(6, 0.1);
  EXPECT_EQ(w.scene().routines().size(), 0u);
  EXPECT_TRUE(w.world.faults.empty()) << w.world.FaultText();
}

// A scene fault inside a condition is reported and ends that routine only; the program's own
// error goes on up, ending its routine and leaving the other waits as they were.
TEST(RoutineConditions, AConditionThatFaultsOrBreaks) {
  ProbeWorld w({.fixedTimestep = 10});
  Probe& mill = w.Make("Mill");
  w.world.Begin();
  int others = 0;
  auto faulting = [](Probe& self) -> Routine {
    co_await WaitUntil([&] {
      if (self.scene().time().frameCount == 1) self.PokeOther();  // no other: a scene fault
      return false;
    });
  };
  auto breaking = [](Scene& scene) -> Routine {
    co_await WaitUntil([&]() -> bool {
      if (scene.time().frameCount == 3) throw std::logic_error("the program broke");
      return false;
    });
  };
  auto counting = [](int& n) -> Routine { co_await WaitUntil([&] { return ++n >= 6; }); };
  mill.StartCoroutine(faulting(mill));
  mill.StartCoroutine(breaking(w.scene()));
  mill.StartCoroutine(counting(others));
  w.world.Step(2, 0.1);
  ASSERT_EQ(w.world.faults.size(), 1u) << w.world.FaultText();
  EXPECT_EQ(w.world.faults[0].message, "reference is not set");
  EXPECT_EQ(w.world.faults[0].object, "Mill");
  EXPECT_EQ(w.scene().routines().size(), 2u);
  EXPECT_THROW(w.world.Step(1, 0.1), std::logic_error);
  EXPECT_EQ(w.scene().routines().size(), 1u);
  w.world.Step(3, 0.1);
  EXPECT_EQ(others, 6);
  EXPECT_EQ(w.scene().routines().size(), 0u);
}

}  // namespace
}  // namespace sc::test
