// The effects (dissolves, motion helpers, rim light, bomb, printer, cutting plane) are reachable
// by their names, fields in declaration order, with the state only code writes read-only to
// scenes; every type the folder registers is in the table.
#include <gtest/gtest.h>

#include "support/registered_names.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

// Holds the expected registration of the effects components as plain strings and compares it with
// the registry of a fresh test world. Each row gives a type's name, its fields, its callable
// methods and last the fields scenes may not write. Names in that last list also stand in the
// row's field list, as progress does for PrinterController, so a read-only field is entered twice.
// Field order matters: moving a declaration means moving its string here too. Because these are
// strings, renaming a member in the code still compiles here and the mismatch shows only when the
// test runs.
const Registered kTypes[] = {
    {"PingpongDissolve",
     {"minValue", "maxValue", "mat", "fill", "range", "delay", "_tempMinimum", "mesh", "_validate",
      "ease", "fromValue", "startPosition", "time"},
     {"SetValue", "SetValueToZero", "ResetMe"},
     {"fill", "range", "_tempMinimum", "startPosition"}},
    {"PingpongDissolveCustom",
     {"minValue", "maxValue", "mat", "fill", "range", "delay", "_tempMinimum", "mesh", "meshrend",
      "_validate", "ease", "fromValue", "time", "isComing"},
     {"SetValue", "SetValueToZeroCustom", "SetValueToZero"},
     {"fill", "range", "_tempMinimum"}},
    {"DissolveControl",
     {"minValue", "maxValue", "valueRange", "_meshRenderer"},
     {"setFill", "setReverseFill"},
     {"valueRange"}},
    {"AutoMoveAndRotate",
     {"moveUnitsPerSecond", "rotateDegreesPerSecond", "ignoreTimescale", "m_LastRealTime",
      "isEffectedByBooster", "speed", "isotherUpdate"},
     {"CustomUpdate"},
     {"m_LastRealTime"}},
    {"AutoRotateUpdater", {"autoMoveAndRotates", "validate"}, {}, {}},
    {"rotator", {"speed", "direction"}, {}, {}},
    {"ApplyForce", {"rig"}, {}, {"rig"}},
    {"DisableMe", {"pos"}, {"OffMe"}, {"pos"}},
    {"DebugScript", {"color", "scale"}, {}, {}},
    {"TextCulling", {"label"}, {}, {"label"}},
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

TEST(EffectsRegistration, EveryFieldInOrder) {
  // The world is needed only for its registry: no object is added and no frame is stepped, so how
  // the components behave is left to other tests.
  TestWorld world;
  // The folder name ties the check to one folder's types, so a type newly registered under effects
  // needs its own row in kTypes.
  ExpectFolderRegistered(world.registry, "effects", kTypes);
}

}  // namespace
}  // namespace sc::test
