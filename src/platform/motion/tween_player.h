#pragma once
// A tween or a sequence of tween steps set up in the scene file, for doors that swing and signs
// that pulse without code. Each step moves the player's own transform (or `target`) to a value
// in a time with an ease and a delay; a step with `join` runs with the step before it, the others
// one after another. One step is a plain tween; more are a sequence. `loops` and `loopType`
// loop the whole (-1 for ever; incremental needs a single step and counts as restart for more).
// It plays at its Start with playOnStart, or on Play (which starts it afresh from where things
// stand); Stop ends it where it stands, as switching the player off does. Once the last loop
// ends it raises onComplete.
#include "platform/calls/event_list.h"
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/motion/tween.h"

namespace sc {

class Registry;

// What a step moves: world or local position, world or local rotation (Euler degrees, each
// axis the short way round), or the local scale.
enum class TweenProperty { position, localPosition, rotation, localRotation, scale };

struct TweenStep {
  TweenProperty property = TweenProperty::position;
  Vec3 to;
  float duration = 1;
  Ease ease = kDefaultEase;
  float delay = 0;
  bool join = false;
};

class TweenPlayer : public Component {
 public:
  Ref<Transform> target;
  List<TweenStep> steps;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool playOnStart = true;
  EventList onComplete;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_.IsActive(); }

  void Start() override;
  void OnDisable() override;

  static void Register(Registry& r);

 private:
  TweenHandle StepTween(Transform& t, const TweenStep& step);

  TweenHandle playing_;
};

}  // namespace sc
