#pragma once
// The character's two rows of carried crop models (corn, sugarcane). A delivery takes the
// row's next model off the character, lifts it, flies it to the station's input, then tucks
// it back in its place, hidden, and raises the caller's event list.
//
// Each step re-reads the row's index and the index moves only on arrival, so two deliveries
// of one crop under way at once share a model; zones start one at a time, so that is fine.
#include <optional>

#include "game_common/crop_type.h"
#include "platform/calls/event_list.h"
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/core/math.h"

namespace sc {

class Registry;

class TriggerAbleObjects : public Component {
 public:
  List<Ref<Transform>> cornObjects;
  List<Ref<Transform>> sugarCaneObjects;
  List<Vec3> cornObjectsStartPositions;
  List<Vec3> sugarCaneObjectsStartPosition;
  float incraeseVal = 0;
  Ref<Transform> cornParent;
  Ref<Transform> sugarCaneParent;

  static void Register(Registry& r);

  void Start() override;

  void MoveToTarget(Ref<Transform> target, CropType cropType, EventList eventtoInvoke, float time);

 private:
  // One crop's models, cursor, home parent and recorded places.
  struct Row {
    List<Ref<Transform>>& objects;
    int& index;
    Ref<Transform>& parent;
    List<Vec3>& startPositions;
  };
  // Only corn and sugarcane have models.
  std::optional<Row> RowOf(CropType cropType);
  void FlyToTarget(Ref<Transform> target, CropType cropType, EventList eventtoInvoke, float time);
  void PutAway(CropType cropType, EventList eventtoInvoke);

  int cornObjIndex = 0;
  int sugarCaneObjIndex = 0;
};

}  // namespace sc
