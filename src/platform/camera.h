#pragma once
// The main camera and the follow camera that keeps the game camera behind the character.
#include "platform/component.h"
#include "platform/math.h"

namespace sc {

class Camera : public Component {
 public:
  bool main = false;
  float fieldOfView = 60;

  // The first active, enabled camera marked main; null if there is none.
  static Camera* Main(Scene& scene);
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
