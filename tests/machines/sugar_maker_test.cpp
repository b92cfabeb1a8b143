// The sugar maker: blocks set off one after another along the conveyor and stop at the end
// their margin names, the belts' second material scrolls with game time, and M shows the bars.
#include <gtest/gtest.h>

#include "game_flow/game_manager.h"
#include "machines/big_sugar_maker_machine.h"
#include "machines/sugar_block_script.h"
#include "platform/core/input.h"
#include "platform/view/renderer.h"
#include "support/expect_near.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

constexpr double kDt = 1.0 / 64;
using State = SugarBlockScript::CurrentState;

class SugarMakerRig {
 public:
  explicit SugarMakerRig(int blocks = 1, float margin = 1, int pathPoints = 4) {
    gm = &world.AddTo<GameManager>("GameManager");
    GameObject& m = world.Object("SugarMaker");
    machine = &world.Add<BigSugarMakerMachine>(m);
    gm->sugarMakerMachine = machine;
    machine->speed = 4;
    machine->spawnPoint = &world.Object("Spawn", &m).transform();
    machine->spawnPoint->SetPosition({0, 1, 3});
    machine->parentSugarBlocks = &world.Object("Blocks", &m).transform();
    machine->parentSugarBars = &world.Object("Bars", &m).transform();
    machine->sugarBlock = &Piece("SugarBlock", margin);
    machine->SugarBar = &Piece("SugarBar", 1);
    machine->sugarBlockSpawnCounter = blocks;
    machine->sugarBlockActivationDelay = 1;
    for (int i = 0; i < pathPoints; ++i) {
      machine->forwardPath.push_back(&Point({static_cast<float>(i + 1), 1, 0}));
    }
  }
  Transform& Point(Vec3 at) {
    Transform& t = world.Object("Point").transform();
    t.SetPosition(at);
    return t;
  }
  SugarBlockScript& Block(int i) { return *machine->spawnedSugarBlocks[i]; }

  TestWorld world;
  GameManager* gm;
  BigSugarMakerMachine* machine;

 private:
  SugarBlockScript& Piece(const std::string& name, float margin) {
    auto& piece = world.Add<SugarBlockScript>(world.scene->CreateTemplate(name));
    piece.val = margin;
    return piece;
  }
};

// Both pools are made at the spawn point, hidden, each under its own parent with its own path.
TEST(SugarMaker, StartBuildsBothPoolsHiddenUnderTheirParentsWithTheirPaths) {
  SugarMakerRig rig(2);
  rig.machine->sugarBlockActivationDelay = 100;  // only block 0 sets off
  rig.machine->SugarBarSpawnCounter = 3;
  rig.machine->forwardPathSugarBar.push_back(&rig.Point({9, 9, 9}));
  rig.world.Step(1, kDt);
  ASSERT_EQ(rig.machine->spawnedSugarBlocks.Count(), 2);
  ASSERT_EQ(rig.machine->spawnedSugarBars.Count(), 3);
  SugarBlockScript& waiting = rig.Block(1);
  EXPECT_FALSE(waiting.gameObject().activeSelf());
  EXPECT_EQ(waiting.transform().parent(), rig.machine->parentSugarBlocks.get());
  ExpectNear(waiting.transform().position(), {0, 1, 3});
  EXPECT_EQ(waiting.forwardPath.Count(), 4);
  for (int i = 0; i < 3; ++i) {
    SugarBlockScript& bar = *rig.machine->spawnedSugarBars[i];
    EXPECT_FALSE(bar.gameObject().activeSelf());
    EXPECT_EQ(bar.transform().parent(), rig.machine->parentSugarBars.get());
    ExpectNear(bar.transform().position(), {0, 1, 3});
    ASSERT_EQ(bar.forwardPath.Count(), 1);
    EXPECT_EQ(bar.forwardPath[0].get(), rig.machine->forwardPathSugarBar[0].get());
  }
}

