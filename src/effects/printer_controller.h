#pragma once
// The printer: a frame moves along the line from one marker towards the other, in cycles of a
// wait and a timed stretch of movement, one step per physics step. The progress along the line
// only grows, so a cycle too short to reach the far end stops part-way and the next goes on
// from there; once at the end the frame stays there. Each start request (`isTrue`, or
// `StartMasking` from an event list) adds one more cycling routine; they share one start
// time, so a routine that starts moving lengthens the stretch of those already moving.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sc {

class Registry;
class DissolveControl;

class PrinterController : public Component {
 public:
  Ref<Transform> movingFrame;
  Ref<DissolveControl> printDissolveControl;
  float printTime = 0;
  float waitTimeAfterErasing = 0;
  Ref<Transform> targetMax;
  Ref<Transform> targetMin;
  float backToPositionTime = 0;
  float currentMaskingValue = 0;  // read by nothing
  bool isTrue = false;

  static void Register(Registry& r);

  void Start() override;
  void Update() override;

  void StartMasking();
  Routine doLoop();

 private:
  void MoveStep();

  float printSpeed = 0;
  float eraseSpeed = 0;  // read by nothing
  float timePrintStarted = 0;
  float progress = 0;
  float timeErasingStarted = 0;  // read by nothing
  Vec3 movementVector;
  float movementRangeMag = 0;
};

}  // namespace sc
