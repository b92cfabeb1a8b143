// The printer's frame stepping along its line in cycles, and the cutting plane fed to each
// renderer's own material.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/dissolve_control.h"
#include "effects/plane_mask.h"
#include "effects/printer_controller.h"
#include "platform/calls/routine_scheduler.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/view/material.h"
#include "platform/view/renderer.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

// One physics step a frame, so each movement step is one frame.
constexpr double kDt = 0.02;

// Markers 2 apart along x from (1, 0, 0); a print time of 4 moves the frame 1/100 of the line
// a step (2 × 0.02 / 4).
struct PrinterRig {
  PrinterRig()
      : dissolveAsset(world.scene->CreateMaterial("Print")),
        frame(world.Object("Frame")),
        min(world.Object("Min")),
        max(world.Object("Max")),
        printer(world.AddTo<PrinterController>("Printer")) {
    min.transform().SetPosition({1, 0, 0});
    max.transform().SetPosition({3, 0, 0});
    frame.transform().SetPosition({9, 9, 9});
    dissolveAsset.SetFloat("_Fill", 5);
    GameObject& printed = world.Object("Printed");
    renderer = &world.Add<MeshRenderer>(printed);
    renderer->materials = {Ref<Material>(dissolveAsset)};
    auto& dissolve = world.Add<DissolveControl>(printed);
    dissolve._meshRenderer = Ref<MeshRenderer>(*renderer);
    dissolve.minValue = -0.5f;
    dissolve.maxValue = 1.5f;
    printer.movingFrame = Ref<Transform>(frame.transform());
    printer.targetMin = Ref<Transform>(min.transform());
    printer.targetMax = Ref<Transform>(max.transform());
    printer.printDissolveControl = Ref<DissolveControl>(dissolve);
    printer.printTime = 4;
    printer.waitTimeAfterErasing = 0.5f;
    printer.backToPositionTime = 0.21f;
  }
  float X() const { return frame.transform().position().x; }

  TestWorld world{SceneSettings{.fixedTimestep = kDt}};
  Material& dissolveAsset;
  GameObject &frame, &min, &max;
  PrinterController& printer;
  MeshRenderer* renderer = nullptr;
};

class Printer : public ::testing::Test, protected PrinterRig {};

TEST_F(Printer, StartPutsTheFrameAtItsFirstMarkerAndSetsTheFillOnce) {
  world.Step(1, kDt);
  EXPECT_EQ(frame.transform().position(), (Vec3{1, 0, 0}));
  // Progress 0: the start of the dissolve's range, on the renderer's own material.
  EXPECT_EQ(renderer->ShownMaterial(0)->GetFloat("_Fill"), -0.5f);
  EXPECT_EQ(dissolveAsset.GetFloat("_Fill"), 5);
  world.RunFor(2, kDt);
  EXPECT_EQ(frame.transform().position(), (Vec3{1, 0, 0}));  // nothing asked for cycles
}

// Wait, move for backToPositionTime (0.21 s), wait, move on from there: 11 steps a cycle (the
// first in the frame the wait ends, then one after each physics step while the time lasts).
TEST_F(Printer, CyclesStopPartWayAndGoOnFromThere) {
  printer.isTrue = true;
  world.Step(1, kDt);
  EXPECT_FALSE(printer.isTrue);
  world.RunFor(0.46, kDt);
  EXPECT_EQ(X(), 1);  // still waiting
  double lastX = X();
  int movingFrames = 0;
  std::vector<float> cycleEnds;
  for (int i = 0; i < 150; ++i) {
    world.Step(1, kDt);
    if (X() != lastX) {
      ++movingFrames;
    } else if (movingFrames > 0) {
      cycleEnds.push_back(X());
      movingFrames = 0;
    }
    lastX = X();
  }
  ASSERT_GE(cycleEnds.size(), 3u);
  EXPECT_NEAR(cycleEnds[0], 1 + 2 * 0.11f, 1e-4f);
  EXPECT_NEAR(cycleEnds[1], 1 + 2 * 0.22f, 1e-4f);
  EXPECT_NEAR(cycleEnds[2], 1 + 2 * 0.33f, 1e-4f);
  EXPECT_EQ(world.scene->routines().size(), 1u);
}

