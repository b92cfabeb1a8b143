// Sequences: tweens and calls placed on one clock (see SequenceHandle in tween.h). A sequence
// is a tween slot of its own kind; the tweens it holds stay in the pool, held, and the frame
// leaves them to it. Each update moves the sequence's clock on and plays what lies between
// where it stood and where it stands now, in start order (backwards in reverse order), so a
// frame costs the sequence's own items, whatever else the scene runs.
#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/motion/tween.h"

namespace sc {

namespace {

// Frame times summed in float land a hair short of a loop's end; forgive that much.
constexpr double kSlack = 1e-5;

}  // namespace

// ---- Handle

SequenceHandle& SequenceHandle::Append(TweenHandle t) {
  if (auto* q = tweens_ ? tweens_->SequenceOf(index_, gen_) : nullptr) {
    float at = q->end;
    tweens_->Adopt(index_, gen_, t, at);
  }
  return *this;
}
SequenceHandle& SequenceHandle::Join(TweenHandle t) {
  if (auto* q = tweens_ ? tweens_->SequenceOf(index_, gen_) : nullptr) {
    float at = q->lastStart;
    tweens_->Adopt(index_, gen_, t, at);
  }
  return *this;
}
SequenceHandle& SequenceHandle::Insert(float at, TweenHandle t) {
  if (tweens_ && tweens_->SequenceOf(index_, gen_)) tweens_->Adopt(index_, gen_, t, at);
  return *this;
}
SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  if (auto* q = tweens_ ? tweens_->SequenceOf(index_, gen_) : nullptr) {
    if (seconds > 0 && std::isfinite(seconds) && !tweens_->slots_[index_].started)
      q->end += seconds;
  }
  return *this;
}
SequenceHandle& SequenceHandle::InsertCallback(float at, std::function<void()> f) {
  if (tweens_ && tweens_->SequenceOf(index_, gen_))
    tweens_->AddCall(index_, gen_, at, std::move(f));
  return *this;
}
SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> f) {
  if (auto* q = tweens_ ? tweens_->SequenceOf(index_, gen_) : nullptr) {
    float at = q->end;
    tweens_->AddCall(index_, gen_, at, std::move(f));
  }
  return *this;
}
float SequenceHandle::Duration() const {
  auto* q = tweens_ ? tweens_->SequenceOf(index_, gen_) : nullptr;
  return q ? q->end : 0;
}

// ---- Building

SequenceHandle Tweens::Sequence(Handle owner) {
  TweenHandle h = Add(Kind::Sequence, owner, nullptr, 0);
  uint32_t at;
  if (!freeSequences_.empty()) {
    at = freeSequences_.back();
    freeSequences_.pop_back();
  } else {
    at = static_cast<uint32_t>(sequences_.size());
    sequences_.emplace_back();
  }
  SequenceData& q = sequences_[at];
  q.items.clear();
  q.end = q.lastStart = 0;
  q.leg = 0;
  q.at = -1;
  q.live = true;
  extras_[h.index_].sequence = at;
  return SequenceHandle(h);
}

// The sequence still being built (not started), or null.
Tweens::SequenceData* Tweens::SequenceOf(uint32_t index, uint32_t gen) {
  Slot* s = Find(index, gen);
  if (!s || s->kind != Kind::Sequence) return nullptr;
  return &sequences_[extras_[index].sequence];
}

bool Tweens::Adopt(uint32_t seq, uint32_t seqGen, TweenHandle t, float start) {
  Slot* child = t.tweens_ == this ? Find(t.index_, t.gen_) : nullptr;
  if (!child || child->held || child->started || child->kind == Kind::Sequence) return false;
  if (slots_[seq].started || !(start >= 0) || !std::isfinite(start)) return false;
  const Run& r = RunOf(t.index_);
  // Its own delay and loops give its length (for ever counts as once here).
  float loops = static_cast<float>(std::max(r.loops, 1));
  float length = r.delay + r.duration * loops;
  if (!std::isfinite(length)) return false;
  child->held = true;
  Relane(t.index_);
  SequenceData& q = *SequenceOf(seq, seqGen);
  SequenceItem item{t.index_, t.gen_, start, length, {}};
  auto place = std::upper_bound(q.items.begin(), q.items.end(), start,
                                [](float at, const SequenceItem& i) { return at < i.start; });
  q.items.insert(place, std::move(item));
  q.lastStart = start;
  q.end = std::max(q.end, start + length);
  return true;
}

