#pragma once
// A unit of logic or data on a scene object.
//
// Life-cycle events, in the order a component meets them:
//   Awake        once, when its object is first active in the hierarchy (at load, or at copy)
//   OnEnable     each time it becomes enabled on an active object (right after Awake the first time)
//   Start        once, before its first frame step (fixed or not)
//   FixedUpdate  each fixed step;  Update, LateUpdate  each frame
//   OnTrigger*   physics contacts of its object's colliders (see physics.h)
//   OnDisable    each time it stops being enabled and active
//   OnDestroy    once, when it or its object is destroyed (only if it was awoken)
//   OnApplicationQuit  when the run ends
// Only types that override Update, LateUpdate or FixedUpdate are put on the per-frame lists.
// Any callback may destroy objects (they go at the end of the frame), change activation (which
// runs OnEnable/OnDisable at once) or make copies (which are awoken at once).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ref.h"
#include "platform/routine.h"

namespace sc {

class GameObject;
class Transform;
class Scene;
class Collider;
struct TypeInfo;

class Component {
 public:
  virtual ~Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  // The editor-time set-up step, run after loading with --editor.
  virtual void OnValidate() {}

  // ---- Identity
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  Handle handle() const { return handle_; }
  const SlotTable& slots() const;
  const TypeInfo& type() const { return *type_; }
  const std::string& name() const;

  // ---- Enable flag
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  // Destroy was asked and the end of the frame has not yet come to take it away.
  bool destroying() const { return destroyPending_; }

  // ---- Delayed calls by registered operation name, in game time
  void Invoke(std::string_view operation, double seconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;

  // ---- Routines (they all end when the object is deactivated or destroyed)
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

 protected:
  Component() = default;
  Component(const Component&) = default;
  Component& operator=(const Component&) = default;

 private:
  friend class Scene;
  friend class PhaseList;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  Handle handle_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool destroyPending_ = false;
  bool startQueued_ = false;  // in the scene's queue of components ready to start
  uint32_t startSlot_ = 0;    // where in that queue, between start passes
  uint32_t budgetBytes_ = 0;  // what it counts against the scene's budget
  uint64_t startOrder_ = 0;   // its place among those waiting to start (0: not awoken yet)
  // Its place in the per-frame phases and which of their lists hold it: a copy starts without
  // them, and an assignment keeps the target's own.
  struct PhaseBooks {
    uint64_t order = 0;  // 0: not joined yet
    uint8_t listed = 0;  // one bit per phase list
    PhaseBooks() = default;
    PhaseBooks(const PhaseBooks&) {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): it copies nothing
    PhaseBooks& operator=(const PhaseBooks&) { return *this; }
  };
  PhaseBooks phase_;
};

}  // namespace sc
