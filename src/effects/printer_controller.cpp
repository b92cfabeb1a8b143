#include "effects/printer_controller.h"

#include <algorithm>
#include <cmath>

#include "effects/dissolve_control.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/files/registry.h"

namespace sc {

void PrinterController::Register(Registry& r) {
  r.Component<PrinterController>("PrinterController")
      .Describe("The printer: a frame moves along a line in cycles of waiting and moving.")
      .Field("movingFrame", &PrinterController::movingFrame)
      .Field("printDissolveControl", &PrinterController::printDissolveControl)
      .Field("printTime", &PrinterController::printTime)
      .Field("waitTimeAfterErasing", &PrinterController::waitTimeAfterErasing)
      .Private("printSpeed", &PrinterController::printSpeed)
      .Private("eraseSpeed", &PrinterController::eraseSpeed)
      .Field("targetMax", &PrinterController::targetMax)
      .Field("targetMin", &PrinterController::targetMin)
      .Private("timePrintStarted", &PrinterController::timePrintStarted)
      .Field("backToPositionTime", &PrinterController::backToPositionTime)
      .Private("progress", &PrinterController::progress)
      .Private("timeErasingStarted", &PrinterController::timeErasingStarted)
      .Private("movementVector", &PrinterController::movementVector)
      .Private("movementRangeMag", &PrinterController::movementRangeMag)
      .Field("currentMaskingValue", &PrinterController::currentMaskingValue)
      .Field("isTrue", &PrinterController::isTrue)
      .Op("StartMasking", &PrinterController::StartMasking)
      .RoutineOp("doLoop", &PrinterController::doLoop);
}

void PrinterController::Start() {
  movementVector = targetMax->position() - targetMin->position();
  movementRangeMag = Length(movementVector);
  movingFrame->SetPosition(targetMin->position());
  // The only fill the printed object gets: the start of its range.
  printDissolveControl->setFill(progress);
}

void PrinterController::Update() {
  if (!isTrue) return;
  StartMasking();
  isTrue = false;
}

void PrinterController::StartMasking() {
  StartCoroutine(doLoop());
}

void PrinterController::MoveStep() {
  printSpeed = movementRangeMag * (static_cast<float>(scene().time().deltaTime) / printTime);
  // Markers on one spot with no print time give 0 × ∞: the frame stays where it is.
  if (!std::isnan(printSpeed)) progress = std::clamp(progress + printSpeed, 0.0f, 1.0f);
  movingFrame->SetPosition(targetMin->position() + movementVector * progress);
}

Routine PrinterController::doLoop() {
  co_await Wait(waitTimeAfterErasing);
  for (;;) {
    // The start time is the component's, not this routine's: a later request restarts the
    // clock of every cycle under way.
    timePrintStarted = static_cast<float>(scene().time().time);
    while (scene().time().time - timePrintStarted < backToPositionTime) {
      MoveStep();
      co_await NextFixedStep();
    }
    co_await Wait(waitTimeAfterErasing);
  }
}

}  // namespace sc
