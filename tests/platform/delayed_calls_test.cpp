// Delayed calls by operation name: when they run, in what order, cancelling, inactive
// targets, and names that do not lead to an operation without arguments.
#include "platform/calls/delayed_calls.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "probe.h"

namespace sc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class DelayedCallTest : public ::testing::Test {
 protected:
  // The fixed step of 10 s is longer than a test here runs, so no fixed update falls among the
  // calls that are compared whole.
  DelayedCallTest() : w({.fixedTimestep = 10}), mill(w.Make("Mill")), barn(w.Make("Barn")) {
    w.world.Begin();
    w.world.Step(1, 0.1);
    w.Take();
    // From here on only the calls are written down.
    mill.log = barn.log = &calls;
  }
  void Frames(int n, double dt = 0.1) { w.world.Step(n, dt); }
  // The calls alone, without the frame steps around them.
  CallLog Calls() const {
    CallLog out;
    for (const std::string& c : calls) {
      // Both endings are needed: "Mill.LateUpdate" does not end with ".Update", because the dot
      // stands before "Late".
      if (!c.ends_with(".Update") && !c.ends_with(".LateUpdate")) out.push_back(c);
    }
    return out;
  }

  // The world stands before the two references, since members are initialised in the order they
  // are declared and both probes are made by it.
  ProbeWorld w;
  Probe& mill;
  Probe& barn;
  CallLog calls;
};

TEST_F(DelayedCallTest, ACallRunsInTheFirstDelayedCallPhaseItsTimeHasCome) {
  mill.Invoke("Ping", 0.4);  // due at 0.5 s
  EXPECT_TRUE(mill.IsInvoking("Ping"));
  EXPECT_FALSE(mill.IsInvoking("Pong"));
  EXPECT_FALSE(barn.IsInvoking("Ping"));
  // Three frames bring the clock from 0.1 to 0.4 s, one frame short of the due time.
  Frames(3);
  for (const std::string& c : calls) EXPECT_NE(c, "Mill.Ping");
  calls.clear();
  Frames(1);
  // The whole log is compared here, to pin the phase between the last Update and the first
  // LateUpdate.
  EXPECT_THAT(calls, ElementsAre("Mill.Update", "Barn.Update", "Mill.Ping", "Mill.LateUpdate",
                                 "Barn.LateUpdate"));
  EXPECT_FALSE(mill.IsInvoking("Ping"));
}

TEST_F(DelayedCallTest, ADueCallRunsAfterUpdateEvenWithNoDelay) {
  mill.hook = [](Probe& self, std::string_view call) {
    // Scheduled in the middle of Update, the call is due at once, yet it waits until Barn has had
    // its Update too.
    if (call == "Update") self.Invoke("Pong", 0);
  };
  Frames(1);
  mill.hook = nullptr;
  EXPECT_THAT(calls, ElementsAre("Mill.Update", "Barn.Update", "Mill.Pong", "Mill.LateUpdate",
                                 "Barn.LateUpdate"));
}

TEST_F(DelayedCallTest, CallsRunByDueTimeThenByScheduling) {
  mill.Invoke("Pong", 0.3);
  barn.Invoke("Ping", 0.2);
  mill.Invoke("Ping", 0.2);
  barn.Invoke("Ping", 0.2);  // the same call twice runs twice
  barn.Invoke("Pong", 0.1);
  // One long frame takes the clock from 0.1 to 0.6 s, past every due time (0.2, 0.3 three times,
  // 0.4), so the order comes from the queue and not from the frames.
  Frames(1, 0.5);
  EXPECT_THAT(Calls(),
              ElementsAre("Barn.Pong", "Barn.Ping", "Mill.Ping", "Barn.Ping", "Mill.Pong"));
}

