#pragma once
// One level of a chain of calls that can reach itself within a frame (see Scene::kMaxNesting),
// left however the scope ends.
//
//   NestingScope level(scene, {Scene::NestLevel::Kind::Copy, original.handle(), ...});
//   if (!level.entered()) return;  // too deep: the scene has reported the chain
#include "platform/scene.h"

namespace sc {

class NestingScope {
 public:
  NestingScope(Scene& scene, const Scene::NestLevel& level)
      : scene_(scene), entered_(scene.EnterNesting(level)) {}
  ~NestingScope() {
    if (entered_) scene_.LeaveNesting();
  }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
  bool entered() const { return entered_; }
  // For callers that must not go on: the chain's own fault, reported for the scene once.
  void ThrowIfRefused() const {
    if (!entered_) throw SceneLimitFault(scene_.nestingFault().message);
  }

 private:
  Scene& scene_;
  bool entered_;
};

}  // namespace sc
