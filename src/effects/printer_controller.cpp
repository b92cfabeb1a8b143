/*
 * Moves a frame along a line between two markers by means of coroutines that alternate a wait with
 * a stretch of movement. Start measures the line and puts the frame at its beginning; after that a
 * request through isTrue or StartMasking launches doLoop, which calls MoveStep once per physics
 * step while it is moving. The progress and the start time are fields of the component, so all
 * running routines push the same frame and read the same clock.
 */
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
      .Doc("The frame moved from targetMin towards targetMax.")
      .Field("printDissolveControl", &PrinterController::printDissolveControl)
      .Doc("The printed object's fill, set once at Start to the start of its range.")
      .Field("printTime", &PrinterController::printTime)
      .Doc("Seconds a full run of the line would take.")
      .Field("waitTimeAfterErasing", &PrinterController::waitTimeAfterErasing)
      .Doc("Seconds of waiting before each stretch of movement.")
      .Private("printSpeed", &PrinterController::printSpeed)
      .Doc("The share of the line moved in the latest physics step.")
      .Private("eraseSpeed", &PrinterController::eraseSpeed)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Field("targetMax", &PrinterController::targetMax)
      .Doc("The marker at the far end of the line.")
      .Field("targetMin", &PrinterController::targetMin)
      .Doc("The marker the frame starts at.")
      .Private("timePrintStarted", &PrinterController::timePrintStarted)
      .Doc("When the latest stretch of movement began (shared by every running cycle).")
      .Field("backToPositionTime", &PrinterController::backToPositionTime)
      .Doc("Seconds each stretch of movement lasts.")
      .Private("progress", &PrinterController::progress)
      .Doc("How far along the line the frame is, 0 to 1; it only grows.")
      .Private("timeErasingStarted", &PrinterController::timeErasingStarted)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Private("movementVector", &PrinterController::movementVector)
      .Doc("From targetMin to targetMax, worked out at Start.")
      .Private("movementRangeMag", &PrinterController::movementRangeMag)
      .Doc("The line's length, worked out at Start.")
      .Field("currentMaskingValue", &PrinterController::currentMaskingValue)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Field("isTrue", &PrinterController::isTrue)
      .Doc("Set true to start one more cycling routine on the next frame (it clears itself).")
      .Op("StartMasking", &PrinterController::StartMasking)
      .Doc("Starts one more cycling routine: wait, move, wait, move...")
      .RoutineOp("doLoop", &PrinterController::doLoop)
      .Doc("The cycling routine itself, started by name.")
      .NeedsReference("movingFrame", "it is what moves")
      .NeedsReference("targetMin", "the line's start")
      .NeedsReference("targetMax", "the line's end")
      .NeedsReference("printDissolveControl", "set at Start");
}

void PrinterController::Start() {
  // The line's direction and length are measured once. Moving targetMax later does not change
  // them, while targetMin is read again on every step.
  movementVector = targetMax->position() - targetMin->position();
  movementRangeMag = Length(movementVector);
  movingFrame->SetPosition(targetMin->position());
  // The only fill the printed object gets: the start of its range.
  printDissolveControl->setFill(progress);
}

void PrinterController::Update() {
  if (!isTrue) return;
  StartMasking();
  // Cleared in the same frame; left set, it would add another routine on every Update.
  isTrue = false;
}

void PrinterController::StartMasking() {
  // Nothing stops the routines already running. Two that are moving in the same physics step each
  // call MoveStep, so the frame advances twice in that step.
  StartCoroutine(doLoop());
}

void PrinterController::MoveStep() {
  printSpeed = movementRangeMag * (static_cast<float>(scene().time().deltaTime) / printTime);
  // Markers on one spot with no print time give 0 × ∞: the frame stays where it is.
  if (!std::isnan(printSpeed)) progress = std::clamp(progress + printSpeed, 0.0f, 1.0f);
  // The position is worked out afresh from the marker and the progress, not added to the frame's
  // last position, so rounding does not build up and the frame follows targetMin if that moves.
  movingFrame->SetPosition(targetMin->position() + movementVector * progress);
}

Routine PrinterController::doLoop() {
  co_await Wait(waitTimeAfterErasing);
  for (;;) {
    // The start time is the component's, not this routine's: a later request restarts the
    // clock of every cycle under way.
    timePrintStarted = static_cast<float>(scene().time().time);
    // With a start at 10 s and a backToPositionTime of 3, movement lasts until the clock reaches
    // 13 s; if another routine sets the start to 12 s meanwhile, it lasts until 15 s. A
    // backToPositionTime of 0 skips the movement and leaves only the waits.
    while (scene().time().time - timePrintStarted < backToPositionTime) {
      MoveStep();
      co_await NextFixedStep();
    }
    co_await Wait(waitTimeAfterErasing);
  }
}

}  // namespace sc