TEST_F(DelayedCallTest, CancelledCallsDoNotRun) {
  mill.Invoke("Ping", 0.1);
  mill.Invoke("Pong", 0.1);
  mill.CancelInvoke("Ping");
  barn.Invoke("Ping", 0.1);
  barn.Invoke("Pong", 0.1);
  barn.CancelInvoke();
  EXPECT_FALSE(barn.IsInvoking("Ping"));
  Frames(1);
  EXPECT_THAT(Calls(), ElementsAre("Mill.Pong"));

  // A call may cancel one that is due later in the same phase.
  calls.clear();
  // The clock is at 0.2 s, so Mill.Ping is due at 0.25 and both of Barn's calls at 0.3, all within
  // the next frame. Barn.Pong was scheduled before Barn.Ping and would run between the two Pings
  // if the cancel came too late.
  mill.hook = [&](Probe&, std::string_view call) {
    if (call == "Ping") barn.CancelInvoke("Pong");
  };
  mill.Invoke("Ping", 0.05);
  barn.Invoke("Pong", 0.1);
  barn.Invoke("Ping", 0.1);
  Frames(1);
  EXPECT_THAT(Calls(), ElementsAre("Mill.Ping", "Barn.Ping"));
}

TEST_F(DelayedCallTest, CallsStillReachInactiveObjectsAndDisabledComponents) {
  mill.Invoke("Ping", 0.1);
  barn.Invoke("Ping", 0.1);
  mill.gameObject().SetActive(false);
  barn.SetEnabled(false);
  // Switching off writes OnDisable lines, which Calls() does not filter out.
  calls.clear();
  Frames(1);
  EXPECT_THAT(Calls(), ElementsAre("Mill.Ping", "Barn.Ping"));
}

TEST_F(DelayedCallTest, ADestroyedComponentTakesItsCallsWithIt) {
  mill.Invoke("Ping", 0.2);
  w.scene().Destroy(mill);
  Frames(3);
  for (const std::string& c : calls) EXPECT_NE(c, "Mill.Ping");
  // The queue itself must be empty: a call that was merely skipped when due would pass the check
  // above.
  EXPECT_EQ(w.scene().delayedCalls().size(), 0u);
  EXPECT_TRUE(w.world.faults.empty()) << w.world.FaultText();
}

