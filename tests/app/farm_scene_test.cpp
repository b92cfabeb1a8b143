// The bundled farm as a designer would check it: it validates clean, it runs half a minute
// with no fault, and its pieces answer the joystick as they are wired: the trolley bush
// reveals trolleys, a zone holds back until its crop is counted, then fills, sends a cane
// to the station and flies the camera there, and a corn delivery is peeled into a cube.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app_fixture.h"
#include "game_types.h"
#include "platform/files/scene_loader.h"

namespace sc::test {
namespace {

// A temporary bound to a const reference at namespace scope lives as long as the reference, so
// this holds whether FarmScene returns a string or a reference to one.
const std::string& kFarm = FarmScene();

// The file is checked twice over: statically by the validator, then by playing it. The first half
// records its failures without leaving the test, so a farm with validation problems is still run
// and one report shows both.
TEST(FarmScene, ValidatesCleanAndRunsHalfAMinuteWithoutAFault) {
  std::vector<FileProblem> problems = ValidateSceneFile(GameRegistry(), kFarm);
  // ADD_FAILURE does not return, so every problem is listed in one go instead of just the first.
  for (const FileProblem& p : problems) ADD_FAILURE() << p.Text();

  FileFolder folder;
  RunOptions options;
  options.seconds = 30;
  // Strict turns a fault into a nonzero status; without it the run would report the fault and
  // still end with 0.
  options.strict = true;
  RunResult r = RunFarm(folder, "", options);
  EXPECT_EQ(r.status, 0) << r.messages;
  // The raw string holds the fragment "faults":0 with its quotes, as it stands in the summary line
  // of the trace. It checks the count itself, apart from the exit status.
  EXPECT_TRUE(r.HasLine(R"("faults":0)")) << r.TraceText();
}

// The prefab files a new level starts from hold the farm's own templates and materials, as
// the farm has them; the farm does not include them yet (its tests copy its file elsewhere).
TEST(FarmScene, ItsPrefabFilesHoldItsTemplatesAndMaterialsAsItHasThem) {
  std::ifstream farmIn(kFarm);
  Json farm = Json::parse(farmIn);
  // Template names seen so far across all the prefab files. It must outlive the loop over the
  // folder: it catches a name given twice and is counted against the farm at the end.
  std::set<std::string> given;
  std::filesystem::path folder = std::filesystem::path(SC_SOURCE_DIR) / "scenes" / "prefabs";
  // Every entry of the folder is treated as a prefab file, so anything else put there would be
  // validated and parsed too. The iterator's order is unspecified, but no check depends on it: a
  // duplicate name is caught whichever file comes first.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string file = entry.path().string();
    // The template and material messages below name no file, so this adds the path to any failure
    // within this pass of the loop.
    SCOPED_TRACE(file);
    // Each prefab file has to validate on its own, without the farm around it.
    for (const FileProblem& p : ValidateSceneFile(GameRegistry(), file)) ADD_FAILURE() << p.Text();
    std::ifstream in(file);
    Json prefab = Json::parse(in);
    // A prefab file may hold templates, materials or both. A missing section becomes an empty one,
    // so its loop simply does nothing.
    const Json templates = prefab.contains("templates") ? prefab["templates"] : Json::array();
    const Json materials = prefab.contains("materials") ? prefab["materials"] : Json::object();
    for (const Json& t : templates) {
      std::string name = t.value("name", "");
      // insert gives second == false when the name is already in the set. That also happens for a
      // name used twice within one file, although the message speaks of two.
      EXPECT_TRUE(given.insert(name).second) << name << " is in two prefab files";
      // Stays null if the farm has no template of this name, and a template object never equals
      // null, so an unknown name fails the comparison below instead of being passed over.
      Json own;
      for (const Json& f : farm["templates"]) {
        if (f["name"] == name) own = f;
      }
      EXPECT_EQ(t, own) << "the template " << name << " differs from the farm's";
    }
    // Indexing the mutable farm with an unknown material name inserts a null there, so a material
    // the farm lacks shows up as a difference. Materials are compared in this direction alone; the
    // count at the end covers templates.
    for (auto& [name, m] : materials.items())
      EXPECT_EQ(m, farm["materials"][name]) << "the material " << name << " differs";
  }
  // The loop shows that what the prefab files give is in the farm; equal counts show the reverse,
  // that no farm template is left out. With 12 farm templates and 11 given names, say, each
  // comparison could pass and this would still fail.
  EXPECT_EQ(given.size(), farm["templates"].size());
}

// The states at 1.0 s and 2.0 s bracket the cut: trollyIndex goes from 1 to 2, the first trolley's
// canes and body appear, and the crop has shrunk to nothing. Trolley[1], the next sibling of the
// same name, must stay hidden, so one cut reveals one trolley. The cane counter is still 0 at the
// end, so the bush does not count as sugarcane.
TEST(FarmScene, CuttingTheBushRevealsTheNextTrolley) {
  FileFolder folder;
  RunResult r = RunFarm(folder, R"({"dt": 0.02, "duration": 3, "steps": [
    {"at": 0, "joystick": [0, -1], "for": 1.3},
    {"at": 1.0, "expect": "Trolleys/Trolley/Canes.active", "equals": false},
    {"at": 1.0, "expect": "Trolleys/Trolley/Body:MeshRenderer.enabled", "equals": false},
    {"at": 1.0, "expect": "Player/Stack:StackMaker.trollyIndex", "equals": 1},
    {"at": 2.0, "expect": "Fields/TrolleyBush/Crop.localScale.x", "equals": 0},
    {"at": 2.0, "expect": "Player/Stack:StackMaker.trollyIndex", "equals": 2},
    {"at": 2.0, "expect": "Trolleys/Trolley/Canes.active", "equals": true},
    {"at": 2.0, "expect": "Trolleys/Trolley/Body:MeshRenderer.enabled", "equals": true},
    {"at": 2.0, "expect": "Trolleys/Trolley[1]/Canes.active", "equals": false},
    {"at": 3.0, "expect": "Canvas:UiManager.sugarCaneTextCounter", "equals": 0}]})");
  EXPECT_EQ(r.status, 0) << r.messages;
}

