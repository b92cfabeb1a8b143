/*
 * Plays the bomb's sequence as one coroutine, loop, which Update starts on Q. Two running values,
 * fuseProgress and dissolveProgress, hold the state; each frame a step moves one of them by
 * StepOf's share, clamps it to its range and writes it to the materials. The loops compare those
 * values with the ends of their ranges, so the fuse has to run downwards (1.6 to 0.88 by default)
 * and the dissolve upwards (-0.15 to 1.6). Start must have set both values before the first
 * sequence.
 */
#include "effects/bomb_controller.h"

#include <algorithm>
#include <cmath>

#include "effects/dissolve_material.h"
#include "effects/rim_light_material.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/registry.h"
#include "platform/view/material.h"
#include "platform/view/particles.h"

namespace sc {

namespace {

// The fuse grows back this many times faster than it burns.
constexpr float kFuseRegrowSpeedUp = 10;

// std::clamp needs its lower bound first, and the fuse's start is above its target, so the two
// ends are put in order here.
float ClampBetween(float v, float a, float b) {
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

}  // namespace

void BombController::Register(Registry& r) {
  r.Component<BombController>("BombController")
      .Describe("The bomb on Q: its fuse burns, it explodes and dissolves, then comes back.")
      .Field("explosionPS", &BombController::explosionPS)
      .Doc("The explosion effect played when the fuse has burnt down.")
      .Field("fuseMat", &BombController::fuseMat)
      .Doc("The fuse's material asset: its _Fill burns from fuseStartingValue to fuseTargetValue.")
      .Field("plateMat", &BombController::plateMat)
      .Doc("The plate's material asset, dissolved with the bomb.")
      .Field("mainMat", &BombController::mainMat)
      .Doc(
          "The bomb body's material asset: its rim light pulses while the fuse burns, and it "
          "dissolves.")
      .Field("fuseStartingValue", &BombController::fuseStartingValue)
      .Doc("The fuse's _Fill when lit (whole fuse).")
      .Field("fuseTargetValue", &BombController::fuseTargetValue)
      .Doc("The fuse's _Fill when burnt down.")
      .Field("fuseDuration", &BombController::fuseDuration)
      .Doc("Seconds the fuse takes to burn down; it grows back ten times faster.")
      .Field("dissolveStartingValue", &BombController::dissolveStartingValue)
      .Doc("The dissolve value of the whole bomb.")
      .Field("dissolveTargetValue", &BombController::dissolveTargetValue)
      .Doc("The dissolve value of the bomb fully gone.")
      .Field("dissolveDuration", &BombController::dissolveDuration)
      .Doc("Seconds the bomb and plate take to dissolve away, and to come back.")
      .Private("fuseAmount", &BombController::fuseAmount)
      .Doc("The fuse's change this frame.")
      .Private("dissolveAmount", &BombController::dissolveAmount)
      .Doc("The dissolve's change this frame.")
      .Private("fuseProgress", &BombController::fuseProgress)
      .Doc("The fuse's current _Fill.")
      .Private("dissolveProgress", &BombController::dissolveProgress)
      .Doc("The current dissolve value.")
      .Field("restoreTime", &BombController::restoreTime)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Private("restoreAmount", &BombController::restoreAmount)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Field("waitTime", &BombController::waitTime)
      .Doc("Seconds the bomb stays gone before it comes back.")
      .Private("running", &BombController::running)
      .Doc("True while a sequence runs; Q does nothing then.")
      .Field("minRimlightScale", &BombController::minRimlightScale)
      .Doc("The rim light's strength at rest and at the bottom of a pulse.")
      .Field("maxRimlightScale", &BombController::maxRimlightScale)
      .Doc("The rim light's strength at the top of a pulse.")
      .Private("rimlightValueRange", &BombController::rimlightValueRange)
      .Doc("The distance between the two rim light strengths.")
      .Field("minFreq", &BombController::minFreq)
      .Doc("Pulse speed, in radians per second, when the fuse is lit.")
      .Field("maxFreq", &BombController::maxFreq)
      .Doc("Pulse speed, in radians per second, when the fuse has burnt down.")
      .RoutineOp("loop", &BombController::loop)
      .Doc(
          "Runs one sequence: burn, explode and dissolve, wait, come back, regrow the fuse (key Q "
          "starts one).")
      .NeedsReference("fuseMat", "the fuse burns on it")
      .NeedsReference("plateMat", "it dissolves")
      .NeedsReference("mainMat", "it pulses and dissolves")
      .NeedsReference("explosionPS", "played at the explosion");
}

// Sets only the numbers; no material is written until a sequence runs, so the assets are expected
// to show the whole bomb already.
void BombController::Start() {
  rimlightValueRange = std::abs(maxRimlightScale - minRimlightScale);
  fuseProgress = fuseStartingValue;
  dissolveProgress = dissolveStartingValue;
}

void BombController::Update() {
  // The running test keeps a second routine from changing the same progress values at the same
  // time.
  if (scene().input().GetKeyDown(Key::Q) && !running) StartCoroutine(loop());
}

// Hiding the bomb ends its routine (switching the component off alone does not); without this
// it would count as running for ever and never take Q again.
void BombController::OnDisable() {
  if (!gameObject().activeInHierarchy()) running = false;
}

// Restores the same starting values that Start assumes, plus the resting rim light. mainMat needs
// two writes because it carries both the dissolve and the rim light.
void BombController::OnApplicationQuit() {
  fuseMat->SetFloat(kFillProperty, fuseStartingValue);
  mainMat->SetFloat(kFillProperty, dissolveStartingValue);
  mainMat->SetFloat(kRimScaleProperty, minRimlightScale);
  plateMat->SetFloat(kFillProperty, dissolveStartingValue);
}

// With the default fuse, a 0.02 second frame gives 0.02 * 0.72 / 5 = 0.00288. The range's sign is
// dropped, so callers choose the direction. A zero duration gives an infinite step while time
// runs, which the callers' clamp turns into a jump to the end.
float BombController::StepOf(float range, float duration) const {
  float step = static_cast<float>(scene().time().deltaTime) * std::abs(range) / duration;
  return std::isnan(step) ? 0.0f : step;
}

void BombController::BurnFuse(double startedAt) {
  float fuseRange = fuseTargetValue - fuseStartingValue;
  fuseAmount = StepOf(fuseRange, fuseDuration);
  fuseProgress = ClampBetween(fuseProgress - fuseAmount, fuseStartingValue, fuseTargetValue);
  // Fraction of the fuse gone, 0 when lit and 1 when burnt down. At a _Fill of 1.24 it is 1 - 0.36
  // / 0.72 = 0.5, so the default pulse speed is 2 + 0.5 * 6 = 5. The division is sound because
  // loop only burns while the fuse is above its target, so the range is not zero.
  float burnt = 1 - std::abs(fuseProgress - fuseTargetValue) / std::abs(fuseRange);
  float f = minFreq + burnt * (maxFreq - minFreq);
  double since = scene().time().time - startedAt;
  mainMat->SetFloat(
      kRimScaleProperty,
      minRimlightScale + 0.5f * rimlightValueRange * static_cast<float>(std::sin(f * since)));
  fuseMat->SetFloat(kFillProperty, fuseProgress);
}

// sign +1 dissolves the body and plate away, -1 brings them back.
void BombController::StepDissolve(float sign) {
  dissolveAmount = StepOf(dissolveTargetValue - dissolveStartingValue, dissolveDuration);
  // The clamp lands exactly on an end of the range, which is what stops loop's dissolve loops in
  // either direction.
  dissolveProgress = ClampBetween(dissolveProgress + sign * dissolveAmount, dissolveStartingValue,
                                  dissolveTargetValue);
  plateMat->SetFloat(kFillProperty, dissolveProgress);
  mainMat->SetFloat(kFillProperty, dissolveProgress);
}

// Each step runs before its wait, so the first one happens without waiting for a frame to end.
// While game time stands still the steps are 0 and the loops simply keep waiting.
Routine BombController::loop() {
  running = true;
  // Taken once, so the pulse's sine starts from 0 at the beginning of this sequence.
  double t0 = scene().time().time;
  while (fuseProgress > fuseTargetValue) {
    BurnFuse(t0);
    co_await EndOfFrame();
  }
  explosionPS->Play();
  // Overrides the last pulse value; the rim light then stays at full strength through the dissolve
  // and the wait.
  mainMat->SetFloat(kRimScaleProperty, maxRimlightScale);
  while (dissolveProgress < dissolveTargetValue) {
    StepDissolve(+1);
    co_await EndOfFrame();
  }
  co_await Wait(waitTime);
  // Lowered while the bomb is still dissolved, so it comes back with its rim light at rest.
  mainMat->SetFloat(kRimScaleProperty, minRimlightScale);
  while (dissolveProgress > dissolveStartingValue) {
    StepDissolve(-1);
    co_await EndOfFrame();
  }
  while (fuseProgress < fuseStartingValue) {
    // Dividing the duration makes the step ten times larger: 0.5 seconds instead of 5, or 0.0288
    // per 0.02 second frame. BurnFuse is not used here, so the rim light does not pulse.
    fuseAmount = StepOf(fuseTargetValue - fuseStartingValue, fuseDuration / kFuseRegrowSpeedUp);
    fuseProgress = ClampBetween(fuseProgress + fuseAmount, fuseStartingValue, fuseTargetValue);
    fuseMat->SetFloat(kFillProperty, fuseProgress);
    co_await EndOfFrame();
  }
  // Cleared only after the fuse has regrown, so Q is ignored during the return as well as the
  // burn.
  running = false;
}

}  // namespace sc
