#pragma once
// One engine for every tween, in game time, updated once per frame in the tween phase.
//
//   scene.tweens().Move(t, to, 0.5f).SetEase(Ease::Linear).OnComplete([self = Ref(this)] {});
//
// A tween waits out its delay, then reads its start value (so a tween queued behind another
// starts from where the first one left off), runs its duration with its easing (out-quad unless
// set) and calls on-start, on-update and on-complete. Loops restart from the start value, run
// back (yoyo) or go on (incremental), see LoopType.
// A duration of 0 completes in the first update. A tween whose target is destroyed ends
// without callbacks, when the target goes. Killing by target removes only tweens whose target
// is that object or component: an image's fill tween targets the image, its moves target the
// image's object.
//
// Storage: the frame walks the active list, which holds each tween's clock, values and target
// transform by value in update order; a pool of slots, sized up front (SetCapacity) and grown
// if a scene needs more, finds a tween from its handle. Handles carry a generation, so a
// handle to a finished tween is inert. The tweens of each target are linked in the order they
// were made, so killing by target costs the target's tweens, not all of them.
// World moves of childless objects under a parent are converted into the parent's space in
// batches (internal/world_moves.h), with the same floats and in the same order as one by one.
// Callbacks may start and kill tweens; new tweens get their first update in the next frame
// (they go after the end of the active list being walked, and freed slots are reused only
// between updates).
// Callbacks must not keep raw pointers to components: capture a Ref.
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/motion/easing.h"

namespace sc {

class Scene;
class Transform;
class Tweens;

enum class AxisConstraint : uint8_t { None, X, Y, Z };

// What a loop does at its end: start again from the start value, turn round and run back to
// it (yoyo: every second loop runs backwards through the same curve), or go on from the end by
// the same stretch again (incremental: positions, scales, Euler turns and floats; a turn to a
// rotation, a look-at and a shake restart instead).
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

class TweenHandle {
 public:
  friend class SequenceHandle;
  TweenHandle() = default;
  TweenHandle& SetEase(Ease e);
  TweenHandle& SetDelay(float seconds);
  // Number of plays; -1 repeats for ever.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& OnStart(std::function<void()> f);
  TweenHandle& OnUpdate(std::function<void()> f);
  TweenHandle& OnComplete(std::function<void()> f);
  void Kill();
  bool IsActive() const;

 private:
  friend class Tweens;
  TweenHandle(Tweens* t, uint32_t index, uint32_t gen) : tweens_(t), index_(index), gen_(gen) {}
  Tweens* tweens_ = nullptr;
  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

// A sequence plays tweens and calls on one clock of its own (tween_sequence.cpp):
//   Append   after everything so far        Join    with the last one added
//   Insert   at a time from the start        AppendInterval  a pause at the end
//   InsertCallback / AppendCallback   a call at a time (played forwards only)
// A tween put in a sequence is the sequence's from then on: it no longer runs by itself, its
// delay and loops (restart or yoyo; incremental counts as restart) give its place and length,
// and it reads its start value when the sequence first reaches it, so an appended move starts
// where the one before it ended. SetLoops on the sequence loops the whole: restart rewinds every
// tween to its start value (last first), yoyo plays the whole backwards (incremental counts as
// restart). Tweens and calls are added before the sequence starts (its first update); a tween
// already running, already in a sequence, or the sequence itself is not taken. A sequence ends
// with its owner (if it has one) and ends its tweens with it; a tween of it whose target goes
// ends alone, and the rest plays on.
class SequenceHandle : public TweenHandle {
 public:
  SequenceHandle() = default;
  SequenceHandle& Append(TweenHandle t);
  SequenceHandle& Join(TweenHandle t);
  SequenceHandle& Insert(float at, TweenHandle t);
  SequenceHandle& AppendInterval(float seconds);
  SequenceHandle& InsertCallback(float at, std::function<void()> f);
  SequenceHandle& AppendCallback(std::function<void()> f);
  // Seconds of one loop of the whole.
  float Duration() const;

 private:
  friend class Tweens;
  explicit SequenceHandle(TweenHandle h) : TweenHandle(h) {}
};

class Tweens {
 public:
  explicit Tweens(Scene& scene);
  void SetCapacity(size_t tweens, size_t sequences);
  size_t capacity() const { return slots_.capacity(); }
  size_t sequenceCapacity() const { return sequences_.size(); }

