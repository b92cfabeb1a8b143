#pragma once
// The scene: owns every object and component, runs the life cycle and the frame.
//
// Order of one frame (Frame):
//   for each fixed step due: newcomers join, Start of components that have not started,
//     FixedUpdate, the physics step and trigger callbacks, routines waiting for a fixed step
//     (the frame time reads as the fixed step meanwhile)
//   newcomers join, Start of components that have not started, Update, delayed calls,
//   routines, animation, tweens, LateUpdate, end-of-frame routines, deferred destroys in the
//   order they were asked for.
// Input is fed by the caller before Frame. On load (Begin) every Awake runs first, in scene
// order (depth first), then every OnEnable; a component on an inactive object is awoken when
// its object first becomes active.
//
// What a callback may do meanwhile: destroy (deferred to the end of the frame), activate and
// deactivate (OnEnable/OnDisable at once), copy templates (copies are awoken at once and start
// before their first frame step), add components. Lists walked in a phase are not disturbed:
// newcomers (copies, added components) join at the next fixed step or the next frame, so a copy
// made in Update gets its first steps in the next frame; removed ones are skipped. An object
// already in the lists that wakes during a frame takes its remaining steps of that frame.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/calls/delayed_calls.h"
#include "platform/calls/routine_scheduler.h"
#include "platform/core/explain.h"
#include "platform/core/fault.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/internal/component_places.h"
#include "platform/internal/namesakes.h"
#include "platform/internal/phase_list.h"

namespace sc {

// The registry and its JSON stay out of this header: a file that names fields or operations
// includes registry.h itself.
class Registry;
struct TypeInfo;
class HandleMap;
class Tweens;
class Material;

struct SceneSettings {
  double fixedTimestep = 0.02;
  Vec3 gravity{0, -9.81f, 0};
  uint64_t seed = 1;
  double socialSdkInitDelay = 0.5;
  bool isEditor = false;
  double timeScale = 1;
};

// A fault as reported: once per place (object, component, field and message).
struct FaultRecord {
  double realTime = 0;
  int64_t frame = 0;
  std::string message, object, component, field;
};

// Engine services that live in the scene and join the frame (physics, animation, ...).
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void PhysicsStep() {}    // each fixed step, after FixedUpdate
  virtual void AnimationStep() {}  // each frame, after delayed calls and routines
  virtual void ComponentGone(Component&) {}
};

class Scene {
 public:
  explicit Scene(const Registry& registry, SceneSettings settings = {});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const Registry& registry() const { return *registry_; }
  const SceneSettings& settings() const { return settings_; }
  SlotTable& slots() { return slots_; }
  const SlotTable& slots() const { return slots_; }

  // ---- Objects and components
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject& CreateTemplate(std::string name);
  Component& AddComponent(GameObject& object, const TypeInfo& type);
  template <class T>
  T& AddComponent(GameObject& object) {
    return static_cast<T&>(AddRegisteredComponent(object, typeid(T)));
  }
  // A copy of `original`'s whole subtree, last child of `parent` (or last root).
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void DontDestroyOnLoad(GameObject& object);
  // No copy takes the scene past this many objects (templates and objects made inactive count
  // too): one that would is not made, a fault reported once for the scene, so no count in a
  // file fills the memory or holds a run for long. Loading a file is bounded by its size and the
  // budget below.
  static constexpr size_t kMaxObjects = 100000;
  size_t objectCount() const { return objects_.size() - objectHoles_; }
  // A lower limit than kMaxObjects, for tests.
  void SetObjectLimit(size_t limit) { objectLimit_ = std::min(limit, kMaxObjects); }
  // The scene's budget: what its objects and components take, counted as each object's own
  // size and name and each component's own size and what its lists and texts hold. A copy
  // that would pass it is not made (a fault of the scene, as above); a load that would is a
  // problem of the file.
  static constexpr size_t kMaxBudgetBytes = size_t{128} << 20;
  size_t budgetBytes() const { return budgetBytes_; }
  bool HasBudgetFor(size_t bytes) const {
    return budgetBytes_ <= budgetLimit_ && bytes <= budgetLimit_ - budgetBytes_;
  }
  size_t budgetLimit() const { return budgetLimit_; }
  // A lower budget than kMaxBudgetBytes, for tests.
  void SetBudgetLimit(size_t limit) { budgetLimit_ = std::min(limit, kMaxBudgetBytes); }
  // What one object or component counts: an object as made, a component as it stands now.
  static size_t BudgetOf(const GameObject& object);
  static size_t BudgetOf(const Component& component);
  static size_t BudgetOfObject(std::string_view name, std::string_view tag = "Untagged") {
    return sizeof(GameObject) + name.size() + tag.size();
  }
  const std::vector<GameObject*>& roots() const { return roots_.items(); }
  const std::vector<GameObject*>& templates() const { return templates_.items(); }
  GameObject* FindTemplate(std::string_view name) const;
  // Destroys every object not kept across scene loads, at once (for loadScene).
  void UnloadForSceneChange();
  // Builds more roots into the scene as a load does (for loadScene): nothing wakes while
  // `build` runs; then, if the scene has begun, every new Awake in order, then every OnEnable.
  // When `build` returns false the new roots are destroyed unawoken.
  bool LoadMore(const std::function<bool()>& build);

