// Routines in a running scene: each kind of wait and the phase it resumes in, children,
// stopping, the end of a component's routines, and faults.
#include "platform/calls/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/calls/routine_scheduler.h"
#include "probe.h"

namespace sc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string FrameOf(Scene& scene) { return std::to_string(scene.time().frameCount); }

// The tag and the wait are taken by value because the routine outlives the call that made it: a
// reference to a temporary string would dangle at the resume. The log is a reference, so the
// caller's log must live for as long as the routine can still run.
Routine Marks(CallLog& log, std::string tag, WaitAwaiter wait) {
  log.push_back(tag + " start");
  co_await wait;
  log.push_back(tag + " resume");
}

// The frame number in the note is the measurement: the callers compare it with the first frame in
// which the game time passed since the start reaches the wait.
Routine WaitThenNote(Scene& scene, CallLog& log, double seconds) {
  co_await Wait(seconds);
  log.push_back("woke in frame " + FrameOf(scene));
}

// Counts once inside StartCoroutine and once per resume, so after n frames the count is n + 1. The
// tests below read their expected numbers that way; for example, 10 frames give 11.
Routine Counter(int& count) {
  for (;;) {
    ++count;
    co_await NextFrame();
  }
}

// Started in frame 0 with frames of 0.1 s, it passes its middle in frame 1 at 0.1 s. Its 0.15 s
// run from there to 0.25 s, which is first reached in frame 3, at 0.3 s.
Routine Child(Scene& scene, CallLog& log) {
  log.push_back("child start " + FrameOf(scene));
  co_await NextFrame();
  log.push_back("child middle " + FrameOf(scene));
  co_await Wait(0.15);
  log.push_back("child end " + FrameOf(scene));
}

Routine Wait100(CallLog& log) {
  co_await Wait(100);
  log.push_back("woke after 100 s");
}

// The co_return is what makes this a coroutine, since the body has no co_await. It ends inside the
// start, so it takes up no frame.
Routine Quick(CallLog& log) {
  log.push_back("quick");
  co_return;
}

Routine Parent(Scene& scene, CallLog& log) {
  log.push_back("parent start " + FrameOf(scene));
  co_await Child(scene, log);
  log.push_back("parent after child " + FrameOf(scene));
  co_await Quick(log);
  log.push_back("parent end " + FrameOf(scene));
}

// The note after PokeOther must not appear in the log: the fault leaves the body at that call.
Routine PokeNextFrame(Probe& p) {
  co_await NextFrame();
  p.PokeOther();
  p.Note("after the fault");
}

// Switching the object off does not cut the body short at that line. It runs on to its next
// co_await and is dropped there, so the first note appears and the second does not.
Routine SwitchOffThenWait(Probe& p) {
  p.gameObject().SetActive(false);
  p.Note("still running");
  co_await NextFrame();
  p.Note("never");
}

Routine BreakNextFrame() {
  co_await NextFrame();
  throw std::logic_error("the program broke");
}

// Lives as a local in a routine's body, so its destructor runs when the coroutine frame is
// destroyed. That tells a freed routine from one that is merely no longer resumed.
struct SetOnEnd {
  bool& ended;
  ~SetOnEnd() { ended = true; }
};

// The loop has no exit, so the flag can be set only by destroying the suspended frame from
// outside.
Routine HoldUntilStopped(bool& ended) {
  SetOnEnd onEnd{ended};
  for (;;) co_await NextFrame();
}

// The probe is a reference into w, so w must be declared, and thereby built, before it. The log is
// declared last and goes first at teardown, so a routine still alive then must not write to it
// from a destructor.
class RoutineTest : public ::testing::Test {
 protected:
  // With frames of 0.1 s, a fixed step of 10 s comes up only after about a hundred frames, which
  // keeps FixedUpdate out of the short logs compared here.
  explicit RoutineTest(SceneSettings settings = {.fixedTimestep = 10})
      : w(settings), probe(w.Make("Mill")) {
    // Begin brings Awake and OnEnable, and the Take after it drops them from the log. Start is
    // still to come, in the first frame a test runs.
    w.world.Begin();
    w.Take();
  }
  void Frames(int n, double dt = 0.1) { w.world.Step(n, dt); }
  Scene& scene() { return w.scene(); }
  ProbeWorld w;
  Probe& probe;
  CallLog log;
};