// The piece ends at the first reached point whose index is at least (length - margin); the
// margin is a real number.
TEST(SugarMaker, ABlockStopsWhereItsMarginSaysAndStaysInSight) {
  struct Case {
    float margin;
    int endIndex;
  };
  for (Case c : {Case{1, 3}, Case{2, 2}, Case{1.5f, 3}, Case{2.5f, 2}, Case{10, 0}}) {
    SCOPED_TRACE(c.margin);
    SugarMakerRig rig(1, c.margin);
    rig.world.RunFor(3, kDt);
    SugarBlockScript& block = rig.Block(0);
    EXPECT_EQ(block.currentIndex, c.endIndex);
    EXPECT_EQ(block.currentState, State::idle);
    EXPECT_TRUE(block.gameObject().activeSelf());
    EXPECT_NEAR(block.transform().position().x, static_cast<float>(c.endIndex + 1), 0.2f);
    EXPECT_FLOAT_EQ(block.transform().position().z, 3);  // blocks keep their depth
    EXPECT_EQ(rig.world.faults.size(), 0u) << rig.world.FaultText();
  }
}

TEST(SugarMaker, BlocksSetOffASecondApartFromTheSpawnPoint) {
  SugarMakerRig rig(3);
  rig.world.Step(1, kDt);
  EXPECT_EQ(rig.Block(0).currentState, State::MovingForward);
  EXPECT_FALSE(rig.Block(1).gameObject().activeSelf());
  rig.world.RunFor(1, kDt);
  EXPECT_TRUE(rig.Block(1).gameObject().activeSelf());
  EXPECT_FALSE(rig.Block(2).gameObject().activeSelf());
  ExpectNear(rig.Block(1).transform().position(), {4 * static_cast<float>(kDt), 1, 3}, 0.08f);
  rig.world.RunFor(1, kDt);
  EXPECT_TRUE(rig.Block(2).gameObject().activeSelf());
}

// The offset comes from the absolute game time and goes to each belt's own instance of its
// second material; the shared asset and the first material stay as they were.
TEST(SugarMaker, BeltsScrollTheirSecondMaterialWithGameTime) {
  SugarMakerRig rig(0);
  Material& top = rig.world.scene->CreateMaterial("BeltTop");
  Material& moving = rig.world.scene->CreateMaterial("BeltMoving");
  for (int i = 0; i < 2; ++i) {
    auto& belt = rig.world.AddTo<MeshRenderer>("Belt");
    belt.materials = {&top, &moving};
    rig.machine->rend.push_back(&belt);
  }
  rig.world.RunFor(4, kDt);
  for (int i = 0; i < 2; ++i) {
    MeshRenderer& belt = *rig.machine->rend[i];
    Vec2 offset = belt.ShownMaterial(1)->GetTextureOffset("_MainTex");
    EXPECT_FLOAT_EQ(offset.x, 0);
    EXPECT_FLOAT_EQ(offset.y, 2);
    EXPECT_TRUE(belt.HasInstance(1));
    EXPECT_FALSE(belt.HasInstance(0));
  }
  EXPECT_FLOAT_EQ(moving.GetTextureOffset("_MainTex").y, 0);
}

TEST(SugarMaker, ABeltWithOneMaterialIsAFault) {
  SugarMakerRig rig(0);
  auto& belt = rig.world.AddTo<MeshRenderer>("Belt");
  belt.materials = {&rig.world.scene->CreateMaterial("Only")};
  rig.machine->rend.push_back(&belt);
  rig.world.Step(3, kDt);
  ASSERT_EQ(rig.world.faults.size(), 1u);
  EXPECT_EQ(rig.world.faults[0].component, "BigSugarMakerMachine");
}

// M places bar i on display point i and shows it; the bars never move, and a second press
// puts the same bars on the same points.
TEST(SugarMaker, TheMKeyShowsTheSameBarsOnTheSamePoints) {
  SugarMakerRig rig(0);
  rig.machine->SugarBarSpawnCounter = 3;
  rig.machine->forwardPathSugarBar = rig.machine->forwardPath;
  for (float x : {5.0f, 6.0f}) rig.machine->startPointsSugarBars.push_back(&rig.Point({x, 2, 1}));
  rig.world.Step(1, kDt);
  ASSERT_EQ(rig.machine->spawnedSugarBars.Count(), 3);
  EXPECT_FALSE(rig.machine->spawnedSugarBars[0]->gameObject().activeSelf());
  for (int press = 0; press < 2; ++press) {
    rig.world.scene->input().BeginFrame();
    rig.world.scene->input().Press(Key::M);
    rig.world.scene->Frame(kDt);
    rig.world.RunFor(1, kDt);
    for (int i = 0; i < 2; ++i) {
      SugarBlockScript& bar = *rig.machine->spawnedSugarBars[i];
      EXPECT_TRUE(bar.gameObject().activeSelf());
      ExpectNear(bar.transform().position(), {5.0f + static_cast<float>(i), 2, 1});
      EXPECT_EQ(bar.currentState, State::idle);
    }
    EXPECT_FALSE(rig.machine->spawnedSugarBars[2]->gameObject().activeSelf());
  }
}