  // ---- Life cycle
  // A frame runs at most as many fixed steps as fit this much game time, and at most so many
  // (always at least one); the rest are dropped, a fault reported once, and fixed time falls
  // behind game time, as an engine's longest frame does.
  static constexpr double kMaxFixedTimePerFrame = 1.0 / 3;
  static constexpr int kMaxFixedStepsPerFrame = 16;  // what 1/3 s of the default step holds
  static int FixedStepsPerFrame(double fixedTimestep);
  void Begin();
  void Frame(double dt);
  void Quit();
  bool begun() const { return begun_; }
  void RunEditorSetup();

  // ---- Services
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  Tweens& tweens() { return *tweens_; }
  RoutineScheduler& routines() { return routines_; }
  DelayedCalls& delayedCalls() { return delayed_; }
  template <class S>
  S& System() {
    auto it = systemIndex_.find(typeid(S));
    if (it != systemIndex_.end()) return static_cast<S&>(*systems_[it->second]);
    systems_.push_back(std::make_unique<S>(*this));
    systemIndex_[typeid(S)] = systems_.size() - 1;
    return static_cast<S&>(*systems_.back());
  }
  template <class S>
  S* FindSystem() {
    auto it = systemIndex_.find(typeid(S));
    return it == systemIndex_.end() ? nullptr : static_cast<S*>(systems_[it->second].get());
  }

  // ---- Services the caller owns and lends to the scene (settings store, analytics back-ends);
  // null when none was provided.
  template <class T>
  void Provide(T* service) {
    services_[typeid(T)] = service;
  }
  template <class T>
  T* Service() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // ---- Per-scene statics (a singleton's `_instance`); cleared with the scene
  template <class T>
  Ref<T> GetStatic() const {
    auto it = statics_.find(typeid(T));
    return it == statics_.end() ? Ref<T>() : Ref<T>(&slots_, it->second);
  }
  template <class T>
  void SetStatic(const T* value) {
    statics_[typeid(T)] = value ? value->handle() : Handle{};
  }

  // ---- Materials (scene assets)
  Material& CreateMaterial(std::string name);
  Material* FindMaterial(std::string_view name) const;
  const std::vector<std::unique_ptr<Material>>& materials() const { return materials_; }
  // The per-object instance a renderer writes to; the shared asset stays untouched.
  Material& CloneMaterial(const Material& source);

  // ---- Faults
  // Runs f; a scene fault is reported against `where` and swallowed. Anything else is not the
  // scene's doing and goes on up.
  template <class F>
  bool Guard(const Component* where, F&& f) {
    try {
      f();
      return true;
    } catch (const SceneFault& e) {
      ReportFault(e, where);
      return false;
    }
  }
  void ReportFault(const std::exception& e, const Component* where, std::string field = "");
  // A fault is reported once per place: object, component, field and the message with its
  // numbers left out, so an index outside a list is one fault whatever the index.
  void ReportFault(std::string message, std::string object, std::string component,
                   std::string field);
  // The same for a fault of `where` itself, on its object: a repeat is found without working
  // out the object's path.
  void ReportFault(std::string message, const Component& where, std::string field);
  std::vector<FaultRecord> TakeFaults() { return std::exchange(newFaults_, {}); }
  // With a sink set, each new fault goes to it when reported instead of waiting for TakeFaults.
  void SetFaultSink(std::function<void(FaultRecord)> sink) { faultSink_ = std::move(sink); }
  size_t faultCount() const { return faultKeys_.size(); }

  // ---- "Why not?" (explain.h): `who` turned something away by `rule`, having compared
  // `values`. One branch while no sink is set.
  void Explain(const Component& who, std::string_view rule, ExplainValues values) const {
    if (explainSink_) explainSink_(who, rule, values);
  }
  void SetExplainSink(ExplainSink sink) { explainSink_ = std::move(sink); }

