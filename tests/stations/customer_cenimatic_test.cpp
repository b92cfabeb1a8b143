// Customer staging keys: which object each key replays, the one key that wins a frame, the
// demand bubbles' pop-in and their pop-out 5 s later, and pop-outs nothing cancels.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/transform.h"
#include "platform/files/registry.h"
#include "platform/motion/tween.h"
#include "platform/view/particles.h"
#include "stations/customer_cenimatic_manager.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

constexpr double kDt = 1.0 / 50;
constexpr float kPopTime = 0.4f;

// A manager with three emojis, two things and three demand bubbles. Emojis and things play
// an emitter from the moment they are shown, so a replay shows as a fresh start time.
struct StagingRig {
  StagingRig() : manager(world.AddTo<CustomerCenimaticManager>("Customers")) {
    for (int i = 0; i < 3; ++i) emojis.push_back(&Player("Emoji" + std::to_string(i)));
    for (int i = 0; i < 2; ++i) things.push_back(&Player("Thing" + std::to_string(i)));
    for (int i = 0; i < 3; ++i) {
      GameObject& d = world.Object("Demand" + std::to_string(i));
      d.transform().SetLocalScale(Vec3::Zero());
      d.SetActive(false);
      demands.push_back(&d);
      manager.demand.push_back(Ref<GameObject>(d));
    }
    for (GameObject* e : emojis) manager.emojis.push_back(Ref<GameObject>(*e));
    for (GameObject* t : things) manager.things.push_back(Ref<GameObject>(*t));
    manager.popTime = kPopTime;
    manager.easeType = Ease::Linear;
    world.Step(1, kDt);
  }
  GameObject& Player(const std::string& name) {
    GameObject& o = world.Object(name);
    world.Add<ParticleEmitter>(o);
    return o;
  }
  static double StartedAt(const GameObject& o) {
    return o.GetComponent<ParticleEmitter>()->playingSince();
  }
  // Presses the keys in the next frame and runs it.
  void Press(const std::vector<Key>& keys) {
    world.scene->input().BeginFrame();
    for (Key k : keys) world.scene->input().Press(k);
    world.scene->Frame(kDt);
    world.Collect();
  }
  void RunFor(double seconds) { world.RunFor(seconds, kDt); }
  // Which of these objects were replayed by the last frame (started after `before`).
  static std::vector<bool> Replayed(const std::vector<GameObject*>& objects, double before) {
    std::vector<bool> out;
    for (GameObject* o : objects) out.push_back(StartedAt(*o) > before);
    return out;
  }
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (GameObject* d : demands) out.push_back(d->activeSelf());
    return out;
  }
  float Scale(int k) const { return demands[k]->transform().localScale().x; }
  double Now() const { return world.scene->time().time; }

  TestWorld world;
  CustomerCenimaticManager& manager;
  std::vector<GameObject*> emojis, things, demands;
};

class CustomerStaging : public ::testing::Test, protected StagingRig {};

struct KeyCase {
  const char* name;
  std::vector<Key> keys;  // all down in one frame
  std::vector<bool> emojisReplayed, thingsReplayed, demandsShown;
};