// The first mark is in the log before any frame has run, so StartCoroutine itself runs the body up
// to its wait. A routine that reaches its end leaves the scheduler's books.
TEST_F(RoutineTest, ARoutineRunsAtOnceUpToItsFirstWait) {
  probe.StartCoroutine(Marks(log, "mill", NextFrame()));
  EXPECT_THAT(log, ElementsAre("mill start"));
  Frames(1);
  EXPECT_THAT(log, ElementsAre("mill start", "mill resume"));
  EXPECT_EQ(scene().routines().size(), 0u);
}

// A wait is measured in scaled time from the routine's start. At scale 0.5 a frame of 0.1 s gives
// 0.05 s, so 0.25 s takes 5 frames; at scale 2 a frame of 0.02 s gives 0.04 s, so 1 s takes 25. A
// wait of zero, below zero or NaN still lasts until the next frame.
TEST_F(RoutineTest, WaitsCountGameTime) {
  struct Row {
    double dt, timeScale, seconds;
    // Frames run before the routine starts. With 3 of them, a wait of 0.25 s ends in frame 3 + 3 =
    // 6, which shows that it does not count from the scene's beginning.
    int framesBefore;
    const char* woke;
  } rows[] = {
      {0.1, 1, 0.25, 0, "woke in frame 3"},  {0.1, 1, 0.3, 0, "woke in frame 3"},
      {0.1, 0.5, 0.25, 0, "woke in frame 5"}, {0.1, 1, 0, 0, "woke in frame 1"},
      {0.02, 2, 1, 0, "woke in frame 25"},   {0.1, 1, 0.25, 3, "woke in frame 6"},
      {0.1, 1, -1, 2, "woke in frame 3"},    {0.1, 1, std::nan(""), 0, "woke in frame 1"},
      {0.1, 1, std::nan(""), 2, "woke in frame 3"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.seconds << " s at scale " << row.timeScale);
    // Each row has its own world, so that frame numbers start from 0 and no time scale carries
    // over.
    ProbeWorld world({.fixedTimestep = 10});
    Probe& p = world.Make("Mill");
    world.scene().time().timeScale = row.timeScale;
    world.world.Step(row.framesBefore, row.dt);
    CallLog woke;
    p.StartCoroutine(WaitThenNote(world.scene(), woke, row.seconds));
    // The bound turns a wait that never ends into a failed row instead of a hang; the longest row
    // needs 25 frames.
    for (int i = 0; i < 40 && woke.empty(); ++i) world.world.Step(1, row.dt);
    EXPECT_THAT(woke, ElementsAre(row.woke));
  }
}

// The counter runs once at its start and in each of the 10 paused frames, giving 11, while the
// sleeper gets no time at all. The first frame at scale 1 adds 0.1 s, just what it asked for, and
// is numbered 11 because paused frames count too.
TEST_F(RoutineTest, PausedGameTimeHoldsWaitsButNotFrames) {
  scene().time().timeScale = 0;
  probe.StartCoroutine(WaitThenNote(scene(), log, 0.1));
  int frames = 0;
  probe.StartCoroutine(Counter(frames));
  Frames(10);
  EXPECT_THAT(log, IsEmpty());
  EXPECT_EQ(frames, 11);
  scene().time().timeScale = 1;
  Frames(1);
  EXPECT_THAT(log, ElementsAre("woke in frame 11"));
}

// All four waits begin in the Update of frame 1. The end-of-frame wait resumes after that frame's
// LateUpdate, the fixed-step wait after the FixedUpdate of frame 2, and the other two between
// Update and LateUpdate of frame 2. The routine phase of frame 1 itself, which follows that
// Update, must leave them alone.
TEST(Routines, EachWaitResumesInItsPhase) {
  ProbeWorld w;  // fixed step 0.02, one per frame of 0.02
  Probe& mill = w.Make("Mill");
  mill.hook = [&](Probe& self, std::string_view call) {
    // The hook sees every call of the probe, so without the frame check the Update of frame 2
    // would start four more routines and spoil the log.
    if (call != "Update" || self.scene().time().frameCount != 1) return;
    self.StartCoroutine(Marks(w.log, "frame", NextFrame()));
    self.StartCoroutine(Marks(w.log, "end", EndOfFrame()));
    self.StartCoroutine(Marks(w.log, "fixed", NextFixedStep()));
    self.StartCoroutine(Marks(w.log, "wait", Wait(0.02)));
  };
  w.world.Step(2, 0.02);
  EXPECT_THAT(w.Take(),
              ElementsAre("Mill.Awake", "Mill.OnEnable", "Mill.Start", "Mill.FixedUpdate",
                          "Mill.Update", "frame start", "end start", "fixed start", "wait start",
                          "Mill.LateUpdate", "end resume", "Mill.FixedUpdate", "fixed resume",
                          "Mill.Update", "frame resume", "wait resume", "Mill.LateUpdate"));
}

