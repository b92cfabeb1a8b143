// The tween engine in a running scene: what each kind moves, delays and the start value,
// loops, zero durations, killing, destroyed targets, callbacks and the pool.
#include "platform/motion/tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "probe.h"

namespace sc::test {
namespace {

using ::testing::ElementsAre;

// Quarter-second frames keep every step exact in float.
constexpr double kFrame = 0.25;
constexpr float kTol = 1e-4f;

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() : box(w.Object("Box").transform()) {}
  Tweens& tweens() { return w.scene->tweens(); }
  void Frames(int n = 1) { w.Step(n, kFrame); }
  float X() const { return box.position().x; }

  EngineWorld w{RegisterProbes};
  Transform& box;
};

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
  tweens().Move(box, {4, 0, 0}, 1);
  Frames(2);
  EXPECT_NEAR(X(), 3, kTol);  // 4 * (1 - (1 - 0.5)^2)
  Frames(2);
  EXPECT_NEAR(X(), 4, kTol);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, EveryTransformKindHalfwayAndAtTheEnd) {
  // The box sits at the origin of a parent placed at (10, 0, 0) and turned 90 degrees about y,
  // so world and local values differ.
  struct Row {
    const char* name;
    std::function<TweenHandle(Tweens&, Transform&)> start;
    std::function<float(const Transform&)> read;
    float half, end;
  } rows[] = {
      {"Move",
       [](Tweens& t, Transform& x) {
         return t.Move(x, {14, 0, 0}, 1);
       },
       [](const Transform& x) { return x.position().x; }, 12, 14},
      {"LocalMove",
       [](Tweens& t, Transform& x) {
         return t.LocalMove(x, {0, 0, 4}, 1);
       },
       [](const Transform& x) { return x.position().x; }, 12, 14},
      {"MoveY", [](Tweens& t, Transform& x) { return t.MoveY(x, 2, 1); },
       [](const Transform& x) { return x.position().y; }, 1, 2},
      {"LocalMoveAxis", [](Tweens& t, Transform& x) { return t.LocalMoveAxis(x, 2, 4, 1); },
       [](const Transform& x) { return x.localPosition().z; }, 2, 4},
      {"Rotate",
       [](Tweens& t, Transform& x) {
         return t.Rotate(x, Euler({0, 180, 0}), 1);
       },
       [](const Transform& x) { return x.eulerAngles().y; }, 135, 180},
      {"LocalRotate",
       [](Tweens& t, Transform& x) {
         return t.LocalRotate(x, Euler({0, 90, 0}), 1);
       },
       [](const Transform& x) { return x.localEulerAngles().y; }, 45, 90},
      {"RotateEuler",
       [](Tweens& t, Transform& x) {
         return t.RotateEuler(x, {0, 80, 0}, 1);
       },
       [](const Transform& x) { return x.eulerAngles().y; }, 85, 80},
      {"LocalRotateEuler",
       [](Tweens& t, Transform& x) {
         return t.LocalRotateEuler(x, {0, 350, 0}, 1);
       },
       [](const Transform& x) { return x.localEulerAngles().y; }, 355, 350},
      {"ScaleTo",
       [](Tweens& t, Transform& x) {
         return t.ScaleTo(x, {3, 3, 3}, 1);
       },
       [](const Transform& x) { return x.localScale().y; }, 2, 3},
      {"LookAt",
       [](Tweens& t, Transform& x) {
         return t.LookAt(x, {10, 0, -5}, 1);
       },
       [](const Transform& x) { return x.eulerAngles().y; }, 135, 180},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EngineWorld world;
    Transform& parent = world.Object("Shed").transform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    Transform& t = world.Object("Box", &parent.gameObject()).transform();
    row.start(world.scene->tweens(), t).SetEase(Ease::Linear);
    world.Step(2, kFrame);
    EXPECT_NEAR(row.read(t), row.half, 1e-3f);
    world.Step(2, kFrame);
    EXPECT_NEAR(row.read(t), row.end, 1e-3f);
    EXPECT_EQ(world.scene->tweens().activeCount(), 0u);
  }
}

