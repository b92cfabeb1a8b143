#include "platform/motion/tween.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/internal/world_moves.h"

namespace sc {

namespace {

float Wrap180(float d) {
  float r = WrapDegrees(d);
  return r > 180.0f ? r - 360.0f : r;
}

float Hash01(uint64_t seed, uint64_t i) {
  uint64_t z = seed + 0x9e3779b97f4a7c15ULL * (i + 1);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
}

// Shake offset at waypoint i of n: alternating sides, turned by up to `randomness` degrees,
// shrinking towards the end with fade-out; the last waypoint is the rest pose.
Vec3 ShakeOffset(uint64_t seed, int i, int n, Vec3 strength, float randomness, bool fadeOut) {
  if (i <= 0 || i >= n) return {};
  float amount = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
  float side = (i % 2 == 1) ? 1.0f : -1.0f;
  float turn = (Hash01(seed, static_cast<uint64_t>(i)) * 2 - 1) * randomness * kDeg2Rad;
  Vec3 dir{std::cos(turn) * side, std::sin(turn) * side,
           (Hash01(seed, 1000u + i) * 2 - 1) * (randomness / 180.0f)};
  return Scale(strength, dir) * amount;
}

// Frame times summed in float land a hair short of a loop's end; forgive that much.
constexpr double kSlack = 1e-5;

// The loop rule (Advance): whether a loop has ended at this elapsed time.
bool LoopEnded(float elapsed, float delay, float duration) {
  return !((static_cast<double>(elapsed) - delay) / duration + kSlack < 1);
}

// The least elapsed time at which the rule sees a loop's end. Below it a tween is mid-loop and
// its progress needs none of the rule's sums in double. The rule only grows with the time, so
// the answer is a step or two from its estimate, or else found by halving over the floats
// (whose bit patterns are in the order of their values from 0 up to infinity, where the rule
// always holds).
float LoopEnd(float delay, float duration) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  if (!(duration > 0)) return -kInf;  // the rule is not even asked: such a tween ends at once
  auto ended = [&](float e) { return LoopEnded(e, delay, duration); };
  float guess = static_cast<float>(delay + (1 - kSlack) * static_cast<double>(duration));
  for (int i = 0; i < 4; ++i) {
    bool at = ended(guess);
    float below = std::nextafter(guess, -kInf);
    if (at && !ended(below)) return guess;
    guess = at ? below : std::nextafter(guess, kInf);
  }
  uint32_t lo = 0, hi = std::bit_cast<uint32_t>(kInf);
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (ended(std::bit_cast<float>(mid))) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return std::bit_cast<float>(lo);
}

}  // namespace

// ---- Handle

TweenHandle& TweenHandle::SetEase(Ease e) {
  if (tweens_ && tweens_->Find(index_, gen_)) tweens_->RunOf(index_).ease = e;
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto* s = tweens_ ? tweens_->Find(index_, gen_) : nullptr) {
    Tweens::Run& r = tweens_->RunOf(index_);
    r.delay = std::max(0.0f, seconds);
    if (s->started) r.loopEnd = LoopEnd(r.delay, r.duration);
  }
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (tweens_ && tweens_->Find(index_, gen_)) {
    Tweens::Run& r = tweens_->RunOf(index_);
    r.loops = loops == 0 ? 1 : loops;
    r.loopType = type;
  }
  return *this;
}
TweenHandle& TweenHandle::OnStart(std::function<void()> f) {
  if (tweens_ && tweens_->Find(index_, gen_))
    tweens_->SetCall(index_, &Tweens::Calls::onStart, Tweens::kOnStart, std::move(f));
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> f) {
  if (tweens_ && tweens_->Find(index_, gen_))
    tweens_->SetCall(index_, &Tweens::Calls::onUpdate, Tweens::kOnUpdate, std::move(f));
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> f) {
  if (tweens_ && tweens_->Find(index_, gen_))
    tweens_->SetCall(index_, &Tweens::Calls::onComplete, Tweens::kOnComplete, std::move(f));
  return *this;
}
void TweenHandle::Kill() {
  if (tweens_ && tweens_->Find(index_, gen_)) tweens_->Finish(index_, false);
}
bool TweenHandle::IsActive() const {
  return tweens_ && tweens_->Find(index_, gen_);
}

// ---- Pool

Tweens::Tweens(Scene& scene) : scene_(&scene) {}