// Unlike NextFrame, which skips the frame it begins in, this wait ends within the step that began
// it: the resume comes before the second FixedUpdate.
TEST(Routines, AFixedStepWaitStartedInAFixedStepResumesAfterThatStepsPhysics) {
  ProbeWorld w;
  Probe& mill = w.Make("Mill");
  bool started = false;  // both fixed steps belong to frame 1: start in the first only
  mill.hook = [&](Probe& self, std::string_view call) {
    if (call != "FixedUpdate" || started) return;
    started = true;
    self.StartCoroutine(Marks(w.log, "fixed", NextFixedStep()));
  };
  w.world.Begin();
  w.Take();
  w.world.Step(1, 0.04);  // two fixed steps in one frame
  EXPECT_THAT(w.Take(), ElementsAre("Mill.Start", "Mill.FixedUpdate", "fixed start", "fixed resume",
                                    "Mill.FixedUpdate", "Mill.Update", "Mill.LateUpdate"));
}

// The parent goes on in the same frame in which its child ends, and awaiting a routine that ends
// at once costs no frame, so everything from the child's end to the parent's end falls in frame 3.
TEST_F(RoutineTest, AParentWaitsForTheRoutineItAwaits) {
  probe.StartCoroutine(Parent(scene(), log));
  Frames(4);
  EXPECT_THAT(log, ElementsAre("parent start 0", "child start 0", "child middle 1", "child end 3",
                               "parent after child 3", "quick", "parent end 3"));
  EXPECT_EQ(scene().routines().size(), 0u);
}

// The first counter stops at 1 + 2 = 3 while the second reaches 1 + 4 = 5. The third belongs to
// another component, so StopAllCoroutines on the probe leaves it running to 1 + 2 = 3.
TEST_F(RoutineTest, StoppingOneOrAll) {
  int a = 0, b = 0, c = 0;
  RoutineId first = probe.StartCoroutine(Counter(a));
  RoutineId second = probe.StartCoroutine(Counter(b));
  Frames(2);
  probe.StopCoroutine(first);
  EXPECT_FALSE(scene().routines().IsRunning(first));
  EXPECT_TRUE(scene().routines().IsRunning(second));
  Frames(2);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  Probe& other = w.Make("Other");
  other.StartCoroutine(Counter(c));
  probe.StopAllCoroutines();
  Frames(2);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(c, 3);
  probe.StopCoroutine(first);  // stopping twice, or a routine that ended, is harmless
  probe.StopCoroutine(12345);
}

// Routines 0, 3 and 6 are stopped after one frame and stay at 2; the others run a second frame and
// reach 3. The last loop stops all nine in reverse order, three of them for the second time.
TEST_F(RoutineTest, EachRoutineIsFoundByItsIdWhileOthersEndAndAreStopped) {
  int counts[9] = {};
  std::vector<RoutineId> ids;
  for (int& count : counts) {
    ids.push_back(probe.StartCoroutine(Counter(count)));
    probe.StartCoroutine(Quick(log));  // ends at once and leaves a gap in the ids
  }
  Frames(1);
  for (size_t i = 0; i < ids.size(); i += 3) probe.StopCoroutine(ids[i]);
  Frames(1);
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(scene().routines().IsRunning(ids[i]), i % 3 != 0) << "routine " << i;
    EXPECT_EQ(counts[i], i % 3 != 0 ? 3 : 2) << "routine " << i;
  }
  for (auto id = ids.rbegin(); id != ids.rend(); ++id) probe.StopCoroutine(*id);
  EXPECT_EQ(scene().routines().size(), 0u);
  EXPECT_FALSE(scene().routines().IsRunning(ids[4]));
}

