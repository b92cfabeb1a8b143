#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"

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

}  // namespace

// ---- Handle

TweenHandle& TweenHandle::SetEase(Ease e) {
  if (auto* s = tweens_ ? tweens_->Find(index_, gen_) : nullptr) s->ease = e;
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto* s = tweens_ ? tweens_->Find(index_, gen_) : nullptr) s->delay = std::max(0.0f, seconds);
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops) {
  if (auto* s = tweens_ ? tweens_->Find(index_, gen_) : nullptr) s->loops = loops == 0 ? 1 : loops;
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

void Tweens::SetCapacity(size_t tweens, size_t /*sequences: tweens are never grouped here*/) {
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

TweenHandle Tweens::Add(Kind kind, Handle target, float duration) {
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
  s.duration = std::max(0.0f, duration);
  extras_[index] = Extra{};
  active_.push_back(index);
  ++live_;
  Link(index);
  return TweenHandle(this, index, gen);
}

void Tweens::Link(uint32_t index) {
  Slot& s = slots_[index];
  if (s.target.slot >= byTarget_.size()) byTarget_.resize(size_t{s.target.slot} + 1);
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
  auto h = Add(Kind::Position, t.gameObject().handle(), d);
  slots_[h.index_].toV = to;
  return h;
}
TweenHandle Tweens::LocalMove(Transform& t, Vec3 to, float d) {
  auto h = Add(Kind::LocalPosition, t.gameObject().handle(), d);
  slots_[h.index_].toV = to;
  return h;
}
TweenHandle Tweens::MoveAxis(Transform& t, int axis, float to, float d) {
  auto h = Add(Kind::PositionAxis, t.gameObject().handle(), d);
  slots_[h.index_].axis = static_cast<uint8_t>(std::clamp(axis, 0, 2));
  slots_[h.index_].toV.x = to;
  return h;
}
TweenHandle Tweens::LocalMoveAxis(Transform& t, int axis, float to, float d) {
  auto h = Add(Kind::LocalPositionAxis, t.gameObject().handle(), d);
  slots_[h.index_].axis = static_cast<uint8_t>(std::clamp(axis, 0, 2));
  slots_[h.index_].toV.x = to;
  return h;
}
TweenHandle Tweens::Rotate(Transform& t, Quat to, float d) {
  auto h = Add(Kind::Rotation, t.gameObject().handle(), d);
  extras_[h.index_].toQ = Normalize(to);
  return h;
}
TweenHandle Tweens::LocalRotate(Transform& t, Quat to, float d) {
  auto h = Add(Kind::LocalRotation, t.gameObject().handle(), d);
  extras_[h.index_].toQ = Normalize(to);
  return h;
}
TweenHandle Tweens::RotateEuler(Transform& t, Vec3 to, float d) {
  auto h = Add(Kind::RotationEuler, t.gameObject().handle(), d);
  slots_[h.index_].toV = to;
  return h;
}
TweenHandle Tweens::LocalRotateEuler(Transform& t, Vec3 to, float d) {
  auto h = Add(Kind::LocalRotationEuler, t.gameObject().handle(), d);
  slots_[h.index_].toV = to;
  return h;
}
TweenHandle Tweens::ScaleTo(Transform& t, Vec3 to, float d) {
  auto h = Add(Kind::Scale, t.gameObject().handle(), d);
  slots_[h.index_].toV = to;
  return h;
}
TweenHandle Tweens::LookAt(Transform& t, Vec3 target, float d, AxisConstraint c, Vec3 up) {
  auto h = Add(Kind::LookAt, t.gameObject().handle(), d);
  slots_[h.index_].toV = target;
  Extra& x = extras_[h.index_];
  x.constraint = c;
  x.extra = up;
  return h;
}
TweenHandle Tweens::ShakeRotation(Transform& t, float d, Vec3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
  auto h = Add(Kind::Shake, t.gameObject().handle(), d);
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
  auto h = Add(Kind::Float, target, d);
  Slot& s = slots_[h.index_];
  Calls& c = calls_[h.index_];
  if (get) s.has |= kGet;
  if (set) s.has |= kSet;
  c.get = std::move(get);
  c.set = std::move(set);
  s.toV.x = to;
  return h;
}

// ---- Running

bool Tweens::Alive(const Slot& s) const {
  SlotTable::Kind k = scene_->slots().KindOf(s.target);
  if (s.kind == Kind::Float) return k != SlotTable::Kind::Free || s.target.IsNull();
  return k == SlotTable::Kind::Object;
}

Transform* Tweens::TransformOf(const Slot& s) const {
  void* p = scene_->slots().Get(s.target, SlotTable::Kind::Object);
  return p ? &static_cast<GameObject*>(p)->transform() : nullptr;
}

void Tweens::Begin(uint32_t index) {
  Slot& s = slots_[index];
  Extra& x = extras_[index];
  s.started = true;
  if (s.kind == Kind::Float) {
    s.fromV.x = (s.has & kGet) ? calls_[index].get() : 0.0f;
    return;
  }
  Transform* t = TransformOf(s);
  switch (s.kind) {
    case Kind::Position:
      s.fromV = t->position();
      break;
    case Kind::LocalPosition:
      s.fromV = t->localPosition();
      break;
    case Kind::PositionAxis:
      s.fromV.x = t->position()[s.axis];
      break;
    case Kind::LocalPositionAxis:
      s.fromV.x = t->localPosition()[s.axis];
      break;
    case Kind::Rotation:
      x.fromQ = t->rotation();
      break;
    case Kind::LocalRotation:
      x.fromQ = t->localRotation();
      break;
    case Kind::RotationEuler:
    case Kind::LocalRotationEuler: {
      s.fromV = s.kind == Kind::RotationEuler ? t->eulerAngles() : t->localEulerAngles();
      // Each axis goes the short way round.
      s.toV = {s.fromV.x + Wrap180(s.toV.x - s.fromV.x), s.fromV.y + Wrap180(s.toV.y - s.fromV.y),
               s.fromV.z + Wrap180(s.toV.z - s.fromV.z)};
      break;
    }
    case Kind::Scale:
      s.fromV = t->localScale();
      break;
    case Kind::LookAt: {
      x.fromQ = t->rotation();
      Vec3 dir = s.toV - t->position();
      if (x.constraint != AxisConstraint::None) dir[static_cast<int>(x.constraint) - 1] = 0;
      x.toQ = Length(dir) < 1e-6f ? x.fromQ : LookRotation(dir, x.extra);
      break;
    }
    case Kind::Shake:
      x.fromQ = t->localRotation();
      break;
    case Kind::Float:
      break;
  }
}

void Tweens::Apply(uint32_t index, float t) {
  Slot& s = slots_[index];
  if (s.kind == Kind::Float) {
    float e = Evaluate(s.ease, t);
    if (s.has & kSet) calls_[index].set(s.fromV.x + (s.toV.x - s.fromV.x) * e);
    return;
  }
  ApplyTo(*TransformOf(s), index, t);
}

void Tweens::ApplyTo(Transform& tr, uint32_t index, float t) {
  const Slot& s = slots_[index];
  float e = Evaluate(s.ease, t);
  switch (s.kind) {
    case Kind::Position:
      tr.SetPosition(Lerp(s.fromV, s.toV, e));
      break;
    case Kind::LocalPosition:
      tr.SetLocalPosition(Lerp(s.fromV, s.toV, e));
      break;
    case Kind::PositionAxis: {
      Vec3 p = tr.position();
      p[s.axis] = s.fromV.x + (s.toV.x - s.fromV.x) * e;
      tr.SetPosition(p);
      break;
    }
    case Kind::LocalPositionAxis: {
      Vec3 p = tr.localPosition();
      p[s.axis] = s.fromV.x + (s.toV.x - s.fromV.x) * e;
      tr.SetLocalPosition(p);
      break;
    }
    case Kind::Rotation:
    case Kind::LookAt:
      tr.SetRotation(Slerp(extras_[index].fromQ, extras_[index].toQ, e));
      break;
    case Kind::LocalRotation:
      tr.SetLocalRotation(Slerp(extras_[index].fromQ, extras_[index].toQ, e));
      break;
    case Kind::RotationEuler:
      tr.SetRotation(Euler(Lerp(s.fromV, s.toV, e)));
      break;
    case Kind::LocalRotationEuler:
      tr.SetLocalRotation(Euler(Lerp(s.fromV, s.toV, e)));
      break;
    case Kind::Scale:
      tr.SetLocalScale(Lerp(s.fromV, s.toV, e));
      break;
    case Kind::Shake: {
      const Extra& x = extras_[index];
      int n = std::max(2, static_cast<int>(static_cast<float>(x.vibrato) * s.duration));
      float pos = t * static_cast<float>(n);
      int i = std::min(static_cast<int>(pos), n - 1);
      float f = pos - static_cast<float>(i);
      Vec3 a = ShakeOffset(x.seed, i, n, x.extra, x.randomness, x.fadeOut);
      Vec3 b = ShakeOffset(x.seed, i + 1, n, x.extra, x.randomness, x.fadeOut);
      tr.SetLocalRotation(x.fromQ * Euler(Lerp(a, b, f)));
      break;
    }
    case Kind::Float:
      break;
  }
}

// A fault is reported against the component the tween drives, or else its object.
void Tweens::Report(Handle target, const std::exception& e) {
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
  } catch (const std::exception& e) {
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
  } catch (const std::exception& e) {
    Report(target, e);
    if (Find(index, gen)) Free(index);
    return false;
  }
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
}

void Tweens::Free(uint32_t index) {
  Slot& s = slots_[index];
  if (!s.live) return;
  s.live = false;
  if (++s.gen == 0) s.gen = 1;
  Unlink(index);
  if (s.has) {
    Calls& c = calls_[index];
    c.get = nullptr;
    c.set = nullptr;
    c.onStart = c.onUpdate = c.onComplete = nullptr;
    s.has = 0;
  }
  --live_;
  freed_ = true;
  // The slot goes back to the free list when the active list is compacted, so an index is
  // never on the active list twice.
}

void Tweens::Compact() {
  if (!freed_) return;
  freed_ = false;
  size_t out = 0;
  for (uint32_t i : active_) {
    if (slots_[i].live) {
      active_[out++] = i;
    } else {
      free_.push_back(i);
    }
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
          Apply(index, 1.0f);
        })) {
      return;
    }
    // A setter may have started tweens and moved the pool, or killed this one.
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
  for (uint32_t index : active_) Free(index);
  if (!updating_) Compact();  // the list being walked keeps its length
}