void Tweens::SetCapacity(size_t tweens, size_t sequences) {
  // Room for the first and last tween of every object and component the scene has room for.
  byTarget_.resize(std::max(byTarget_.size(), scene_->slots().capacity()));
  if (sequences > sequences_.size()) {
    sequences_.reserve(sequences);
    freeSequences_.reserve(sequences);
    size_t had = sequences_.size();
    sequences_.resize(sequences);
    for (size_t i = sequences; i-- > had;) freeSequences_.push_back(static_cast<uint32_t>(i));
  }
  if (tweens <= slots_.size()) return;
  slots_.reserve(tweens);
  extras_.reserve(tweens);
  calls_.reserve(tweens);
  active_.reserve(tweens);
  free_.reserve(tweens);
  size_t old = slots_.size();
  slots_.resize(tweens);
  extras_.resize(tweens);
  calls_.resize(tweens);
  for (size_t i = tweens; i-- > old;) free_.push_back(static_cast<uint32_t>(i));
}

Tweens::Slot* Tweens::Find(uint32_t index, uint32_t gen) {
  if (index >= slots_.size()) return nullptr;
  Slot& s = slots_[index];
  return (s.live && s.gen == gen) ? &s : nullptr;
}

TweenHandle Tweens::Add(Kind kind, Handle target, Transform* transform, float duration) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    extras_.emplace_back();
    calls_.emplace_back();
  }
  Slot& s = slots_[index];
  uint32_t gen = s.gen;
  s = Slot{};
  s.gen = gen;
  s.live = true;
  s.kind = kind;
  s.target = target;
  s.at = static_cast<uint32_t>(active_.size());
  extras_[index] = Extra{};
  Run& r = active_.emplace_back();
  r.slot = index;
  r.kind = kind;
  r.transform = transform;
  r.duration = std::max(0.0f, duration);
  ++live_;
  Link(index);
  return TweenHandle(this, index, gen);
}

TweenHandle Tweens::AddFor(Kind kind, Transform& t, float duration) {
  return Add(kind, t.gameObject().handle(), &t, duration);
}

// The short way is for started transform tweens with nothing to call.
void Tweens::Relane(uint32_t index) {
  const Slot& s = slots_[index];
  bool own = s.kind == Kind::Float || s.kind == Kind::Sequence;  // what the short way cannot do
  Lane lane = !s.live                         ? Lane::Gone
              : s.held                        ? Lane::Held
              : (s.started && !s.has && !own) ? Lane::Fast
                                              : Lane::Slow;
  RunOf(index).lane = lane;
}

void Tweens::Link(uint32_t index) {
  Slot& s = slots_[index];
  // As far as the scene's slots go, so the list grows when the scene has made more objects,
  // not at a tween of an object made since.
  if (s.target.slot >= byTarget_.size())
    byTarget_.resize(std::max(size_t{s.target.slot} + 1, scene_->slots().capacity()));
  SameTarget& list = byTarget_[s.target.slot];
  s.prevSame = list.tail;
  s.nextSame = kNone;
  if (list.tail != kNone) {
    slots_[list.tail].nextSame = index;
  } else {
    list.head = index;
  }
  list.tail = index;
}

void Tweens::Unlink(uint32_t index) {
  Slot& s = slots_[index];
  SameTarget& list = byTarget_[s.target.slot];
  if (s.prevSame != kNone) {
    slots_[s.prevSame].nextSame = s.nextSame;
  } else {
    list.head = s.nextSame;
  }
  if (s.nextSame != kNone) {
    slots_[s.nextSame].prevSame = s.prevSame;
  } else {
    list.tail = s.prevSame;
  }
  s.prevSame = s.nextSame = kNone;
}