  // ---- Nesting (scene_nesting.cpp)
  // Calls that can reach themselves within one frame: an event list whose operation raises it
  // again, a copy whose Awake makes another copy, an OnEnable that switches its object off and
  // back on, a routine that starts routines before it waits. Each is one level of a chain; a
  // level past kMaxNesting is not entered, the chain is reported once as a fault naming the
  // loop, and nothing more nests until the outermost level returns: a list whose two entries
  // each raise it again costs 32 levels, not 2^32 raises.
  static constexpr size_t kMaxNesting = 32;
  struct NestLevel {
    enum class Kind : uint8_t { List, Operation, Copy, Switch, Routine };
    Kind kind;
    Handle who;             // the list's owner, the operation's target, the copied object, ...
    const void* id;         // what repeats in a loop: a list's entries, an operation's info
    const void* field;      // a list: the EventList member raised, for its field name
    std::string_view name;  // an operation's name
  };
  // False when the level is not entered (the chain is too deep, or stopped since).
  bool EnterNesting(const NestLevel& level);
  void LeaveNesting();
  // The fault of the chain that stopped, so a refusal further out repeats it, not a new one.
  const FaultRecord& nestingFault() const { return nestFault_; }

  // ---- Paths (see scene_path.h for resolving them)
  std::string PathOf(const Component& component) const;
  // How many siblings before `object` share its name (the k of "Name[k]").
  int NamesakesBefore(const GameObject& object) const {
    return namesakes_.Before(object, pathEpoch_);
  }

