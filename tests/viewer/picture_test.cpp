// What the viewer reads from a scene for one picture: which objects are drawn and how, where
// UI sits, and what a click lands on.
#include <gtest/gtest.h>

#include <sstream>

#include "app/app_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "viewer/picture.h"

namespace sc::test {
namespace {

using namespace sc::view;

constexpr const char* kScene = R"({
  "materials": { "Glow": { "colors": { "_Color": [1, 0, 0, 0.5] },
                           "floats": { "_Fill": 0.25, "_Enablerimlight": 1 } },
                 "Belt": { "textures": { "_MainTex": { "offset": [0.5, 0] } } } },
  "objects": [
    { "name": "Cam", "position": [0, 0, -10], "components": [ { "type": "Camera", "main": true } ] },
    { "name": "Box", "components": [ { "type": "MeshRenderer", "mesh": "cube", "color": [0, 1, 0, 1] } ] },
    { "name": "Far", "position": [0, 0, 5], "scale": [3, 3, 1],
      "components": [ { "type": "MeshRenderer", "mesh": "cube" } ] },
    { "name": "Lit", "position": [5, 0, 0],
      "components": [ { "type": "MeshRenderer", "mesh": "sphere", "materials": [ { "material": "Glow" } ] } ] },
    { "name": "Belt", "position": [-5, 0, 0],
      "components": [ { "type": "MeshRenderer", "mesh": "plane", "materials": [ { "material": "Belt" } ] } ] },
    { "name": "Hidden", "active": false, "children": [
      { "name": "Inside", "components": [ { "type": "MeshRenderer" } ] } ] },
    { "name": "Off", "components": [ { "type": "MeshRenderer", "enabled": false } ] },
    { "name": "Squashed", "position": [0, 5, 0], "components": [
      { "type": "SkinnedMeshRenderer", "blendShapes": ["Squash"], "weights": [100] } ] },
    { "name": "Juice", "position": [0, -5, 0], "components": [
      { "type": "LiquidRenderer", "level": 0.4 } ] },
    { "name": "Puffs", "position": [0, -8, 0], "components": [
      { "type": "ParticleEmitter", "rate": 20, "lifetime": 1, "color": [1, 1, 0, 1] } ] },
    { "name": "Sign", "position": [0, 2, 0], "components": [
      { "type": "TextLabel", "text": "+1", "world": true },
      { "type": "UiImage", "fillAmount": 0.5 } ] },
    { "name": "Canvas", "children": [
      { "name": "Count", "position": [-100, 400, 0], "components": [ { "type": "TextLabel", "text": "3" } ] },
      { "name": "Back", "position": [200, -300, 0], "components": [ { "type": "Button" } ] },
      { "name": "Stick", "components": [ { "type": "Joystick", "radius": 80 } ] } ] } ] })";

class PictureOfAScene : public ::testing::Test {
 protected:
  void SetUp() override {
    RunOptions o;
    o.scene = folder.Write("pic.scene.json", kScene);
    o.settings = ":memory:";
    runner = std::make_unique<Runner>(GameRegistry(), o, messages);
    ASSERT_TRUE(runner->Start()) << messages.str();
    maker.Make(*runner->scene(), picture);
  }
  const DrawItem* ItemOf(const std::string& name) {
    for (const DrawItem& d : picture.items) {
      if (d.object && d.object->name() == name) return &d;
    }
    return nullptr;
  }

  FileFolder folder;
  std::ostringstream messages;
  std::unique_ptr<Runner> runner;
  PictureMaker maker;
  Picture picture;
};

