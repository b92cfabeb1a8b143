#include "platform/tween_player.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace sc {

void TweenPlayer::Start() {
  if (playOnStart) Play();
}

void TweenPlayer::OnDisable() {
  Stop();
}

void TweenPlayer::Stop() {
  playing_.Kill();
  playing_ = {};
}

TweenHandle TweenPlayer::StepTween(Transform& t, const TweenStep& step) {
  Tweens& tweens = scene().tweens();
  float d = std::max(0.0f, step.duration);
  TweenHandle h;
  switch (step.property) {
    case TweenProperty::position:
      h = tweens.Move(t, step.to, d);
      break;
    case TweenProperty::localPosition:
      h = tweens.LocalMove(t, step.to, d);
      break;
    case TweenProperty::rotation:
      h = tweens.RotateEuler(t, step.to, d);
      break;
    case TweenProperty::localRotation:
      h = tweens.LocalRotateEuler(t, step.to, d);
      break;
    case TweenProperty::scale:
      h = tweens.ScaleTo(t, step.to, d);
      break;
  }
  return h.SetEase(step.ease).SetDelay(step.delay);
}

void TweenPlayer::Play() {
  Stop();
  if (!isActiveAndEnabled() || steps.empty()) return;
  Transform& t = target ? *target : transform();  // an unset target is no fault: its own
  Ref<TweenPlayer> self(this);
  auto done = [self] {
    if (self) self->onComplete.Invoke(*self);
  };
  int n = loops == 0 ? 1 : loops;
  if (steps.size() == 1) {
    playing_ = StepTween(t, steps[0]).SetLoops(n, loopType).OnComplete(done);
    return;
  }
  SequenceHandle seq = scene().tweens().Sequence(handle());
  for (int i = 0; i < steps.Count(); ++i) {
    TweenHandle step = StepTween(t, steps[i]);
    if (steps[i].join && i > 0) {
      seq.Join(step);
    } else {
      seq.Append(step);
    }
  }
  seq.SetLoops(n, loopType).OnComplete(done);
  playing_ = seq;
}

void TweenPlayer::Register(Registry& r) {
  r.Enum<TweenProperty>("TweenProperty", {{"position", TweenProperty::position},
                                          {"localPosition", TweenProperty::localPosition},
                                          {"rotation", TweenProperty::rotation},
                                          {"localRotation", TweenProperty::localRotation},
                                          {"scale", TweenProperty::scale}});
  r.Enum<LoopType>("LoopType", {{"restart", LoopType::Restart},
                                {"yoyo", LoopType::Yoyo},
                                {"incremental", LoopType::Incremental}});
  r.Record<TweenStep>("TweenStep")
      // What the step moves: position, localPosition, rotation, localRotation or scale.
      .Field("property", &TweenStep::property)
      // Where it moves to (rotations in Euler degrees).
      .Field("to", &TweenStep::to)
      // Seconds the step takes.
      .Field("duration", &TweenStep::duration)
      // How it eases (an Ease name).
      .Field("ease", &TweenStep::ease)
      // Seconds it waits before it starts.
      .Field("delay", &TweenStep::delay)
      // Runs with the step before it rather than after it.
      .Field("join", &TweenStep::join);
  r.Component<TweenPlayer>("TweenPlayer")
      .Describe("Plays a tween or a sequence of tween steps on its object or a target.")
      // The transform it moves; unset, its own object's.
      .Field("target", &TweenPlayer::target)
      // The steps, one after another (or joined to the one before).
      .Field("steps", &TweenPlayer::steps)
      // Plays of the whole; -1 for ever.
      .Field("loops", &TweenPlayer::loops)
      // restart, yoyo (back and forth) or incremental (on and on; one step only).
      .Field("loopType", &TweenPlayer::loopType)
      // Plays at its Start.
      .Field("playOnStart", &TweenPlayer::playOnStart)
      // Raised when the last loop ends.
      .Field("onComplete", &TweenPlayer::onComplete)
      .Computed("isPlaying", [](const TweenPlayer& p, ReadContext&) { return Json(p.isPlaying()); })
      .Op("Play", &TweenPlayer::Play)
      .Op("Stop", &TweenPlayer::Stop);
}

}  // namespace sc
