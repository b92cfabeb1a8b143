#include "delivery/trigger_able_objects.h"

#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/tween.h"

namespace sc {

void TriggerAbleObjects::Register(Registry& r) {
  r.Component<TriggerAbleObjects>("TriggerAbleObjects")
      .Describe("The character's carried crop models: sends them to a station when a zone asks.")
      .Field("cornObjects", &TriggerAbleObjects::cornObjects)
      .Field("sugarCaneObjects", &TriggerAbleObjects::sugarCaneObjects)
      .Field("cornObjectsStartPositions", &TriggerAbleObjects::cornObjectsStartPositions)
      .Field("sugarCaneObjectsStartPosition", &TriggerAbleObjects::sugarCaneObjectsStartPosition)
      .Private("cornObjIndex", &TriggerAbleObjects::cornObjIndex)
      .Private("sugarCaneObjIndex", &TriggerAbleObjects::sugarCaneObjIndex)
      .Field("incraeseVal", &TriggerAbleObjects::incraeseVal)
      .Field("cornParent", &TriggerAbleObjects::cornParent)
      .Field("sugarCaneParent", &TriggerAbleObjects::sugarCaneParent)
      .Op("MoveToTarget", &TriggerAbleObjects::MoveToTarget)
      .Params({"target", "cropType", "eventtoInvoke", "time"});
}

namespace {

// Where each model sits on the character, so a delivered one can go back there.
List<Vec3> LocalPositionsOf(const List<Ref<Transform>>& models) {
  List<Vec3> out(models.size());
  for (int i = 0; i < models.Count(); ++i) out[i] = models[i]->localPosition();
  return out;
}

}  // namespace

void TriggerAbleObjects::Start() {
  sugarCaneObjectsStartPosition = LocalPositionsOf(sugarCaneObjects);
  cornObjectsStartPositions = LocalPositionsOf(cornObjects);
}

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

void TriggerAbleObjects::MoveToTarget(Ref<Transform> target, CropType cropType,
                                      EventList eventtoInvoke, float time) {
  std::optional<Row> row = RowOf(cropType);
  if (!row) return;
  Transform& model = *row->objects[row->index];
  model.SetParent(nullptr, true);
  model.gameObject().SetActive(true);
  float riseTo = transform().position().y + incraeseVal;
  scene()
      .tweens()
      .MoveY(model, riseTo, time * 0.5f)
      .OnComplete([self = Ref<TriggerAbleObjects>(this), target, cropType, eventtoInvoke, time] {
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
  model.SetLocalPosition(row->startPositions[index]);
  eventtoInvoke.Invoke(*this);
  int count = row->objects.Count();
  row->index = count > 0 ? (index + 1) % count : 0;
}

}  // namespace sc
