// The egg stove: its hooks set the three controllers' parameters, the E and S keys drive them
// while the component is enabled, and the egg's shared material darkens in three steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/motion/animation.h"
#include "stations/egg_system_manager.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

struct EggRig {
  EggRig() {
    GameObject& o = world.Object("EggStove");
    stove = &world.Add<EggSystemManager>(o);
    sandwich = &Controller("Sandwich", "MakeSandwich");
    pan = &Controller("Pan", "PanIdle");
    fire = &Controller("Fire", "Fire");
    stove->animSandwich = sandwich;
    stove->animFrypan = pan;
    stove->animFire = fire;
    egg = &world.scene->CreateMaterial("Egg");
    stove->eggMat = egg;
    world.Step(1);
  }
  AnimationController& Controller(const std::string& name, const std::string& parameter) {
    auto& c = world.AddTo<AnimationController>(name);
    c.parameters[parameter] = false;
    return c;
  }
  void Press(std::initializer_list<Key> keys) {
    world.scene->input().BeginFrame();
    for (Key k : keys) world.scene->input().Press(k);
    world.scene->Frame(1.0 / 60);
    world.Collect();
  }
  // MakeSandwich, PanIdle, Fire
  std::vector<bool> Parameters() const {
    return {sandwich->GetBool("MakeSandwich"), pan->GetBool("PanIdle"), fire->GetBool("Fire")};
  }

  TestWorld world;
  EggSystemManager* stove;
  AnimationController *sandwich, *pan, *fire;
  Material* egg;
};

TEST(EggStove, EachHookSetsItsParameters) {
  struct Case {
    const char* hook;
    void (EggSystemManager::*op)();
    std::vector<bool> start, after;  // MakeSandwich, PanIdle, Fire
  };
  const Case cases[] = {
      {"ChangeFire", &EggSystemManager::ChangeFire, {false, false, false}, {false, false, true}},
      {"OnEggFry", &EggSystemManager::OnEggFry, {true, true, true}, {true, false, true}},
      {"OffFryEgg", &EggSystemManager::OffFryEgg, {false, false, true}, {false, true, false}},
      {"SwitchToSandwich",
       &EggSystemManager::SwitchToSandwich,
       {false, false, false},
       {true, false, false}},
      {"OnPlate", &EggSystemManager::OnPlate, {true, true, true}, {false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hook);
    EggRig rig;
    rig.sandwich->SetBool("MakeSandwich", c.start[0]);
    rig.pan->SetBool("PanIdle", c.start[1]);
    rig.fire->SetBool("Fire", c.start[2]);
    (rig.stove->*c.op)();
    EXPECT_EQ(rig.Parameters(), c.after);
  }
}

// E makes the sandwich and takes the egg off the fire; S puts the pan to frying. Both in one
// frame do all three, E's first, so the pan ends up frying.
TEST(EggStove, TheKeysWhileEnabled) {
  struct Case {
    const char* keys;
    std::initializer_list<Key> pressed;
    std::vector<bool> after;
  };
  const Case cases[] = {
      {"E", {Key::E}, {true, true, false}},
      {"S", {Key::S}, {false, false, true}},
      {"E and S", {Key::E, Key::S}, {true, false, false}},
      {"B", {Key::B}, {false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EggRig rig;
    rig.pan->SetBool("PanIdle", true);
    rig.fire->SetBool("Fire", true);
    rig.Press(c.pressed);
    EXPECT_EQ(rig.Parameters(), c.after);
  }
}

TEST(EggStove, KeysDoNothingWhileDisabledButHooksStillWork) {
  EggRig rig;
  rig.stove->SetEnabled(false);
  rig.Press({Key::E, Key::S});
  EXPECT_EQ(rig.Parameters(), (std::vector<bool>{false, false, false}));
  rig.stove->ChangeFire();
  EXPECT_TRUE(rig.fire->GetBool("Fire"));
  rig.stove->SetEnabled(true);
  rig.Press({Key::E});
  EXPECT_EQ(rig.Parameters(), (std::vector<bool>{true, true, false}));
}

// Three steps of the shared asset, then the count goes on and the colour stays; switching the
// station off and on does not start the steps again.
TEST(EggStove, TheEggDarkensInThreeStepsOnce) {
  EggRig rig;
  const Color steps[] = {{229, 204, 204, 1},
                         {200, 160, 160, 1},
                         {152, 106, 106, 1},
                         {152, 106, 106, 1},
                         {152, 106, 106, 1}};
  for (int i = 0; i < 5; ++i) {
    if (i == 3) {
      rig.stove->SetEnabled(false);
      rig.stove->SetEnabled(true);
    }
    rig.stove->ChangeEggColor();
    EXPECT_EQ(rig.egg->color(), steps[i]) << "call " << i + 1;
  }
  EXPECT_EQ(rig.world.faults.size(), 0u);
}

TEST(EggStove, AnUnsetControllerIsAFaultOfThatField) {
  EggRig rig;
  rig.stove->animFire = nullptr;
  rig.Press({Key::E});
  ASSERT_EQ(rig.world.faults.size(), 1u);
  EXPECT_EQ(rig.world.faults[0].field, "animFire");
  EXPECT_TRUE(rig.sandwich->GetBool("MakeSandwich"));  // the steps before it ran
  EXPECT_TRUE(rig.pan->GetBool("PanIdle"));
}

}  // namespace
}  // namespace sc::test