TweenHandle Tweens::Move(Transform& t, Vec3 to, float d) {
  auto h = AddFor(Kind::Position, t, d);
  RunOf(h.index_).to = to;
  return h;
}
TweenHandle Tweens::LocalMove(Transform& t, Vec3 to, float d) {
  auto h = AddFor(Kind::LocalPosition, t, d);
  RunOf(h.index_).to = to;
  return h;
}
TweenHandle Tweens::MoveAxis(Transform& t, int axis, float to, float d) {
  auto h = AddFor(Kind::PositionAxis, t, d);
  Run& r = RunOf(h.index_);
  r.axis = static_cast<uint8_t>(std::clamp(axis, 0, 2));
  r.to.x = to;
  return h;
}
TweenHandle Tweens::LocalMoveAxis(Transform& t, int axis, float to, float d) {
  auto h = AddFor(Kind::LocalPositionAxis, t, d);
  Run& r = RunOf(h.index_);
  r.axis = static_cast<uint8_t>(std::clamp(axis, 0, 2));
  r.to.x = to;
  return h;
}
TweenHandle Tweens::Rotate(Transform& t, Quat to, float d) {
  auto h = AddFor(Kind::Rotation, t, d);
  extras_[h.index_].toQ = Normalize(to);
  return h;
}
TweenHandle Tweens::LocalRotate(Transform& t, Quat to, float d) {
  auto h = AddFor(Kind::LocalRotation, t, d);
  extras_[h.index_].toQ = Normalize(to);
  return h;
}
TweenHandle Tweens::RotateEuler(Transform& t, Vec3 to, float d) {
  auto h = AddFor(Kind::RotationEuler, t, d);
  RunOf(h.index_).to = to;
  return h;
}
TweenHandle Tweens::LocalRotateEuler(Transform& t, Vec3 to, float d) {
  auto h = AddFor(Kind::LocalRotationEuler, t, d);
  RunOf(h.index_).to = to;
  return h;
}
TweenHandle Tweens::ScaleTo(Transform& t, Vec3 to, float d) {
  auto h = AddFor(Kind::Scale, t, d);
  RunOf(h.index_).to = to;
  return h;
}
TweenHandle Tweens::LookAt(Transform& t, Vec3 target, float d, AxisConstraint c, Vec3 up) {
  auto h = AddFor(Kind::LookAt, t, d);
  RunOf(h.index_).to = target;
  Extra& x = extras_[h.index_];
  x.constraint = c;
  x.extra = up;
  return h;
}
TweenHandle Tweens::ShakeRotation(Transform& t, float d, Vec3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
  auto h = AddFor(Kind::Shake, t, d);
  Extra& x = extras_[h.index_];
  x.extra = strength;
  x.vibrato = vibrato;
  x.randomness = std::clamp(randomness, 0.0f, 180.0f);
  x.fadeOut = fadeOut;
  // Only a shake needs a seed: other tweens leave the scene's random stream alone.
  x.seed = static_cast<uint64_t>(scene_->random().Next());
  return h;
}
TweenHandle Tweens::To(Handle target, std::function<float()> get, std::function<void(float)> set,
                       float to, float d) {
  auto h = Add(Kind::Float, target, nullptr, d);
  Slot& s = slots_[h.index_];
  Calls& c = calls_[h.index_];
  if (get) s.has |= kGet;
  if (set) s.has |= kSet;
  c.get = std::move(get);
  c.set = std::move(set);
  RunOf(h.index_).to.x = to;
  return h;
}

// ---- Running

// Calls one of the slot's callables moved out of the pool, since what it starts may grow the
// pool (moving the callable while it runs) or reuse the slot; it goes back if the slot is
// still the same tween and nothing was set in its place. A fault passes on to the caller.
template <class Fn, class... Args>
auto Tweens::CallOwn(uint32_t index, uint32_t gen, Fn Calls::*which, Args... args) {
  struct Restore {
    Tweens* tweens;
    uint32_t index, gen;
    Fn Calls::*which;
    Fn f;
    ~Restore() {
      if (tweens->Find(index, gen) && !(tweens->calls_[index].*which))
        tweens->calls_[index].*which = std::move(f);
    }
  } own{this, index, gen, which, std::move(calls_[index].*which)};
  return own.f(args...);
}

// The scene tells the tweens when a target goes, so only a float's target (any object or
// component, or none) needs looking up; a transform tween's target is there while it runs.
bool Tweens::Alive(const Slot& s) const {
  if (s.kind != Kind::Float && s.kind != Kind::Sequence) return true;
  return s.target.IsNull() || scene_->slots().KindOf(s.target) != SlotTable::Kind::Free;
}

void Tweens::TargetGone(Handle target) {
  if (target.IsNull() || target.slot >= byTarget_.size()) return;
  // A snapshot, as a sequence freed here frees its tweens too, which may be next in the list.
  size_t base = killing_.size();
  for (uint32_t i = byTarget_[target.slot].head; i != kNone; i = slots_[i].nextSame) {
    if (slots_[i].target == target) killing_.emplace_back(i, slots_[i].gen);
  }
  for (size_t k = base; k < killing_.size(); ++k) {
    auto [index, gen] = killing_[k];
    if (Find(index, gen)) Free(index);
  }
  killing_.resize(base);
}