namespace {

// Where the tween is in its current loop (0..1), moving on by every loop the time covers, so
// a frame longer than a loop runs each loop it spans and a huge frame costs no more.
template <class Slot>
inline float Advance(Slot& s, bool& done) {
  done = false;
  if (s.duration <= 0) {
    done = true;
    return 1.0f;
  }
  double local = static_cast<double>(s.elapsed) - s.delay;
  double progress = local / s.duration;
  if (progress + kSlack < 1) return std::max(0.0f, static_cast<float>(progress));  // mid-loop
  double covered = std::floor(progress + kSlack);
  if (covered >= 1) {
    if (s.loops > 0 && static_cast<double>(s.loop) + covered >= s.loops) {
      done = true;
      return 1.0f;
    }
    // Back to the start value, keeping the time that ran over.
    if (s.loops > 0) s.loop += static_cast<int>(covered);
    local -= covered * s.duration;
    s.elapsed = static_cast<float>(local + s.delay);
  }
  return std::clamp(static_cast<float>(local / s.duration), 0.0f, 1.0f);
}

}  // namespace

// The whole of a tween's update, for any tween in any state.
void Tweens::Step(uint32_t index, float dt) {
  Slot* s = &slots_[index];
  if (!s->live) return;
  if (!Alive(*s)) return Free(index);
  s->elapsed += dt;
  if (s->elapsed < s->delay) return;
  uint32_t gen = s->gen;
  if (!s->started) {
    if (!Try(index, gen, [&] { Begin(index); })) return;
    if (!RunCallback(index, gen, &Calls::onStart, kOnStart)) return;
    s = &slots_[index];
    if (!Alive(*s)) return;
  }
  bool done = false;
  float t = Advance(*s, done);
  if (!Try(index, gen, [&] { Apply(index, t); })) return;
  if (!RunCallback(index, gen, &Calls::onUpdate, kOnUpdate)) return;
  if (!done) return;
  s = &slots_[index];
  Handle target = s->target;
  std::function<void()> complete;
  if (s->has & kOnComplete) complete = std::move(calls_[index].onComplete);
  Free(index);
  Call(target, complete);
}