  // Called by GameObject, Component and Transform
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& component);
  // A parentless object is a root; the new parent decides whether the subtree is live.
  void OnParentChanged(GameObject& object, Transform* oldParent);
  // An object was renamed: paths may read differently now.
  void OnPathsChanged() { ++pathEpoch_; }

 private:
  // AddComponent of the type registered for `type`; an unregistered one is a broken invariant.
  Component& AddRegisteredComponent(GameObject& object, std::type_index type);
  void Register(GameObject& object);
  void AwakeSubtree(GameObject& root, std::vector<Component*>& toEnable);
  template <class F>
  void WalkSubtree(GameObject& root, F&& visit);
  // Enables what the list holds from `from` on, as it stood when called.
  void EnableAll(const std::vector<Component*>& components, size_t from = 0);
  void Activate(GameObject& root);
  void Deactivate(GameObject& root);
  void Disable(Component& c);
  void Enable(Component& c);
  void EnsureStarted(Component& c);
  // Gives a newly awoken component its place in the start order; queues it if it is ready.
  void AwaitStart(Component& c);
  void QueueStart(Component& c);
  void UnqueueStart(Component& c);  // between passes only
  void AppendReady(Component& c, uint64_t order);
  void RunStarts();
  void JoinNewcomers();
  template <class F>
  void ForEachPhaseList(const Component& c, F&& f);
  void RunPhase(PhaseList& list, void (Component::*step)());
  void RunFixedSteps();
  void FlushDestroys();
  void DestroyNow(GameObject& object);
  bool EnterDestroy(GameObject& object);  // false: gone already
  void LeaveDestroyed(GameObject& object);
  void DestroyNow(Component& component);
  GameObject& CloneSubtree(const GameObject& original, HandleMap& map,
                           std::vector<Component*>& clones);
  GameObject& CloneOne(const GameObject& original, Transform* parent, HandleMap& map,
                       std::vector<Component*>& clones);
  // A copy of `original`, last child of `parent` (or last root), whose life cycle has not run.
  GameObject& CloneUnwoken(const GameObject& original, Transform* parent);
  void CheckRoomFor(const GameObject& original);
  // Sets "active in hierarchy" over `root`'s subtree from each object's own flag and its
  // parent's (a root's parent counts as active); template subtrees are never active. Without
  // `intoInactive` it stops below an object that is inactive.
  void RefreshActiveInHierarchy(GameObject& root, bool intoInactive);
  // Whether what is made or switched now wakes: after Begin, and not while LoadMore builds.
  bool LifeCycleRuns() const { return begun_ && lifeCycleHolds_ == 0; }
  // Holds the life cycle back for a scope, released however the scope ends.
  class LifeCycleHold {
   public:
    explicit LifeCycleHold(Scene& scene) : scene_(scene) { ++scene_.lifeCycleHolds_; }
    ~LifeCycleHold() { --scene_.lifeCycleHolds_; }
    LifeCycleHold(const LifeCycleHold&) = delete;
    LifeCycleHold& operator=(const LifeCycleHold&) = delete;

   private:
    Scene& scene_;
  };
  void CompactLists();
  GameObject& Own(std::unique_ptr<GameObject> object);
  void Disown(GameObject& object);
  void DestroyRoots(const std::vector<GameObject*>& roots);
  std::string FieldNameAt(const Component& c, const void* where) const;
  std::string NestLabel(size_t at, const NestLevel& level) const;
  std::string NestChain(const NestLevel& innermost) const;

  const Registry* registry_;
  SceneSettings settings_;
  SlotTable slots_;
  // The owner list, in the order made; a destroyed object leaves a hole until holes are half.
  std::vector<std::unique_ptr<GameObject>> objects_;
  size_t objectHoles_ = 0;
  size_t objectLimit_ = kMaxObjects;
  size_t budgetBytes_ = 0;  // what the objects and components alive count
  size_t budgetLimit_ = kMaxBudgetBytes;
  void Count(Component& c);
  // Destroyed, but the frame lists may still name them: freed when the lists are compacted, so
  // a destroy never walks the lists and a freed address cannot come back meanwhile.
  std::vector<std::unique_ptr<Component>> buried_;
  std::vector<std::unique_ptr<GameObject>> buriedObjects_;
  using RootList = SiblingList<GameObject, GameObject::RootSlot>;
  RootList roots_;
  RootList templates_;
  PhaseList updates_{kPhaseUpdate}, lateUpdates_{kPhaseLateUpdate};
  PhaseList fixedUpdates_{kPhaseFixedUpdate};
  uint64_t nextPhaseOrder_ = 1;
  // Components ready to start (awoken, live, not started). Between passes an unordered list
  // that a component leaves when it stops being ready, so copies put away cost nothing; a
  // pass orders it (a min-heap on start order) and starts them in turn. One that becomes
  // ready behind the running pass waits for the next one.
  struct StartEntry {
    uint64_t order;
    Handle handle;
    bool operator>(const StartEntry& o) const { return order > o.order; }
  };
  std::vector<StartEntry> readyToStart_;
  std::vector<StartEntry> startsBehind_;
  std::vector<StartEntry> startRun_;  // the running pass, in order
  uint64_t nextStartOrder_ = 1;
  uint64_t startPassAt_ = 0;         // order of the entry the running pass is at; 0: no pass
  std::vector<Component*> joining_;  // made since the lists were last walked
  // Kept between activations so switching an object on allocates nothing once they have grown:
  // what an activation enables (one inside an Awake or OnEnable stacks its own above it) and
  // the objects a hierarchy walk has still to visit.
  std::vector<Component*> enabling_;
  std::vector<GameObject*> activeWalk_;
  // The subtree walks that call out (awaking, switching off, destroying): each object on the
  // way down and the next child to visit (for a destroy, 0 until it is switched off). A walk
  // started inside another stacks above it.
  struct WalkStep {
    GameObject* object;
    size_t next;
  };
  std::vector<WalkStep> subtreeWalk_;
  struct PendingDestroy {
    Handle handle;
    SlotTable::Kind kind;
  };
  std::vector<PendingDestroy> pendingDestroys_;  // in the order asked for
  bool listsDirty_ = false;
  bool begun_ = false;
  int lifeCycleHolds_ = 0;  // LoadMore builds in progress
  bool quitting_ = false;
  double fixedAccumulator_ = 0;

  Time time_;
  Input input_;
  Random random_;
  Log log_;
  DelayedCalls delayed_;
  RoutineScheduler routines_;
  std::unique_ptr<Tweens> tweens_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::map<std::type_index, size_t> systemIndex_;
  std::map<std::type_index, Handle> statics_;
  std::map<std::type_index, void*> services_;
  std::vector<std::unique_ptr<Material>> materials_;
  std::set<std::string> faultKeys_;
  void RecordFault(std::string message, const std::string& bare, std::string object,
                   std::string component, std::string field);
  // Faults of components already reported (component, field, bare message) while no path has
  // changed: a rename, a reparenting or an object gone bumps the epoch and empties the set.
  std::set<std::string> reportedHere_;
  uint64_t pathEpoch_ = 0, reportedHereEpoch_ = 0;
  mutable Namesakes namesakes_;  // counted for the paths, dropped when the epoch moves
  std::vector<FaultRecord> newFaults_;
  std::function<void(FaultRecord)> faultSink_;
  ExplainSink explainSink_;
  ComponentPlaces places_;
  std::vector<NestLevel> nesting_;  // outermost first; operations count for the labels only
  size_t nestDepth_ = 0;
  bool nestStopped_ = false;  // a chain met the limit: nothing nests until it has unwound
  FaultRecord nestFault_;
};

}  // namespace sc