// Starts, stops, owners stopping all theirs and owners destroyed (their slots taken again by
// new ones), over many frames, checked against a plain list: each routine counts the frames it
// runs, those due in a frame resume in start order, and a stopped one is freed by the frame's end.
TEST_F(RoutineTest, ManyRoutinesAmongManyOwnersRunAsAPlainListSays) {
  // The model's view of one routine. The expected count begins at 1 because the body runs once
  // inside StartCoroutine; count and freed are written by the routine itself through references.
  struct Tracked {
    Probe* owner;
    int count = 0, expected = 1;
    bool running = true, endsThisFrame = false, freed = false;
    RoutineId id = 0;
  };
  // The tag is the routine's index in the list, which grows with each start, so a sorted list of
  // tags means that the routines resumed in start order.
  auto counter = [](int& count, std::vector<size_t>& order, size_t tag, bool& freed) -> Routine {
    SetOnEnd onEnd{freed};
    for (;;) {
      ++count;
      order.push_back(tag);
      co_await NextFrame();
    }
  };
  // A fixed seed with a plain remainder gives the same run with every standard library; the
  // results of the library's distributions may differ between them.
  std::mt19937 random(11);
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  std::vector<Probe*> owners;
  for (int i = 0; i < 5; ++i) owners.push_back(&w.Make("Owner"));
  std::deque<Tracked> all;  // the counters stay where they are as the list grows
  std::vector<size_t> order;
  for (int frame = 0; frame < 300; ++frame) {
    for (int step = 0; step < 4; ++step) {
      switch (pick(6)) {
        case 0:
        case 1: {
          Tracked& t = all.emplace_back(Tracked{owners[pick(owners.size())]});
          t.id = t.owner->StartCoroutine(counter(t.count, order, all.size() - 1, t.freed));
          t.owner->StartCoroutine(Quick(log));  // ends at once: a gap in the ids
          break;
        }
        case 2:
          if (!all.empty()) {
            Tracked& t = all[pick(all.size())];  // its owner may be gone
            scene().routines().Stop(t.id);
            t.running = t.endsThisFrame = false;
          }
          break;
        case 3: {
          // The pick is among living owners only, since a destroyed one is replaced in the list at
          // once.
          Probe* owner = owners[pick(owners.size())];
          owner->StopAllCoroutines();
          for (Tracked& t : all) {
            if (t.owner == owner) t.running = t.endsThisFrame = false;
          }
          break;
        }
        case 4: {  // goes at the frame's end, after its routines ran once more
          size_t k = pick(owners.size());
          scene().Destroy(owners[k]->gameObject());
          for (Tracked& t : all) {
            // These routines still run in the coming frame, so they are only marked here. A later
            // step of the same frame may yet stop one by its id, which clears the mark.
            if (t.owner == owners[k] && t.running) t.endsThisFrame = true;
          }
          owners[k] = &w.Make("Owner");
          break;
        }
        default:
          break;
      }
    }
    // Each start has already pushed its tag, so the list is emptied to hold only the resumes of
    // this frame.
    order.clear();
    Frames(1);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "frame " << frame;
    size_t running = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      Tracked& t = all[i];
      // The count goes up before the end is noted, because a routine whose owner was destroyed
      // runs once more in that frame.
      if (t.running) ++t.expected;
      if (t.endsThisFrame) t.running = t.endsThisFrame = false;
      ASSERT_EQ(t.count, t.expected) << "routine " << i << " in frame " << frame;
      ASSERT_EQ(scene().routines().IsRunning(t.id), t.running) << "routine " << i;
      ASSERT_EQ(t.freed, !t.running) << "routine " << i << ": a stopped one is freed by now";
      running += t.running;
    }
    ASSERT_EQ(scene().routines().size(), running) << "frame " << frame;
  }
  // The counters' flags live in this body: what still runs must go before they do.
  for (Probe* owner : owners) owner->StopAllCoroutines();
  for (const Tracked& t : all) ASSERT_TRUE(t.freed);
}

