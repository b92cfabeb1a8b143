// The scene-set tween player: what each property moves, a target other than its own object,
// one step against several, loops, and Play, Stop and switching off.
#include "platform/motion/tween_player.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

// A quarter second is a power of two, so frame times add up without rounding and a one-second step
// takes exactly four frames.
constexpr double kFrame = 0.25;
constexpr float kTol = 1e-4f;

// Linear easing keeps the expected values plain proportions: a one-second step from 0 to 4 stands
// at 2 after two frames. With `join` set, the step runs alongside the one before it instead of
// after it.
TweenStep Step(TweenProperty p, Vec3 to, float duration = 1, bool join = false) {
  TweenStep s;
  s.property = p;
  s.to = to;
  s.duration = duration;
  s.ease = Ease::Linear;
  s.join = join;
  return s;
}

// The player's object sits under a parent at (10, 0, 0), so world and local values differ.
TEST(TweenPlayer, EachPropertyMovesItsValue) {
  struct Row {
    const char* name;
    std::vector<TweenStep> steps;
    // Runs of the whole list of steps, not of each step; -1 repeats without end.
    int loops;
    LoopType type;
    int frames;
    // Boils the transform down to one number. Rows that move two properties add them, so 4 + 1.5
    // means x has arrived while the scale is halfway from 1 to 2.
    std::function<float(const Transform&)> read;
    float expected;
  };
  auto x = [](const Transform& t) { return t.position().x; };
  auto localX = [](const Transform& t) { return t.localPosition().x; };
  // Frames are quarter seconds. OneStepYoyo: 1.25 s is 0.25 s into the way back, 4 - 1 = 3.
  // OneStepIncremental: 1.5 s is one loop of 4 plus half of the next, 6. StepsYoyo: both steps
  // take 2 s, so at 2.5 s the second is halfway undone and y is back from 4 to 2.
  const Row rows[] = {
      {"Position", {Step(TweenProperty::position, {14, 0, 0})}, 1, LoopType::Restart, 2, x, 12},
      {"LocalPosition",
       {Step(TweenProperty::localPosition, {4, 0, 0})},
       1,
       LoopType::Restart,
       2,
       localX,
       2},
      {"Rotation",
       {Step(TweenProperty::rotation, {0, 90, 0})},
       1,
       LoopType::Restart,
       4,
       [](const Transform& t) { return t.forward().x; },
       1},
      {"LocalRotation",
       {Step(TweenProperty::localRotation, {0, -90, 0})},
       1,
       LoopType::Restart,
       4,
       [](const Transform& t) { return t.forward().x; },
       -1},
      {"Scale",
       {Step(TweenProperty::scale, {3, 3, 3})},
       1,
       LoopType::Restart,
       2,
       [](const Transform& t) { return t.localScale().y; },
       2},
      {"OneStepYoyo",
       {Step(TweenProperty::localPosition, {4, 0, 0})},
       2,
       LoopType::Yoyo,
       5,
       localX,
       3},
      {"OneStepIncremental",
       {Step(TweenProperty::localPosition, {4, 0, 0})},
       -1,
       LoopType::Incremental,
       6,
       localX,
       6},
      {"StepsOneAfterAnother",
       {Step(TweenProperty::localPosition, {4, 0, 0}), Step(TweenProperty::scale, {2, 2, 2})},
       1,
       LoopType::Restart,
       6,
       [](const Transform& t) { return t.localPosition().x + t.localScale().x; },
       4 + 1.5f},
      {"AJoinedStep",
       {Step(TweenProperty::localPosition, {4, 0, 0}),
        Step(TweenProperty::scale, {2, 2, 2}, 1, true)},
       1,
       LoopType::Restart,
       2,
       [](const Transform& t) { return t.localPosition().x + t.localScale().x; },
       2 + 1.5f},
      {"StepsYoyo",
       {Step(TweenProperty::localPosition, {4, 0, 0}),
        Step(TweenProperty::localPosition, {4, 4, 0})},
       2,
       LoopType::Yoyo,
       10,
       [](const Transform& t) { return t.localPosition().y; },
       2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh world for each row, so no pose or running tween carries over to the next.
    EngineWorld w;
    GameObject& parent = w.Object("Rig");
    parent.transform().SetLocalPosition({10, 0, 0});
    // No target is set, so the player moves its own object, and nothing calls Play: the steps
    // start by themselves in the first frame, which already counts towards the time.
    auto& player = w.Add<TweenPlayer>(w.Object("Door", &parent));
    player.steps = List<TweenStep>(row.steps.begin(), row.steps.end());
    player.loops = row.loops;
    player.loopType = row.type;
    w.Step(row.frames, kFrame);
    EXPECT_NEAR(row.read(player.transform()), row.expected, kTol);
  }
}

TEST(TweenPlayer, PlayStopAndSwitchingOff) {
  EngineWorld w;
  auto& player = w.AddTo<TweenPlayer>("Gate");
  GameObject& other = w.Object("Other");
  player.target = Ref<Transform>(&other.transform());
  player.playOnStart = false;
  player.steps = {Step(TweenProperty::localPosition, {0, 4, 0})};
  // Gives the player frames in which it would have started by itself, had `playOnStart` been left
  // on.
  w.Step(2, kFrame);
  EXPECT_FALSE(player.isPlaying());
  player.Play();
  w.Step(2, kFrame);
  EXPECT_NEAR(other.transform().localPosition().y, 2, kTol);
  // With a target set, the player's own object must stay where it is.
  EXPECT_NEAR(player.transform().localPosition().y, 0, kTol);
  player.Play();  // afresh, from where it stands: 2 to 4 in 1 s
  w.Step(2, kFrame);
  EXPECT_NEAR(other.transform().localPosition().y, 3, kTol);
  // Stop neither finishes nor rewinds: the value stays at 3 through the next frames.
  player.Stop();
  w.Step(2, kFrame);
  EXPECT_NEAR(other.transform().localPosition().y, 3, kTol);
  EXPECT_FALSE(player.isPlaying());
  player.Play();
  // From 3 towards 4, a quarter of the way: 3.25.
  w.Step(1, kFrame);
  player.SetEnabled(false);
  // Checked before another frame runs, since switching off must end the play at once.
  EXPECT_FALSE(player.isPlaying());
  // Long enough for the step to have reached 4 if it were still running.
  w.Step(4, kFrame);
  EXPECT_NEAR(other.transform().localPosition().y, 3.25f, kTol);
  player.Play();  // switched off, it plays nothing
  EXPECT_FALSE(player.isPlaying());
  // Looks past the player's own flag: no tween from any of the earlier plays may be left running
  // in the scene.
  EXPECT_EQ(w.scene->tweens().activeCount(), 0u);
  EXPECT_TRUE(w.faults.empty()) << w.FaultText();
}

}  // namespace
}  // namespace sc::test
