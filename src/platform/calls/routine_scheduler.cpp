#include "platform/calls/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/core/scene.h"
#include "platform/internal/nesting.h"

namespace sc {
namespace {

// Orders the heap of sleepers so that the soonest, then the first started, is on top.
struct SoonerLast {
  template <class Sleeper>
  bool operator()(const Sleeper& a, const Sleeper& b) const {
    return a.wakeAt != b.wakeAt ? a.wakeAt > b.wakeAt : a.id > b.id;
  }
};

}  // namespace

void Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
  parent.promise().wait = WaitKind::Child;
  parent.promise().child = h_;  // still owned by this awaited Routine, in the parent's frame
  h_.promise().parent = parent;
  h_.promise().scheduler = parent.promise().scheduler;
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(RoutineId id) {
  uint32_t at = places_.Find(id);
  return at == IdPlaces::kNone ? nullptr : &entries_[at];
}
const RoutineScheduler::Entry* RoutineScheduler::FindEntry(RoutineId id) const {
  uint32_t at = places_.Find(id);
  return at == IdPlaces::kNone ? nullptr : &entries_[at];
}

RoutineScheduler::~RoutineScheduler() {
  StopEverything();
}

// Refuses a start past the scene's limits, reported once for the scene.
bool RoutineScheduler::RoomForOneMore() {
  if (live_ < liveLimit_) return true;
  scene_->ReportFault(
      SceneLimitFault(
          "a routine would take the scene past the most routines it runs at once; it was not "
          "started"),
      nullptr);
  return false;
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.valid() || !RoomForOneMore()) return 0;  // the routine goes with `routine`
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  // It runs at once and may start more before it waits: one level of a chain (kMaxNesting).
  NestingScope level(*scene_,
                     {Scene::NestLevel::Kind::Routine, owner.handle(), nullptr, nullptr, {}});
  if (!level.entered()) {
    h.destroy();
    level.ThrowIfRefused();
  }
  h.promise().scheduler = this;
  ++live_;
  Entry e;
  e.id = nextId_++;
  e.owner = owner.handle();
  e.root = e.leaf = h;
  places_.Add(e.id, static_cast<uint32_t>(entries_.size()));
  entries_.push_back(e);
  RoutinesOf(e.owner).ids.push_back(e.id);
  Step(entries_.size() - 1);
  return e.id;
}

// A step in progress, nested or not: the books go back however it ends, since what is not a
// scene fault goes on up through it.
class RoutineScheduler::StepHold {
 public:
  StepHold(RoutineScheduler& scheduler, RoutineId running)
      : scheduler_(scheduler), outer_(scheduler.running_) {
    ++scheduler_.depth_;
    scheduler_.running_ = running;
  }
  ~StepHold() {
    --scheduler_.depth_;
    scheduler_.running_ = outer_;
  }
  StepHold(const StepHold&) = delete;
  StepHold& operator=(const StepHold&) = delete;

 private:
  RoutineScheduler& scheduler_;
  RoutineId outer_;
};

// Reports the routine's error if it is a scene fault; anything else is not the scene's doing.
bool RoutineScheduler::ReportedAsFault(const std::exception_ptr& error, Handle owner) {
  try {
    std::rethrow_exception(error);
  } catch (const SceneFault& fault) {
    void* component = scene_->slots().Get(owner, SlotTable::Kind::Component);
    scene_->ReportFault(fault, static_cast<Component*>(component));
    return true;
  } catch (...) {
    return false;
  }
}

void RoutineScheduler::Step(size_t index) {
  {
    StepHold hold(*this, entries_[index].id);
    Resume(index);
  }
  if (depth_ == 0) Compact();
}

// Resumes the entry's innermost routine and follows children and returns until it waits.
void RoutineScheduler::Resume(size_t index) {
  for (int steps = 0;; ++steps) {
    if (steps == kMaxStepsWithoutWaiting) {
      // Children that end at once, over and over: a loop that never waits would hold the
      // frame for ever.
      Entry& e = entries_[index];
      Handle owner = e.owner;
      MarkStopped(e);
      auto* c = static_cast<Component*>(scene_->slots().Get(owner, SlotTable::Kind::Component));
      scene_->ReportFault(SceneFault("a routine went " + std::to_string(kMaxStepsWithoutWaiting) +
                                     " steps without waiting; it was stopped"),
                          c);
      break;
    }
    Routine::Handle leaf = entries_[index].leaf;
    leaf.promise().wait = WaitKind::None;
    leaf.resume();
    // Routines started inside only append (nothing is squeezed out while one runs), so the
    // entry is where it was, though the list may have moved in memory.
    Entry& e = entries_[index];
    auto& p = leaf.promise();
    if (p.error) {
      std::exception_ptr error = std::exchange(p.error, nullptr);
      bool reported = ReportedAsFault(error, e.owner);
      MarkStopped(entries_[index]);  // the entry may move while it is reported
      if (!reported) std::rethrow_exception(error);
      break;
    }
    if (e.stopped) break;
    if (p.wait == WaitKind::Child) {
      // The child is the coroutine that the leaf awaits; it runs at once.
      e.leaf = std::exchange(p.child, {});
      continue;
    }
    if (p.wait == WaitKind::Done) {
      if (leaf == e.root) {
        MarkStopped(e);
        break;
      }
      e.leaf = p.parent;
      continue;
    }
    Settle(index);
    break;
  }
}

