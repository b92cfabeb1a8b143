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

void BigSugarMakerMachine::Start() {
  SpawnSugarBlocks(sugarBlockSpawnCounter);
  SpawnSugarBars(SugarBarSpawnCounter);
  StartCoroutine(ActivateSugarBlocks());
}

void BigSugarMakerMachine::SpawnSugarBlocks(int num) {
  Spawn(num, "sugarBlockSpawnCounter", sugarBlock, parentSugarBlocks, forwardPath,
        spawnedSugarBlocks);
}

void BigSugarMakerMachine::SpawnSugarBars(int num) {
  Spawn(num, "SugarBarSpawnCounter", SugarBar, parentSugarBars, forwardPathSugarBar,
        spawnedSugarBars);
}

void BigSugarMakerMachine::Spawn(int num, const char* countField,
                                 const Ref<SugarBlockScript>& piece, const Ref<Transform>& parent,
                                 const List<Ref<Transform>>& path,
                                 List<Ref<SugarBlockScript>>& pool) {
  int room = PoolRoom(pool.Count(), num);
  if (room < num) ReportFullPool(*this, countField);
  for (int i = 0; i < room; ++i) {
    const SugarBlockScript& original = *piece;
    SugarBlockScript& copy = AddCopy(scene(), pool, original, spawnPoint->position(),
                                     original.transform().rotation(), parent.get());
    copy.gameObject().SetActive(false);
    copy.forwardPath = path;
  }
}

Routine BigSugarMakerMachine::ActivateSugarBlocks() {
  for (int i = 0; i < spawnedSugarBlocks.Count(); ++i) {
    SugarBlockScript& block = *spawnedSugarBlocks[i];
    block.transform().SetPosition(spawnPoint->position());
    block.gameObject().SetActive(true);
    block.currentState = SugarBlockScript::CurrentState::MovingForward;
    co_await Wait(sugarBlockActivationDelay);
  }
}

// The cursor moves on once the block is out, so a call that fails on its place uses no block.
void BigSugarMakerMachine::ActivateSugarBlock(Ref<Transform> pos) {
  CopyPool blocks(spawnedSugarBlocks, currentSugarBlockIndex);
  SugarBlockScript& block = blocks.Current();
  block.transform().SetPosition(pos->position());
  block.gameObject().SetActive(true);
  block.currentState = SugarBlockScript::CurrentState::MovingForward;
  blocks.Advance();
}

void BigSugarMakerMachine::ActivateSugarBar() {
  for (int i = 0; i < startPointsSugarBars.Count(); ++i) {
    SugarBlockScript& bar = *spawnedSugarBars[i];
    bar.transform().SetPosition(startPointsSugarBars[i]->position());
    bar.gameObject().SetActive(true);
  }
}

void BigSugarMakerMachine::Update() {
  ScrollBelts();
  CustomUpdateEach(*this, spawnedSugarBlocks);
  if (scene().input().GetKeyDown(Key::M)) ActivateSugarBar();
}

// From the absolute game time, not accumulated, so a belt never drifts from the clock.
void BigSugarMakerMachine::ScrollBelts() {
  float v = static_cast<float>(scene().time().time) * scrollSpeed;
  for (int i = 0; i < rend.Count(); ++i) {
    rend[i]->GetMaterial(kBeltMaterial).SetTextureOffset("_MainTex", {0, v});
  }
}

void BigSugarMakerMachine::Register(Registry& r) {
  using M = BigSugarMakerMachine;
  r.Component<M>("BigSugarMakerMachine")
      .Describe("The sugar block and bar maker.")
      .Field("scrollSpeed", &M::scrollSpeed)
      .Field("rend", &M::rend)
      .Field("parentSugarBlocks", &M::parentSugarBlocks)
      .Field("spawnPoint", &M::spawnPoint)
      .Field("forwardPath", &M::forwardPath)
      .Field("sugarBlock", &M::sugarBlock)
      .Private("spawnedSugarBlocks", &M::spawnedSugarBlocks)
      .Private("currentSugarBlockIndex", &M::currentSugarBlockIndex)
      .Field("sugarBlockSpawnCounter", &M::sugarBlockSpawnCounter)
      .Field("sugarBlockActivationDelay", &M::sugarBlockActivationDelay)
      .Field("parentSugarBars", &M::parentSugarBars)
      .Field("forwardPathSugarBar", &M::forwardPathSugarBar)
      .Field("startPointsSugarBars", &M::startPointsSugarBars)
      .Field("SugarBar", &M::SugarBar)
      .Private("spawnedSugarBars", &M::spawnedSugarBars)
      .Private("currentSugarBarIndex", &M::currentSugarBarIndex)
      .Field("SugarBarSpawnCounter", &M::SugarBarSpawnCounter)
      .Field("speed", &M::speed)
      .Op("SpawnSugarBlocks", &M::SpawnSugarBlocks)
      .Params({"num"})
      .Op("SpawnSugarBars", &M::SpawnSugarBars)
      .Params({"num"})
      .RoutineOp("ActivateSugarBlocks", &M::ActivateSugarBlocks)
      .Op("ActivateSugarBlock", &M::ActivateSugarBlock)
      .Params({"pos"})
      .Op("ActivateSugarBar", &M::ActivateSugarBar);
}

}  // namespace sc