TEST_F(PictureOfAScene, ShownRenderersAreDrawnAsTheirMaterialsSay) {
  EXPECT_TRUE(picture.camera.found);
  EXPECT_EQ(picture.camera.position.z, -10);
  ASSERT_NE(ItemOf("Box"), nullptr);
  EXPECT_EQ(ItemOf("Box")->color, (Color{0, 1, 0, 1}));
  EXPECT_FALSE(ItemOf("Box")->transparent());
  // Hidden objects, their children and switched-off renderers are not drawn.
  EXPECT_EQ(ItemOf("Inside"), nullptr);
  EXPECT_EQ(ItemOf("Off"), nullptr);
  // The material's colour wins over the renderer's own; its fill and rim light show.
  const DrawItem* lit = ItemOf("Lit");
  ASSERT_NE(lit, nullptr);
  EXPECT_EQ(lit->color, (Color{1, 0, 0, 0.5f}));
  EXPECT_FLOAT_EQ(lit->cut, 0.25f);
  EXPECT_GT(lit->rim, 0);
  EXPECT_TRUE(lit->transparent());
  // A texture offset shows as stripes that move with it.
  ASSERT_NE(ItemOf("Belt"), nullptr);
  EXPECT_TRUE(ItemOf("Belt")->stripes);
  EXPECT_EQ(ItemOf("Belt")->stripeOffset, (Vec2{0.5f, 0}));
  // A liquid fills a cylinder to its level.
  ASSERT_NE(ItemOf("Juice"), nullptr);
  EXPECT_EQ(ItemOf("Juice")->mesh, MeshKind::cylinder);
  EXPECT_FLOAT_EQ(ItemOf("Juice")->cut, 0.4f);
  // A playing emitter gives off more puffs as it goes, `rate` a second, up to its lifetime's.
  auto puffs = [&] {
    int n = 0;
    for (const DrawItem& d : picture.items) n += !d.object && d.color == Color{1, 1, 0, d.color.a};
    return n;
  };
  EXPECT_EQ(puffs(), 1);
  for (int i = 0; i < 30; ++i) runner->Advance();  // half a second
  maker.Make(*runner->scene(), picture);
  EXPECT_EQ(puffs(), 10);
  for (int i = 0; i < 60; ++i) runner->Advance();
  maker.Make(*runner->scene(), picture);
  EXPECT_EQ(puffs(), 20);
  // Full blend-shape weight: squashed down, spread out.
  ASSERT_NE(ItemOf("Squashed"), nullptr);
  EXPECT_LT(ItemOf("Squashed")->scale.y, 1);
  EXPECT_GT(ItemOf("Squashed")->scale.x, 1);
}

TEST_F(PictureOfAScene, UiSitsOnTheCanvasOrInTheWorld) {
  ASSERT_EQ(picture.labels.size(), 2u);
  EXPECT_FALSE(picture.labels[0].onScreen);  // "+1", placed in the world
  EXPECT_EQ(picture.labels[0].world.y, 2);
  EXPECT_TRUE(picture.labels[1].onScreen);
  EXPECT_EQ(*picture.labels[1].text, "3");
  EXPECT_EQ(picture.labels[1].canvas, (Vec2{-100, 400}));
  ASSERT_EQ(picture.images.size(), 1u);
  EXPECT_FALSE(picture.images[0].onScreen);  // not under the canvas: in the world
  ASSERT_EQ(picture.joysticks.size(), 1u);
  EXPECT_EQ(picture.joysticks[0].radius, 80);
  // The canvas is as tall as the window and centred in it.
  Viewport vp{960, 480};
  EXPECT_EQ(CanvasToPixel({0, 0}, vp), (Vec2{480, 240}));
  EXPECT_EQ(CanvasToPixel({200, -300}, vp), (Vec2{580, 390}));
  ASSERT_EQ(picture.buttons.size(), 1u);
  EXPECT_EQ(ButtonAt(picture, vp, 580, 390), picture.buttons[0].object);
  EXPECT_EQ(ButtonAt(picture, vp, 580 + kButtonWidth * 0.25f + 2, 390), nullptr);
  EXPECT_EQ(ButtonAt(picture, vp, 480, 240), nullptr);
}