// One frame of 0.3 s makes all the waits due together, and they resume in start order, not by due
// time: a (0.25) comes before b (0.05). The second waits begin at 0.3 s, so b is due at 0.35, c at
// 0.45 and a at 0.55, which are reached at 0.4, 0.5 and 0.6 s.
TEST_F(RoutineTest, RoutinesDueInOneFrameResumeInStartOrderWhateverTheirWaits) {
  auto sleeper = [](CallLog& out, std::string tag, double seconds) -> Routine {
    co_await Wait(seconds);
    out.push_back(tag);
    co_await Wait(seconds);
    out.push_back(tag + " again");
  };
  probe.StartCoroutine(sleeper(log, "a", 0.25));
  RoutineId stopped = probe.StartCoroutine(sleeper(log, "stopped", 0.05));
  probe.StartCoroutine(Marks(log, "frame", NextFrame()));
  probe.StartCoroutine(sleeper(log, "b", 0.05));
  probe.StartCoroutine(sleeper(log, "c", 0.15));
  probe.StopCoroutine(stopped);
  Frames(1, 0.3);
  EXPECT_THAT(log, ElementsAre("frame start", "a", "frame resume", "b", "c"));
  log.clear();
  Frames(1, 0.1);  // b is due again (0.05 later), a and c not yet
  EXPECT_THAT(log, ElementsAre("b again"));
  Frames(1, 0.1);
  EXPECT_THAT(log, ElementsAre("b again", "c again"));
  Frames(1, 0.1);
  EXPECT_THAT(log, ElementsAre("b again", "c again", "a again"));
  EXPECT_EQ(scene().routines().size(), 0u);
}

TEST_F(RoutineTest, SleepersStoppedBeforeTheirTimeNeverWakeAndTheRestWakeOnTime) {
  auto sleeper = [](CallLog& out, std::string tag, double seconds) -> Routine {
    co_await Wait(seconds);
    out.push_back(tag);
  };
  RoutineId victim = 0;
  // Takes the id by reference because the victim is started after the killer. That order matters:
  // the older routine resumes first and so stops the other before its turn in the same frame.
  auto killer = [](Probe& p, RoutineId& id) -> Routine {
    co_await Wait(0.05);
    p.StopCoroutine(id);  // due in this same frame, after the killer
  };
  probe.StartCoroutine(killer(probe, victim));
  victim = probe.StartCoroutine(sleeper(log, "victim", 0.05));
  // Leaves 120 stopped sleepers behind with times far beyond the keeper's. The keeper must still
  // wake in the first frame past 0.35 s, the fourth.
  for (int round = 0; round < 3; ++round) {
    std::vector<RoutineId> longSleeps;
    for (int i = 0; i < 40; ++i) longSleeps.push_back(probe.StartCoroutine(Wait100(log)));
    for (RoutineId id : longSleeps) probe.StopCoroutine(id);
  }
  probe.StartCoroutine(sleeper(log, "keeper", 0.35));
  Frames(3);
  EXPECT_THAT(log, IsEmpty());
  Frames(1);
  EXPECT_THAT(log, ElementsAre("keeper"));
  EXPECT_EQ(scene().routines().size(), 0u);
}

// NaN compares false with every number, so it has no place in an order by due time. Here it acts
// like a negative wait: the four odd ones wake in frame 1 in start order, and the rest at their
// own times, such as 0.35 s in frame 4.
TEST_F(RoutineTest, NaNAndNegativeWaitsAmongSleepersLeaveTheOthersInTheirOrder) {
  auto sleeper = [](Scene& scene, CallLog& out, std::string tag, double seconds) -> Routine {
    co_await Wait(seconds);
    out.push_back(tag + " " + FrameOf(scene));
  };
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  struct Row {
    const char* tag;
    double seconds;
  } rows[] = {{"c", 0.35},    {"nan1", nan}, {"a", 0.15},    {"neg", -2},   {"b", 0.25},
              {"nan2", -nan}, {"d", 0.45},   {"-inf", -inf}, {"never", inf}};
  for (const Row& row : rows) probe.StartCoroutine(sleeper(scene(), log, row.tag, row.seconds));
  Frames(6);
  EXPECT_THAT(log, ElementsAre("nan1 1", "neg 1", "nan2 1", "-inf 1", "a 2", "b 3", "c 4", "d 5"));
  EXPECT_EQ(scene().routines().size(), 1u);  // the one that waits for ever
}

// The stopper is older and resumes first in frame 1, so the counter keeps only the 1 from its
// start, although it was due in that very phase.
TEST_F(RoutineTest, ARoutineMayStopAnotherThatIsDueInTheSamePhase) {
  int count = 0;
  RoutineId victim = 0;
  auto stopper = [](Probe& p, RoutineId& id) -> Routine {
    co_await NextFrame();
    p.StopCoroutine(id);
  };
  probe.StartCoroutine(stopper(probe, victim));
  victim = probe.StartCoroutine(Counter(count));
  Frames(3);
  EXPECT_EQ(count, 1);
}

