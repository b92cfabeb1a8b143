// The floating "+1": shown, turned the way the camera looks, faded, hidden at 0.9 s.
#include "game_flow/text_movement.h"

#include <gtest/gtest.h>

#include "platform/view/camera.h"
#include "platform/view/ui.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

constexpr double kDt = 1.0 / 64;
constexpr Color kGold{1, 0.8f, 0.1f, 1};

struct FloatingText {
  explicit FloatingText(bool withCamera = true) {
    if (withCamera) {
      GameObject& cam = world.Object("MainCamera");
      cam.transform().SetEulerAngles({50, 30, 0});
      world.Add<Camera>(cam).main = true;
    }
    GameObject& o = world.Object("Text");
    label = &world.Add<TextLabel>(o);
    label->world = true;
    text = &world.Add<TextMovement>(o);
    text->earningText = label;
    text->changedColor = kGold;
    world.Step(1, kDt);
    o.SetActive(false);  // resting in its pool
    world.Step(1, kDt);
  }
  GameObject& object() { return text->gameObject(); }
  void Run(double seconds) { world.RunFor(seconds, kDt); }

  TestWorld world;
  TextLabel* label = nullptr;
  TextMovement* text = nullptr;
};

TEST(TextMovement, ShowsPlusOneFacingTheWayTheCameraLooks) {
  FloatingText t;
  t.text->ShowText();
  EXPECT_EQ(t.label->text, "+1");
  EXPECT_TRUE(t.object().activeSelf());
  EXPECT_TRUE(t.text->move);
  EXPECT_EQ(t.label->color, kGold);
  Quat camera = Euler({50, 30, 0});
  EXPECT_LT(Angle(t.object().transform().rotation(), camera), 0.1f);
}

TEST(TextMovement, FadesAndHidesAtNineTenthsOfASecond) {
  FloatingText t;
  t.text->ShowText();
  t.Run(0.5);
  EXPECT_NEAR(t.label->color.a, 0.25f, 1e-3) << "halfway through an out-quadratic 1 s fade";
  t.Run(0.375);  // 0.875 s
  EXPECT_TRUE(t.object().activeSelf());
  t.Run(0.0625);  // 0.9375 s
  EXPECT_FALSE(t.object().activeSelf());
  EXPECT_FALSE(t.text->move);
  EXPECT_GT(t.label->color.a, 0.0f);  // hidden before the fade would have ended
}

TEST(TextMovement, StartsFullyColouredOnTheNextShowing) {
  FloatingText t;
  t.text->ShowText();
  t.Run(1.5);
  ASSERT_FALSE(t.object().activeSelf());
  t.text->ShowText();
  EXPECT_EQ(t.label->color, kGold);
  t.Run(0.25);
  EXPECT_LT(t.label->color.a, 1.0f);  // and fades again
}

TEST(TextMovement, ShowingAgainWhileShownKeepsTheFirstHidingTime) {
  FloatingText t;
  t.text->ShowText();
  t.Run(0.5);
  float faded = t.label->color.a;
  t.text->ShowText();
  EXPECT_EQ(t.label->color.a, faded);  // no fresh start while still shown
  t.Run(0.4375);                       // 0.9375 s after the first showing
  EXPECT_FALSE(t.object().activeSelf());
}

TEST(TextMovement, AShowingRightAfterAnEarlySwitchOffLastsItsFullTime) {
  // The pool switches each text off right after making it; that first hiding call must not
  // cut the first real showing short.
  TestWorld world;
  GameObject& o = world.Object("Text");
  TextLabel& label = world.Add<TextLabel>(o);
  TextMovement& text = world.Add<TextMovement>(o);
  text.earningText = label;
  text.changedColor = kGold;
  world.Step(1, kDt);
  o.SetActive(false);
  world.RunFor(0.5, kDt);
  text.ShowText();
  world.RunFor(0.625, kDt);  // past the first enable's 0.9 s, short of this showing's
  EXPECT_TRUE(o.activeSelf());
  world.RunFor(0.3125, kDt);
  EXPECT_FALSE(o.activeSelf());
}

TEST(TextMovement, WithoutAMainCameraItIsShownUnturned) {
  FloatingText t(false);
  t.object().transform().SetEulerAngles({0, 10, 0});
  t.text->ShowText();
  EXPECT_TRUE(t.object().activeSelf());
  EXPECT_LT(Angle(t.object().transform().rotation(), Euler({0, 10, 0})), 0.1f);
  EXPECT_TRUE(t.world.faults.empty()) << t.world.FaultText();
}

}  // namespace
}  // namespace sc::test