void RoutineScheduler::Settle(size_t index) {
  Entry& e = entries_[index];
  auto& p = e.leaf.promise();
  e.wait = p.wait;
  e.frame = scene_->time().frameCount;
  e.wakeAt = scene_->time().time + p.seconds;
  Enlist(e);
}

void RoutineScheduler::Enlist(const Entry& e) {
  switch (e.wait) {
    case WaitKind::Frame:
      frameWaiters_.push_back(e.id);
      break;
    case WaitKind::FixedStep:
      fixedWaiters_.push_back(e.id);
      break;
    case WaitKind::EndOfFrame:
      endWaiters_.push_back(e.id);
      break;
    case WaitKind::Condition:
      conditionWaiters_.push_back(e.id);
      break;
    case WaitKind::Seconds:
      sleepers_.push_back({e.wakeAt, e.id});
      std::push_heap(sleepers_.begin(), sleepers_.end(), SoonerLast{});
      ++liveSleepers_;
      break;
    default:
      break;
  }
}

void RoutineScheduler::MarkStopped(Entry& e) {
  if (e.stopped) return;
  e.stopped = true;
  --live_;
  stopped_.push_back(e.id);
}

void RoutineScheduler::Stop(RoutineId id) {
  if (auto* e = FindEntry(id)) MarkStopped(*e);
  if (depth_ == 0) Compact();
}

RoutineScheduler::OwnerRoutines& RoutineScheduler::RoutinesOf(Handle owner) {
  if (owner.slot >= byOwner_.size()) byOwner_.resize(owner.slot + 1);
  return byOwner_[owner.slot];
}

void RoutineScheduler::StopAll(const Component& owner) {
  OwnerRoutines& own = RoutinesOf(owner.handle());
  if (own.live() == 0) return;
  // A slot's list may still hold a former owner's routines that are not freed yet.
  for (RoutineId id : own.ids) {
    Entry* e = FindEntry(id);
    if (e && e->owner == owner.handle()) MarkStopped(*e);
  }
  if (depth_ == 0) Compact();
}