// A block sent again keeps its index: it goes straight from the new place to its old stop.
TEST(SugarMaker, ABlockSentAgainGoesStraightToItsOldStop) {
  SugarMakerRig rig(1, 1);
  rig.world.RunFor(3, kDt);
  ASSERT_EQ(rig.Block(0).currentIndex, 3);
  Transform& from = rig.Point({-3, 1, 0});
  rig.machine->ActivateSugarBlock(&from);
  EXPECT_EQ(rig.machine->currentSugarBlockIndex, 0);
  ExpectNear(rig.Block(0).transform().position(), {-3, 1, 0});
  rig.world.Step(1, kDt);
  Vec3 p = rig.Block(0).transform().position();
  EXPECT_NEAR(p.x, -3 + 4 * kDt, 1e-4);
  EXPECT_FLOAT_EQ(p.y, 1);
  rig.world.RunFor(3, kDt);
  EXPECT_NEAR(rig.Block(0).transform().position().x, 4, 0.2f);
  EXPECT_EQ(rig.Block(0).currentState, State::idle);
}

// Blocks take their speed from the machine the game manager points at: without it every
// moving block reports the fault, against itself, and stays where it is.
TEST(SugarMaker, ABlockThatCannotReachItsMachineIsAFault) {
  struct Case {
    const char* what;
    void (*breakIt)(SugarMakerRig&);
    const char* message;
  };
  const Case cases[] = {
      {"reference unset", [](SugarMakerRig& r) { r.gm->sugarMakerMachine = nullptr; },
       "the GameManager's sugarMakerMachine is not set"},
      {"no game manager", [](SugarMakerRig& r) { r.world.scene->Destroy(r.gm->gameObject()); },
       "a machine's piece needs the scene's GameManager to reach its sugarMakerMachine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SugarMakerRig rig(2);
    rig.machine->sugarBlockActivationDelay = 0;
    c.breakIt(rig);
    rig.world.Step(1, kDt);  // a destroyed manager is gone at the end of this frame
    Vec3 at = rig.Block(0).transform().position();
    rig.world.Step(3, kDt);
    // Once per block, both out by now.
    ASSERT_EQ(rig.world.faults.size(), 2u) << rig.world.FaultText();
    EXPECT_NE(rig.world.faults[0].object, rig.world.faults[1].object);
    for (const auto& f : rig.world.faults) {
      EXPECT_EQ(f.component, "SugarBlockScript");
      EXPECT_EQ(f.message, c.message);
    }
    ExpectNear(rig.Block(0).transform().position(), at);
    EXPECT_EQ(rig.Block(0).currentState, State::MovingForward);
  }
}

TEST(SugarMaker, SendingABlockFromAnEmptyPoolIsAFault) {
  SugarMakerRig rig(0);
  rig.world.Step(1, kDt);
  EXPECT_THROW(rig.machine->ActivateSugarBlock(rig.machine->spawnPoint), SceneFault);
}

// A block sent with no place to go is a fault that uses up no block.
TEST(SugarMaker, SendingABlockWithNoPlaceUsesNoBlock) {
  SugarMakerRig rig(2);
  rig.world.Step(1, kDt);
  EXPECT_THROW(rig.machine->ActivateSugarBlock(nullptr), SceneFault);
  EXPECT_EQ(rig.machine->currentSugarBlockIndex, 0);
  rig.machine->ActivateSugarBlock(&rig.Point({-3, 1, 0}));
  EXPECT_EQ(rig.machine->currentSugarBlockIndex, 1);
  ExpectNear(rig.Block(0).transform().position(), {-3, 1, 0});
}

}  // namespace
}  // namespace sc::test