// The player enters the zone twice. The first time nothing has been counted, so counter and fill
// stay 0; the walk out and back in then starts the fill. At 5.5 s the counter is already 1 while
// the image is only partly full, so a delivery is counted before its fill ends. The last step
// shows that returning by the back button does not start a second one.
TEST(FarmScene, AZoneWaitsForItsCropThenSendsItToTheStation) {
  FileFolder folder;
  // Each step ends in a comma, so the text can be spliced into the steps array only where another
  // step follows. The calls come at 4.4 s, between the end of the walk out (3.5 + 0.8 = 4.3 s) and
  // the walk back in at 4.5 s; moving either walk means moving them too.
  std::string tenCanes;
  for (int i = 0; i < 10; ++i) {
    tenCanes += R"({"at": 4.4, "call": "Canvas:UiManager.UpdateText", "arg": 0},)";
  }
  // The first direction is (-1, 3) scaled to length 1, which points from the origin to (-5, 0,
  // 15). That distance is 15.81 units, so 3.16 s means about 5 units a second. At that speed each
  // 0.8 s walk covers 4 units, and the one back in ends where the one out began.
  RunResult r = RunFarm(folder, R"({"dt": 0.02, "duration": 9, "steps": [
    {"at": 0, "joystick": [-0.316228, 0.948683], "for": 3.16},
    {"at": 3.5, "expect": "Player.position", "near": [-5, 0, 15], "tolerance": 0.05},
    {"at": 3.5, "expect": "Zones/SugarCaneZone:SimpleTriggerHandler.counter", "equals": 0},
    {"at": 3.5, "expect": "Zones/SugarCaneZone/Progress:UiImage.fillAmount", "equals": 0},
    {"at": 3.5, "joystick": [0, -1], "for": 0.8},
    )" + tenCanes + R"(
    {"at": 4.5, "joystick": [0, 1], "for": 0.8},
    {"at": 5.5, "expect": "Zones/SugarCaneZone:SimpleTriggerHandler.counter", "equals": 1},
    {"at": 5.5, "expect": "Zones/SugarCaneZone/Progress:UiImage.fillAmount", "atLeast": 0.2, "atMost": 0.8},
    {"at": 5.5, "expect": "Zones/CornZone:SimpleTriggerHandler.counter", "equals": 0},
    {"at": 7.0, "expect": "Player.active", "equals": false},
    {"at": 7.0, "expect": "CameraRig.position", "near": [-5, 6, 14], "tolerance": 0.001},
    {"at": 7.0, "expect": "GameManager:GameManager.cropType", "equals": "SugarCane"},
    {"at": 7.0, "expect": "Stations/SugarCaneStation/Ready.active", "equals": true},
    {"at": 7.0, "expect": "Canvas/BackButton.active", "equals": true},
    {"at": 8.0, "expect": "Stations/SugarCaneStation/Load0.active", "equals": true},
    {"at": 8.0, "expect": "Player/CaneCarry/Cane0.active", "equals": false},
    {"at": 8.0, "expect": "Player:TriggerAbleObjects.sugarCaneObjIndex", "equals": 1},
    {"at": 8.0, "click": "Canvas/BackButton"},
    {"at": 8.1, "expect": "Canvas/SugarCaneCount:TextLabel.text", "equals": "0"},
    {"at": 9.0, "expect": "Zones/SugarCaneZone:SimpleTriggerHandler.counter", "equals": 1}]})",
                        Strict());
  EXPECT_EQ(r.status, 0) << r.messages;
}