TEST_F(TweenTest, LookAtWithAnAxisConstraintOnlyTurnsAboutTheRest) {
  tweens().LookAt(box, {5, 5, 0}, 0.5f, AxisConstraint::Y).SetEase(Ease::Linear);
  Frames(2);
  EXPECT_NEAR(box.eulerAngles().x, 0, 1e-3f);
  EXPECT_NEAR(box.eulerAngles().y, 90, 1e-3f);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayEnds) {
  box.SetPosition({1, 0, 0});
  int starts = 0;
  tweens().Move(box, {4, 0, 0}, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
  Frames(1);
  EXPECT_NEAR(X(), 1, kTol);  // untouched while it waits
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(tweens().activeCount(), 1u);  // a waiting tween counts as live
  box.SetPosition({2, 0, 0});
  Frames(1);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(X(), 2, kTol);
  Frames(1);
  EXPECT_NEAR(X(), 2.5f, kTol);
  Frames(3);
  EXPECT_NEAR(X(), 4, kTol);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, LoopsRestartFromTheStart) {
  int starts = 0, completes = 0;
  tweens()
      .LocalMoveAxis(box, 0, 1, 1)
      .SetEase(Ease::Linear)
      .SetLoops(3)
      .OnStart([&] { ++starts; })
      .OnComplete([&] { ++completes; });
  std::vector<float> seen;
  for (int i = 0; i < 13; ++i) {
    Frames(1);
    seen.push_back(X());
  }
  EXPECT_THAT(seen,
              ElementsAre(0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1, 1));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, AFrameLongerThanALoopRunsEveryLoopItCovers) {
  int completes = 0;
  TweenHandle h =
      tweens().LocalMoveAxis(box, 0, 1, 0.1f).SetEase(Ease::Linear).SetLoops(5).OnComplete([&] {
        ++completes;
      });
  Frames(1);  // two and a half loops
  EXPECT_TRUE(h.IsActive());
  EXPECT_NEAR(X(), 0.5f, 1e-3f);
  Frames(1);  // the fifth loop ends exactly at 0.5 s
  EXPECT_FALSE(h.IsActive());
  EXPECT_NEAR(X(), 1, kTol);
  EXPECT_EQ(completes, 1);
}

// The loop rule as documented, worked in double as it reads, for a linear move from 0 to 1:
// what the object must show after each frame, to the bit.
struct LoopRule {
  float elapsed = 0, delay = 0, duration = 1, shown = 0;
  void Frame(float dt) {
    elapsed += dt;
    if (elapsed < delay) return;
    double local = static_cast<double>(elapsed) - delay;
    double progress = local / duration;
    if (progress + 1e-5 < 1) {
      shown = std::max(0.0f, static_cast<float>(progress));
      return;
    }
    local -= std::floor(progress + 1e-5) * duration;
    elapsed = static_cast<float>(local + delay);
    shown = std::clamp(static_cast<float>(local / duration), 0.0f, 1.0f);
  }
};

// Frames that end a hair either side of a loop's end, several loops in one frame, a start
// delay, and a delay set while the tween runs.
TEST_F(TweenTest, EveryFrameShowsTheLoopRuleToTheBit) {
  // The shortest frame that ends a one-second loop by the rule, and the frame just short of it.
  float edge = 0.99999f;
  while (static_cast<double>(edge) + 1e-5 < 1) edge = std::nextafter(edge, 2.0f);
  while (static_cast<double>(std::nextafter(edge, 0.0f)) + 1e-5 >= 1) {
    edge = std::nextafter(edge, 0.0f);
  }
  struct Row {
    const char* name;
    float duration, dt, delay;
    int delayAt;  // the frame after which `lateDelay` is set; -1 for none
    float lateDelay;
  } rows[] = {
      {"a third of a second at 60 frames", 1.0f / 3, 1.0f / 60, 0, -1, 0},
      {"0.7 s at 60 frames", 0.7f, 1.0f / 60, 0, -1, 0},
      {"several loops a frame", 0.1f, 0.25f, 0, -1, 0},
      {"a loop shorter than a frame", 1e-3f, 1.0f / 60, 0, -1, 0},
      {"after a start delay", 1.25f, 1.0f / 30, 0.4f, -1, 0},
      {"a delay set while it runs", 0.5f, 1.0f / 60, 0, 40, 0.3f},
      {"a frame that ends the loop exactly", 1, edge, 0, -1, 0},
      {"a frame a hair short of the end", 1, std::nextafter(edge, 0.0f), 0, -1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EngineWorld world;
    Transform& t = world.Object("Box").transform();
    TweenHandle h = world.scene->tweens()
                        .LocalMoveAxis(t, 0, 1, row.duration)
                        .SetEase(Ease::Linear)
                        .SetDelay(row.delay)
                        .SetLoops(-1);
    LoopRule rule{0, row.delay, row.duration, 0};
    for (int frame = 0; frame < 400; ++frame) {
      if (frame == row.delayAt) {
        h.SetDelay(row.lateDelay);
        rule.delay = row.lateDelay;
      }
      world.Step(1, row.dt);
      rule.Frame(row.dt);
      ASSERT_EQ(t.localPosition().x, rule.shown) << "frame " << frame;
    }
  }
}

TEST_F(TweenTest, EndlessLoopsKeepGoing) {
  TweenHandle h = tweens().LocalMoveAxis(box, 0, 1, 1).SetEase(Ease::Linear).SetLoops(-1);
  Frames(41);
  EXPECT_TRUE(h.IsActive());
  EXPECT_NEAR(X(), 0.25f, kTol);
}

TEST_F(TweenTest, ADurationOfZeroCompletesInItsFirstUpdate) {
  std::vector<std::string> calls;
  tweens()
      .Move(box, {3, 0, 0}, 0)
      .OnStart([&] { calls.push_back("start"); })
      .OnUpdate([&] { calls.push_back("update " + std::to_string(static_cast<int>(X()))); })
      .OnComplete([&] { calls.push_back("complete"); });
  Frames(1);
  EXPECT_THAT(calls, ElementsAre("start", "update 3", "complete"));
  EXPECT_EQ(tweens().activeCount(), 0u);

  calls.clear();
  tweens().Move(box, {5, 0, 0}, 0).SetDelay(0.5f).SetLoops(3).OnComplete([&] {
    calls.push_back("complete");
  });
  Frames(1);
  EXPECT_TRUE(calls.empty());
  Frames(1);
  EXPECT_THAT(calls, ElementsAre("complete"));
  EXPECT_NEAR(X(), 5, kTol);
}

TEST_F(TweenTest, CallbacksComeInOrder) {
  std::vector<std::string> calls;
  tweens()
      .LocalMoveAxis(box, 0, 2, 0.5f)
      .SetDelay(0.25f)
      .SetEase(Ease::Linear)
      .OnStart([&] { calls.push_back("start"); })
      .OnUpdate([&] { calls.push_back("update " + std::to_string(X()).substr(0, 3)); })
      .OnComplete([&] { calls.push_back("complete"); });
  Frames(4);
  EXPECT_THAT(calls, ElementsAre("start", "update 0.0", "update 1.0", "update 2.0", "complete"));
}

TEST_F(TweenTest, KillingByTargetTellsAnObjectFromItsComponents) {
  Probe& gauge = w.Add<Probe>(box.gameObject());
  float level = 0;
  int moveDone = 0, levelDone = 0;
  TweenHandle move = tweens().Move(box, {1, 0, 0}, 1).OnComplete([&] { ++moveDone; });
  TweenHandle fill = tweens().To(
      gauge.handle(), [&] { return level; }, [&](float v) { level = v; }, 1, 1);
  fill.OnComplete([&] { ++levelDone; });
  Frames(1);
  EXPECT_EQ(tweens().Kill(box.gameObject().handle()), 1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_TRUE(fill.IsActive());
  EXPECT_EQ(tweens().Kill(gauge.handle(), /*complete=*/true), 1);
  EXPECT_FALSE(fill.IsActive());
  EXPECT_EQ(level, 1);
  EXPECT_EQ(moveDone, 0);
  EXPECT_EQ(levelDone, 1);
  EXPECT_EQ(tweens().Kill(gauge.handle()), 0);
  Frames(4);
  EXPECT_LT(X(), 1);
}

// Killing with completion runs the on-completes in the order the tweens were made; what they
// start on the same target is spared, and a tween one of them kills is not counted again.
TEST_F(TweenTest, KillingByTargetCompletesInOrderAndSparesWhatCallbacksStart) {
  struct Row {
    const char* name;
    bool secondKillsThird, firstStartsAnother;
    std::vector<std::string> completed;
    int killed;
    size_t left;
  };
  const Row rows[] = {
      {"three in the order made", false, false, {"first", "second", "third"}, 3, 0},
      {"a new tween from a callback is spared", false, true, {"first", "second", "third"}, 3, 1},
      {"one a callback killed is skipped", true, false, {"first", "second"}, 2, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    tweens().KillAll();
    std::vector<std::string> completed;
    TweenHandle third;
    tweens().Move(box, {1, 0, 0}, 1).OnComplete([&, row] {
      completed.push_back("first");
      if (row.firstStartsAnother) tweens().Move(box, {9, 0, 0}, 1);
    });
    tweens().MoveY(box, 1, 1).OnComplete([&, row] {
      completed.push_back("second");
      if (row.secondKillsThird) third.Kill();
    });
    third = tweens().ScaleTo(box, {2, 2, 2}, 1).OnComplete([&] { completed.push_back("third"); });
    EXPECT_EQ(tweens().Kill(box.gameObject().handle(), /*complete=*/true), row.killed);
    EXPECT_EQ(completed, row.completed);
    EXPECT_EQ(tweens().activeCount(), row.left);
  }
}

// A destroyed object's slot goes to the next object made; killing the newcomer's tweens leaves
// the old ones to end on their own, and theirs end silently at the next update.
TEST_F(TweenTest, KillingByTargetTellsAnObjectFromTheOneBeforeItInItsSlot) {
  GameObject& old = w.Object("Old");
  Handle oldHandle = old.handle();  // read before the object goes: it is freed at the frame's end
  int oldDone = 0;
  tweens().Move(old.transform(), {1, 0, 0}, 1).SetLoops(-1).OnComplete([&] { ++oldDone; });
  w.scene->Destroy(old);
  Frames(1);
  GameObject& next = w.Object("Next");
  ASSERT_EQ(next.handle().slot, oldHandle.slot);  // the slot is reused (freed last, taken first)
  tweens().Move(next.transform(), {1, 0, 0}, 1);
  EXPECT_EQ(tweens().Kill(next.handle()), 1);
  Frames(1);
  EXPECT_EQ(tweens().activeCount(), 0u);
  EXPECT_EQ(oldDone, 0);
}

TEST_F(TweenTest, CompletingAWaitingTweenReadsItsStartFirst) {
  box.SetPosition({2, 0, 0});
  tweens().LocalMoveAxis(box, 1, 7, 1).SetDelay(5);
  EXPECT_EQ(tweens().Kill(box.gameObject().handle(), true), 1);
  EXPECT_NEAR(box.position().y, 7, kTol);
  EXPECT_NEAR(X(), 2, kTol);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
  GameObject& crate = w.Object("Crate");
  Probe& gauge = w.Add<Probe>(crate);
  int calls = 0;
  float level = 0;
  tweens().Move(crate.transform(), {9, 0, 0}, 1).OnUpdate([&] { ++calls; }).OnComplete([&] {
    ++calls;
  });
  tweens()
      .To(
          gauge.handle(), [&] { return level; }, [&](float v) { level = v; }, 1, 1)
      .OnComplete([&] { ++calls; });
  TweenHandle survivor = tweens().Move(box, {1, 0, 0}, 1);
  Frames(1);
  EXPECT_EQ(calls, 1);
  w.scene->Destroy(crate);
  Frames(1);  // the destroy lands at the end of this frame
  int afterDestroy = calls;
  float levelAfter = level;
  Frames(4);
  EXPECT_EQ(calls, afterDestroy);
  EXPECT_EQ(level, levelAfter);
  EXPECT_FALSE(survivor.IsActive());
  EXPECT_NEAR(X(), 1, kTol);
  EXPECT_EQ(tweens().activeCount(), 0u);
  EXPECT_TRUE(w.faults.empty()) << w.FaultText();
}

// Once its object or component is gone a tween is gone too, before any other frame: the
// count drops, killing by the old handle finds nothing, and the object that takes the slot
// next is left alone.
TEST_F(TweenTest, ATweenEndsWhenItsTargetGoes) {
  GameObject& crate = w.Object("Crate");
  Probe& gauge = w.Add<Probe>(box.gameObject());
  Handle crateHandle = crate.handle();
  float level = 0;
  int sets = 0;
  tweens().Move(crate.transform(), {9, 0, 0}, 1).SetLoops(-1);
  tweens().To(
      gauge.handle(), [&] { return level; },
      [&](float v) {
        level = v;
        ++sets;
      },
      1, 1);
  TweenHandle survivor = tweens().LocalMoveAxis(box, 0, 1, 1);
  Frames(1);
  w.scene->Destroy(gauge);
  w.scene->Destroy(crate);  // freed last, so the next object made takes its slot
  Frames(1);                // both destroys land at the end of this frame
  EXPECT_EQ(tweens().activeCount(), 1u);
  EXPECT_TRUE(survivor.IsActive());
  EXPECT_EQ(tweens().Kill(crateHandle), 0);
  int setsBefore = sets;
  GameObject& next = w.Object("Next");
  ASSERT_EQ(next.handle().slot, crateHandle.slot);
  Frames(2);
  EXPECT_EQ(next.transform().position().x, 0);
  EXPECT_EQ(sets, setsBefore);
}

// A callback set on a tween already running, or taken off it, counts from the next update.
TEST_F(TweenTest, CallbacksSetOnARunningTweenAreCalled) {
  std::vector<std::string> calls;
  TweenHandle h = tweens().LocalMoveAxis(box, 0, 1, 1).SetEase(Ease::Linear);
  Frames(1);
  h.OnUpdate([&] { calls.push_back("update"); });
  h.OnComplete([&] { calls.push_back("complete"); });
  Frames(1);
  EXPECT_THAT(calls, ElementsAre("update"));
  h.OnUpdate(nullptr);
  Frames(2);
  EXPECT_THAT(calls, ElementsAre("update", "complete"));
  EXPECT_NEAR(X(), 1, kTol);
}

// A float's getter and setter may start so many tweens that the pool grows while they run;
// each still reads its own captures afterwards (the sanitizer build sees any that moved).
TEST_F(TweenTest, AGetterOrSetterThatGrowsThePoolKeepsItsCaptures) {
  struct State {
    Tweens* tweens;
    Transform* box;
    float level = 2;
    std::vector<float> set;
    void Grow() const {
      for (int i = 0; i < 64; ++i) tweens->LocalMoveAxis(*box, 1, 1, 1);
    }
  } state{&tweens(), &box, 2, {}};
  tweens().SetCapacity(1, 0);
  tweens()
      .To(
          box.gameObject().handle(),
          [st = &state] {
            st->Grow();
            return st->level;
          },
          [st = &state](float v) {
            st->Grow();
            st->set.push_back(v);
          },
          4, 1)
      .SetEase(Ease::Linear);
  Frames(2);
  EXPECT_THAT(state.set, ElementsAre(2.5f, 3));
  EXPECT_GE(tweens().capacity(), 129u);
  EXPECT_TRUE(w.faults.empty()) << w.FaultText();
}

TEST_F(TweenTest, ACallbackMayStartTheNextStepInAReusedSlot) {
  tweens().SetCapacity(1, 0);
  int steps = 0;
  std::function<void()> next = [&] {
    if (++steps > 10) return;
    tweens()
        .Move(box, box.position() + Vec3{1, 0, 0}, 0.25f)
        .SetEase(Ease::Linear)
        .OnComplete(next);
  };
  next();
  Frames(1);
  EXPECT_NEAR(X(), 1, kTol);  // the second step waits for the next frame
  Frames(20);
  EXPECT_NEAR(X(), 10, kTol);
  EXPECT_LE(tweens().capacity(), 2u);
}

TEST_F(TweenTest, ThePoolGrowsPastItsSize) {
  tweens().SetCapacity(4, 0);
  std::vector<float> levels(50, 0);
  for (size_t i = 0; i < levels.size(); ++i) {
    tweens().To(
        Handle{}, [&, i] { return levels[i]; }, [&, i](float v) { levels[i] = v; },
        static_cast<float>(i), 0.5f);
  }
  EXPECT_EQ(tweens().activeCount(), 50u);
  EXPECT_GE(tweens().capacity(), 50u);
  Frames(2);
  for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i], static_cast<float>(i));
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, ThePoolIsSizedUpFrontForTheFarmAndGrowsBeyond) {
  tweens().SetCapacity(20000, 100);
  const size_t sized = tweens().capacity();
  ASSERT_GE(sized, 20000u);
  for (size_t i = 0; i < sized; ++i) tweens().LocalMoveAxis(box, 0, 1, 0.5f);
  EXPECT_EQ(tweens().capacity(), sized);  // the pool was not grown to hold them
  tweens().LocalMoveAxis(box, 0, 2, 0.5f).SetEase(Ease::Linear);
  EXPECT_GT(tweens().capacity(), sized);
  EXPECT_EQ(tweens().activeCount(), sized + 1);
  Frames(2);
  EXPECT_EQ(tweens().activeCount(), 0u);
  EXPECT_NEAR(box.localPosition().x, 2, kTol);  // the last one, beyond the size, ran too
  // Asking for less later keeps what is there.
  size_t grown = tweens().capacity();
  tweens().SetCapacity(10, 0);
  EXPECT_EQ(tweens().capacity(), grown);
}

TEST(Tweens, AHugeFrameOverATinyEndlessLoopStaysBounded) {
  EngineWorld w({.fixedTimestep = 1e9});  // no fixed steps to walk through
  Transform& box = w.Object("Box").transform();
  TweenHandle h =
      w.scene->tweens().LocalMoveAxis(box, 0, 1, 0.001f).SetEase(Ease::Linear).SetLoops(-1);
  w.Step(1, 1e7);
  EXPECT_TRUE(h.IsActive());
  EXPECT_GE(box.localPosition().x, 0);
  EXPECT_LE(box.localPosition().x, 1);
}

TEST_F(TweenTest, AHandleOutlivesItsTweenHarmlessly) {
  tweens().SetCapacity(1, 0);
  TweenHandle old = tweens().Move(box, {1, 0, 0}, 0.25f);
  Frames(1);
  EXPECT_FALSE(old.IsActive());
  TweenHandle fresh = tweens().Move(box, {5, 0, 0}, 1).SetEase(Ease::Linear);
  old.SetEase(Ease::InExpo).SetDelay(10).Kill();
  EXPECT_TRUE(fresh.IsActive());
  Frames(2);
  EXPECT_NEAR(X(), 3, kTol);
  TweenHandle none;
  none.SetEase(Ease::Linear).Kill();
  EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, AFaultInsideATweenIsReportedAndEndsOnlyThatTween) {
  Probe& gauge = w.Add<Probe>(box.gameObject());
  gauge.SetEnabled(false);
  tweens().To(
      gauge.handle(), [] { return 0.0f; }, [&](float) { gauge.other->Ping(); }, 1, 1);
  tweens().Move(box, {1, 0, 0}, 0.5f).OnComplete([&] { gauge.others[3]->Ping(); });
  TweenHandle fine = tweens().LocalMoveAxis(box, 1, 2, 1).SetEase(Ease::Linear);
  Frames(4);
  EXPECT_NEAR(box.position().y, 2, kTol);
  EXPECT_FALSE(fine.IsActive());
  EXPECT_EQ(tweens().activeCount(), 0u);
  ASSERT_EQ(w.faults.size(), 2u) << w.FaultText();
  EXPECT_EQ(w.faults[0].message, "reference is not set");
  EXPECT_EQ(w.faults[0].object, "Box");
  EXPECT_THAT(w.faults[1].message, ::testing::HasSubstr("outside"));
}

TEST(Tweens, AFaultInAnyStepOfATweenEndsThatTweenOnly) {
  for (const char* where : {"getter", "onStart", "onUpdate"}) {
    SCOPED_TRACE(where);
    EngineWorld w{RegisterProbes};
    Transform& box = w.Object("Box").transform();
    Probe& gauge = w.Add<Probe>(box.gameObject());
    Tweens& tweens = w.scene->tweens();
    std::string step = where;
    float level = 0;
    auto fault = [&gauge] { gauge.other->Ping(); };
    auto get = [&] {
      if (step == "getter") fault();
      return level;
    };
    TweenHandle h = tweens
                        .To(
                            gauge.handle(), get, [&](float v) { level = v; }, 1, 1)
                        .SetEase(Ease::Linear);
    if (step == "onStart") h.OnStart(fault);
    if (step == "onUpdate") h.OnUpdate(fault);
    TweenHandle other = tweens.LocalMoveAxis(box, 0, 1, 1).SetEase(Ease::Linear);
    w.Step(1, kFrame);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(other.IsActive());
    w.Step(3, kFrame);
    EXPECT_LE(level, 0.25f);  // at most the one value set before the fault
    EXPECT_NEAR(box.localPosition().x, 1, kTol);
    ASSERT_EQ(w.faults.size(), 1u) << w.FaultText();
    EXPECT_EQ(w.faults[0].object, "Box");
    EXPECT_EQ(w.faults[0].component, "Probe");
    EXPECT_EQ(w.faults[0].field, "other");
  }
}

// Only scene faults end a tween quietly: the program's own error is not reported as one, and
// goes on up out of the frame.
TEST(Tweens, AnErrorThatIsNoSceneFaultIsNotSwallowed) {
  for (const char* where : {"setter", "onStart", "onComplete"}) {
    SCOPED_TRACE(where);
    EngineWorld w{RegisterProbes};
    Probe& gauge = w.Add<Probe>(w.Object("Box"));
    std::string step = where;
    auto broken = [] { throw std::logic_error("the program broke"); };
    TweenHandle h = w.scene->tweens().To(
        gauge.handle(), [] { return 0.0f; },
        [&](float) {
          if (step == "setter") broken();
        },
        1, kFrame);
    if (step == "onStart") h.OnStart(broken);
    if (step == "onComplete") h.OnComplete(broken);
    EXPECT_THROW(w.Step(1, kFrame), std::logic_error);
    EXPECT_TRUE(w.faults.empty()) << w.FaultText();
  }
}

TEST_F(TweenTest, KillingEverythingFromACallbackIsSafe) {
  for (int i = 0; i < 5; ++i) tweens().MoveY(box, static_cast<float>(i), 1);
  tweens().Move(box, {1, 0, 0}, 1).OnUpdate([&] {
    tweens().KillAll();
    tweens().Move(box, {-1, 0, 0}, 0.25f).SetEase(Ease::Linear);
  });
  for (int i = 0; i < 5; ++i) tweens().MoveY(box, static_cast<float>(i), 1);
  Frames(1);
  EXPECT_EQ(tweens().activeCount(), 1u);
  Frames(1);
  EXPECT_NEAR(X(), -1, kTol);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, TweensRunInScaledGameTime) {
  w.scene->time().timeScale = 0.5;
  tweens().Move(box, {1, 0, 0}, 1).SetEase(Ease::Linear);
  Frames(2);
  EXPECT_NEAR(X(), 0.25f, kTol);
  w.scene->time().timeScale = 0;
  Frames(4);
  EXPECT_NEAR(X(), 0.25f, kTol);
}

TEST_F(TweenTest, ShakingEndsWhereItStarted) {
  box.SetLocalEulerAngles({0, 30, 0});
  Quat rest = box.localRotation();
  TweenHandle h = tweens().ShakeRotation(box, 1, {20, 0, 0}, 10, 0, false);
  float most = 0;
  for (int i = 0; i < 3; ++i) {
    w.Step(1, 0.3);
    most = std::max(most, Angle(box.localRotation(), rest));
  }
  EXPECT_GT(most, 1.0f);
  EXPECT_LE(most, 20.5f);
  w.Step(1, 0.3);
  EXPECT_FALSE(h.IsActive());
  EXPECT_LT(Angle(box.localRotation(), rest), 1e-2f);

  // Wild settings neither hang nor misbehave.
  tweens().ShakeRotation(box, 1e9f, {90, 90, 90}, 1 << 30, 500, true);
  tweens().ShakeRotation(box, 1, {5, 5, 5}, -3, -20, true);
  Frames(2);
  EXPECT_EQ(tweens().activeCount(), 2u);
}

// Only a shake draws its seed from the scene's stream, so starting any other tween leaves the
// game's random choices where they were.
TEST_F(TweenTest, OnlyAShakeDrawsFromTheScenesRandomStream) {
  Random expected = w.scene->random();
  tweens().Move(box, {1, 0, 0}, 1);
  tweens().ScaleTo(box, {2, 2, 2}, 1);
  tweens().To(
      box.gameObject().handle(), nullptr, [](float) {}, 1, 1);
  Random afterPlain = w.scene->random();
  EXPECT_EQ(afterPlain.Next(), expected.Next());
  tweens().ShakeRotation(box, 1, {5, 0, 0});
  Random afterShake = w.scene->random();
  EXPECT_EQ(afterShake.Next(), expected.Next());
}

}  // namespace
}  // namespace sc::test
