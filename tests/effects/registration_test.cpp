// The rim light, bomb, printer and cutting plane are reachable by their names, fields in
// declaration order, with the state only code writes read-only to scenes.
#include <gtest/gtest.h>

#include "support/registered_names.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

// Holds the expected registration of four component types and compares each row with the registry
// of a test world. A row gives the type's name, its fields in order, its operations, and last the
// fields that scenes may read but not set. That last list repeats names from the field list, so a
// new read-only field goes into both.
const Registered kTypes[] = {
    {"Highlight",
     {"minValue", "maxValue", "freq", "mat", "scale", "range"},
     {"keyPressed", "setValue"},
     {"scale", "range"}},
    {"BombController",
     {"explosionPS",
      "fuseMat",
      "plateMat",
      "mainMat",
      "fuseStartingValue",
      "fuseTargetValue",
      "fuseDuration",
      "dissolveStartingValue",
      "dissolveTargetValue",
      "dissolveDuration",
      "fuseAmount",
      "dissolveAmount",
      "fuseProgress",
      "dissolveProgress",
      "restoreTime",
      "restoreAmount",
      "waitTime",
      "running",
      "minRimlightScale",
      "maxRimlightScale",
      "rimlightValueRange",
      "minFreq",
      "maxFreq"},
     {"loop"},
     {"fuseAmount", "dissolveAmount", "fuseProgress", "dissolveProgress", "restoreAmount",
      "running", "rimlightValueRange"}},
    {"PrinterController",
     {"movingFrame", "printDissolveControl", "printTime", "waitTimeAfterErasing", "printSpeed",
      "eraseSpeed", "targetMax", "targetMin", "timePrintStarted", "backToPositionTime", "progress",
      "timeErasingStarted", "movementVector", "movementRangeMag", "currentMaskingValue", "isTrue"},
     {"StartMasking", "doLoop"},
     {"printSpeed", "eraseSpeed", "timePrintStarted", "progress", "timeErasingStarted",
      "movementVector", "movementRangeMag"}},
    {"PlaneMask", {"renderers"}, {}, {}},
};

// One test walks the whole table, so covering another component takes only a new row. A field
// moved or renamed in a type has to be moved or renamed in its row too.
TEST(EffectsRegistration, EveryFieldInOrder) {
  TestWorld world;
  for (const Registered& want : kTypes) ExpectRegistered(world.registry, want);
}

}  // namespace
}  // namespace sc::test