// Most expectations come in pairs around an event: the bin is hidden at 6.7 s and shown at 6.9 s,
// the cob at 7.7 s and 7.9 s. The tray lid's collider goes off when the cob lands and is on again
// by 11.3 s. In between, the first cube moves from Cubes to Input, where it is counted and made
// kinematic. A change to any delay along this chain shifts all the later times.
TEST(FarmScene, ACornDeliveryIsPeeledIntoACubeCaughtInTheTray) {
  FileFolder folder;
  std::string tenCorns;
  for (int i = 0; i < 10; ++i) {
    // Argument 1 counts corn where the sugarcane test passes 0. The trailing comma is needed here
    // too, since the text is spliced in before another step.
    tenCorns += R"({"at": 4.4, "call": "Canvas:UiManager.UpdateText", "arg": 1},)";
  }
  // Into the corn zone as in the sugarcane test; the fill ends at 6.3 s, the camera is at the
  // station at 6.8 s and the carried corn lands above the peeler at 7.8 s.
  RunResult r = RunFarm(folder, R"({"dt": 0.02, "duration": 12, "steps": [
    {"at": 0, "joystick": [0.316228, 0.948683], "for": 3.16},
    {"at": 3.5, "joystick": [0, -1], "for": 0.8},
    )" + tenCorns + R"(
    {"at": 4.5, "joystick": [0, 1], "for": 0.8},
    {"at": 6.7, "expect": "Stations/CornStation/CornBin.active", "equals": false},
    {"at": 6.9, "expect": "Stations/CornStation/CornBin.active", "equals": true},
    {"at": 7.7, "expect": "Stations/CornStation/Peeler/CornCob.active", "equals": false},
    {"at": 7.7, "expect": "Stations/CornStation/Tray/Lid:BoxCollider.enabled", "equals": true},
    {"at": 7.9, "expect": "Stations/CornStation/Peeler:CornPeelingScript.cornObject", "equals": "Stations/CornStation/Peeler/CornCob"},
    {"at": 7.9, "expect": "Stations/CornStation/Peeler/CornCob.active", "equals": true},
    {"at": 7.9, "expect": "Stations/CornStation/Tray/Lid:BoxCollider.enabled", "equals": false},
    {"at": 7.9, "expect": "Stations/CornStation/Peeler/Roller:AutoMoveAndRotate.enabled", "equals": true},
    {"at": 8.0, "expect": "Stations/CornStation/Peeler/Husk.active", "equals": false},
    {"at": 8.0, "expect": "Stations/CornStation/Peeler/Chute:CornTrigger.index", "equals": 1},
    {"at": 8.0, "expect": "Stations/CornStation/Tray/Cubes/#0.active", "equals": true},
    {"at": 8.0, "expect": "Stations/CornStation/Tray/Cubes/#0.position.x", "near": 6, "tolerance": 0.001},
    {"at": 9.5, "expect": "Stations/CornStation/Tray/Input:MyCustomTriggerManager.rigidbodies.count", "equals": 1},
    {"at": 9.5, "expect": "Stations/CornStation/Tray/Input/#0:RigidBody.isKinematic", "equals": true},
    {"at": 9.5, "expect": "Stations/CornStation/Tray/Input/#0.position", "near": [6, 0.85, 21], "tolerance": 0.05},
    {"at": 9.5, "expect": "Stations/CornStation/CornBin/Corn2.active", "equals": true},
    {"at": 10.3, "expect": "Stations/CornStation/Peeler/CornCob.active", "equals": false},
    {"at": 10.3, "expect": "Stations/CornStation/Peeler:CornPeelingScript.index", "equals": 1},
    {"at": 10.3, "expect": "Stations/CornStation/Peeler/CornCob.position", "near": [3.8, 3.2, 21], "tolerance": 0.001},
    {"at": 11.1, "expect": "Stations/CornStation/Tray/Lid:BoxCollider.enabled", "equals": false},
    {"at": 11.3, "expect": "Stations/CornStation/Tray/Lid:BoxCollider.enabled", "equals": true},
    {"at": 11.3, "expect": "Particles:ParticleManager.cubeParticleCounter", "equals": 1}]})",
                        Strict());
  EXPECT_EQ(r.status, 0) << r.messages;
}

