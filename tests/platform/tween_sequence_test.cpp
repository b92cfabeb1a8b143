// Loops that turn round or go on, and sequences: where each item plays on the sequence's clock,
// loops of the whole, the tweens a sequence holds ending with it, and what it refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/motion/tween.h"
#include "probe.h"

namespace sc::test {
namespace {

using ::testing::ElementsAre;

constexpr double kFrame = 0.25;  // quarter seconds keep every step exact in float
constexpr float kTol = 1e-4f;

class Loops : public ::testing::Test {
 protected:
  Loops() : box(w.Object("Box").transform()), ball(w.Object("Ball").transform()) {}
  Tweens& tweens() { return w.scene->tweens(); }
  void Frames(int n = 1, double dt = kFrame) { w.Step(n, dt); }

  EngineWorld w{RegisterProbes};
  Transform& box;
  Transform& ball;
};

// x from 0 to 4 in 1 s; where it stands after some frames, worked out by hand.
TEST_F(Loops, RestartYoyoAndIncrementalLoops) {
  struct Row {
    const char* name;
    int loops;
    LoopType type;
    Ease ease;
    int frames;
    double dt;
    float x;
    bool active;
  };
  const Row rows[] = {
      {"RestartSecondLoop", 3, LoopType::Restart, Ease::Linear, 5, kFrame, 1, true},
      {"RestartEnds", 3, LoopType::Restart, Ease::Linear, 12, kFrame, 4, false},
      {"YoyoAtTheTurn", 3, LoopType::Yoyo, Ease::Linear, 4, kFrame, 4, true},
      {"YoyoOnTheWayBack", 3, LoopType::Yoyo, Ease::Linear, 5, kFrame, 3, true},
      {"YoyoBackAtTheStart", 3, LoopType::Yoyo, Ease::Linear, 8, kFrame, 0, true},
      {"YoyoThirdLoopForwards", 3, LoopType::Yoyo, Ease::Linear, 10, kFrame, 2, true},
      {"YoyoOddLoopsEndAtTheEnd", 3, LoopType::Yoyo, Ease::Linear, 12, kFrame, 4, false},
      {"YoyoEvenLoopsEndAtTheStart", 2, LoopType::Yoyo, Ease::Linear, 8, kFrame, 0, false},
      // Back through the same curve: out-quad at 0.75 is 1 - 0.25^2.
      {"YoyoEasedBack", 3, LoopType::Yoyo, Ease::OutQuad, 5, kFrame, 4 * 0.9375f, true},
      {"YoyoForEver", -1, LoopType::Yoyo, Ease::Linear, 45, kFrame, 3, true},
      {"YoyoOneLongFrame", -1, LoopType::Yoyo, Ease::Linear, 1, 3.25, 3, true},
      {"IncrementalSecondLoop", 3, LoopType::Incremental, Ease::Linear, 5, kFrame, 5, true},
      {"IncrementalThirdLoop", 3, LoopType::Incremental, Ease::Linear, 10, kFrame, 10, true},
      {"IncrementalEnds", 3, LoopType::Incremental, Ease::Linear, 14, kFrame, 12, false},
      {"IncrementalForEver", -1, LoopType::Incremental, Ease::Linear, 22, kFrame, 22, true},
      {"IncrementalOneLongFrame", -1, LoopType::Incremental, Ease::Linear, 1, 2.5, 10, true},
      {"IncrementalLongFrameToTheEnd", 3, LoopType::Incremental, Ease::Linear, 1, 7, 12, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EngineWorld world{RegisterProbes};
    Transform& t = world.Object("Box").transform();
    TweenHandle h = world.scene->tweens()
                        .LocalMoveAxis(t, 0, 4, 1)
                        .SetEase(row.ease)
                        .SetLoops(row.loops, row.type);
    world.Step(row.frames, row.dt);
    EXPECT_NEAR(t.localPosition().x, row.x, kTol);
    EXPECT_EQ(h.IsActive(), row.active);
  }
}

// An incremental turn goes on by its stretch: 90 degrees a loop, 225 after two and a half.
TEST_F(Loops, AnIncrementalEulerTurnGoesOnRound) {
  tweens()
      .LocalRotateEuler(box, {0, 90, 0}, 1)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  Frames(10);
  Vec3 f = box.forward();
  EXPECT_NEAR(f.x, -std::sqrt(0.5f), kTol);
  EXPECT_NEAR(f.z, -std::sqrt(0.5f), kTol);
}

class Sequences : public Loops {};

// x 0 -> 4 in 1 s with y 0 -> 2 in 0.5 s joined, a 0.5 s pause, x back to 0 in 1 s, a call at
// 0.75 s and one at the end: 2.5 s in all.
struct Built {
  SequenceHandle seq;
  std::vector<std::string> log;
};
void Build(Tweens& t, Transform& box, Built& b) {
  b.seq = t.Sequence();
  b.seq.Append(t.LocalMoveAxis(box, 0, 4, 1).SetEase(Ease::Linear))
      .Join(t.LocalMoveAxis(box, 1, 2, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .Append(t.LocalMoveAxis(box, 0, 0, 1).SetEase(Ease::Linear).OnComplete([&b] {
        b.log.push_back("back");
      }))
      .InsertCallback(0.75f, [&b] { b.log.push_back("at 0.75"); })
      .AppendCallback([&b] { b.log.push_back("at the end"); });
  b.seq.OnComplete([&b] { b.log.push_back("sequence done"); });
}

TEST_F(Sequences, EachItemPlaysAtItsPlaceOnTheSequencesClock) {
  Built b;
  Build(tweens(), box, b);
  EXPECT_FLOAT_EQ(b.seq.Duration(), 2.5f);
  struct Row {
    int frames;  // after those before it
    float x, y;
    size_t calls;
  };
  const Row rows[] = {
      {2, 2, 2, 0},  // 0.5 s: halfway along x, y done
      {1, 3, 2, 1},  // 0.75 s: the call at 0.75
      {1, 4, 2, 1},  // 1 s: x at 4; the pause
      {2, 4, 2, 1},  // 1.5 s: still paused
      {1, 3, 2, 1},  // 1.75 s: the way back starts from where x stands
      {3, 0, 2, 4},  // 2.5 s: back, the last call, the end
  };
  for (const Row& row : rows) {
    Frames(row.frames);
    SCOPED_TRACE(w.scene->time().time);
    EXPECT_NEAR(box.localPosition().x, row.x, kTol);
    EXPECT_NEAR(box.localPosition().y, row.y, kTol);
    EXPECT_EQ(b.log.size(), row.calls);
  }
  EXPECT_THAT(b.log, ElementsAre("at 0.75", "back", "at the end", "sequence done"));
  EXPECT_FALSE(b.seq.IsActive());
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(Sequences, ALongFramePlaysEverythingItPassesInOrder) {
  Built b;
  Build(tweens(), box, b);
  Frames(1, 10);
  EXPECT_NEAR(box.localPosition().x, 0, kTol);
  EXPECT_NEAR(box.localPosition().y, 2, kTol);
  EXPECT_THAT(b.log, ElementsAre("at 0.75", "back", "at the end", "sequence done"));
}

// Loops of the whole: restart rewinds every tween (last first) to its start value; yoyo plays
// the whole backwards, its calls forwards only.
TEST_F(Sequences, LoopsOfTheWhole) {
  struct Row {
    const char* name;
    int loops;
    LoopType type;
    int frames;
    float x, y;
    bool active;
  };
  const Row rows[] = {
      {"RestartSecondLoop", 2, LoopType::Restart, 11, 1, 1, true},  // 2.75 s: 0.25 into loop 2
      {"RestartEnds", 2, LoopType::Restart, 20, 0, 2, false},
      {"YoyoOnTheWayBack", 2, LoopType::Yoyo, 11, 1, 2, true},        // 2.25 of the way, backwards
      {"YoyoBackThroughTheJoin", 2, LoopType::Yoyo, 19, 1, 1, true},  // 4.75 s: at 0.25
      {"YoyoEvenEndsAtTheStart", 2, LoopType::Yoyo, 20, 0, 0, false},
      {"YoyoForEverThirdLoop", -1, LoopType::Yoyo, 22, 2, 2, true},  // 5.5 s: 0.5 into loop 3
      {"IncrementalCountsAsRestart", 2, LoopType::Incremental, 11, 1, 1, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EngineWorld world{RegisterProbes};
    Transform& t = world.Object("Box").transform();
    Built b;
    Build(world.scene->tweens(), t, b);
    b.seq.SetLoops(row.loops, row.type);
    world.Step(row.frames, kFrame);
    EXPECT_NEAR(t.localPosition().x, row.x, kTol);
    EXPECT_NEAR(t.localPosition().y, row.y, kTol);
    EXPECT_EQ(b.seq.IsActive(), row.active);
  }
}

// A tween's own delay and loops give its place: 0.5 s of delay, then there and back in 2 s.
TEST_F(Sequences, AHeldTweensDelayAndLoopsGiveItsLength) {
  SequenceHandle seq = tweens().Sequence();
  seq.Append(tweens()
                 .LocalMoveAxis(box, 0, 4, 1)
                 .SetEase(Ease::Linear)
                 .SetDelay(0.5f)
                 .SetLoops(2, LoopType::Yoyo))
      .Append(tweens().LocalMoveAxis(ball, 0, 1, 0.5f).SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(seq.Duration(), 3);
  Frames(2);
  EXPECT_NEAR(box.localPosition().x, 0, kTol);
  Frames(4);  // 1.5 s
  EXPECT_NEAR(box.localPosition().x, 4, kTol);
  Frames(2);  // 2 s: halfway back
  EXPECT_NEAR(box.localPosition().x, 2, kTol);
  EXPECT_NEAR(ball.localPosition().x, 0, kTol);
  Frames(3);  // 2.75 s
  EXPECT_NEAR(box.localPosition().x, 0, kTol);
  EXPECT_NEAR(ball.localPosition().x, 0.5f, kTol);
}

// Killing the sequence, or its owner going, ends the tweens it holds where they stand; one
// whose target goes ends alone and the rest plays on; a kill that completes jumps to the end.
TEST_F(Sequences, EndsWithItsTweensAndTheirTargets) {
  struct Row {
    const char* name;
    std::function<void(EngineWorld&, SequenceHandle&, GameObject& owner, Transform& ball)> act;
    float boxX, ballX;
    size_t active;
  };
  const Row rows[] = {
      {"Killed", [](EngineWorld&, SequenceHandle& s, GameObject&, Transform&) { s.Kill(); }, 2,
       0.5f, 0},
      {"KilledToTheEnd",
       [](EngineWorld& w, SequenceHandle&, GameObject& owner, Transform&) {
         w.scene->tweens().Kill(owner.handle(), true);
       },
       4, 1, 0},
      {"OwnerGone",
       [](EngineWorld& w, SequenceHandle&, GameObject& owner, Transform&) {
         w.scene->Destroy(owner);  // at the end of the next frame, which still plays
       },
       3, 0.75f, 0},
      {"ATargetGone",
       [](EngineWorld& w, SequenceHandle&, GameObject&, Transform& ball) {
         w.scene->Destroy(ball.gameObject());
       },
       4, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EngineWorld world{RegisterProbes};
    Transform& b = world.Object("Box").transform();
    Transform& ball = world.Object("Ball").transform();
    GameObject& owner = world.Object("Owner");
    Tweens& t = world.scene->tweens();
    SequenceHandle seq = t.Sequence(owner.handle());
    seq.Join(t.LocalMoveAxis(b, 0, 4, 1).SetEase(Ease::Linear))
        .Join(t.LocalMoveAxis(ball, 0, 1, 1).SetEase(Ease::Linear));
    world.Step(2, kFrame);
    row.act(world, seq, owner, ball);
    world.Step(4, kFrame);
    EXPECT_NEAR(b.localPosition().x, row.boxX, kTol);
    if (row.name != std::string("ATargetGone")) {
      EXPECT_NEAR(ball.localPosition().x, row.ballX, kTol);
    }
    EXPECT_EQ(t.activeCount(), row.active);
    EXPECT_TRUE(world.faults.empty()) << world.FaultText();
  }
}

// A tween already running, one already in a sequence, and anything added once the sequence
// has started are left as they are.
TEST_F(Sequences, WhatASequenceDoesNotTake) {
  TweenHandle running = tweens().LocalMoveAxis(box, 0, 4, 1).SetEase(Ease::Linear);
  Frames(1);
  SequenceHandle seq = tweens().Sequence();
  TweenHandle held = tweens().LocalMoveAxis(ball, 0, 1, 1).SetEase(Ease::Linear);
  seq.Append(running).Append(held).Append(held).Append(seq);
  EXPECT_FLOAT_EQ(seq.Duration(), 1);
  Frames(1);
  seq.Append(tweens().LocalMoveAxis(ball, 1, 9, 1)).AppendInterval(5).AppendCallback([] {});
  EXPECT_FLOAT_EQ(seq.Duration(), 1);
  Frames(1);
  EXPECT_NEAR(box.localPosition().x, 3, kTol);  // runs alone, on its own clock
  EXPECT_NEAR(ball.localPosition().x, 0.5f, kTol);
  Frames(2);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(tweens().activeCount(), 1u);  // the refused tween still waits for its first frame
}

// A fault in a sequence's call is reported and ends the sequence with its tweens; a call that
// kills its own sequence ends it there.
TEST_F(Sequences, ACallThatFaultsOrKillsItsSequence) {
  for (bool kill : {false, true}) {
    SCOPED_TRACE(kill ? "kills" : "faults");
    EngineWorld world{RegisterProbes};
    Probe& probe = world.Add<Probe>(world.Object("Mill"));
    Transform& b = world.Object("Box").transform();
    Tweens& t = world.scene->tweens();
    SequenceHandle seq = t.Sequence(probe.handle());
    seq.Append(t.LocalMoveAxis(b, 0, 4, 1).SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&probe, &seq, kill] {
          if (kill) {
            seq.Kill();
          } else {
            probe.PokeOther();  // no other: a scene fault
          }
        });
    world.Step(4, kFrame);
    EXPECT_NEAR(b.localPosition().x, 2, kTol);
    EXPECT_EQ(t.activeCount(), 0u);
    EXPECT_EQ(world.faults.size(), kill ? 0u : 1u) << world.FaultText();
  }
}

TEST_F(Sequences, SetCapacityKeepsRoomForTheSequencesItIsTold) {
  tweens().SetCapacity(64, 8);
  EXPECT_GE(tweens().sequenceCapacity(), 8u);
  for (int i = 0; i < 8; ++i) tweens().Sequence().Append(tweens().LocalMoveAxis(box, 0, 1, 1));
  EXPECT_EQ(tweens().sequenceCapacity(), 8u);
  Frames(5);
  for (int i = 0; i < 8; ++i) tweens().Sequence();
  EXPECT_EQ(tweens().sequenceCapacity(), 8u);  // ended ones make room again
}

}  // namespace
}  // namespace sc::test
