#pragma once
// One engine for every tween, in game time, updated once per frame in the tween phase.
//
//   scene.tweens().Move(t, to, 0.5f).SetEase(Ease::Linear).OnComplete([self = Ref(this)] {});
//
// A tween waits out its delay, then reads its start value (so a tween queued behind another
// starts from where the first one left off), runs its duration with its easing (out-quad unless
// set) and calls on-start, on-update and on-complete. Loops restart from the start value.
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

class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle& SetEase(Ease e);
  TweenHandle& SetDelay(float seconds);
  // Number of plays; -1 repeats for ever.
  TweenHandle& SetLoops(int loops);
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

class Tweens {
 public:
  explicit Tweens(Scene& scene);
  void SetCapacity(size_t tweens, size_t sequences);
  size_t capacity() const { return slots_.capacity(); }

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

  // Kills the tweens of a target; `complete` first jumps them to their end (with on-complete).
  int Kill(Handle target, bool complete = false);
  // The scene tells when an object or component goes: its tweens end there, silently.
  void TargetGone(Handle target);
  void KillAll();
  void Update(double dt);
  size_t activeCount() const { return live_; }

 private:
  friend class TweenHandle;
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
    Float
  };
  // How the frame takes a tween: the short way (a started transform tween with no callables,
  // nothing that could throw), through Step (anything else), or not at all (ended).
  enum class Lane : uint8_t { Fast, Slow, Gone };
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

  Scene* scene_;
  std::vector<Slot> slots_;
  std::vector<Extra> extras_;                           // by slot index
  std::vector<Calls> calls_;                            // by slot index
  std::vector<SameTarget> byTarget_;                    // by the target's handle slot
  std::vector<std::pair<uint32_t, uint32_t>> killing_;  // Kill's snapshot: index, generation
  std::vector<uint32_t> free_;
  std::vector<Run> active_;
  size_t live_ = 0;
  bool updating_ = false;
  bool freed_ = false;  // some run on the active list ended since the last compaction
};

}  // namespace sc