void RoutineScheduler::StopEverything() {
  for (auto& e : entries_) MarkStopped(e);
  if (depth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  const auto* e = FindEntry(id);
  return e && !e->stopped;
}

size_t RoutineScheduler::size() const {
  return live_;
}

void RoutineScheduler::Free(Entry& e) {
  // Taken out first: what the frame frees may start routines and move the list.
  Routine::Handle root = std::exchange(e.root, {});
  e.leaf = {};
  Handle owner = e.owner;
  if (e.wait == WaitKind::Seconds) --liveSleepers_;
  ++freedEntries_;
  root.destroy();  // destroys awaited children with it
  OwnerRoutines& own = RoutinesOf(owner);
  if (++own.freed > own.ids.size() / 2) {
    std::erase_if(own.ids, [&](RoutineId id) {
      const Entry* held = FindEntry(id);
      return !held || !held->root;
    });
    own.freed = 0;
  }
}

// Frees the stopped routines in start order, as one walk of the whole list once did.
void RoutineScheduler::Compact() {
  if (squeezing_) return;  // a routine's frame freed here may stop others; this loop takes them
  squeezing_ = true;
  while (!stopped_.empty()) {
    freeing_.swap(stopped_);
    std::sort(freeing_.begin(), freeing_.end());
    for (RoutineId id : freeing_) {
      Entry* e = FindEntry(id);
      if (e && e->root) Free(*e);
    }
    freeing_.clear();
  }
  squeezing_ = false;
  if (freedEntries_ > entries_.size() / 2) {
    std::erase_if(entries_, [](const Entry& e) { return !e.root; });
    freedEntries_ = 0;
    places_.Clear(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
      places_.Add(entries_[i].id, static_cast<uint32_t>(i));
    }
  }
  // Long sleeps stopped early would otherwise pile up until their time comes.
  if (sleepers_.size() > 2 * liveSleepers_ + 16) {
    std::erase_if(sleepers_, [&](const Sleeper& s) {
      const Entry* e = FindEntry(s.id);
      return !e || !e->root;
    });
    std::make_heap(sleepers_.begin(), sleepers_.end(), SoonerLast{});
    liveSleepers_ = sleepers_.size();
  }
}

// Resumes, in start order, the routines in due_ (ids) that are still waiting as they were.
// The lists are kept between frames, so a steady frame allocates nothing; phases never nest,
// so one scratch list serves them all.
void RoutineScheduler::ResumeDue() {
  std::sort(due_.begin(), due_.end());
  // Held as one step, so the list is squeezed once, after the phase, and places stay put.
  {
    StepHold hold(*this, running_);
    for (RoutineId id : due_) {
      auto* e = FindEntry(id);
      if (!e || e->stopped) continue;
      e->wait = WaitKind::None;  // off every list while it runs
      Step(static_cast<size_t>(e - entries_.data()));
    }
  }
  if (depth_ == 0) Compact();
}

// Moves the waiters of `list` into due_, keeping back those whose wait began in this frame.
void RoutineScheduler::TakeFrameWaiters(int64_t frame, std::vector<RoutineId>& list) {
  notYet_.clear();
  for (RoutineId id : list) {
    const auto* e = FindEntry(id);
    if (!e || e->stopped) continue;
    (e->frame >= frame ? notYet_ : due_).push_back(id);
  }
  list.swap(notYet_);
}

void RoutineScheduler::TakeSleepers(double now, int64_t frame) {
  notYet_.clear();
  while (!sleepers_.empty() && now + kTimeEpsilon >= sleepers_.front().wakeAt) {
    std::pop_heap(sleepers_.begin(), sleepers_.end(), SoonerLast{});
    Sleeper s = sleepers_.back();
    sleepers_.pop_back();
    auto* e = FindEntry(s.id);
    if (!e || e->stopped) continue;
    if (e->frame >= frame) {
      notYet_.push_back(s.id);
    } else {
      e->wait = WaitKind::None;  // off the heap: no longer counted there if stopped before its turn
      --liveSleepers_;
      due_.push_back(s.id);
    }
  }
  for (RoutineId id : notYet_) {  // still counted: back on the heap as they were
    sleepers_.push_back({FindEntry(id)->wakeAt, id});
    std::push_heap(sleepers_.begin(), sleepers_.end(), SoonerLast{});
  }
}

void RoutineScheduler::ResumeFrame() {
  const Time& t = scene_->time();
  due_.clear();
  TakeFrameWaiters(t.frameCount, frameWaiters_);
  TakeSleepers(t.time, t.frameCount);
  TakeConditionWaiters(t.time, t.frameCount);
  ResumeDue();
}

// Asks each condition waiter, in start order, whether its wait is over; those that are join
// due_. Held as a step: a condition that starts or stops routines squeezes nothing meanwhile.
void RoutineScheduler::TakeConditionWaiters(double now, int64_t frame) {
  if (conditionWaiters_.empty()) return;
  asking_.clear();
  asking_.swap(conditionWaiters_);
  std::sort(asking_.begin(), asking_.end());
  StepHold hold(*this, running_);
  for (size_t i = 0; i < asking_.size(); ++i) {
    RoutineId id = asking_[i];
    const Entry* e = FindEntry(id);
    if (!e || e->stopped) continue;
    if (e->frame >= frame) {
      conditionWaiters_.push_back(id);
      continue;
    }
    bool over = false;
    try {
      over = AskCondition(id, now);
    } catch (...) {
      // Not the scene's doing: the rest keep waiting, this one ends, the error goes on up.
      conditionWaiters_.insert(conditionWaiters_.end(), asking_.begin() + i + 1, asking_.end());
      if (Entry* failed = FindEntry(id)) MarkStopped(*failed);
      throw;
    }
    (over ? due_ : conditionWaiters_).push_back(id);
  }
}

// One call of the routine's condition; true when its wait is over (met or out of time). A
// scene fault inside is reported and ends the routine.
bool RoutineScheduler::AskCondition(RoutineId id, double now) {
  Entry* e = FindEntry(id);
  Routine::Handle leaf = e->leaf;
  Handle owner = e->owner;
  bool met = false;
  try {
    met = leaf.promise().condition();
  } catch (const SceneFault&) {
    ReportedAsFault(std::current_exception(), owner);
    if (Entry* failed = FindEntry(id)) MarkStopped(*failed);
    return false;
  }
  e = FindEntry(id);  // the condition may have started routines and moved the list
  if (!e || e->stopped) return false;
  auto& p = leaf.promise();
  if (!met && !(now + kTimeEpsilon >= e->wakeAt)) return false;
  p.conditionMet = met;
  p.condition = nullptr;
  e->wait = WaitKind::None;
  return true;
}

void RoutineScheduler::ResumeFixedStep() {
  due_.clear();
  due_.swap(fixedWaiters_);
  ResumeDue();
}

void RoutineScheduler::ResumeEndOfFrame() {
  due_.clear();
  due_.swap(endWaiters_);
  ResumeDue();
}

}  // namespace sc
