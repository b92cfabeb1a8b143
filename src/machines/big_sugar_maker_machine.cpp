/*
 * Fills two pools with hidden copies of a template and later shows those copies by placing them
 * and switching them on. Start makes both pools, then begins a routine that releases the blocks at
 * intervals. From then on each Update scrolls the belts, steps the block pool and looks for the M
 * key. The block pool is shared by the starting routine, ActivateSugarBlock and Update. The pools
 * must be filled before anything is shown, because the activation methods take existing copies and
 * make none.
 */
#include "machines/big_sugar_maker_machine.h"

#include "machines/sugar_block_script.h"
#include "platform/core/custom_update.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/files/registry.h"
#include "platform/motion/copy_pool.h"
#include "platform/view/renderer.h"

namespace sc {

namespace {
constexpr int kBeltMaterial = 1;  // the belt's second material carries the moving texture
}  // namespace

// Both pools are filled before the routine starts, because its loop ends as soon as the index
// reaches the pool's count: with an empty pool it would release nothing.
void BigSugarMakerMachine::Start() {
  SpawnSugarBlocks(sugarBlockSpawnCounter);
  SpawnSugarBars(SugarBarSpawnCounter);
  StartCoroutine(ActivateSugarBlocks());
}

// Adds to what the pool already holds, so a second call makes the pool longer and replaces
// nothing. The field name is passed on only so that a full pool can be reported against the
// setting behind it.
void BigSugarMakerMachine::SpawnSugarBlocks(int num) {
  Spawn(num, "sugarBlockSpawnCounter", sugarBlock, parentSugarBlocks, forwardPath,
        spawnedSugarBlocks);
}

// Bars are the same component type as blocks, so they share Spawn and differ only in template,
// parent, path and pool. What sets them apart comes later: their activation sets no moving state.
void BigSugarMakerMachine::SpawnSugarBars(int num) {
  Spawn(num, "SugarBarSpawnCounter", SugarBar, parentSugarBars, forwardPathSugarBar,
        spawnedSugarBars);
}

void BigSugarMakerMachine::Spawn(int num, const char* countField,
                                 const Ref<SugarBlockScript>& piece, const Ref<Transform>& parent,
                                 const List<Ref<Transform>>& path,
                                 List<Ref<SugarBlockScript>>& pool) {
  // The request is cut to what the pool can still take. If 5 copies are asked for and there is
  // room for 3, the shortfall is reported once and 3 are made.
  int room = PoolRoom(pool.Count(), num);
  if (room < num) ReportFullPool(*this, countField);
  for (int i = 0; i < room; ++i) {
    // The template is reached inside the loop, so a call that has no room for a copy does not
    // touch it.
    const SugarBlockScript& original = *piece;
    // A copy takes its place from spawnPoint but its rotation from the template, so turning
    // spawnPoint does not turn the pieces. The parent is passed as a plain pointer because it may
    // be empty.
    SugarBlockScript& copy = AddCopy(scene(), pool, original, spawnPoint->position(),
                                     original.transform().rotation(), parent.get());
    // Copies wait hidden until one of the activation methods places them and switches them on.
    copy.gameObject().SetActive(false);
    copy.forwardPath = path;
  }
}

// The count is read again on each pass, so blocks added during a wait are released too. With 4
// blocks and a delay of 1 they set off about 0, 1, 2 and 3 seconds after the routine begins.
// currentSugarBlockIndex is left alone, so ActivateSugarBlock keeps its own turn.
Routine BigSugarMakerMachine::ActivateSugarBlocks() {
  for (int i = 0; i < spawnedSugarBlocks.Count(); ++i) {
    // Fetched anew after each wait, since the pool may have grown in the meantime; no reference to
    // a block is carried across the co_await.
    SugarBlockScript& block = *spawnedSugarBlocks[i];
    // Placed before it is switched on, so the block does not appear where it last stood.
    block.transform().SetPosition(spawnPoint->position());
    block.gameObject().SetActive(true);
    block.currentState = SugarBlockScript::CurrentState::MovingForward;
    co_await Wait(sugarBlockActivationDelay);
  }
}

// The cursor moves on once the block is out, so a call that fails on its place uses no block.
void BigSugarMakerMachine::ActivateSugarBlock(Ref<Transform> pos) {
  // The pool helper works on the list together with the saved cursor. With 4 blocks, successive
  // calls take 0, 1, 2, 3 and then 0 again. A block is picked by turn, not by whether it is idle.
  CopyPool blocks(spawnedSugarBlocks, currentSugarBlockIndex);
  SugarBlockScript& block = blocks.Current();
  block.transform().SetPosition(pos->position());
  block.gameObject().SetActive(true);
  block.currentState = SugarBlockScript::CurrentState::MovingForward;
  blocks.Advance();
}

// The loop runs over the points and pairs bar i with point i, so the pool must hold at least as
// many bars as there are points. With 3 points, bars 0 to 2 are shown and a fourth would stay
// hidden. Calling it again puts the same bars back on the same points.
void BigSugarMakerMachine::ActivateSugarBar() {
  for (int i = 0; i < startPointsSugarBars.Count(); ++i) {
    SugarBlockScript& bar = *spawnedSugarBars[i];
    bar.transform().SetPosition(startPointsSugarBars[i]->position());
    bar.gameObject().SetActive(true);
  }
}

// Only the block pool is stepped here; the bars get no frame step from this machine and stay where
// ActivateSugarBar puts them.
void BigSugarMakerMachine::Update() {
  ScrollBelts();
  CustomUpdateEach(*this, spawnedSugarBlocks);
  if (scene().input().GetKeyDown(Key::M)) ActivateSugarBar();
}

// From the absolute game time, not accumulated, so a belt never drifts from the clock.
void BigSugarMakerMachine::ScrollBelts() {
  // With a scrollSpeed of 0.5, a game time of 10 seconds gives an offset of 5 texture lengths. A
  // negative speed scrolls the other way.
  float v = static_cast<float>(scene().time().time) * scrollSpeed;
  for (int i = 0; i < rend.Count(); ++i) {
    // Each belt gets the same offset, which keeps them in step with one another. A renderer in the
    // list needs at least two materials, as index 1 is the second.
    rend[i]->GetMaterial(kBeltMaterial).SetTextureOffset("_MainTex", {0, v});
  }
}

// Each entry ties a name to a member, and the Doc or Params after it belong to that entry, so a
// new entry must not be put between them. The references declared as needed at the end are the
// ones Spawn uses unconditionally for a copy; the two parents are left out because they may be
// empty.
void BigSugarMakerMachine::Register(Registry& r) {
  using M = BigSugarMakerMachine;
  r.Component<M>("BigSugarMakerMachine")
      .Describe(
          "The sugar maker: sends sugar blocks along its conveyor, scrolls its belts and shows "
          "the sugar bars.")
      .Field("scrollSpeed", &M::scrollSpeed)
      .Doc(
          "Texture lengths per second the belts' texture scrolls, from the game time; 0.5 by "
          "default.")
      .Field("rend", &M::rend)
      .Doc("The belts; their second material carries the scrolling texture.")
      .Field("parentSugarBlocks", &M::parentSugarBlocks)
      .Doc("Where the sugar blocks are made under; may be empty, for the scene's root.")
      .Field("spawnPoint", &M::spawnPoint)
      .Doc("Where blocks and bars are made and where each block sets off.")
      .Field("forwardPath", &M::forwardPath)
      .Doc("The points a sugar block travels, handed to each copy.")
      .Field("sugarBlock", &M::sugarBlock)
      .Doc("The template of a sugar block.")
      .Private("spawnedSugarBlocks", &M::spawnedSugarBlocks)
      .Doc("The pool of sugar blocks, all set off one by one at Start.")
      .Private("currentSugarBlockIndex", &M::currentSugarBlockIndex)
      .Doc("The block ActivateSugarBlock sends next; wraps after the last.")
      .Field("sugarBlockSpawnCounter", &M::sugarBlockSpawnCounter)
      .Doc("How many sugar blocks Start makes; the farm uses 4.")
      .Field("sugarBlockActivationDelay", &M::sugarBlockActivationDelay)
      .Doc("Seconds between one block setting off at Start and the next; the farm uses 1.")
      .Field("parentSugarBars", &M::parentSugarBars)
      .Doc("Where the sugar bars are made under; may be empty.")
      .Field("forwardPathSugarBar", &M::forwardPathSugarBar)
      .Doc("The points handed to each bar; bars are only placed, so nothing follows them.")
      .Field("startPointsSugarBars", &M::startPointsSugarBars)
      .Doc("Where ActivateSugarBar shows the bars, one bar per point.")
      .Field("SugarBar", &M::SugarBar)
      .Doc("The template of a sugar bar.")
      .Private("spawnedSugarBars", &M::spawnedSugarBars)
      .Doc("The pool of sugar bars.")
      .Private("currentSugarBarIndex", &M::currentSugarBarIndex)
      .Doc("Kept from the designers' scenes; nothing reads it.")
      .Field("SugarBarSpawnCounter", &M::SugarBarSpawnCounter)
      .Doc(
          "How many sugar bars Start makes; at least as many as startPointsSugarBars. The farm "
          "uses 3.")
      .Field("speed", &M::speed)
      .Doc("World units per second every sugar block moves; the farm uses 1.5.")
      .Op("SpawnSugarBlocks", &M::SpawnSugarBlocks)
      .Params({"num"})
      .Doc("Makes num more hidden sugar blocks at spawnPoint.")
      .Op("SpawnSugarBars", &M::SpawnSugarBars)
      .Params({"num"})
      .Doc("Makes num more hidden sugar bars at spawnPoint.")
      .RoutineOp("ActivateSugarBlocks", &M::ActivateSugarBlocks)
      .Doc(
          "Sets every block off from spawnPoint in turn, sugarBlockActivationDelay seconds "
          "apart.")
      .Op("ActivateSugarBlock", &M::ActivateSugarBlock)
      .Params({"pos"})
      .Doc("Sets the next block off from where pos is.")
      .Op("ActivateSugarBar", &M::ActivateSugarBar)
      .Doc("Shows a bar on each of startPointsSugarBars; the M key calls it too.")
      .NeedsReference("spawnPoint", "blocks and bars are made there")
      .NeedsReference("sugarBlock", "the sugar blocks are its copies")
      .NeedsReference("SugarBar", "the sugar bars are its copies");
}

}  // namespace sc
