/*
 * Runs a delivery as a chain of three steps: MoveToTarget lifts the model, FlyToTarget sends it to
 * the station and PutAway hides it under its parent again. Each tween's completion starts the next
 * step, which looks the row up afresh through RowOf, so the crop type travels along the chain
 * rather than the model. The row's index must therefore hold still until PutAway moves it on.
 * Start has to run before the first PutAway, which reads the places recorded there.
 */
#include "delivery/trigger_able_objects.h"

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/files/registry.h"
#include "platform/motion/tween.h"

namespace sc {

void TriggerAbleObjects::Register(Registry& r) {
  r.Component<TriggerAbleObjects>("TriggerAbleObjects")
      .Describe("The character's carried crop models: sends them to a station when a zone asks.")
      .Field("cornObjects", &TriggerAbleObjects::cornObjects)
      .Doc("The corn models the character carries, in the order deliveries take them.")
      .Field("sugarCaneObjects", &TriggerAbleObjects::sugarCaneObjects)
      .Doc("The sugarcane models the character carries, in the order deliveries take them.")
      .Field("cornObjectsStartPositions", &TriggerAbleObjects::cornObjectsStartPositions)
      .Doc(
          "Where each corn model sits under cornParent; recorded at Start, so a scene's value is "
          "replaced.")
      .Field("sugarCaneObjectsStartPosition", &TriggerAbleObjects::sugarCaneObjectsStartPosition)
      .Doc("Where each sugarcane model sits under sugarCaneParent; recorded at Start.")
      .Private("cornObjIndex", &TriggerAbleObjects::cornObjIndex)
      .Doc("The corn model the next delivery takes.")
      .Private("sugarCaneObjIndex", &TriggerAbleObjects::sugarCaneObjIndex)
      .Doc("The sugarcane model the next delivery takes.")
      .Field("incraeseVal", &TriggerAbleObjects::incraeseVal)
      .Doc(
          "How far above the character, in world units, a delivered model rises before it flies; "
          "the farm uses 2.")
      .Field("cornParent", &TriggerAbleObjects::cornParent)
      .Doc("Where a corn model goes back, hidden, after its delivery.")
      .Field("sugarCaneParent", &TriggerAbleObjects::sugarCaneParent)
      .Doc("Where a sugarcane model goes back, hidden, after its delivery.")
      .Op("MoveToTarget", &TriggerAbleObjects::MoveToTarget)
      .Params({"target", "cropType", "eventtoInvoke", "time"})
      .Doc(
          "Takes the next model of cropType, lifts it for half of time, flies it to target for "
          "time seconds, puts it back hidden and raises eventtoInvoke.")
      .NeedsReference("cornParent", "delivered corn models go back under it")
      .NeedsReference("sugarCaneParent", "delivered sugarcane models go back under it");
}

namespace {

// Where each model sits on the character, so a delivered one can go back there.
List<Vec3> LocalPositionsOf(const List<Ref<Transform>>& models) {
  List<Vec3> out(models.size());
  for (int i = 0; i < models.Count(); ++i) out[i] = models[i]->localPosition();
  return out;
}

}  // namespace

// Both lists must be complete by now: PutAway finds a place by the model's index, so a model added
// later has none recorded.
void TriggerAbleObjects::Start() {
  sugarCaneObjectsStartPosition = LocalPositionsOf(sugarCaneObjects);
  cornObjectsStartPositions = LocalPositionsOf(cornObjects);
}

// Row holds references into this component, so writing row->index moves the real cursor. For a
// crop without models the callers return early, and eventtoInvoke is not raised.
std::optional<TriggerAbleObjects::Row> TriggerAbleObjects::RowOf(CropType cropType) {
  switch (cropType) {
    case CropType::Corn:
      return Row{cornObjects, cornObjIndex, cornParent, cornObjectsStartPositions};
    case CropType::SugarCane:
      return Row{sugarCaneObjects, sugarCaneObjIndex, sugarCaneParent,
                 sugarCaneObjectsStartPosition};
    default:
      return std::nullopt;
  }
}

// A delivery lasts one and a half times `time`: with 2 seconds, 1 for the rise and 2 for the
// flight. The row must hold a model at its index.
void TriggerAbleObjects::MoveToTarget(Ref<Transform> target, CropType cropType,
                                      EventList eventtoInvoke, float time) {
  std::optional<Row> row = RowOf(cropType);
  if (!row) return;
  Transform& model = *row->objects[row->index];
  model.SetParent(nullptr, true);
  model.gameObject().SetActive(true);
  // A world height read once: a character at height 1 with incraeseVal 2 gives 3, whatever height
  // the model starts from.
  float riseTo = transform().position().y + incraeseVal;
  scene()
      .tweens()
      .MoveY(model, riseTo, time * 0.5f)
      .OnComplete([self = Ref<TriggerAbleObjects>(this), target, cropType, eventtoInvoke, time] {
        // The component may be gone when the rise ends; the chain then stops and eventtoInvoke is
        // not raised.
        if (self) self->FlyToTarget(target, cropType, eventtoInvoke, time);
      });
}

void TriggerAbleObjects::FlyToTarget(Ref<Transform> target, CropType cropType,
                                     EventList eventtoInvoke, float time) {
  std::optional<Row> row = RowOf(cropType);
  if (!row) return;
  Transform& model = *row->objects[row->index];
  // The station may have moved during the rise: aim where it is now.
  scene()
      .tweens()
      .Move(model, target->position(), time)
      .SetEase(Ease::Linear)
      .OnComplete([self = Ref<TriggerAbleObjects>(this), cropType, eventtoInvoke] {
        if (self) self->PutAway(cropType, eventtoInvoke);
      });
}

void TriggerAbleObjects::PutAway(CropType cropType, EventList eventtoInvoke) {
  std::optional<Row> row = RowOf(cropType);
  if (!row) return;
  int index = row->index;
  Transform& model = *row->objects[index];
  model.SetParent(&*row->parent, true);
  model.gameObject().SetActive(false);
  // Set after the re-parenting, because the recorded place is relative to the parent.
  model.SetLocalPosition(row->startPositions[index]);
  eventtoInvoke.Invoke(*this);
  int count = row->objects.Count();
  // Wraps round: with three models, 2 is followed by 0. The count is read after the listeners ran,
  // and the test avoids a remainder by zero for an empty row.
  row->index = count > 0 ? (index + 1) % count : 0;
}

}  // namespace sc
