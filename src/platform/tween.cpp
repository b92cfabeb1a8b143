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
  Vec3 dir{std::cos(turn) * side, std::sin(turn) * side, (Hash01(seed, 1000u + i) * 2 - 1) * (randomness / 180.0f)};
  return Scale(strength, dir) * amount;
}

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
  if (auto* s = tweens_ ? tweens_->Find(index_, gen_) : nullptr) s->onStart = std::move(f);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> f) {
  if (auto* s = tweens_ ? tweens_->Find(index_, gen_) : nullptr) s->onUpdate = std::move(f);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> f) {
  if (auto* s = tweens_ ? tweens_->Find(index_, gen_) : nullptr) s->onComplete = std::move(f);
  return *this;
}
void TweenHandle::Kill() {
  if (tweens_ && tweens_->Find(index_, gen_)) tweens_->Finish(index_, false);
}
bool TweenHandle::IsActive() const { return tweens_ && tweens_->Find(index_, gen_); }

// ---- Pool

Tweens::Tweens(Scene& scene) : scene_(&scene) {}

void Tweens::SetCapacity(size_t tweens, size_t /*sequences: tweens are never grouped here*/) {
  if (tweens <= slots_.size()) return;
  slots_.reserve(tweens);
  active_.reserve(tweens);
  free_.reserve(tweens);
  size_t old = slots_.size();
  slots_.resize(tweens);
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
  }
  Slot& s = slots_[index];
  uint32_t gen = s.gen;
  s = Slot{};
  s.gen = gen;
  s.live = true;
  s.fresh = updating_;
  s.kind = kind;
  s.target = target;
  s.duration = std::max(0.0f, duration);
  s.seed = static_cast<uint64_t>(scene_->random().Next());
  active_.push_back(index);
  ++live_;
  return TweenHandle(this, index, gen);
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
  slots_[h.index_].toF = to;
  return h;
}
TweenHandle Tweens::LocalMoveAxis(Transform& t, int axis, float to, float d) {
  auto h = Add(Kind::LocalPositionAxis, t.gameObject().handle(), d);
  slots_[h.index_].axis = static_cast<uint8_t>(std::clamp(axis, 0, 2));
  slots_[h.index_].toF = to;
  return h;
}
TweenHandle Tweens::Rotate(Transform& t, Quat to, float d) {
  auto h = Add(Kind::Rotation, t.gameObject().handle(), d);
  slots_[h.index_].toQ = Normalize(to);
  return h;
}
TweenHandle Tweens::LocalRotate(Transform& t, Quat to, float d) {
  auto h = Add(Kind::LocalRotation, t.gameObject().handle(), d);
  slots_[h.index_].toQ = Normalize(to);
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
  Slot& s = slots_[h.index_];
  s.toV = target;
  s.constraint = c;
  s.extra = up;
  return h;
}
TweenHandle Tweens::ShakeRotation(Transform& t, float d, Vec3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
  auto h = Add(Kind::Shake, t.gameObject().handle(), d);
  Slot& s = slots_[h.index_];
  s.extra = strength;
  s.vibrato = vibrato;
  s.randomness = std::clamp(randomness, 0.0f, 180.0f);
  s.fadeOut = fadeOut;
  return h;
}
TweenHandle Tweens::To(Handle target, std::function<float()> get, std::function<void(float)> set,
                       float to, float d) {
  auto h = Add(Kind::Float, target, d);
  Slot& s = slots_[h.index_];
  s.get = std::move(get);
  s.set = std::move(set);
  s.toF = to;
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

void Tweens::Begin(Slot& s) {
  s.started = true;
  Transform* t = TransformOf(s);
  switch (s.kind) {
    case Kind::Position: s.fromV = t->position(); break;
    case Kind::LocalPosition: s.fromV = t->localPosition(); break;
    case Kind::PositionAxis: s.fromF = t->position()[s.axis]; break;
    case Kind::LocalPositionAxis: s.fromF = t->localPosition()[s.axis]; break;
    case Kind::Rotation: s.fromQ = t->rotation(); break;
    case Kind::LocalRotation: s.fromQ = t->localRotation(); break;
    case Kind::RotationEuler:
    case Kind::LocalRotationEuler: {
      s.fromV = s.kind == Kind::RotationEuler ? t->eulerAngles() : t->localEulerAngles();
      // Each axis goes the short way round.
      s.toV = {s.fromV.x + Wrap180(s.toV.x - s.fromV.x), s.fromV.y + Wrap180(s.toV.y - s.fromV.y),
               s.fromV.z + Wrap180(s.toV.z - s.fromV.z)};
      break;
    }
    case Kind::Scale: s.fromV = t->localScale(); break;
    case Kind::LookAt: {
      s.fromQ = t->rotation();
      Vec3 dir = s.toV - t->position();
      if (s.constraint != AxisConstraint::None) dir[static_cast<int>(s.constraint) - 1] = 0;
      s.toQ = Length(dir) < 1e-6f ? s.fromQ : LookRotation(dir, s.extra);
      break;
    }
    case Kind::Shake: s.fromQ = t->localRotation(); break;
    case Kind::Float: s.fromF = s.get ? s.get() : 0.0f; break;
  }
}

void Tweens::Apply(Slot& s, float t) {
  float e = Evaluate(s.ease, t);
  if (s.kind == Kind::Float) {
    if (s.set) s.set(s.fromF + (s.toF - s.fromF) * e);
    return;
  }
  Transform* tr = TransformOf(s);
  switch (s.kind) {
    case Kind::Position: tr->SetPosition(Lerp(s.fromV, s.toV, e)); break;
    case Kind::LocalPosition: tr->SetLocalPosition(Lerp(s.fromV, s.toV, e)); break;
    case Kind::PositionAxis: {
      Vec3 p = tr->position();
      p[s.axis] = s.fromF + (s.toF - s.fromF) * e;
      tr->SetPosition(p);
      break;
    }
    case Kind::LocalPositionAxis: {
      Vec3 p = tr->localPosition();
      p[s.axis] = s.fromF + (s.toF - s.fromF) * e;
      tr->SetLocalPosition(p);
      break;
    }
    case Kind::Rotation:
    case Kind::LookAt: tr->SetRotation(Slerp(s.fromQ, s.toQ, e)); break;
    case Kind::LocalRotation: tr->SetLocalRotation(Slerp(s.fromQ, s.toQ, e)); break;
    case Kind::RotationEuler: tr->SetRotation(Euler(Lerp(s.fromV, s.toV, e))); break;
    case Kind::LocalRotationEuler: tr->SetLocalRotation(Euler(Lerp(s.fromV, s.toV, e))); break;
    case Kind::Scale: tr->SetLocalScale(Lerp(s.fromV, s.toV, e)); break;
    case Kind::Shake: {
      int n = std::max(2, static_cast<int>(static_cast<float>(s.vibrato) * s.duration));
      float pos = t * static_cast<float>(n);
      int i = std::min(static_cast<int>(pos), n - 1);
      float f = pos - static_cast<float>(i);
      Vec3 a = ShakeOffset(s.seed, i, n, s.extra, s.randomness, s.fadeOut);
      Vec3 b = ShakeOffset(s.seed, i + 1, n, s.extra, s.randomness, s.fadeOut);
      tr->SetLocalRotation(s.fromQ * Euler(Lerp(a, b, f)));
      break;
    }
    case Kind::Float: break;
  }
}

void Tweens::Call(Handle target, const std::function<void()>& f) {
  if (!f) return;
  try {
    f();
  } catch (const std::exception& e) {
    void* p = scene_->slots().Get(target, SlotTable::Kind::Object);
    std::string object = p ? static_cast<GameObject*>(p)->Path() : "";
    scene_->ReportFault(e.what(), object, "tween", "");
  }
}

// Runs one of a slot's callbacks. The callback is moved out while it runs, since what it
// starts may reuse the slot; it goes back if the slot is still the same tween.
bool Tweens::RunCallback(uint32_t index, uint32_t gen, std::function<void()> Slot::*which) {
  Slot& s = slots_[index];
  if (!(s.*which)) return true;
  Handle target = s.target;
  std::function<void()> f = std::move(s.*which);
  Call(target, f);
  Slot* again = Find(index, gen);
  if (!again) return false;
  if (!(again->*which)) again->*which = std::move(f);
  return true;
}

void Tweens::Free(uint32_t index) {
  Slot& s = slots_[index];
  if (!s.live) return;
  s.live = false;
  if (++s.gen == 0) s.gen = 1;
  s.get = nullptr;
  s.set = nullptr;
  s.onStart = s.onUpdate = s.onComplete = nullptr;
  --live_;
  // The slot goes back to the free list when the active list is compacted, so an index is
  // never on the active list twice.
}

void Tweens::Compact() {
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
    if (!s.started) Begin(s);
    Apply(s, 1.0f);
    Handle target = s.target;
    std::function<void()> done = std::move(s.onComplete);
    Free(index);
    Call(target, done);
    return;
  }
  Free(index);
}

