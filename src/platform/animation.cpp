#include "platform/animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/registry.h"
#include "platform/value_context.h"

namespace sc {

namespace {

// A tiny looping clip under a long frame fires its events for at most this many loops; the
// older passes of that frame are dropped rather than flooding the receivers.
constexpr double kMaxPassesPerStep = 64;

}  // namespace

// ---- Event order

void ClipEventOrder::Build(const CountedList<AnimationEvent>& events, double length) {
  index_.clear();
  times_.clear();
  for (size_t i = 0; i < events.size(); ++i) {
    if (!std::isnan(events[i].time)) index_.push_back(static_cast<uint32_t>(i));
  }
  auto clipped = [&](uint32_t i) {
    return std::clamp(static_cast<double>(events[i].time), 0.0, length);
  };
  std::stable_sort(index_.begin(), index_.end(),
                   [&](uint32_t a, uint32_t b) { return clipped(a) < clipped(b); });
  times_.reserve(index_.size());
  for (uint32_t i : index_) times_.push_back(clipped(i));
  changes_ = events.changes();
  length_ = length;
  built_ = true;
}

size_t ClipEventOrder::FirstAfter(double pass, double length, double after) const {
  auto it = std::partition_point(times_.begin(), times_.end(),
                                 [&](double t) { return !(pass * length + t > after); });
  return static_cast<size_t>(it - times_.begin());
}

// ---- Controller

const AnimationState* AnimationController::FindState(const std::string& name) const {
  for (const AnimationState& s : states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void AnimationController::Awake() {
  EnterDefault();
}

void AnimationController::EnterDefault() {
  if (!defaultState.empty() && !FindState(defaultState)) {
    scene().ReportFault("no animation state named \"" + defaultState + "\"", *this, "defaultState");
  }
  if (FindState(defaultState)) {
    Enter(defaultState);
  } else if (!states.empty()) {
    Enter(states.front().name);
  }
}

void AnimationController::OnEnable() {
  scene().System<AnimationSystem>().Add(*this);
}

void AnimationController::OnDisable() {
  if (auto* system = scene().FindSystem<AnimationSystem>()) system->Remove(*this);
}

bool AnimationController::Running() const {
  return isActiveAndEnabled();
}

void AnimationController::SetBool(const std::string& name, bool value) {
  auto it = parameters.find(name);
  if (it != parameters.end()) {
    it->second = value;
    return;
  }
  // Most likely a misspelt name in the scene; the caller still gets what it asked for.
  scene().ReportFault("animation parameter \"" + name + "\" is not declared", *this, "parameters");
  parameters.emplace(name, value);
}

bool AnimationController::GetBool(const std::string& name) const {
  auto it = parameters.find(name);
  return it != parameters.end() && it->second;
}

void AnimationController::Play(const std::string& name) {
  if (!FindState(name)) {
    throw SceneFault("no animation state named \"" + name + "\" in " + scene().PathOf(*this),
                     &states);
  }
  Enter(name);
}

void AnimationController::Enter(const std::string& name) {
  state_ = name;
  stateTime_ = 0;
  head_ = 0;
  elapsed_ = 0;
  fresh_ = true;
  ++entry_;
}

void AnimationController::Advance(double dt) {
  if (state_.empty() && !states.empty()) EnterDefault();  // states given after creation
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  const AnimationState* st = FindState(state_);
  if (st) {
    size_t stateIndex = static_cast<size_t>(st - states.data());
    double length = std::max(0.0, static_cast<double>(st->length));
    bool loops = st->loop && length > 0;
    // The events passed in this step are those in (lo, hi] of the clip's own clock, where hi
    // may run past the length on a loop; a fresh state also owes its events at time 0.
    double lo = fresh_ ? -1.0 : head_;
    double hi = (fresh_ ? 0.0 : head_) + dt;
    // Bounded so the count of passes below stays an exact, small integer.
    double lastPass = loops ? std::min(std::floor((hi + kTimeEpsilon) / length), 1e15) : 0;
    double firstPass = std::max(0.0, lastPass - kMaxPassesPerStep + 1);
    elapsed_ += dt;
    fresh_ = false;
    head_ = loops ? std::fmod(hi + kTimeEpsilon, length) - kTimeEpsilon : std::min(hi, length);
    stateTime_ = static_cast<float>(std::max(0.0, head_));

    AnimationState& current = states[stateIndex];
    if (!current.order.Fits(current.events, length)) current.order.Build(current.events, length);
    // Counted in whole passes so that a huge pass number still ends the loop.
    auto passes = static_cast<int>(lastPass - firstPass) + 1;
    if (!FirePassed(stateIndex, length, lo, hi, firstPass, passes)) return;
  }
  TakeTransition();
}

// Fires the events of passes firstPass, firstPass + 1, ... whose times fall in (lo, hi], in
// time order; each pass starts at its first due event rather than walking the whole list.
// False when an event left the state, stopped the controller or replaced the states: the step
// ends there.
bool AnimationController::FirePassed(size_t stateIndex, double length, double lo, double hi,
                                     double firstPass, int passes) {
  uint32_t entry = entry_;
  for (int i = 0; i < passes; ++i) {
    double pass = firstPass + i;
    size_t k = states[stateIndex].order.FirstAfter(pass, length, lo + kTimeEpsilon);
    for (;; ++k) {
      // A receiver may have replaced the states: what no longer fits ends the step's events.
      if (stateIndex >= states.size()) return false;
      const AnimationState& st = states[stateIndex];
      if (!st.order.Fits(st.events, length)) return false;
      if (k >= st.order.size()) break;
      double t = pass * length + st.order.time(k);
      if (!(t <= hi + kTimeEpsilon)) break;
      if (!(t > lo + kTimeEpsilon)) continue;
      if (!FireEvent(stateIndex, st.order.event(k), entry)) return false;
    }
  }
  return true;
}

bool AnimationController::FireEvent(size_t stateIndex, size_t eventIndex, uint32_t entry) {
  // Read through const: a write would count as a change to the events.
  const AnimationEvent& ev = std::as_const(states[stateIndex]).events[eventIndex];
  Component* receiver = nullptr;
  const OpInfo* op = nullptr;
  for (const auto& c : gameObject().components()) {
    op = scene().registry().FindOp(c->type(), ev.call);
    if (op) {
      receiver = c.get();
      break;
    }
  }
  if (!receiver) {
    scene().ReportFault("no component of this object has an operation named \"" + ev.call + "\"",
                        *this,
                        "states[" + std::to_string(stateIndex) + "].events[" +
                            std::to_string(eventIndex) + "].call");
    return true;
  }
  // Held by value: the receiver may rewrite this very event list.
  std::optional<Json> arg = ev.arg;
  // An operation without arguments ignores the event's argument, as a designer expects.
  size_t count = arg && op->arity() > 0 ? 1 : 0;
  RuntimeValueContext ctx(scene());
  scene().Guard(receiver, [&] { op->call(*receiver, count ? &*arg : nullptr, count, ctx); });
  return entry_ == entry && Running();
}

bool AnimationController::TakeTransition() {
  for (size_t i = 0; i < transitions.size(); ++i) {
    const AnimationTransition& t = transitions[i];
    if (t.from != state_) continue;
    if (t.exitTime >= 0 && elapsed_ + kTimeEpsilon < t.exitTime) continue;
    bool holds = std::all_of(t.when.begin(), t.when.end(),
                             [&](const auto& w) { return GetBool(w.first) == w.second; });
    if (!holds) continue;
    if (!FindState(t.to)) {
      throw SceneFault("transition to an unknown animation state \"" + t.to + "\"",
                       &transitions[i]);
    }
    Enter(t.to);
    return true;
  }
  return false;
}

// ---- System

void AnimationSystem::Add(const AnimationController& c) {
  if (std::find(controllers_.begin(), controllers_.end(), c.handle()) != controllers_.end()) return;
  controllers_.push_back(c.handle());
}

void AnimationSystem::Remove(const AnimationController& c) {
  auto it = std::find(controllers_.begin(), controllers_.end(), c.handle());
  if (it == controllers_.end()) return;
  if (stepping_) {
    *it = Handle{};  // the step walks this list by index
  } else {
    controllers_.erase(it);
  }
}

void AnimationSystem::ComponentGone(Component& c) {
  if (auto* controller = dynamic_cast<AnimationController*>(&c)) Remove(*controller);
}

size_t AnimationSystem::count() const {
  return static_cast<size_t>(std::count_if(controllers_.begin(), controllers_.end(),
                                           [](Handle h) { return !h.IsNull(); }));
}

void AnimationSystem::AnimationStep() {
  stepping_ = true;
  double dt = scene_->time().deltaTime;
  // Controllers enabled during this step join the next one.
  size_t n = controllers_.size();
  for (size_t i = 0; i < n; ++i) {
    void* p = scene_->slots().Get(controllers_[i], SlotTable::Kind::Component);
    auto* c = p ? dynamic_cast<AnimationController*>(static_cast<Component*>(p)) : nullptr;
    if (!c || !c->Running()) continue;
    scene_->Guard(c, [&] { c->Advance(dt); });
  }
  stepping_ = false;
  std::erase_if(controllers_, [](Handle h) { return h.IsNull(); });
}

}  // namespace sc
