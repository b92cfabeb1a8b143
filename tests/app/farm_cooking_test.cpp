// The bundled farm's cooking stations as a designer would check them: the egg stove's keys do
// nothing while it is off, and once its zone has switched it on the stove's timeline lights
// the flame and darkens the shared egg material in its three steps while S and E fry the egg
// and make the sandwich; the back key switches it off again. The popcorn zone switches on a
// working copy of the popcorn maker whose pieces pop, fly along the paths and land on the tray,
// and the back key puts the resting maker back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app_fixture.h"
#include "game_types.h"

namespace sc::test {
namespace {

TEST(FarmCooking, TheEggKeysWorkOnlyWhileTheStoveIsOn) {
  FileFolder folder;
  RunResult r = RunFarm(folder, R"({"dt": 0.02, "duration": 9, "steps": [
    {"at": 0.2, "press": "E"},
    {"at": 0.3, "press": "S"},
    {"at": 0.4, "expect": "EggStove/Station/Sandwich:AnimationController.parameters.MakeSandwich", "equals": false},
    {"at": 0.4, "expect": "EggStove/Station/Pan:AnimationController.parameters.PanIdle", "equals": true},
    {"at": 0.4, "expect": "EggStove/Station/Egg:MeshRenderer.sharedMaterial._Color", "equals": [1, 0.95, 0.8, 1]},
    {"at": 0.5, "set": "Player.position", "value": [20, 0, 8]},
    {"at": 2.7, "expect": "GameManager:GameManager.eggEnabled", "equals": true},
    {"at": 2.7, "expect": "EggStove/Station:EggSystemManager.enabled", "equals": true},
    {"at": 2.7, "expect": "EggStove/Camera.active", "equals": true},
    {"at": 2.7, "expect": "CameraRig.active", "equals": false},
    {"at": 2.7, "expect": "Player.active", "equals": false},
    {"at": 3.0, "expect": "EggStove/Station/Flame:AnimationController.parameters.Fire", "equals": true},
    {"at": 3.9, "expect": "EggStove/Station/Egg:MeshRenderer.sharedMaterial._Color", "equals": [229, 204, 204, 1]},
    {"at": 4.9, "expect": "EggStove/Station/Egg:MeshRenderer.sharedMaterial._Color", "equals": [200, 160, 160, 1]},
    {"at": 5.9, "expect": "EggStove/Station/Egg:MeshRenderer.sharedMaterial._Color", "equals": [152, 106, 106, 1]},
    {"at": 6.0, "press": "S"},
    {"at": 6.1, "expect": "EggStove/Station/Pan:AnimationController.parameters.PanIdle", "equals": false},
    {"at": 6.5, "press": "E"},
    {"at": 6.6, "expect": "EggStove/Station/Sandwich:AnimationController.parameters.MakeSandwich", "equals": true},
    {"at": 6.6, "expect": "EggStove/Station/Pan:AnimationController.parameters.PanIdle", "equals": true},
    {"at": 6.6, "expect": "EggStove/Station/Flame:AnimationController.parameters.Fire", "equals": false},
    {"at": 7.0, "press": "B"},
    {"at": 7.1, "expect": "EggStove/Station:EggSystemManager.enabled", "equals": false},
    {"at": 7.1, "expect": "EggStove/Station:AnimationController.enabled", "equals": false},
    {"at": 7.1, "expect": "EggStove/Camera.active", "equals": false},
    {"at": 7.1, "expect": "CameraRig.active", "equals": true},
    {"at": 7.2, "call": "EggStove/Station:EggSystemManager.OnPlate"},
    {"at": 7.3, "press": "E"},
    {"at": 7.4, "expect": "EggStove/Station/Sandwich:AnimationController.parameters.MakeSandwich", "equals": false},
    {"at": 7.5, "press": "S"},
    {"at": 7.6, "expect": "EggStove/Station/Pan:AnimationController.parameters.PanIdle", "equals": true},
    {"at": 8.5, "expect": "CameraRig:FollowCamera.enabled", "equals": true},
    {"at": 8.5, "expect": "Player.active", "equals": true}]})",
                        Strict());
  EXPECT_EQ(r.status, 0) << r.messages << r.TraceText();
}

TEST(FarmCooking, ThePopcornZoneSwitchesOnAMakerWhosePopcornLandsOnTheTray) {
  FileFolder folder;
  RunResult r = RunFarm(folder, R"({"dt": 0.02, "duration": 15, "steps": [
    {"at": 0.5, "set": "Player.position", "value": [17, 0, -2]},
    {"at": 2.7, "expect": "GameManager:GameManager.popcornEnabled", "equals": true},
    {"at": 2.7, "expect": "Popcorn/AtRest.active", "equals": false},
    {"at": 2.7, "expect": "PopcornStation/Camera.active", "equals": true},
    {"at": 2.7, "expect": "PopcornStation.position", "near": [17, 0, -8]},
    {"at": 2.7, "expect": "CameraRig.active", "equals": false},
    {"at": 6.0, "expect": "PopcornStation/Machine:PopCronManager.count", "equals": 3},
    {"at": 6.0, "expect": "PopcornStation/Rise:AnimationController.parameters.Rise", "equals": true},
    {"at": 6.0, "expect": "PopcornStation/Lid:AnimationController.parameters.Popcornstart", "equals": true},
    {"at": 7.4, "expect": "PopcornStation/Machine:PopCronManager.counter", "equals": 11},
    {"at": 7.4, "expect": "PopcornStation/Pieces/P11.active", "equals": false},
    {"at": 7.4, "expect": "PopcornStation/Lid:AnimationController.parameters.Up", "equals": true},
    {"at": 13.5, "expect": "PopcornStation/Machine:PopCronManager.popCorn.count", "equals": 1},
    {"at": 13.5, "expect": "PopcornStation/Pieces/P5.position.y", "near": 0.74, "tolerance": 0.05},
    {"at": 13.6, "press": "B"},
    {"at": 13.7, "expect": "GameManager:GameManager.popcornEnabled", "equals": false},
    {"at": 13.7, "expect": "Popcorn/AtRest.active", "equals": true},
    {"at": 13.7, "expect": "CameraRig.active", "equals": true}]})",
                        Strict());
  EXPECT_EQ(r.status, 0) << r.messages << r.TraceText();
}

}  // namespace
}  // namespace sc::test
