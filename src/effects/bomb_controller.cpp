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

float ClampBetween(float v, float a, float b) {
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

}  // namespace

void BombController::Register(Registry& r) {
  r.Component<BombController>("BombController")
      .Describe("The bomb on Q: its fuse burns, it explodes and dissolves, then comes back.")
      .Field("explosionPS", &BombController::explosionPS)
      .Field("fuseMat", &BombController::fuseMat)
      .Field("plateMat", &BombController::plateMat)
      .Field("mainMat", &BombController::mainMat)
      .Field("fuseStartingValue", &BombController::fuseStartingValue)
      .Field("fuseTargetValue", &BombController::fuseTargetValue)
      .Field("fuseDuration", &BombController::fuseDuration)
      .Field("dissolveStartingValue", &BombController::dissolveStartingValue)
      .Field("dissolveTargetValue", &BombController::dissolveTargetValue)
      .Field("dissolveDuration", &BombController::dissolveDuration)
      .Private("fuseAmount", &BombController::fuseAmount)
      .Private("dissolveAmount", &BombController::dissolveAmount)
      .Private("fuseProgress", &BombController::fuseProgress)
      .Private("dissolveProgress", &BombController::dissolveProgress)
      .Field("restoreTime", &BombController::restoreTime)
      .Private("restoreAmount", &BombController::restoreAmount)
      .Field("waitTime", &BombController::waitTime)
      .Private("running", &BombController::running)
      .Field("minRimlightScale", &BombController::minRimlightScale)
      .Field("maxRimlightScale", &BombController::maxRimlightScale)
      .Private("rimlightValueRange", &BombController::rimlightValueRange)
      .Field("minFreq", &BombController::minFreq)
      .Field("maxFreq", &BombController::maxFreq)
      .RoutineOp("loop", &BombController::loop);
}

void BombController::Start() {
  rimlightValueRange = std::abs(maxRimlightScale - minRimlightScale);
  fuseProgress = fuseStartingValue;
  dissolveProgress = dissolveStartingValue;
}

void BombController::Update() {
  if (scene().input().GetKeyDown(Key::Q) && !running) StartCoroutine(loop());
}

// Hiding the bomb ends its routine (switching the component off alone does not); without this
// it would count as running for ever and never take Q again.
void BombController::OnDisable() {
  if (!gameObject().activeInHierarchy()) running = false;
}

void BombController::OnApplicationQuit() {
  fuseMat->SetFloat(kFillProperty, fuseStartingValue);
  mainMat->SetFloat(kFillProperty, dissolveStartingValue);
  mainMat->SetFloat(kRimScaleProperty, minRimlightScale);
  plateMat->SetFloat(kFillProperty, dissolveStartingValue);
}

float BombController::StepOf(float range, float duration) const {
  float step = static_cast<float>(scene().time().deltaTime) * std::abs(range) / duration;
  return std::isnan(step) ? 0.0f : step;
}

void BombController::BurnFuse(double startedAt) {
  float fuseRange = fuseTargetValue - fuseStartingValue;
  fuseAmount = StepOf(fuseRange, fuseDuration);
  fuseProgress = ClampBetween(fuseProgress - fuseAmount, fuseStartingValue, fuseTargetValue);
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
  dissolveProgress = ClampBetween(dissolveProgress + sign * dissolveAmount, dissolveStartingValue,
                                  dissolveTargetValue);
  plateMat->SetFloat(kFillProperty, dissolveProgress);
  mainMat->SetFloat(kFillProperty, dissolveProgress);
}

Routine BombController::loop() {
  running = true;
  double t0 = scene().time().time;
  while (fuseProgress > fuseTargetValue) {
    BurnFuse(t0);
    co_await EndOfFrame();
  }
  explosionPS->Play();
  mainMat->SetFloat(kRimScaleProperty, maxRimlightScale);
  while (dissolveProgress < dissolveTargetValue) {
    StepDissolve(+1);
    co_await EndOfFrame();
  }
  co_await Wait(waitTime);
  mainMat->SetFloat(kRimScaleProperty, minRimlightScale);
  while (dissolveProgress > dissolveStartingValue) {
    StepDissolve(-1);
    co_await EndOfFrame();
  }
  while (fuseProgress < fuseStartingValue) {
    fuseAmount = StepOf(fuseTargetValue - fuseStartingValue, fuseDuration / kFuseRegrowSpeedUp);
    fuseProgress = ClampBetween(fuseProgress + fuseAmount, fuseStartingValue, fuseTargetValue);
    fuseMat->SetFloat(kFillProperty, fuseProgress);
    co_await EndOfFrame();
  }
  running = false;
}

}  // namespace sc
