/*
 * Builds tweens on the scene's engine from a list of steps held as component fields, and keeps a
 * single handle to whatever is running. Play clears the old run through Stop, then makes either
 * one plain tween or a sequence, both from tweens that StepTween sets up. That one handle is what
 * stopping and the playing state go through, so a player has at most one run at a time. Register
 * binds the fields and the two operations by name.
 */
#include "platform/motion/tween_player.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"

namespace sc {

void TweenPlayer::Start() {
  if (playOnStart) Play();
}

// No hook here resumes on enabling, so a stopped run stays stopped until Play is called.
void TweenPlayer::OnDisable() {
  Stop();
}

void TweenPlayer::Stop() {
  playing_.Kill();
  playing_ = {};
}

TweenHandle TweenPlayer::StepTween(Transform& t, const TweenStep& step) {
  Tweens& tweens = scene().tweens();
  // With 0 as the first argument, a NaN duration becomes 0 just as a negative one does.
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
  // The delay must be set before the tween joins a sequence, which fixes its length on taking it:
  // delay 0.5 and duration 1 occupy 1.5 seconds.
  return h.SetEase(step.ease).SetDelay(step.delay);
}

void TweenPlayer::Play() {
  // Stopping comes before the checks, so Play on a disabled player or an empty list still ends the
  // earlier run.
  Stop();
  if (!isActiveAndEnabled() || steps.empty()) return;
  Transform& t = target ? *target : transform();  // an unset target is no fault: its own
  // A single tween belongs to the moved object, which may outlive this player; the Ref then tests
  // false and the callback does nothing.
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
    // The first step has none before it, so its join is ignored. Steps of 1, 2 (joined) and 1
    // seconds start at 0, 0 and 2, and last 3 in all.
    if (steps[i].join && i > 0) {
      seq.Join(step);
    } else {
      seq.Append(step);
    }
  }
  seq.SetLoops(n, loopType).OnComplete(done);
  // Keeps only the base handle, whose slot and generation suffice to stop the whole sequence.
  playing_ = seq;
}

void TweenPlayer::Register(Registry& r) {
  r.Enum<TweenProperty>("TweenProperty", {{"position", TweenProperty::position},
                                          {"localPosition", TweenProperty::localPosition},
                                          {"rotation", TweenProperty::rotation},
                                          {"localRotation", TweenProperty::localRotation},
                                          {"scale", TweenProperty::scale}},
                          "What a tween step moves.");
  r.Enum<LoopType>("LoopType", {{"restart", LoopType::Restart},
                                {"yoyo", LoopType::Yoyo},
                                {"incremental", LoopType::Incremental}},
                   "How a play goes round again: from the start, back and forth, or on and on.");
  r.Record<TweenStep>("TweenStep", "One step of a TweenPlayer: what moves, to where, over how long.")
      .Field("property", &TweenStep::property)
      .Doc("What the step moves: position, localPosition, rotation, localRotation or scale.")
      .Field("to", &TweenStep::to)
      .Doc("Where it moves to (rotations in Euler degrees).")
      .Field("duration", &TweenStep::duration)
      .Doc("Seconds the step takes.")
      .Field("ease", &TweenStep::ease)
      .Doc("How it eases (an Ease name).")
      .Field("delay", &TweenStep::delay)
      .Doc("Seconds it waits before it starts.")
      .Field("join", &TweenStep::join)
      .Doc("Runs with the step before it rather than after it.");
  // No ranges are set here: StepTween and Play correct odd durations and zero loops when they run.
  r.Component<TweenPlayer>("TweenPlayer")
      .Describe("Plays a tween or a sequence of tween steps on its object or a target.")
      .Field("target", &TweenPlayer::target)
      .Doc("The transform it moves; unset, its own object's.")
      .Field("steps", &TweenPlayer::steps)
      .Doc("The steps, one after another (or joined to the one before).")
      .Field("loops", &TweenPlayer::loops)
      .Doc("Plays of the whole; -1 for ever.")
      .Field("loopType", &TweenPlayer::loopType)
      .Doc("restart, yoyo (back and forth) or incremental (on and on; one step only).")
      .Field("playOnStart", &TweenPlayer::playOnStart)
      .Doc("Plays at its Start.")
      .Field("onComplete", &TweenPlayer::onComplete)
      .Doc("Raised when the last loop ends.")
      .Property("isPlaying", [](const TweenPlayer& p) { return p.isPlaying(); })
      .Doc("True from Play (or the Start that plays it) until the last loop ends or Stop.")
      .Op("Play", &TweenPlayer::Play)
      .Doc("Plays the steps from the start, stopping a play under way.")
      .Op("Stop", &TweenPlayer::Stop)
      .Doc("Stops the play where it is, without raising onComplete.")
      .NeedsNothing();
}

}  // namespace sc
