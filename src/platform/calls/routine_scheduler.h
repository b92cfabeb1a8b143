#pragma once
// Keeps the routines of a scene and resumes them in their phases (see routine.h).
// A routine stopped while it runs is destroyed as soon as it yields.
#include <algorithm>
#include <exception>
#include <functional>
#include <vector>

#include "platform/calls/routine.h"
#include "platform/core/ref.h"
#include "platform/core/time.h"
#include "platform/internal/id_places.h"

namespace sc {

class Component;
class Scene;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(Scene& scene) : scene_(&scene) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // A scene runs at most this many routines at once; a start past it is refused (id 0) and
  // reported once for the scene. Routines that start routines at once nest at most
  // Scene::kMaxNesting deep.
  static constexpr size_t kMaxLiveRoutines = 100000;
  // A routine that goes this many steps in one resume (children that end at once, over and
  // over) without waiting is stopped, a fault of its owner.
  static constexpr int kMaxStepsWithoutWaiting = 10000;

  RoutineId Start(Component& owner, Routine routine);
  // A lower limit than kMaxLiveRoutines, for tests.
  void SetLiveLimit(size_t limit) { liveLimit_ = std::min(limit, kMaxLiveRoutines); }
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  void StopEverything();
  bool IsRunning(RoutineId id) const;
  size_t size() const;

  void ResumeFrame();
  void ResumeFixedStep();
  void ResumeEndOfFrame();

 private:
  struct Entry {
    RoutineId id = 0;
    Handle owner;
    Routine::Handle root;
    Routine::Handle leaf;
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    int64_t frame = 0;  // frame in which the wait began
    bool stopped = false;
  };
  class StepHold;
  bool RoomForOneMore();
  void Step(size_t index);
  void Resume(size_t index);
  void Settle(size_t index);
  bool ReportedAsFault(const std::exception_ptr& error, Handle owner);
  void Compact();
  void Enlist(const Entry& e);
  void ResumeDue();
  void TakeFrameWaiters(int64_t frame, std::vector<RoutineId>& list);
  void TakeSleepers(double now, int64_t frame);
  void TakeConditionWaiters(double now, int64_t frame);
  bool AskCondition(RoutineId id, double now);
  void MarkStopped(Entry& e);
  void Free(Entry& e);
  Entry* FindEntry(RoutineId id);
  const Entry* FindEntry(RoutineId id) const;
  struct OwnerRoutines;
  OwnerRoutines& RoutinesOf(Handle owner);
  Scene* scene_;
  // In start order. A freed routine's entry stays, empty, until they are half the list, so
  // ending one costs no walk of the rest.
  std::vector<Entry> entries_;
  IdPlaces places_;  // each entry's place in entries_, by id
  size_t freedEntries_ = 0;
  std::vector<RoutineId> stopped_;  // since the last squeeze, not yet freed
  std::vector<RoutineId> freeing_;  // scratch: those being freed
  bool squeezing_ = false;
  // The routines started by the component in each slot, so stopping those of a component
  // (as every deactivation and destroy does) looks at its own only. Ids of freed routines stay
  // until they are half the owner's list.
  struct OwnerRoutines {
    std::vector<RoutineId> ids;
    size_t freed = 0;
    size_t live() const { return ids.size() - freed; }
  };
  std::vector<OwnerRoutines> byOwner_;
  // Who waits for what, by id, so a phase looks only at those whose wait has come. A routine
  // stopped while it waits is dropped when its list comes up.
  struct Sleeper {
    double wakeAt;
    RoutineId id;
  };
  std::vector<RoutineId> frameWaiters_, fixedWaiters_, endWaiters_;
  std::vector<Sleeper> sleepers_;  // a heap, soonest first
  size_t liveSleepers_ = 0;        // sleepers_ less those stopped since
  std::vector<RoutineId> due_;     // scratch for the phase being resumed, then in start order
  std::vector<RoutineId> notYet_;  // scratch: waits that began in this very frame
  size_t live_ = 0;                // started and not stopped
  size_t liveLimit_ = kMaxLiveRoutines;
  // Those waiting on a condition (asked once a frame each), and the scratch list of a check.
  std::vector<RoutineId> conditionWaiters_, asking_;
  RoutineId nextId_ = 1;
  RoutineId running_ = 0;
  int depth_ = 0;
};

}  // namespace sc
