// World text that culls: a label whose enableCulling is set (by a TextCulling) is skipped while
// its place is outside the camera's view, and drawn like any other while inside.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "app/app_fixture.h"
#include "platform/core/scene.h"
#include "viewer/picture.h"

namespace sc::test {
namespace {

using namespace sc::view;

// A camera at (0, 0, -10) looking along +z, 60 degrees tall, 4:3, near 0.1 and far 500.
Mat4 Camera() {
  return Perspective(60, 4.0f / 3, 0.1f, 500) * ViewMatrix({0, 0, -10}, Quat::Identity());
}

TEST(LabelCulling, APlaceIsInViewInsideTheCamerasPyramidOnly) {
  struct Case {
    const char* name;
    Vec3 at;
    bool inView;
  };
  // At 10 in front, the view reaches tan(30) * 10 = 5.77 up and 7.70 across.
  const Case cases[] = {
      {"Ahead", {0, 0, 0}, true},
      {"NearTheTopEdge", {0, 5.7f, 0}, true},
      {"AboveTheTopEdge", {0, 5.9f, 0}, false},
      {"NearTheSideEdge", {7.6f, 0, 0}, true},
      {"BesideTheSideEdge", {7.8f, 0, 0}, false},
      {"Behind", {0, 0, -20}, false},
      {"AtTheCamera", {0, 0, -10}, false},
      {"PastTheFarPlane", {0, 0, 600}, false},
      {"FarButInside", {0, 0, 480}, true},
      {"NoNumber", {std::numeric_limits<float>::quiet_NaN(), 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InView(Camera(), c.at), c.inView);
  }
}

TEST(LabelCulling, OnlyACullingWorldLabelOutOfViewIsSkipped) {
  struct Case {
    const char* name;
    bool culling, onScreen;
    Vec3 at;
    bool culled;
  };
  const Case cases[] = {
      {"CullingOutOfView", true, false, {50, 0, 0}, true},
      {"CullingBehind", true, false, {0, 0, -30}, true},
      {"CullingInView", true, false, {1, 1, 0}, false},
      {"NotCullingOutOfView", false, false, {50, 0, 0}, false},
      {"ScreenTextNeverCulls", true, true, {50, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelItem label;
    label.culling = c.culling;
    label.onScreen = c.onScreen;
    label.world = c.at;
    EXPECT_EQ(Culled(label, Camera()), c.culled);
  }
}

// From a scene: the picture carries each label's flag as TextCulling left it.
TEST(LabelCulling, ThePictureCarriesTheFlagATextCullingSets) {
  FileFolder folder;
  std::ostringstream messages;
  RunOptions o;
  o.scene = folder.Write("cull.scene.json", R"({ "objects": [
    { "name": "Cam", "position": [0, 0, -10], "components": [ { "type": "Camera", "main": true } ] },
    { "name": "Culled", "position": [50, 0, 0], "components": [
      { "type": "TextLabel", "text": "+1", "world": true }, { "type": "TextCulling" } ] },
    { "name": "Plain", "position": [50, 0, 0], "components": [
      { "type": "TextLabel", "text": "+2", "world": true } ] } ] })");
  o.settings = ":memory:";
  Runner runner(GameRegistry(), o, messages);
  ASSERT_TRUE(runner.Start()) << messages.str();
  runner.Advance();
  PictureMaker maker;
  Picture picture;
  maker.Make(*runner.scene(), picture);
  Mat4 vpm = Perspective(picture.camera.fieldOfView, 4.0f / 3, 0.1f, 500) *
             ViewMatrix(picture.camera.position, picture.camera.rotation);
  ASSERT_EQ(picture.labels.size(), 2u);
  for (const LabelItem& label : picture.labels) {
    SCOPED_TRACE(*label.text);
    EXPECT_EQ(Culled(label, vpm), *label.text == "+1");
  }
}

}  // namespace
}  // namespace sc::test