// The staging keys on the farm: the counter's rim light, a demand popping in and out, and the
// bomb going off; the run quits while the bomb is dissolved, and its shared materials and the
// counter's rim light are put back.
TEST(FarmScene, TheStagingKeysRunAndQuittingMidBombPutsTheMaterialsBack) {
  // The quit at 7.0 s cuts a 10 s script short while the materials are changed. The "after" steps
  // then read the shared materials once the run has quit, and expect values unlike those seen
  // during it: BombBody._Fill is about 1.6 at 6.8 s and must be back at -0.15, its rim light scale
  // 0.4 and then 0. A missing restore would therefore show.
  FileFolder folder;
  RunResult r = RunFarm(folder, R"({"dt": 0.02, "duration": 10, "steps": [
    {"at": 0.5, "press": "Space"},
    {"at": 0.6, "expect": "material:CounterRim._Enablerimlight", "equals": 1},
    {"at": 0.6, "expect": "Staging/Counter/Top:MeshRenderer.material._Enablerimlight", "equals": 1},
    {"at": 0.6, "press": "Keypad1"},
    {"at": 1.0, "expect": "Staging/Customer/Demands/Juice.localScale", "near": [0.2, 0.2, 0.2], "tolerance": 0.001},
    {"at": 1.0, "press": "Q"},
    {"at": 1.1, "press": "Q"},
    {"at": 3.0, "expect": "material:BombFuse._Fill", "atLeast": 1.2, "atMost": 1.35},
    {"at": 6.0, "expect": "Staging/Customer/Demands/Juice.active", "equals": false},
    {"at": 6.3, "expect": "Staging/Bomb/Explosion:ParticleEmitter.isPlaying", "equals": true},
    {"at": 6.3, "expect": "material:BombBody._Fill", "atLeast": 0},
    {"at": 6.3, "expect": "material:BombBody._Rimlightscale", "near": 0.4},
    {"at": 6.8, "expect": "material:BombBody._Fill", "near": 1.6},
    {"at": 7.0, "quit": true},
    {"after": "quit", "expect": "material:BombFuse._Fill", "equals": 1.6},
    {"after": "quit", "expect": "material:BombBody._Fill", "equals": -0.15},
    {"after": "quit", "expect": "material:BombBody._Rimlightscale", "equals": 0},
    {"after": "quit", "expect": "material:BombPlate._Fill", "equals": -0.15},
    {"after": "quit", "expect": "material:CounterRim._Enablerimlight", "equals": 0}]})",
                        Strict());
  EXPECT_EQ(r.status, 0) << r.messages;
}

}  // namespace
// Ten canes on the counter and a walk into the zone of a sugarcane station (the crusher's
// canes then dissolve at its mouth, raise the tank, are flattened and squeezed; the sugar
// maker's blocks dissolve in at the press and turn into bars at the belt's end): the fill ends at
// about 1.9 s, the camera is at the station and the machine wakes at about 2.4 s, and the
// carried cane lands at about 2.9 s.
std::string DeliverSugarcaneTo(float zoneX) {
  // Starts the player at z = 11, so that 0.8 s at about 5 units a second ends near z = 15, the
  // depth of the zones walked to above. std::to_string writes -13 as -13.000000, which is a valid
  // JSON number.
  std::string steps =
      R"({"at": 0, "set": "Player.position", "value": [)" + std::to_string(zoneX) + R"(, 0, 11]},)";
  // The canes are counted at 0.1 s, before the walk starts at 0.2 s: as the zone test shows, a
  // zone entered with nothing counted does not fill.
  for (int i = 0; i < 10; ++i)
    steps += R"({"at": 0.1, "call": "Canvas:UiManager.UpdateText", "arg": 0},)";
  // The result is a fragment ending in a comma, not a whole script: the caller supplies the
  // opening of the steps array and at least one more step.
  return steps + R"({"at": 0.2, "joystick": [0, 1], "for": 0.8},)";
}