  // ---- Transforms (the target is the transform's object)
  TweenHandle Move(Transform& t, Vec3 to, float duration);
  TweenHandle LocalMove(Transform& t, Vec3 to, float duration);
  TweenHandle MoveAxis(Transform& t, int axis, float to, float duration);
  TweenHandle LocalMoveAxis(Transform& t, int axis, float to, float duration);
  TweenHandle MoveY(Transform& t, float to, float duration) { return MoveAxis(t, 1, to, duration); }
  TweenHandle LocalMoveY(Transform& t, float to, float duration) {
    return LocalMoveAxis(t, 1, to, duration);
  }
  // Shortest way to a rotation.
  TweenHandle Rotate(Transform& t, Quat to, float duration);
  TweenHandle LocalRotate(Transform& t, Quat to, float duration);
  // Towards Euler angles, each axis the short way round from the start angles.
  TweenHandle RotateEuler(Transform& t, Vec3 toDegrees, float duration);
  TweenHandle LocalRotateEuler(Transform& t, Vec3 toDegrees, float duration);
  TweenHandle ScaleTo(Transform& t, Vec3 to, float duration);
  // Turns to look at a world point; a constraint drops that axis from the look direction.
  TweenHandle LookAt(Transform& t, Vec3 target, float duration,
                     AxisConstraint constraint = AxisConstraint::None, Vec3 up = Vec3::Up());
  // Shakes the local rotation about its start and ends on it.
  TweenHandle ShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);

  // ---- Any float, through a getter and a setter; `target` is what kills it by target.
  TweenHandle To(Handle target, std::function<float()> get, std::function<void(float)> set,
                 float to, float duration);

  // ---- A sequence of tweens and calls (see SequenceHandle); `owner` is what ends it.
  SequenceHandle Sequence(Handle owner = {});

  // Kills the tweens of a target; `complete` first jumps them to their end (with on-complete).
  int Kill(Handle target, bool complete = false);
  // The scene tells when an object or component goes: its tweens end there, silently.
  void TargetGone(Handle target);
  void KillAll();
  void Update(double dt);
  size_t activeCount() const { return live_; }