void Tweens::AddCall(uint32_t seq, uint32_t seqGen, float at, std::function<void()> f) {
  if (!f || slots_[seq].started || !(at >= 0) || !std::isfinite(at)) return;
  SequenceData& q = *SequenceOf(seq, seqGen);
  SequenceItem item{kNone, 0, at, 0, std::move(f)};
  auto place = std::upper_bound(q.items.begin(), q.items.end(), at,
                                [](float t, const SequenceItem& i) { return t < i.start; });
  q.items.insert(place, std::move(item));
  q.end = std::max(q.end, at);
}

void Tweens::FreeSequence(uint32_t index) {
  uint32_t at = extras_[index].sequence;
  extras_[index].sequence = kNone;
  if (at == kNone || !sequences_[at].live) return;
  // Taken out first: freeing a tween touches no sequence, but the list is ours to drop.
  std::vector<SequenceItem> items = std::move(sequences_[at].items);
  sequences_[at].items.clear();
  sequences_[at].live = false;
  freeSequences_.push_back(at);
  for (const SequenceItem& item : items) {
    if (item.index != kNone && Find(item.index, item.gen)) Free(item.index);
  }
}

// ---- Playing

// Plays one held tween at `at` seconds into its place: its delay, then its loops (a yoyo's
// odd loops backwards). Begins it (reading its start value) the first time it is reached going
// forwards. False when the sequence itself has ended meanwhile.
bool Tweens::PlayItem(uint32_t index, uint32_t gen, size_t k, double at, bool forwards) {
  SequenceItem item = sequences_[extras_[index].sequence].items[k];
  uint32_t child = item.index, childGen = item.gen;
  if (!Find(child, childGen)) return true;  // ended alone (its target went, a kill)
  const Run& r = RunOf(child);
  double local = at - r.delay;
  if (local < 0 && !slots_[child].started) return true;
  if (!slots_[child].started) {
    if (!forwards) return true;
    if (!TryBegin(child, childGen)) return Find(index, gen) != nullptr;
    if (!Find(child, childGen) || !RunCallback(child, childGen, &Calls::onStart, kOnStart)) {
      return Find(index, gen) != nullptr;
    }
    if (!Find(index, gen)) return false;
    if (!Find(child, childGen)) return true;
  }
  const Run& run = RunOf(child);
  int loops = std::max(run.loops, 1);
  double progress =
      run.duration > 0 ? std::max(0.0, local) / run.duration : (local >= 0 ? loops : 0);
  double loop = std::min(std::floor(progress + kSlack), static_cast<double>(loops - 1));
  float t = static_cast<float>(std::clamp(progress - loop, 0.0, 1.0));
  if (run.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1) t = 1 - t;
  bool reachedEnd = forwards && progress + kSlack >= loops;
  if (!TryApply(child, childGen, t)) return Find(index, gen) != nullptr;
  if (!Find(index, gen)) return false;
  if (!Find(child, childGen) || !RunCallback(child, childGen, &Calls::onUpdate, kOnUpdate)) {
    return Find(index, gen) != nullptr;
  }
  if (!Find(index, gen)) return false;
  if (reachedEnd && Find(child, childGen) && (slots_[child].has & kOnComplete)) {
    std::function<void()> done = calls_[child].onComplete;  // it may end again next loop
    Call(slots_[child].target, done);
  }
  return Find(index, gen) != nullptr;
}