// The mill's count is 1 + 5 frames = 6. The cart's stops at 2, as switching its parent off takes
// effect at once, and switching it on again revives nothing. The barn's reaches 3, as a destroyed
// object's routines run through that frame.
TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectEndsItsRoutines) {
  GameObject& yard = w.world.Object("Yard");
  Probe& cart = w.Make("Cart", &yard);
  Probe& barn = w.Make("Barn");
  int millCount = 0, cartCount = 0, barnCount = 0;
  probe.StartCoroutine(Counter(millCount));
  cart.StartCoroutine(Counter(cartCount));
  barn.StartCoroutine(Counter(barnCount));
  Frames(1);
  probe.SetEnabled(false);  // a disabled component keeps its routines
  yard.SetActive(false);    // the parent going off ends the child's
  scene().Destroy(barn.gameObject());
  Frames(1);  // the destroy lands at the end of this frame
  yard.SetActive(true);
  Frames(3);
  EXPECT_EQ(millCount, 6);
  EXPECT_EQ(cartCount, 2);
  EXPECT_EQ(barnCount, 3);
  EXPECT_EQ(scene().routines().size(), 1u);
}

// The object is on again before the first frame, yet the second note never comes: having been
// switched off ended the routine for good, whatever the object's state when the wait would have
// been over.
TEST_F(RoutineTest, ARoutineThatSwitchesOffItsObjectEndsAtItsNextWait) {
  probe.StartCoroutine(SwitchOffThenWait(probe));
  probe.gameObject().SetActive(true);
  Frames(2);
  EXPECT_THAT(w.Take(), ElementsAre("Mill.OnDisable", "Mill.still running", "Mill.OnEnable",
                                    "Mill.Start", "Mill.Update", "Mill.LateUpdate", "Mill.Update",
                                    "Mill.LateUpdate"));
  EXPECT_EQ(scene().routines().size(), 0u);
}

// The fault record names the object, component and field concerned and the frame it happened in.
// The counter, started later and due in the same phase, still runs in all three frames: 1 + 3 = 4.
TEST_F(RoutineTest, AFaultEndsOnlyTheRoutineItHappensIn) {
  int count = 0;
  probe.StartCoroutine(PokeNextFrame(probe));
  probe.StartCoroutine(Counter(count));
  Frames(3);
  EXPECT_EQ(count, 4);
  ASSERT_EQ(w.world.faults.size(), 1u) << w.world.FaultText();
  const FaultRecord& f = w.world.faults[0];
  EXPECT_EQ(f.message, "reference is not set");
  EXPECT_EQ(f.object, "Mill");
  EXPECT_EQ(f.component, "Probe");
  EXPECT_EQ(f.field, "other");
  EXPECT_EQ(f.frame, 1);
  for (const std::string& line : w.Take()) EXPECT_NE(line, "Mill.after the fault");
}

// The program's own error is no scene fault: it goes on up unreported, and the routines left
// behind are still looked after (a stopped one's frame goes at once).
TEST_F(RoutineTest, AnErrorThatIsNoSceneFaultGoesOnUp) {
  bool ended = false;
  probe.StartCoroutine(BreakNextFrame());
  probe.StartCoroutine(HoldUntilStopped(ended));
  EXPECT_THROW(Frames(1), std::logic_error);
  EXPECT_TRUE(w.world.faults.empty()) << w.world.FaultText();
  EXPECT_EQ(scene().routines().size(), 1u);
  probe.StopAllCoroutines();
  EXPECT_TRUE(ended);
  EXPECT_EQ(scene().routines().size(), 0u);
}

// In frame 1 the starter starts inner 1, and then inner 0 resumes. Inner 1 waits until frame 2,
// because a NextFrame begun during the routine phase is not met in that same phase.
TEST_F(RoutineTest, ARoutineMayStartRoutines) {
  auto starter = [](Probe& p, CallLog& log) -> Routine {
    for (int i = 0; i < 3; ++i) {
      p.StartCoroutine(Marks(log, "inner " + std::to_string(i), NextFrame()));
      co_await NextFrame();
    }
  };
  probe.StartCoroutine(starter(probe, log));
  Frames(4);
  // The starter is older, so it resumes first in each frame.
  EXPECT_THAT(log, ElementsAre("inner 0 start", "inner 1 start", "inner 0 resume", "inner 2 start",
                               "inner 1 resume", "inner 2 resume"));
}