 private:
  friend class TweenHandle;
  friend class SequenceHandle;
  enum class Kind : uint8_t {
    Position,
    LocalPosition,
    PositionAxis,
    LocalPositionAxis,
    Rotation,
    LocalRotation,
    RotationEuler,
    LocalRotationEuler,
    Scale,
    LookAt,
    Shake,
    Float,
    Sequence
  };
  // How the frame takes a tween: the short way (a started transform tween with no callables,
  // nothing that could throw), through Step (anything else), or not at all (ended).
  // A tween in a sequence is Held: the frame leaves it to its sequence.
  enum class Lane : uint8_t { Fast, Slow, Gone, Held };
  // What the frame walks, one after another in update order: a tween's clock, the two values
  // most kinds blend (a float's or an axis's in from.x and to.x) and its target's transform.
  // The active list holds these by value, so the walk reads memory in order.
  struct Run {
    Vec3 from, to;
    float elapsed = 0, delay = 0, duration = 0;
    float loopEnd = -std::numeric_limits<float>::infinity();  // see LoopEnd; set on start
    int loops = 1, loop = 0;
    Transform* transform = nullptr;  // the target's, for transform kinds; unset once it ends
    uint32_t slot = 0;
    Kind kind = Kind::Position;
    Ease ease = kDefaultEase;
    Lane lane = Lane::Slow;
    uint8_t axis = 0;
    LoopType loopType = LoopType::Restart;
    bool flip = false;  // a yoyo on its way back
  };
  // What a handle finds by its index: whose tween it is and where its run stands.
  struct Slot {
    Handle target;
    uint32_t gen = 1;
    uint32_t at = kNone;                          // its run on the active list
    uint32_t prevSame = kNone, nextSame = kNone;  // tweens of the same target slot, in order
    Kind kind = Kind::Position;
    uint8_t has = 0;  // which of the slot's Calls are set, so the frame need not look
    bool live = false;
    bool started = false;
    bool held = false;  // taken by a sequence
  };
  // The numbers only some kinds read: rotations, look-at and shake.
  struct Extra {
    Quat fromQ, toQ;
    Vec3 extra;  // up vector, shake strength
    AxisConstraint constraint = AxisConstraint::None;
    bool fadeOut = true;
    int vibrato = 10;
    float randomness = 0;
    uint64_t seed = 0;
    uint32_t sequence = kNone;  // a sequence's place in sequences_
  };
  // One entry of a sequence, in start order: a tween (by slot and generation) or a call.
  struct SequenceItem {
    uint32_t index = kNone, gen = 0;  // kNone: a call
    float start = 0, length = 0;
    std::function<void()> call;
  };
  struct SequenceData {
    std::vector<SequenceItem> items;
    float end = 0;        // where Append goes: the end of the latest item
    float lastStart = 0;  // where Join goes
    double leg = 0;       // the loop being played
    double at = -1;       // where the clock stood after the last update; -1 before the start
    bool live = false;
  };
  // The callables of a slot, kept apart from what the frame walks: most tweens have none.
  struct Calls {
    std::function<float()> get;
    std::function<void(float)> set;
    std::function<void()> onStart, onUpdate, onComplete;
  };
  // The first and last tween of a target, by the target's handle slot.
  struct SameTarget {
    uint32_t head = kNone, tail = kNone;
  };
  static constexpr uint32_t kNone = UINT32_MAX;
  enum CallBits : uint8_t { kGet = 1, kSet = 2, kOnStart = 4, kOnUpdate = 8, kOnComplete = 16 };
  TweenHandle Add(Kind kind, Handle target, Transform* transform, float duration);
  TweenHandle AddFor(Kind kind, Transform& t, float duration);
  Slot* Find(uint32_t index, uint32_t gen);
  Run& RunOf(uint32_t index) { return active_[slots_[index].at]; }
  void Relane(uint32_t index);
  bool Alive(const Slot& s) const;
  void Begin(uint32_t index);
  void Apply(uint32_t index, float t);
  void ApplyTo(Transform& tr, const Run& r, float t);
  void Finish(uint32_t index, bool callComplete);
  void Free(uint32_t index);
  void Link(uint32_t index);
  void Unlink(uint32_t index);
  void Report(Handle target, const SceneFault& e);
  bool Call(Handle target, const std::function<void()>& f);
  template <class F>
  bool Try(uint32_t index, uint32_t gen, F&& step);
  template <class Fn, class... Args>
  auto CallOwn(uint32_t index, uint32_t gen, Fn Calls::*which, Args... args);
  bool RunCallback(uint32_t index, uint32_t gen, std::function<void()> Calls::*which, uint8_t bit);
  void SetCall(uint32_t index, std::function<void()> Calls::*which, uint8_t bit,
               std::function<void()> f);
  void Step(uint32_t index, float dt);
  void Compact();
  // Sequences (tween_sequence.cpp).
  SequenceData* SequenceOf(uint32_t index, uint32_t gen);
  bool Adopt(uint32_t sequence, uint32_t sequenceGen, TweenHandle t, float start);
  void AddCall(uint32_t sequence, uint32_t sequenceGen, float at, std::function<void()> f);
  void StepSequence(uint32_t index, float dt);
  bool GoTo(uint32_t index, uint32_t gen, double leg, double at);
  bool Play(uint32_t index, uint32_t gen, double from, double to);
  bool Rewind(uint32_t index, uint32_t gen);
  bool PlayItem(uint32_t index, uint32_t gen, size_t item, double at, bool forwards);
  void FreeSequence(uint32_t index);
  bool TryBegin(uint32_t index, uint32_t gen);
  bool TryApply(uint32_t index, uint32_t gen, float t);

  Scene* scene_;
  std::vector<Slot> slots_;
  std::vector<Extra> extras_;                           // by slot index
  std::vector<Calls> calls_;                            // by slot index
  std::vector<SameTarget> byTarget_;                    // by the target's handle slot
  std::vector<std::pair<uint32_t, uint32_t>> killing_;  // Kill's snapshot: index, generation
  std::vector<uint32_t> free_;
  std::vector<Run> active_;
  std::vector<SequenceData> sequences_;
  std::vector<uint32_t> freeSequences_;
  size_t live_ = 0;
  bool updating_ = false;
  bool freed_ = false;  // some run on the active list ended since the last compaction
};

}  // namespace sc