void Tweens::Begin(uint32_t index) {
  Slot& s = slots_[index];
  s.started = true;
  if (s.kind == Kind::Sequence) {
    Relane(index);
    return;
  }
  if (s.kind == Kind::Float) {
    uint32_t gen = s.gen;
    float from = (s.has & kGet) ? CallOwn(index, gen, &Calls::get) : 0.0f;
    // The getter may have ended this tween or started others that moved the lists.
    if (!Find(index, gen)) return;
    Run& r = RunOf(index);
    r.from.x = from;
    r.loopEnd = LoopEnd(r.delay, r.duration);
    Relane(index);
    return;
  }
  Run& r = RunOf(index);
  Extra& x = extras_[index];
  const Transform& t = *r.transform;
  switch (s.kind) {
    case Kind::Position:
      r.from = t.position();
      break;
    case Kind::LocalPosition:
      r.from = t.localPosition();
      break;
    case Kind::PositionAxis:
      r.from.x = t.position()[r.axis];
      break;
    case Kind::LocalPositionAxis:
      r.from.x = t.localPosition()[r.axis];
      break;
    case Kind::Rotation:
      x.fromQ = t.rotation();
      break;
    case Kind::LocalRotation:
      x.fromQ = t.localRotation();
      break;
    case Kind::RotationEuler:
    case Kind::LocalRotationEuler: {
      r.from = s.kind == Kind::RotationEuler ? t.eulerAngles() : t.localEulerAngles();
      // Each axis goes the short way round.
      r.to = {r.from.x + Wrap180(r.to.x - r.from.x), r.from.y + Wrap180(r.to.y - r.from.y),
              r.from.z + Wrap180(r.to.z - r.from.z)};
      break;
    }
    case Kind::Scale:
      r.from = t.localScale();
      break;
    case Kind::LookAt: {
      x.fromQ = t.rotation();
      Vec3 dir = r.to - t.position();
      if (x.constraint != AxisConstraint::None) dir[static_cast<int>(x.constraint) - 1] = 0;
      x.toQ = Length(dir) < 1e-6f ? x.fromQ : LookRotation(dir, x.extra);
      break;
    }
    case Kind::Shake:
      x.fromQ = t.localRotation();
      break;
    case Kind::Float:
    case Kind::Sequence:
      break;
  }
  r.loopEnd = LoopEnd(r.delay, r.duration);
  Relane(index);
}

void Tweens::Apply(uint32_t index, float t) {
  const Run& r = RunOf(index);
  if (r.kind == Kind::Sequence) {
    // Only asked to jump to the end (a kill that completes): the rest of this loop, forwards.
    if (SequenceData* q = SequenceOf(index, slots_[index].gen)) {
      Play(index, slots_[index].gen, q->at, sequences_[extras_[index].sequence].end);
    }
    return;
  }
  if (r.kind != Kind::Float) return ApplyTo(*r.transform, r, t);
  float e = Evaluate(r.ease, t);
  float value = r.from.x + (r.to.x - r.from.x) * e;
  if (slots_[index].has & kSet) CallOwn(index, slots_[index].gen, &Calls::set, value);
}