TEST_F(Printer, ProgressOnlyGrowsAndTheFrameStaysAtTheFarEnd) {
  printer.backToPositionTime = 10;
  world.Step(1, kDt);
  printer.StartMasking();
  world.RunFor(3, kDt);
  EXPECT_NEAR(X(), 3, 1e-5f);
  max.transform().SetPosition({3, 0, 4});  // the line is the one taken at start
  world.RunFor(10, kDt);
  EXPECT_NEAR(X(), 3, 1e-5f);
  EXPECT_NEAR(frame.transform().position().z, 0, 1e-5f);
}

// Every request adds a cycling routine, and each one advances the progress. The cycles share
// the printer's start time: the two later routines begin moving a step after the first and
// restart its clock, so the first moves 12 steps and the later ones 11 each.
TEST_F(Printer, EachStartRequestAddsACyclingRoutine) {
  printer.isTrue = true;
  world.Step(1, kDt);
  printer.isTrue = true;
  world.Step(1, kDt);
  printer.StartMasking();
  EXPECT_EQ(world.scene->routines().size(), 3u);
  world.RunFor(0.8, kDt);  // each has had one whole cycle
  EXPECT_NEAR(X(), 1 + 2 * 0.34f, 1e-4f);
}

// Markers on one spot and no print time would make the step 0 × ∞.
TEST_F(Printer, MarkersOnOneSpotWithNoPrintTimeKeepTheFrameThere) {
  max.transform().SetPosition({1, 0, 0});
  printer.printTime = 0;
  printer.waitTimeAfterErasing = 0;
  world.Step(1, kDt);
  printer.StartMasking();
  world.RunFor(1, kDt);
  Vec3 p = frame.transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_EQ(p, (Vec3{1, 0, 0}));
}

// ---- Cutting plane

TEST(PlaneMask, FeedsPositionAndUpToEachRenderersOwnMaterialInTheSameFrame) {
  TestWorld world;
  Material& asset = world.scene->CreateMaterial("Cut");
  asset.SetVector("pV", {7, 7, 7, 7});
  GameObject& rig = world.Object("Rig");
  rig.transform().SetPosition({0, 1, 0});
  GameObject& plane = world.Object("Plane", &rig);
  plane.transform().SetLocalPosition({2, 0, 0});
  auto& mask = world.Add<PlaneMask>(plane);
  auto& a = world.AddTo<MeshRenderer>("A");
  auto& b = world.AddTo<MeshRenderer>("B");
  a.materials = {Ref<Material>(asset)};
  b.materials = {Ref<Material>(asset)};
  mask.renderers = {Ref<MeshRenderer>(a), Ref<MeshRenderer>(b)};
  world.Step(1);
  for (MeshRenderer* r : {&a, &b}) {
    ASSERT_TRUE(r->HasInstance(0));
    EXPECT_EQ(r->ShownMaterial(0)->GetVector("pV"), (Vec4{2, 1, 0, 0}));
    EXPECT_EQ(r->ShownMaterial(0)->GetVector("pN"), (Vec4{0, 1, 0, 0}));
  }
  EXPECT_EQ(asset.GetVector("pV"), (Vec4{7, 7, 7, 7}));
  EXPECT_FALSE(asset.HasProperty("pN"));

  rig.transform().SetRotation(Euler({0, 0, 90}));  // turns the plane's up to -x
  world.Step(1);
  Vec4 n = a.ShownMaterial(0)->GetVector("pN");
  EXPECT_NEAR(n.x, -1, 1e-5f);
  EXPECT_NEAR(n.y, 0, 1e-5f);
  EXPECT_EQ(n.w, 0);
  Vec4 p = b.ShownMaterial(0)->GetVector("pV");
  EXPECT_NEAR(p.x, 0, 1e-5f);
  EXPECT_NEAR(p.y, 3, 1e-5f);
  EXPECT_EQ(p.w, 0);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST(PlaneMask, ARendererWithoutAMaterialIsAFault) {
  TestWorld world;
  auto& mask = world.AddTo<PlaneMask>("Plane");
  world.Step(2);
  EXPECT_TRUE(world.faults.empty());
  mask.renderers = {Ref<MeshRenderer>(world.AddTo<MeshRenderer>("Bare"))};
  world.Step(2);
  EXPECT_EQ(world.faults.size(), 1u) << world.FaultText();
}

}  // namespace
}  // namespace sc::test