// Each name is scheduled twice and gives one fault. The list of faults is emptied for each row, so
// a report about one name must not silence the next. Barn.Pong, queued behind the first bad call,
// shows that the phase goes on.
TEST_F(DelayedCallTest, ANameWithoutAnOperationIsAFaultReportedOnce) {
  struct Row {
    // "ping" differs from a working name in case alone, so names must match exactly.
    const char* name;
  } rows[] = {{"Grow"}, {"Take"}, {"ping"}, {""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    w.world.faults.clear();
    mill.Invoke(row.name, 0);
    mill.Invoke(row.name, 0.1);
    barn.Invoke("Pong", 0);
    calls.clear();
    Frames(2);
    ASSERT_EQ(w.world.faults.size(), 1u) << w.world.FaultText();
    EXPECT_EQ(w.world.faults[0].object, "Mill");
    EXPECT_EQ(w.world.faults[0].component, "Probe");
    EXPECT_THAT(w.world.faults[0].message, HasSubstr("\"" + std::string(row.name) + "\""));
    EXPECT_THAT(calls, ::testing::Contains("Barn.Pong"));
  }
}

TEST_F(DelayedCallTest, AFaultInsideACallIsReportedAndTheNextCallRuns) {
  mill.Invoke("PokeOther", 0);
  // Due at the same time as the faulting call but scheduled after it, so it runs once the fault
  // has been caught.
  barn.Invoke("Ping", 0);
  calls.clear();
  Frames(1);
  ASSERT_EQ(w.world.faults.size(), 1u);
  EXPECT_EQ(w.world.faults[0].field, "other");
  EXPECT_THAT(calls, ::testing::Contains("Barn.Ping"));
}

// Pong is already due when Ping schedules it, but the phase does not take it up. Otherwise a call
// that scheduled itself again with no delay would keep the phase from ending.
TEST_F(DelayedCallTest, ACallScheduledDuringThePhaseWaitsForTheNextOne) {
  mill.hook = [](Probe& self, std::string_view call) {
    if (call == "Ping") self.Invoke("Pong", 0);
  };
  mill.Invoke("Ping", 0);
  Frames(1);
  EXPECT_THAT(Calls(), ElementsAre("Mill.Ping"));
  Frames(1);
  EXPECT_THAT(Calls(), ElementsAre("Mill.Ping", "Mill.Pong"));
}

// Many owners scheduling, cancelling and calling each other, against a plain list kept beside
// them: every call runs when and in the order the list says, whatever the heap and the owner
// index do with cancelled places meanwhile.
TEST(DelayedCallModel, ManyOwnersScheduleAndCancelAsAPlainListWould) {
  struct Planned {
    int owner;
    std::string op;
    double due;
    // Counts up with each scheduling and settles the order of calls with equal due times.
    uint64_t order;
  };
  constexpr int kOwners = 12;
  const char* kOps[] = {"Ping", "Pong"};
  // Fixed seeds make a failing run repeatable, and the trace names the seed.
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    ProbeWorld w({.fixedTimestep = 10});
    std::vector<Probe*> owners;
    for (int i = 0; i < kOwners; ++i) owners.push_back(&w.Make("P" + std::to_string(i)));
    w.world.Begin();
    w.world.Step(1, 0.1);
    CallLog ran;
    for (Probe* p : owners) p->log = &ran;
    std::vector<Planned> plan;
    uint64_t order = 0;
    Random dice(seed);
    double now = w.scene().time().time;
    for (int frame = 0; frame < 200; ++frame) {
      for (int k = dice.Range(0, 6); k > 0; --k) {
        int owner = dice.Range(0, kOwners);
        const char* op = kOps[dice.Range(0, 2)];
        // Two of the five values cancel and the other three schedule, so calls pile up enough for
        // cancels to find something.
        switch (dice.Range(0, 5)) {
          case 0:
            owners[static_cast<size_t>(owner)]->CancelInvoke();
            std::erase_if(plan, [&](const Planned& p) { return p.owner == owner; });
            break;
          case 1:
            owners[static_cast<size_t>(owner)]->CancelInvoke(op);
            std::erase_if(plan, [&](const Planned& p) { return p.owner == owner && p.op == op; });
            break;
          default: {
            // Delays are multiples of the 0.05 s frame, from 0 to 0.95, so many calls share a due
            // time and many fall right on a frame's time.
            double delay = 0.05 * dice.Range(0, 20);
            owners[static_cast<size_t>(owner)]->Invoke(op, delay);
            plan.push_back({owner, op, now + delay, order++});
          }
        }
      }
      for (int owner = 0; owner < kOwners; ++owner) {
        for (const char* op : kOps) {
          bool planned = std::any_of(plan.begin(), plan.end(), [&](const Planned& p) {
            return p.owner == owner && p.op == op;
          });
          ASSERT_EQ(owners[static_cast<size_t>(owner)]->IsInvoking(op), planned) << owner << op;
        }
      }
      // IsInvoking cannot tell one pending call from two of the same name; the size can, and it
      // must leave out cancelled places.
      ASSERT_EQ(w.scene().delayedCalls().size(), plan.size());
      ran.clear();
      w.world.Step(1, 0.05);
      now = w.scene().time().time;
      std::vector<Planned> due;
      for (const Planned& p : plan) {
        // Due times and the clock are sums rounded along different paths, hence the tolerance. The
        // erase below must use the same test, or a call would be expected twice or dropped from
        // the plan unchecked.
        if (p.due <= now + kTimeEpsilon) due.push_back(p);
      }
      std::erase_if(plan, [&](const Planned& p) { return p.due <= now + kTimeEpsilon; });
      std::sort(due.begin(), due.end(), [](const Planned& a, const Planned& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
      });
      CallLog wanted;
      for (const Planned& p : due) wanted.push_back("P" + std::to_string(p.owner) + "." + p.op);
      CallLog got;
      for (const std::string& c : ran) {
        if (c.ends_with(".Ping") || c.ends_with(".Pong")) got.push_back(c);
      }
      // Stops at the first difference, since plan and queue would no longer match in later frames.
      ASSERT_EQ(got, wanted) << "frame " << frame;
    }
    EXPECT_TRUE(w.world.faults.empty()) << w.world.FaultText();
  }
}
}  // namespace
}  // namespace sc::test