TEST_F(PictureOfAScene, AClickPicksTheNearestObjectUnderIt) {
  Viewport vp{800, 600};
  // Straight ahead of the camera: the box in front hides the bigger one behind it.
  const GameObject* hit = PickObject(picture, vp, 400, 300);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name(), "Box");
  // Just beside the box, only the far one is there.
  Mat4 vpm = Perspective(picture.camera.fieldOfView, 800.0f / 600, 0.1f, 500) *
             ViewMatrix(picture.camera.position, picture.camera.rotation);
  auto beside = Project(vpm, {1.2f, 0, 5}, vp);
  ASSERT_TRUE(beside);
  hit = PickObject(picture, vp, beside->x, beside->y);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name(), "Far");
  // The sky.
  EXPECT_EQ(PickObject(picture, vp, 5, 5), nullptr);
}

}  // namespace
}  // namespace sc::test

namespace sc::test {
namespace {

TEST(PictureOfTheFarm, AClickOnThePlayerPicksPartOfIt) {
  FileFolder folder;
  std::ostringstream messages;
  RunOptions o;
  o.scene = std::string(SC_SOURCE_DIR) + "/scenes/farm.json";
  o.settings = ":memory:";
  Runner runner(GameRegistry(), o, messages);
  ASSERT_TRUE(runner.Start()) << messages.str();
  runner.Advance();
  view::PictureMaker maker;
  view::Picture picture;
  maker.Make(*runner.scene(), picture);
  view::Viewport vp{960, 540};
  view::Mat4 vpm = view::Perspective(picture.camera.fieldOfView, 960.0f / 540, 0.1f, 500) *
                   view::ViewMatrix(picture.camera.position, picture.camera.rotation);
  auto at = view::Project(vpm, {0, 1.1f, -0.5f}, vp);  // the basket on the player's back
  ASSERT_TRUE(at);
  const GameObject* hit = view::PickObject(picture, vp, at->x, at->y);
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->transform().IsChildOf(runner.scene()->roots()[0]->transform()) ||
              hit->Path().rfind("Player", 0) == 0)
      << hit->Path();
  runner.Finish();
}

}  // namespace
}  // namespace sc::test

namespace sc::test {
namespace {

TEST(PictureOfATrail, AMovingTrailLeavesAStreakThatFades) {
  FileFolder folder;
  std::ostringstream messages;
  RunOptions o;
  o.scene = folder.Write("trail.scene.json", R"({ "objects": [
    { "name": "Tool", "components": [ { "type": "TrailEffect", "time": 0.2 } ] } ] })");
  o.settings = ":memory:";
  Runner runner(GameRegistry(), o, messages);
  ASSERT_TRUE(runner.Start()) << messages.str();
  view::PictureMaker maker;
  view::Picture picture;
  Transform& tool = runner.scene()->roots()[0]->transform();
  maker.Make(*runner.scene(), picture);
  EXPECT_TRUE(picture.items.empty());  // standing still: nothing behind it
  for (int i = 1; i <= 3; ++i) {
    runner.Advance();
    tool.SetPosition({static_cast<float>(i), 0, 0});
    maker.Make(*runner.scene(), picture);
  }
  ASSERT_EQ(picture.items.size(), 3u);  // a piece for each stretch moved
  EXPECT_EQ(picture.items.back().object, nullptr);
  EXPECT_NEAR(picture.items.back().position.x, 2.5f, 1e-5);
  EXPECT_NEAR(picture.items.back().scale.z, 1, 1e-5);
  EXPECT_LT(picture.items.front().color.a, picture.items.back().color.a);  // older, fainter
  for (int i = 0; i < 30; ++i) runner.Advance();  // longer than its time, standing still
  maker.Make(*runner.scene(), picture);
  EXPECT_TRUE(picture.items.empty());
  runner.Finish();
}

}  // namespace
}  // namespace sc::test