void Tweens::ApplyTo(Transform& tr, const Run& r, float t) {
  float e = Evaluate(r.ease, t);
  switch (r.kind) {
    case Kind::Position:
      tr.SetPosition(Lerp(r.from, r.to, e));
      break;
    case Kind::LocalPosition:
      tr.SetLocalPosition(Lerp(r.from, r.to, e));
      break;
    case Kind::PositionAxis: {
      Vec3 p = tr.position();
      p[r.axis] = r.from.x + (r.to.x - r.from.x) * e;
      tr.SetPosition(p);
      break;
    }
    case Kind::LocalPositionAxis: {
      Vec3 p = tr.localPosition();
      p[r.axis] = r.from.x + (r.to.x - r.from.x) * e;
      tr.SetLocalPosition(p);
      break;
    }
    case Kind::Rotation:
    case Kind::LookAt:
      tr.SetRotation(Slerp(extras_[r.slot].fromQ, extras_[r.slot].toQ, e));
      break;
    case Kind::LocalRotation:
      tr.SetLocalRotation(Slerp(extras_[r.slot].fromQ, extras_[r.slot].toQ, e));
      break;
    case Kind::RotationEuler:
      tr.SetRotation(Euler(Lerp(r.from, r.to, e)));
      break;
    case Kind::LocalRotationEuler:
      tr.SetLocalRotation(Euler(Lerp(r.from, r.to, e)));
      break;
    case Kind::Scale:
      tr.SetLocalScale(Lerp(r.from, r.to, e));
      break;
    case Kind::Shake: {
      const Extra& x = extras_[r.slot];
      int n = std::max(2, static_cast<int>(static_cast<float>(x.vibrato) * r.duration));
      float pos = t * static_cast<float>(n);
      int i = std::min(static_cast<int>(pos), n - 1);
      float f = pos - static_cast<float>(i);
      Vec3 a = ShakeOffset(x.seed, i, n, x.extra, x.randomness, x.fadeOut);
      Vec3 b = ShakeOffset(x.seed, i + 1, n, x.extra, x.randomness, x.fadeOut);
      tr.SetLocalRotation(x.fromQ * Euler(Lerp(a, b, f)));
      break;
    }
    case Kind::Float:
    case Kind::Sequence:
      break;
  }
}

// A fault is reported against the component the tween drives, or else its object.
void Tweens::Report(Handle target, const SceneFault& e) {
  if (auto* c = static_cast<Component*>(scene_->slots().Get(target, SlotTable::Kind::Component))) {
    scene_->ReportFault(e, c);
    return;
  }
  void* p = scene_->slots().Get(target, SlotTable::Kind::Object);
  std::string object = p ? static_cast<GameObject*>(p)->Path() : "";
  scene_->ReportFault(e.what(), object, "tween", "");
}

bool Tweens::Call(Handle target, const std::function<void()>& f) {
  if (!f) return true;
  try {
    f();
    return true;
  } catch (const SceneFault& e) {
    Report(target, e);
    return false;
  }
}

// Runs one of the tween's own steps (start value, apply); a fault ends that tween only.
template <class F>
bool Tweens::Try(uint32_t index, uint32_t gen, F&& step) {
  Handle target = slots_[index].target;
  try {
    step();
    return true;
  } catch (const SceneFault& e) {
    Report(target, e);
    if (Find(index, gen)) Free(index);
    return false;
  }
}

// The tween's own steps for a sequence that plays it.
bool Tweens::TryBegin(uint32_t index, uint32_t gen) {
  return Try(index, gen, [&] { Begin(index); });
}
bool Tweens::TryApply(uint32_t index, uint32_t gen, float t) {
  return Try(index, gen, [&] { Apply(index, t); });
}

// Runs one of a slot's callbacks. The callback is moved out while it runs, since what it
// starts may reuse the slot; it goes back if the slot is still the same tween. A fault in it
// ends the tween, as one in the tween's own steps does.
bool Tweens::RunCallback(uint32_t index, uint32_t gen, std::function<void()> Calls::*which,
                         uint8_t bit) {
  Slot& s = slots_[index];
  if (!(s.has & bit)) return true;
  Handle target = s.target;
  std::function<void()> f = std::move(calls_[index].*which);
  bool ok = Call(target, f);
  if (!Find(index, gen)) return false;
  if (!ok) {
    Free(index);
    return false;
  }
  if (!(calls_[index].*which)) calls_[index].*which = std::move(f);
  return true;
}

void Tweens::SetCall(uint32_t index, std::function<void()> Calls::*which, uint8_t bit,
                     std::function<void()> f) {
  Slot& s = slots_[index];
  s.has = f ? static_cast<uint8_t>(s.has | bit) : static_cast<uint8_t>(s.has & ~bit);
  calls_[index].*which = std::move(f);
  Relane(index);
}

void Tweens::Free(uint32_t index) {
  Slot& s = slots_[index];
  if (!s.live) return;
  if (s.kind == Kind::Sequence) FreeSequence(index);
  s.live = false;
  s.held = false;
  if (++s.gen == 0) s.gen = 1;
  Unlink(index);
  if (s.has) {
    Calls& c = calls_[index];
    c.get = nullptr;
    c.set = nullptr;
    c.onStart = c.onUpdate = c.onComplete = nullptr;
    s.has = 0;
  }
  Run& r = RunOf(index);
  r.lane = Lane::Gone;
  r.transform = nullptr;
  --live_;
  freed_ = true;
  // The slot goes back to the free list when the active list is compacted, so a slot never
  // has two runs on it.
}