int Tweens::Kill(Handle target, bool complete) {
  int n = 0;
  size_t count = active_.size();
  for (size_t k = 0; k < count && k < active_.size(); ++k) {
    uint32_t index = active_[k];
    if (slots_[index].live && slots_[index].target == target) {
      Finish(index, complete);
      ++n;
    }
  }
  return n;
}

void Tweens::KillAll() {
  for (uint32_t index : active_) Free(index);
  Compact();
}

void Tweens::Update(double dt) {
  Compact();
  updating_ = true;
  size_t count = active_.size();
  for (size_t k = 0; k < count; ++k) {
    uint32_t index = active_[k];
    Slot* s = &slots_[index];
    if (!s->live) continue;
    if (s->fresh) continue;
    if (!Alive(*s)) {
      Free(index);
      continue;
    }
    s->elapsed += static_cast<float>(dt);
    if (s->elapsed < s->delay) continue;
    uint32_t gen = s->gen;
    if (!s->started) {
      Begin(*s);
      if (!RunCallback(index, gen, &Slot::onStart)) continue;
      s = &slots_[index];
      if (!Alive(*s)) continue;
    }
    float local = s->elapsed - s->delay;
    bool done = s->duration <= 0 || local >= s->duration;
    if (done && s->duration > 0 && (s->loops < 0 || s->loop + 1 < s->loops)) {
      // Next loop: back to the start value, keeping the time that ran over.
      ++s->loop;
      s->elapsed -= s->duration;
      local = s->elapsed - s->delay;
      done = local >= s->duration;
    }
    float t = done ? 1.0f : local / s->duration;
    Apply(*s, t);
    if (!RunCallback(index, gen, &Slot::onUpdate)) continue;
    s = &slots_[index];
    if (done) {
      Handle target = s->target;
      std::function<void()> complete = std::move(s->onComplete);
      Free(index);
      Call(target, complete);
    }
  }
  updating_ = false;
  for (uint32_t i : active_) slots_[i].fresh = false;
  Compact();
}

}  // namespace sc