// Destroying the scene frees suspended routines without resuming them, so the counter stays at 1.
// The parent is suspended inside its child at that moment, which covers a nested wait as well.
TEST_F(RoutineTest, EndingTheSceneEndsEveryRoutine) {
  int count = 0;
  probe.StartCoroutine(Counter(count));
  probe.StartCoroutine(Parent(scene(), log));
  w.world.scene.reset();
  EXPECT_EQ(count, 1);
}

// A loop over children that end at once never waits: it is cut, the rest of the frame runs.
Routine SpinOverQuickChildren(CallLog& log, int& rounds) {
  for (;;) {
    ++rounds;
    co_await Quick(log);
  }
}

// The nested start comes before the wait, so each level is still inside its own StartCoroutine
// when the next begins, and the depth counts the bodies entered.
Routine StartsItselfAtOnce(Probe& p, int& depth) {
  ++depth;
  p.StartCoroutine(StartsItselfAtOnce(p, depth));
  co_await NextFrame();
}

// Each spinning routine is cut inside its own StartCoroutine call, before any frame runs, and
// drops out of the books. The second one breaks the same rule, yet the fault list still holds a
// single entry.
TEST_F(RoutineTest, ARoutineThatNeverWaitsIsStoppedAndReportedOnce) {
  int rounds = 0, count = 0;
  probe.StartCoroutine(Counter(count));
  probe.StartCoroutine(SpinOverQuickChildren(log, rounds));
  EXPECT_EQ(rounds, RoutineScheduler::kMaxStepsWithoutWaiting / 2);  // two steps a round
  EXPECT_EQ(scene().routines().size(), 1u);
  probe.StartCoroutine(SpinOverQuickChildren(log, rounds));
  Frames(2);
  EXPECT_EQ(count, 3);  // the others go on
  ASSERT_EQ(w.world.faults.size(), 1u) << w.world.FaultText();
  EXPECT_EQ(w.world.faults[0].component, "Probe");
  EXPECT_THAT(w.world.faults[0].message, ::testing::HasSubstr("without waiting"));
}

// A refused start returns id 0, which no running routine has here: the ids given out begin at 1.
// The two refusals make one fault, and its object is empty because the limit belongs to the scene
// and not to the probe.
TEST_F(RoutineTest, StartsPastTheLiveLimitAreRefusedWithOneFaultOfTheScene) {
  scene().routines().SetLiveLimit(3);
  int count = 0;
  std::vector<RoutineId> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(probe.StartCoroutine(Counter(count)));
  EXPECT_THAT(ids, ElementsAre(1u, 2u, 3u, 0u, 0u));
  EXPECT_EQ(scene().routines().size(), 3u);
  w.world.Collect();
  ASSERT_EQ(w.world.faults.size(), 1u) << w.world.FaultText();
  EXPECT_EQ(w.world.faults[0].object, "");
  EXPECT_THAT(w.world.faults[0].message, ::testing::HasSubstr("most routines"));
  // One that ends makes room again.
  scene().routines().Stop(ids[0]);
  // One routine was stopped, so there is room for exactly one start; the next is refused again and
  // adds no second fault.
  EXPECT_NE(probe.StartCoroutine(Counter(count)), 0u);
  EXPECT_EQ(probe.StartCoroutine(Counter(count)), 0u);
  Frames(1);
  EXPECT_EQ(w.world.faults.size(), 1u) << w.world.FaultText();
}

// The depth goes up before the nested start, so it counts the innermost routine as well, while the
// refused start never enters a body. The depth therefore equals the limit, and one routine fewer
// is left waiting.
TEST_F(RoutineTest, RoutinesStartingRoutinesAtOnceStopAtTheirDepth) {
  int depth = 0;
  probe.StartCoroutine(StartsItselfAtOnce(probe, depth));
  EXPECT_EQ(depth, Scene::kMaxNesting);
  // The innermost one's own start was refused, which ends it with the fault; the rest wait.
  EXPECT_EQ(scene().routines().size(), static_cast<size_t>(depth - 1));
  w.world.Collect();
  ASSERT_EQ(w.world.faults.size(), 1u) << w.world.FaultText();
  EXPECT_THAT(w.world.faults[0].message, ::testing::HasSubstr("nest past"));
  // Each remaining routine has only its NextFrame left, so a single frame ends them all.
  Frames(1);
  EXPECT_EQ(scene().routines().size(), 0u);
}

}  // namespace
}  // namespace sc::test