void Tweens::Compact() {
  if (!freed_) return;
  freed_ = false;
  size_t out = 0;
  for (size_t k = 0; k < active_.size(); ++k) {
    const Run& r = active_[k];
    if (r.lane == Lane::Gone) {
      free_.push_back(r.slot);
      continue;
    }
    slots_[r.slot].at = static_cast<uint32_t>(out);
    if (out != k) active_[out] = r;
    ++out;
  }
  active_.resize(out);
}

void Tweens::Finish(uint32_t index, bool callComplete) {
  Slot& s = slots_[index];
  if (!s.live) return;
  if (callComplete && Alive(s)) {
    uint32_t gen = s.gen;
    if (!Try(index, gen, [&] {
          if (!slots_[index].started) Begin(index);
          if (Find(index, gen)) Apply(index, 1.0f);
        })) {
      return;
    }
    // A getter or setter may have started tweens and moved the pool, or killed this one.
    if (!Find(index, gen)) return;
    Slot& after = slots_[index];
    Handle target = after.target;
    std::function<void()> done;
    if (after.has & kOnComplete) done = std::move(calls_[index].onComplete);
    Free(index);
    Call(target, done);
    return;
  }
  Free(index);
}

int Tweens::Kill(Handle target, bool complete) {
  // The target's tweens as they stand now, oldest first; what their callbacks start is left
  // alone, and one a callback ended or replaced is skipped by its generation. Kills from
  // callbacks stack their own snapshots above this one.
  size_t base = killing_.size();
  if (target.slot < byTarget_.size()) {
    for (uint32_t i = byTarget_[target.slot].head; i != kNone; i = slots_[i].nextSame) {
      if (slots_[i].target == target) killing_.emplace_back(i, slots_[i].gen);
    }
  }
  int n = 0;
  for (size_t k = base; k < killing_.size(); ++k) {
    auto [index, gen] = killing_[k];
    if (!Find(index, gen)) continue;
    Finish(index, complete);
    ++n;
  }
  killing_.resize(base);
  return n;
}

void Tweens::KillAll() {
  for (const Run& r : active_) Free(r.slot);
  if (!updating_) Compact();  // the list being walked keeps its length
}

namespace {

// Moves a tween on by `loops` whole loops of its kind: a yoyo turns round at each, an
// incremental tween's values go on by one stretch (from -> to) each.
template <class Run>
inline void TurnLoops(Run& r, double loops) {
  if (r.loopType == LoopType::Yoyo) {
    if (std::fmod(loops, 2.0) != 0) r.flip = !r.flip;
  } else if (r.loopType == LoopType::Incremental) {
    Vec3 stretch = r.to - r.from;
    auto k = static_cast<float>(loops);
    r.from = r.from + stretch * k;
    r.to = r.to + stretch * k;
  }
}

// Where the tween is in its current loop (0..1, turned round on a yoyo's way back), moving on
// by every loop the time covers, so a frame longer than a loop runs each loop it spans and a
// huge frame costs no more.
template <class Run>
inline float Advance(Run& r, bool& done) {
  done = false;
  if (r.elapsed < r.loopEnd) {
    // Mid-loop, the rule's progress as a float: a float quotient worked in double and
    // rounded back is the float quotient itself.
    float progress =
        r.delay == 0 ? r.elapsed / r.duration
                     : static_cast<float>((static_cast<double>(r.elapsed) - r.delay) / r.duration);
    progress = std::max(0.0f, progress);
    return r.flip ? 1 - progress : progress;
  }
  if (r.duration <= 0) {
    done = true;
    return 1.0f;
  }
  double local = static_cast<double>(r.elapsed) - r.delay;
  double progress = local / r.duration;
  if (progress + kSlack < 1) {  // mid-loop
    float at = std::max(0.0f, static_cast<float>(progress));
    return r.flip ? 1 - at : at;
  }
  double covered = std::floor(progress + kSlack);
  if (covered >= 1) {
    if (r.loops > 0 && static_cast<double>(r.loop) + covered >= r.loops) {
      // The end of the last loop: a yoyo's even last loop ends back at the start.
      done = true;
      TurnLoops(r, static_cast<double>(r.loops - 1 - r.loop));
      return r.flip ? 0.0f : 1.0f;
    }
    // Back to the start value (or on from the end), keeping the time that ran over.
    if (r.loops > 0) r.loop += static_cast<int>(covered);
    TurnLoops(r, covered);
    local -= covered * r.duration;
    r.elapsed = static_cast<float>(local + r.delay);
  }
  float at = std::clamp(static_cast<float>(local / r.duration), 0.0f, 1.0f);
  return r.flip ? 1 - at : at;
}

}  // namespace