// The walk reads a slot, then its target's entry in the slot table, then the target: each is
// asked for a few tweens ahead, so the memory is on its way before the walk gets there.
void Tweens::Prefetch(const SlotTable& table, size_t k, size_t count) const {
  constexpr size_t kSlotAhead = 16, kEntryAhead = 8, kTargetAhead = 4;
  if (k + kSlotAhead < count) __builtin_prefetch(&slots_[active_[k + kSlotAhead]]);
  if (k + kEntryAhead < count) table.Prefetch(slots_[active_[k + kEntryAhead]].target);
  if (k + kTargetAhead < count) {
    const Slot& ahead = slots_[active_[k + kTargetAhead]];
    if (ahead.kind == Kind::Float) return;
    if (void* p = table.Get(ahead.target, SlotTable::Kind::Object)) {
      const Transform& t = static_cast<GameObject*>(p)->transform();
      __builtin_prefetch(&t);
      __builtin_prefetch(reinterpret_cast<const char*>(&t) + 64);
    }
  }
}

// Most tweens in a frame are started transform tweens with no callables: they take the short
// way here, with their target looked up once and nothing that could throw. The rest, and any
// tween that starts, ends or faults, go through Step.
void Tweens::Update(double dt) {
  Compact();
  updating_ = true;
  auto fdt = static_cast<float>(dt);
  const SlotTable& table = scene_->slots();
  size_t count = active_.size();
  for (size_t k = 0; k < count; ++k) {
    Prefetch(table, k, count);
    uint32_t index = active_[k];
    Slot& s = slots_[index];
    if (!s.live || !s.started || s.has || s.kind == Kind::Float) {
      Step(index, fdt);
      continue;
    }
    void* target = table.Get(s.target, SlotTable::Kind::Object);
    if (!target) {
      Free(index);
      continue;
    }
    s.elapsed += fdt;
    if (s.elapsed < s.delay) continue;  // a loop's end may leave it a hair short
    bool done = false;
    float t = Advance(s, done);
    ApplyTo(static_cast<GameObject*>(target)->transform(), index, t);
    if (done) Free(index);
  }
  updating_ = false;
  Compact();
}

}  // namespace sc