TEST(FarmScene, ACrusherDeliveryReleasesCanesIntoLanesAndMovesTheBlades) {
  FileFolder folder;
  RunResult r =
      RunFarm(folder, R"({"dt": 0.02, "duration": 8, "steps": [)" + DeliverSugarcaneTo(-13) + R"(
    {"at": 2.0, "expect": "Crusher/Station/Machine.active", "equals": false},
    {"at": 2.6, "expect": "Crusher/Station/Machine.active", "equals": true},
    {"at": 2.6, "expect": "Crusher/Station/Machine:SugarcaneBigMachineManager.spawnedSugarCaneObjects.count", "equals": 6},
    {"at": 2.6, "expect": "Crusher/Stage1/#0.active", "equals": true},
    {"at": 2.6, "expect": "Crusher/Stage1/#0.localPosition.z", "notEquals": 20.4},
    {"at": 3.5, "expect": "Crusher/Station/Machine/Stage2/#0.active", "equals": true},
    {"at": 3.5, "expect": "CameraRig.position", "near": [-13, 6, 14], "tolerance": 0.01},
    {"at": 3.5, "expect": "Crusher/Station/Machine/Blades/Blade0:BladeScript.currentBladeState", "equals": "MovingUp"},
    {"at": 3.5, "expect": "Crusher/Station/Machine/Blades/Blade2:BladeScript.currentBladeState", "equals": "None"},
    {"at": 5.0, "expect": "Crusher/Station/Machine/Stage2/#0.active", "equals": false},
    {"at": 5.0, "expect": "Crusher/Station/Machine/LeftOvers/#0.active", "equals": true},
    {"at": 5.0, "expect": "Crusher/Station/Machine/Blades/Blade2:BladeScript.currentBladeState", "notEquals": "None"},
    {"at": 3.0, "expect": "Crusher/Station/Machine/Tank:LiquidRenderer.level", "equals": 0.1},
    {"at": 5.0, "expect": "Crusher/Stage1/#0/Body:MeshRenderer.material._Fill", "equals": 1.2},
    {"at": 5.0, "expect": "material:CaneDissolve._Fill", "equals": -0.2},
    {"at": 5.0, "expect": "Crusher/Stage1/#0.localScale.y", "near": 0.1, "tolerance": 1e-4},
    {"at": 5.0, "expect": "Crusher/Station/Machine/Garbage:ParticleEmitter.isPlaying", "equals": true},
    {"at": 5.0, "expect": "Crusher/Station/Machine/Water:ParticleEmitter.isPlaying", "equals": true},
    {"at": 5.0, "expect": "Crusher/Station/Machine/Steam:ParticleEmitter.isPlaying", "equals": true},
    {"at": 8.0, "expect": "Crusher/Station/Machine/Tank:LiquidRenderer.level", "atLeast": 0.7},
    {"at": 8.0, "expect": "Crusher/Station/Machine/Stage2/#0/Body:SkinnedMeshRenderer.weights[1]", "atLeast": 1},
    {"every": 0.5, "from": 3, "to": 8, "expect": "Crusher/Station/Machine/Blades/Blade0.localPosition.y", "atLeast": 1.5, "atMost": 2.2}]})",
              Strict());
  EXPECT_EQ(r.status, 0) << r.messages;
}

