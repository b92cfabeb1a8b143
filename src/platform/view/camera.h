#pragma once
// The main camera and the follow camera that keeps the game camera behind the character.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sc {

// The main camera is found without a look at the scene: each camera joins the scene's list of
// cameras when it is made or copied and when it is enabled, and leaves it when it is disabled
// or found switched off. Main is the first of the list that is enabled on an active object and
// marked main: the first in scene order at load, and a camera enabled again goes last.
class Camera : public Component {
 public:
  bool main = false;
  float fieldOfView = 60;

  // The main camera: an enabled camera on an active object marked main; null if none.
  static Camera* Main(Scene& scene);

  void OnEnable() override;
  void OnDisable() override;
  static void Added(Camera& camera);

 private:
  friend class MainCameras;
  int listed_ = -1;  // its place in the scene's list of main cameras, -1 when not there
};

// With smoothTime 0 the object is placed exactly `height` above and `depth` behind (towards -z,
// in the world) its target in each late update, keeping its own rotation; with smoothTime > 0
// it eases there, settling in about smoothTime seconds. Without a target it stays put.
class FollowCamera : public Component {
 public:
  Ref<Transform> target;
  float height = 10;
  float depth = 10;
  float smoothTime = 0;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  Vec3 velocity_;
};

}  // namespace sc
