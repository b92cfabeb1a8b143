#pragma once
// The sugar maker: pools of sugar blocks and bars built on start, the conveyor path the
// blocks travel, the blocks' speed and the belts whose texture scrolls.
#include "platform/component.h"
#include "platform/list.h"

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
};

}  // namespace sc