// The whole of a tween's update, for any tween in any state. What it calls may start tweens
// (moving the active list) or end this one, so the run is looked up again after each call.
void Tweens::Step(uint32_t index, float dt) {
  if (!slots_[index].live) return;
  if (!Alive(slots_[index])) return Free(index);
  if (slots_[index].kind == Kind::Sequence) return StepSequence(index, dt);
  {
    Run& r = RunOf(index);
    r.elapsed += dt;
    if (r.elapsed < r.delay) return;
  }
  uint32_t gen = slots_[index].gen;
  if (!slots_[index].started) {
    if (!Try(index, gen, [&] { Begin(index); })) return;
    if (!Find(index, gen)) return;
    if (!RunCallback(index, gen, &Calls::onStart, kOnStart)) return;
    if (!Alive(slots_[index])) return;
  }
  bool done = false;
  float t = Advance(RunOf(index), done);
  if (!Try(index, gen, [&] { Apply(index, t); })) return;
  if (!Find(index, gen)) return;
  if (!RunCallback(index, gen, &Calls::onUpdate, kOnUpdate)) return;
  if (!done) return;
  Handle target = slots_[index].target;
  std::function<void()> complete;
  if (slots_[index].has & kOnComplete) complete = std::move(calls_[index].onComplete);
  Free(index);
  Call(target, complete);
}

// Most tweens in a frame are started transform tweens with no callables: they take the short
// way here, a world or local move or a scale written straight through, nothing that could
// throw or call back. The rest, and any tween that starts, ends or faults, go through Step.
void Tweens::Update(double dt) {
  Compact();
  updating_ = true;
  // Down again however the walk ends: what is not a scene fault goes on up through it.
  struct Walking {
    bool& flag;
    ~Walking() { flag = false; }
  } walking{updating_};
  auto fdt = static_cast<float>(dt);
  size_t count = active_.size();
  constexpr size_t kAhead = 4;  // the targets are scattered: ask for them a little early
  // World moves of childless objects under a parent wait here and are converted many at a
  // time; anything else that touches a transform writes them first, so the order stands.
  internal::WorldMoves moves;
  int waiting = 0;
  auto flush = [&] {
    if (waiting) [[unlikely]] {
      moves.Write(waiting);
      waiting = 0;
    }
  };
  for (size_t k = 0; k < count; ++k) {
    if (k + kAhead < count) __builtin_prefetch(active_[k + kAhead].transform);
    Run& r = active_[k];
    if (r.lane != Lane::Fast) {
      if (r.lane == Lane::Slow) {
        flush();
        Step(r.slot, fdt);
      }
      continue;
    }
    r.elapsed += fdt;
    if (r.elapsed < r.delay) continue;  // a loop's end may leave it a hair short
    bool done = false;
    float t = Advance(r, done);
    Transform& tr = *r.transform;
    if (r.kind == Kind::Position && !tr.parent()) {
      flush();
      tr.SetLocalPosition(Lerp(r.from, r.to, Evaluate(r.ease, t)));  // a root's world is its own
    } else if (r.kind == Kind::Position && internal::WorldMoves::Batchable(tr)) {
      moves.Put(waiting, tr, Lerp(r.from, r.to, Evaluate(r.ease, t)));
      if (++waiting == internal::WorldMoves::kBatch) flush();
    } else {
      flush();
      switch (r.kind) {
        case Kind::Position:
          tr.SetPosition(Lerp(r.from, r.to, Evaluate(r.ease, t)));
          break;
        case Kind::LocalPosition:
          tr.SetLocalPosition(Lerp(r.from, r.to, Evaluate(r.ease, t)));
          break;
        case Kind::Scale:
          tr.SetLocalScale(Lerp(r.from, r.to, Evaluate(r.ease, t)));
          break;
        default:
          ApplyTo(tr, r, t);
      }
    }
    if (done) Free(r.slot);
  }
  flush();
  Compact();
}

}  // namespace sc