// As with the crusher's canes, changes must stay on the renderer's own copies: the belt's second
// material has scrolled by about 2 at 4.0 s while the shared BeltMoving is still at 0. Four blocks
// exist at 2.6 s, but the second is not yet active. The bars are checked just before and just
// after M is pressed, so it is the key that shows them and not the passing of time.
TEST(FarmScene, ASugarMakerDeliverySendsBlocksDownTheBeltAndMShowsTheBars) {
  FileFolder folder;
  RunResult r =
      RunFarm(folder, R"({"dt": 0.02, "duration": 9, "steps": [)" + DeliverSugarcaneTo(13) + R"(
    {"at": 2.0, "expect": "SugarMaker/Station/Machine.active", "equals": false},
    {"at": 2.6, "expect": "SugarMaker/Station/Machine/Blocks.childCount", "equals": 4},
    {"at": 2.6, "expect": "SugarMaker/Station/Machine/Blocks/#1.active", "equals": false},
    {"at": 4.0, "expect": "SugarMaker/Station/Machine/Belts/Belt0:MeshRenderer.materials[1]._MainTex.offset.y", "near": 2, "tolerance": 0.02},
    {"at": 4.0, "expect": "material:BeltMoving._MainTex.offset.y", "equals": 0},
    {"at": 8.0, "expect": "SugarMaker/Station/Machine/Blocks/#0.position", "near": [15, 1.25, 21], "tolerance": 0.2},
    {"at": 4.0, "expect": "SugarMaker/Station/Machine/Blocks/#0:MeshRenderer.material._Fill", "equals": 1.2},
    {"at": 8.0, "expect": "SugarMaker/Station/Machine/Blocks/#0:MeshRenderer.material._Invertmask", "equals": 1},
    {"at": 8.0, "expect": "SugarMaker/Station/Machine/Bars/#0.active", "equals": false},
    {"at": 8.0, "press": "M"},
    {"at": 8.1, "expect": "SugarMaker/Station/Machine/Bars/#0.active", "equals": true},
    {"at": 8.1, "expect": "SugarMaker/Station/Machine/Bars/#2.position", "near": [14, 1.1, 19.4], "tolerance": 0.001}]})",
              Strict());
  EXPECT_EQ(r.status, 0) << r.messages;
}