// Demand 0 is up before each press, so a key that hides the bubbles shows it.
TEST_F(CustomerStaging, EachKeyActsAndOnlyTheFirstKeyOfTheTableWinsAFrame) {
  const std::vector<KeyCase> cases = {
      {"1", {Key::Alpha1}, {false, true, false}, {false, false}, {false, false, false}},
      {"2", {Key::Alpha2}, {false, false, true}, {false, false}, {false, false, false}},
      {"P", {Key::P}, {false, false, false}, {true, false}, {true, false, false}},
      {"S", {Key::S}, {false, false, false}, {false, true}, {true, false, false}},
      {"keypad 1", {Key::Keypad1}, {false, false, false}, {false, false}, {true, false, false}},
      {"keypad 2", {Key::Keypad2}, {false, false, false}, {false, false}, {false, true, false}},
      {"keypad 3", {Key::Keypad3}, {false, false, false}, {false, false}, {false, false, true}},
      {"1 and P",
       {Key::P, Key::Alpha1},
       {false, true, false},
       {false, false},
       {false, false, false}},
      {"2 and S",
       {Key::S, Key::Alpha2},
       {false, false, true},
       {false, false},
       {false, false, false}},
      {"P and S", {Key::S, Key::P}, {false, false, false}, {true, false}, {true, false, false}},
      {"S and keypad 3",
       {Key::Keypad3, Key::S},
       {false, false, false},
       {false, true},
       {true, false, false}},
      {"keypads 3 and 2",
       {Key::Keypad3, Key::Keypad2},
       {false, false, false},
       {false, false},
       {false, true, false}},
      {"keypad 0", {Key::Keypad0}, {false, false, false}, {false, false}, {true, false, false}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Press({Key::Keypad1});
    RunFor(0.1);
    double before = Now();
    Press(c.keys);
    EXPECT_EQ(Replayed(emojis, before), c.emojisReplayed);
    EXPECT_EQ(Replayed(things, before), c.thingsReplayed);
    EXPECT_EQ(Shown(), c.demandsShown);
  }
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST_F(CustomerStaging, ADemandGrowsWithItsEasingAndPopsOutFiveSecondsAfterTheKey) {
  Press({Key::Keypad2});
  double pressed = Now();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
  RunFor(kPopTime / 2 - kDt);          // the key's own frame took the first step
  EXPECT_NEAR(Scale(1), 0.1f, 1e-4f);  // linear: half way
  RunFor(kPopTime);
  EXPECT_NEAR(Scale(1), 0.2f, 1e-5f);
  // Up to the delayed call it stays as it is.
  while (Now() + kDt < pressed + 5 - kDt / 2) world.Step(1, kDt);
  EXPECT_NEAR(Scale(1), 0.2f, 1e-5f);
  world.Step(2, kDt);
  EXPECT_LT(Scale(1), 0.2f);
  EXPECT_TRUE(demands[1]->activeSelf());  // shrinking, still shown
  RunFor(kPopTime);
  EXPECT_EQ(Scale(1), 0.0f);
  EXPECT_FALSE(demands[1]->activeSelf());
  EXPECT_EQ(world.scene->tweens().activeCount(), 0u);
}

// Keys 1 and 2 hide the bubbles at once without their shrink; the pop-out still comes and
// shrinks the hidden bubble, which ends hidden again.
TEST_F(CustomerStaging, APopOutStillRunsAfterKeysOneOrTwoHidTheBubble) {
  for (Key hide : {Key::Alpha1, Key::Alpha2}) {
    SCOPED_TRACE(KeyName(hide));
    Press({Key::Keypad3});
    RunFor(1);
    Press({hide});
    EXPECT_FALSE(demands[2]->activeSelf());
    EXPECT_NEAR(Scale(2), 0.2f, 1e-5f);  // hidden as it was, no shrink
    EXPECT_TRUE(manager.IsInvoking("off3"));
    RunFor(4 + kPopTime + 0.1);
    EXPECT_FALSE(manager.IsInvoking("off3"));
    EXPECT_EQ(Scale(2), 0.0f);
    EXPECT_FALSE(demands[2]->activeSelf());
  }
}

// Showing one bubble hides the others at once; each keeps its own pop-out, and a second press
// of one key schedules a second pop-out that cuts a later showing short.
TEST_F(CustomerStaging, PopOutsAreNeverCancelled) {
  Press({Key::Keypad1});
  RunFor(1);
  Press({Key::Keypad2});
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
  EXPECT_NEAR(Scale(0), 0.2f, 1e-5f);
  EXPECT_TRUE(manager.IsInvoking("off1"));
  RunFor(1);
  Press({Key::Keypad1});  // demand 0 again, 2 s after the first press: grows on from 0.2
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  RunFor(3 + kPopTime + 0.1);  // the first press's pop-out has shrunk and hidden it
  EXPECT_FALSE(demands[0]->activeSelf());
  Press({Key::Keypad1});  // shown again before the second press's pop-out comes
  RunFor(kPopTime + 0.1);
  EXPECT_NEAR(Scale(0), 0.2f, 1e-5f);  // grew from 0
  RunFor(2.5);
  EXPECT_FALSE(demands[0]->activeSelf());   // cut short by the earlier press's pop-out
  EXPECT_TRUE(manager.IsInvoking("off1"));  // and its own is still to come
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST_F(CustomerStaging, PopOutsByNameAreReachableFromTheRegistry) {
  const TypeInfo& type = world.registry.TypeOf<CustomerCenimaticManager>();
  for (const char* op : {"off1", "off2", "off3"}) EXPECT_NE(type.FindOp(op), nullptr) << op;
  demands[1]->SetActive(true);
  demands[1]->transform().SetLocalScale(Vec3::One());
  manager.Invoke("off2", 0);
  RunFor(kPopTime + 0.1);
  EXPECT_EQ(Scale(1), 0.0f);
  EXPECT_FALSE(demands[1]->activeSelf());
}

TEST_F(CustomerStaging, TooShortAListIsAFaultNotACrash) {
  manager.demand.resize(2);
  Press({Key::Keypad3});
  world.Step(1, kDt);
  ASSERT_EQ(world.faults.size(), 1u);
  EXPECT_EQ(world.faults[0].component, "CustomerCenimaticManager");
}

}  // namespace
}  // namespace sc::test