// Plays what lies between `from` (not included; -1 is before the start) and `to` of the current
// loop, forwards or backwards. False when the sequence ended meanwhile.
bool Tweens::Play(uint32_t index, uint32_t gen, double from, double to) {
  bool forwards = to >= from;
  uint32_t at = extras_[index].sequence;
  size_t count = sequences_[at].items.size();
  for (size_t n = 0; n < count; ++n) {
    size_t k = forwards ? n : count - 1 - n;
    const SequenceItem& item = sequences_[at].items[k];
    double start = item.start, end = start + item.length;
    if (forwards && start > to) break;  // in start order: nothing later is reached
    if (item.index == kNone) {
      if (!forwards || !(from < start && start <= to)) continue;
      std::function<void()> f = item.call;
      if (!Call(slots_[index].target, f)) {
        if (Find(index, gen)) Free(index);
        return false;
      }
      if (!Find(index, gen)) return false;
      continue;
    }
    bool touched = forwards ? (end > from && start <= to) : (start < from && end >= to);
    if (!touched) continue;
    if (!PlayItem(index, gen, k, std::clamp(to, start, end) - start, forwards)) return false;
  }
  sequences_[at].at = to;
  return true;
}

// Back to the start of a loop, last tween first, so each ends on its own start value.
bool Tweens::Rewind(uint32_t index, uint32_t gen) {
  uint32_t at = extras_[index].sequence;
  for (size_t n = sequences_[at].items.size(); n-- > 0;) {
    const SequenceItem& item = sequences_[at].items[n];
    if (item.index == kNone || !Find(item.index, item.gen) || !slots_[item.index].started) continue;
    if (!PlayItem(index, gen, n, 0, false)) return false;
  }
  sequences_[at].at = -1;
  return true;
}

// Moves from where the sequence stands to `at` of loop `leg`, finishing each loop on the way
// (only the last two matter: every restart loop ends alike, and yoyo loops by their turn).
bool Tweens::GoTo(uint32_t index, uint32_t gen, double leg, double at) {
  const Run& r = RunOf(index);
  bool yoyo = r.loopType == LoopType::Yoyo;
  uint32_t seq = extras_[index].sequence;
  double end = sequences_[seq].end;
  auto backwards = [&](double l) { return yoyo && std::fmod(l, 2.0) == 1; };
  while (sequences_[seq].leg < leg) {
    SequenceData& q = sequences_[seq];
    if (!Play(index, gen, q.at, backwards(q.leg) ? 0 : end)) return false;
    // Far behind (a huge frame), it goes straight to two loops before: the same turn as `leg`.
    double next = leg - q.leg > 3 ? leg - 2 : q.leg + 1;
    sequences_[seq].leg = next;
    if (backwards(next)) {
      sequences_[seq].at = end + 1;  // from past the end, backwards
    } else if (!yoyo) {
      if (!Rewind(index, gen)) return false;
    } else {
      sequences_[seq].at = -1;
    }
  }
  double from = sequences_[seq].at;
  double to = backwards(leg) ? end - at : at;
  if (from == to) return true;
  return Play(index, gen, from, to);
}

void Tweens::StepSequence(uint32_t index, float dt) {
  uint32_t gen = slots_[index].gen;
  {
    Run& r = RunOf(index);
    r.elapsed += dt;
    if (r.elapsed < r.delay) return;
  }
  if (!slots_[index].started) {
    Begin(index);
    if (!RunCallback(index, gen, &Calls::onStart, kOnStart)) return;
    if (!Find(index, gen)) return;
  }
  const Run& r = RunOf(index);
  double end = sequences_[extras_[index].sequence].end;
  double clock = static_cast<double>(r.elapsed) - r.delay;
  int loops = r.loops;
  bool done = false;
  double leg = 0, at = clock;
  if (end <= 0) {
    done = true;
    at = 0;
  } else {
    leg = std::floor(clock / end + kSlack);
    at = std::clamp(clock - leg * end, 0.0, end);
    if (loops > 0 && leg >= loops) {
      done = true;
      leg = loops - 1;
      at = end;
    }
  }
  if (!GoTo(index, gen, leg, at)) return;
  if (!done || !Find(index, gen)) return;
  Handle target = slots_[index].target;
  std::function<void()> complete;
  if (slots_[index].has & kOnComplete) complete = std::move(calls_[index].onComplete);
  Free(index);
  Call(target, complete);
}

}  // namespace sc
