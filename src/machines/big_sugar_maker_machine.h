#pragma once
// The sugar maker: pools of sugar blocks and bars built on start. The blocks set off along the
// conveyor one after another, the belts' texture scrolls with game time, and the M key shows
// the bars on their display points. The machine moves every block in its own frame step.
#include "platform/core/component.h"
#include "platform/core/list.h"

namespace sc {

class Registry;
class MeshRenderer;
class SugarBlockScript;

class BigSugarMakerMachine : public Component {
 public:
  float scrollSpeed = 0.5f;
  List<Ref<MeshRenderer>> rend;
  Ref<Transform> parentSugarBlocks;
  Ref<Transform> spawnPoint;
  List<Ref<Transform>> forwardPath;
  Ref<SugarBlockScript> sugarBlock;
  List<Ref<SugarBlockScript>> spawnedSugarBlocks;
  int currentSugarBlockIndex = 0;
  int sugarBlockSpawnCounter = 0;
  float sugarBlockActivationDelay = 0;
  Ref<Transform> parentSugarBars;
  List<Ref<Transform>> forwardPathSugarBar;
  List<Ref<Transform>> startPointsSugarBars;
  Ref<SugarBlockScript> SugarBar;
  List<Ref<SugarBlockScript>> spawnedSugarBars;
  int currentSugarBarIndex = 0;
  int SugarBarSpawnCounter = 0;
  float speed = 0;

  static void Register(Registry& r);

  void Start() override;
  void Update() override;

  void SpawnSugarBlocks(int num);
  void SpawnSugarBars(int num);
  Routine ActivateSugarBlocks();
  void ActivateSugarBlock(Ref<Transform> pos);
  void ActivateSugarBar();

 private:
  void ScrollBelts();
  // `num` inactive copies of `piece` at the spawn point under `parent`, each given `path`.
  void Spawn(int num, const char* countField, const Ref<SugarBlockScript>& piece,
             const Ref<Transform>& parent, const List<Ref<Transform>>& path,
             List<Ref<SugarBlockScript>>& pool);
};

}  // namespace sc