// Through the joystick alone: cut six canes, walk into the juice zone, and watch the first glass
// slide in, fill while the rollers turn and the spout plays, move to its place and get its lid
// and straw, while the next glass comes.
TEST(FarmScene, ACaneHarvestWalkedToTheJuiceZoneEndsInAFilledCappedGlass) {
  FileFolder folder;
  // The braces hold a path to a component field that refers to an object, here the first entry of
  // a list. What follows them goes on from that object, as in .active or /Cap.active, so the test
  // needs no name for the glass.
  const std::string glass = "{Juice/Station:SugarCaneMachine.glassWithJuices[0]}";
  // Each of the first five walks is followed by a 4 s stop and the sixth comes after 5 s: 0 +
  // 1.562 + 4 = 5.562, then 5.562 + 0.4 + 4 = 9.962. Lengthening one walk means shifting every
  // later start. The 0.4 s walks cover about 2 units each. At least 10 canes must be counted by
  // 28.5 s, just before the last walk, to the zone. The glass is checked half full at 34 s, with
  // rollers and spout running, and at its final level of 0.55 at 38.5 s, one unit further along.
  RunResult r = RunFarm(folder,
                        R"({"dt": 0.02, "duration": 40, "steps": [
    {"at": 0.0, "joystick": [-0.768221, 0.640184], "for": 1.562},
    {"at": 5.562, "joystick": [-1.0, 0.0], "for": 0.4},
    {"at": 9.962, "joystick": [-1.0, 0.0], "for": 0.4},
    {"at": 14.362, "joystick": [0.0, 1.0], "for": 0.4},
    {"at": 18.762, "joystick": [1.0, 0.0], "for": 0.4},
    {"at": 23.162, "joystick": [1.0, 0.0], "for": 0.4},
    {"at": 28.562, "joystick": [-0.991228, -0.132164], "for": 1.5133},
    {"at": 28.5, "expect": "Canvas:UiManager.sugarCaneTextCounter", "atLeast": 10},
    {"at": 28.5, "expect": ")" +
                            glass + R"(.active", "equals": false},
    {"at": 30.5, "expect": "Player.active", "equals": true},
    {"at": 32.5, "expect": "CameraRig.position", "near": [-17.5, 5.5, 4.5], "tolerance": 0.001},
    {"at": 32.5, "expect": "Player.active", "equals": false},
    {"at": 32.5, "expect": "Juice/Zone:SimpleTriggerHandler.counter", "equals": 1},
    {"at": 34, "expect": ")" +
                            glass + R"(.position", "near": [-17.5, 1.3, 9.3], "tolerance": 0.001},
    {"at": 34, "expect": ")" +
                            glass + R"(/Juice.localScale.y", "atLeast": 0.05, "atMost": 0.5},
    {"at": 34, "expect": "Juice/Station/Roller0:AutoMoveAndRotate.enabled", "equals": true},
    {"at": 34, "expect": "Juice/Station/Spout:ParticleEmitter.isPlaying", "equals": true},
    {"at": 36, "expect": "Juice/Station/Roller0:AutoMoveAndRotate.enabled", "equals": false},
    {"at": 36, "expect": "Juice/Station/Spout:ParticleEmitter.isPlaying", "equals": false},
    {"at": 38.5, "expect": ")" +
                            glass + R"(.position", "near": [-16.5, 1.3, 9.3], "tolerance": 0.001},
    {"at": 38.5, "expect": ")" +
                            glass + R"(/Juice.localScale.y", "equals": 0.55},
    {"at": 38.5, "expect": ")" +
                            glass + R"(/Cap.active", "equals": true},
    {"at": 38.5, "expect": ")" +
                            glass + R"(/Straw.active", "equals": true},
    {"at": 38.5, "expect": "Juice/Station:SugarCaneMachine.spawnedGlassCounter", "equals": 1},
    {"at": 38.5, "expect": "Juice/Station/Waiting0.active", "equals": false},
    {"at": 38.5, "expect": "Juice/Station/Waiting1.active", "equals": false}]})",
                        Strict());
  EXPECT_EQ(r.status, 0) << r.messages << r.TraceText();
}

}  // namespace sc::test
