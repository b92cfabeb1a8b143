// The on-screen joystick and the character mover it drives: motion only while the joystick is
// shown, at the set speed and the stick's deflection, turning towards the way of travel.
#include "platform/view/joystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/engine_world.h"

namespace sc::test {
namespace {

void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

struct Stick {
  EngineWorld world;
  GameObject& canvas = world.Object("Canvas");
  Joystick& joystick = world.AddTo<Joystick>("JoyStick", &canvas);
  CharacterMover& mover = world.AddTo<CharacterMover>("Player");

  Stick() {
    mover.joystick = joystick;
    mover.speed = 5;
    mover.gameObject().transform().SetPosition({1, 0, 1});
  }
  Vec3 where() const { return mover.transform().position(); }
  // Frames with the stick held as the runner feeds it: input first, then the frame.
  void Drive(Vec2 stick, int frames, double dt = 0.1) {
    for (int i = 0; i < frames; ++i) {
      world.scene->input().BeginFrame();
      world.scene->input().SetJoystick(stick);
      world.scene->Frame(dt);
      world.Collect();
    }
  }
};

struct MoveCase {
  const char* name;
  bool shown;
  bool enabled;
  Vec2 stick;
  Vec3 moved;  // in one second
};
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

class CharacterMoving : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CharacterMoving, MovesFromTheJoystickOnlyWhileItIsShown) {
  const MoveCase& c = GetParam();
  Stick s;
  s.canvas.SetActive(c.shown);
  s.joystick.SetEnabled(c.enabled);
  s.Drive(c.stick, 10);
  ExpectNear(s.where(), Vec3{1, 0, 1} + c.moved);
  Vec2 d = s.joystick.Direction();
  EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y));
}

INSTANTIATE_TEST_SUITE_P(
    Joystick, CharacterMoving,
    ::testing::Values(
        MoveCase{"Forward", true, true, {0, 1}, {0, 0, 5}},
        MoveCase{"Right", true, true, {1, 0}, {5, 0, 0}},
        MoveCase{"HalfWayIsHalfSpeed", true, true, {-0.5f, 0}, {-2.5f, 0, 0}},
        MoveCase{"PastTheRimIsFullSpeed", true, true, {3, 4}, {3, 0, 4}},
        MoveCase{"Released", true, true, {0, 0}, {0, 0, 0}},
        MoveCase{"Hidden", false, true, {0, 1}, {0, 0, 0}},
        MoveCase{"Disabled", true, false, {0, 1}, {0, 0, 0}},
        MoveCase{
            "NotANumber", true, true, {std::numeric_limits<float>::quiet_NaN(), 1}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterMover, TurnsTowardsTheWayOfTravelAtItsTurnSpeed) {
  Stick s;
  s.mover.turnSpeed = 90;
  s.Drive({1, 0}, 5);  // half a second: half of the 90 degrees from forward to right
  EXPECT_NEAR(Angle(s.mover.transform().rotation(), Quat::Identity()), 45, 0.5f);
  s.Drive({1, 0}, 10);
  Vec3 f = s.mover.transform().forward();
  ExpectNear(f, {1, 0, 0});
  s.Drive({0, 0}, 5);  // released: it keeps facing the way it went
  ExpectNear(s.mover.transform().forward(), {1, 0, 0});
}

TEST(CharacterMover, HidingTheJoystickStopsTheCharacterAndShowingItAgainMovesIt) {
  Stick s;
  s.Drive({0, 1}, 4);
  s.canvas.SetActive(false);
  s.Drive({0, 1}, 4);
  ExpectNear(s.where(), {1, 0, 1 + 2});
  s.canvas.SetActive(true);
  s.Drive({0, 1}, 2);
  ExpectNear(s.where(), {1, 0, 1 + 3});
}

TEST(CharacterMover, WithoutAJoystickItStandsStill) {
  Stick s;
  s.mover.joystick = nullptr;
  s.Drive({0, 1}, 5);
  s.mover.joystick = s.joystick;
  s.world.scene->Destroy(s.joystick.gameObject());
  s.Drive({0, 1}, 1);  // the joystick goes at the end of this frame
  s.Drive({0, 1}, 5);
  ExpectNear(s.where(), {1, 0, 1.5f});
  EXPECT_TRUE(s.world.faults.empty()) << s.world.FaultText();
}

}  // namespace
}  // namespace sc::test
