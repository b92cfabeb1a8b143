/*
 * Forwards a component's requests through its object to the scene, whose delayed calls and
 * routines do the work. Only the enabled flag is changed here, and owner_ must be set first.
 */
#include "platform/core/component.h"

#include "platform/core/scene.h"

namespace sc {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
const SlotTable& Component::slots() const { return owner_->scene().slots(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Stored before the scene is told, so isActiveAndEnabled already goes by the new flag during
  // that call.
  enabled_ = on;
  scene().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::Invoke(std::string_view operation, double seconds) {
  // A negative delay counts as zero: at time 12, a delay of 3 gives 15 and -3 gives 12.
  scene().delayedCalls().Schedule(*this, operation, scene().time().time + std::max(0.0, seconds));
}
void Component::CancelInvoke() { scene().delayedCalls().Cancel(*this); }
void Component::CancelInvoke(std::string_view operation) {
  scene().delayedCalls().Cancel(*this, operation);
}
bool Component::IsInvoking(std::string_view operation) const {
  return scene().delayedCalls().IsScheduled(*this, operation);
}

RoutineId Component::StartCoroutine(Routine routine) {
  return scene().routines().Start(*this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) { scene().routines().Stop(id); }
void Component::StopAllCoroutines() { scene().routines().StopAll(*this); }

}  // namespace sc
