#include "platform/core/scene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "platform/core/invariant.h"
#include "platform/core/invariant.h"
#include "platform/files/registry.h"
#include "platform/internal/nesting.h"
#include "platform/motion/tween.h"
#include "platform/view/material.h"

namespace sc {

Scene::Scene(const Registry& registry, SceneSettings settings)
    : registry_(&registry),
      settings_(settings),
      random_(settings.seed),
      routines_(*this),
      tweens_(std::make_unique<Tweens>(*this)) {
  time_.fixedDeltaTime = settings.fixedTimestep > 0 ? settings.fixedTimestep : 0.02;
  time_.timeScale = settings.timeScale;
}

Scene::~Scene() {
  routines_.StopEverything();
  tweens_->KillAll();
  quitting_ = true;
  // No frame runs again and no callback is called: nothing needs the book-keeping of a destroy
  // (which walks each subtree last to first), so everything goes in the order it was made,
  // each object with its components, and memory is handed back in the order it was taken.
  for (auto* list : {&updates_, &lateUpdates_, &fixedUpdates_}) list->Clear();
  joining_.clear();
  readyToStart_.clear();
  startsBehind_.clear();
  statics_.clear();
  roots_.clear();
  templates_.clear();
  objects_.clear();
  buried_.clear();
  buriedObjects_.clear();
}

// ---- Objects

void Scene::Register(GameObject& o) {
  o.handle_ = slots_.Add(&o, SlotTable::Kind::Object);
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  GameObject& o = Own(std::make_unique<GameObject>(*this, std::move(name)));
  Register(o);
  if (parent) {
    o.transform_.AttachTo(parent->transform_);
    o.template_ = parent->template_;
    o.activeInHierarchy_ = parent->activeInHierarchy_ && o.active_;
  } else {
    roots_.Add(o);
    o.activeInHierarchy_ = o.active_;
  }
  return o;
}

GameObject& Scene::CreateTemplate(std::string name) {
  GameObject& o = Own(std::make_unique<GameObject>(*this, std::move(name)));
  Register(o);
  o.template_ = true;
  o.activeInHierarchy_ = false;
  templates_.Add(o);
  return o;
}

GameObject* Scene::FindTemplate(std::string_view name) const {
  for (GameObject* t : templates()) {
    if (t->name() == name) return t;
  }
  return nullptr;
}

Component& Scene::AddRegisteredComponent(GameObject& object, std::type_index type) {
  const TypeInfo* info = registry_->FindType(type);
  if (!info) BrokenInvariant(std::string("type is not registered: ") + type.name());
  return AddComponent(object, *info);
}

Component& Scene::AddComponent(GameObject& o, const TypeInfo& type) {
  std::unique_ptr<Component> c = type.create();
  Component& ref = *c;
  ref.owner_ = &o;
  ref.type_ = &type;
  ref.handle_ = slots_.Add(&ref, SlotTable::Kind::Component);
  o.components_.push_back(std::move(c));
  Count(ref);
  places_.Add(ref, type.bytes);
  if (type.added) type.added(ref);
  if (type.phases) joining_.push_back(&ref);
  if (LifeCycleRuns() && o.activeInHierarchy_) {
    Guard(&ref, [&] { ref.Awake(); });
    ref.awoken_ = true;
    AwaitStart(ref);
    if (ref.enabled_) Enable(ref);
  }
  return ref;
}

template <class F>
void Scene::ForEachPhaseList(const Component& c, F&& f) {
  uint32_t phases = c.type_->phases;
  if (phases & kPhaseUpdate) f(updates_);
  if (phases & kPhaseLateUpdate) f(lateUpdates_);
  if (phases & kPhaseFixedUpdate) f(fixedUpdates_);
}

void Scene::JoinNewcomers() {
  for (Component* c : joining_) {
    if (!c) continue;
    c->phase_.order = nextPhaseOrder_++;
    ForEachPhaseList(*c, [&](PhaseList& list) { list.Join(*c, c->phase_.order); });
  }
  joining_.clear();
}

// Copies the subtree of `original` as a new parentless object, depth first. Each object's
// children are read from a snapshot as it is copied, so the copy may be made under the
// original itself; the caller puts it in place. A stack of its own, not the call stack: a
// chain is as deep as a scene holds objects.
GameObject& Scene::CloneSubtree(const GameObject& original, HandleMap& map,
                                std::vector<Component*>& clones) {
  struct Pending {
    const GameObject* original;
    Transform* parent;
  };
  std::vector<Pending> pending{{&original, nullptr}};
  GameObject* top = nullptr;
  while (!pending.empty()) {
    Pending next = pending.back();
    pending.pop_back();
    GameObject& o = CloneOne(*next.original, next.parent, map, clones);
    if (!top) top = &o;
    const std::vector<Transform*>& children = next.original->transform_.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      pending.push_back({&(*it)->gameObject(), &o.transform_});
    }
  }
  return *top;
}

GameObject& Scene::CloneOne(const GameObject& original, Transform* parent, HandleMap& map,
                            std::vector<Component*>& clones) {
  GameObject& o = Own(std::make_unique<GameObject>(*this, original.name_));
  Register(o);
  map.Add(original.handle_, o.handle_);
  o.tag_ = original.tag_;
  budgetBytes_ -= std::exchange(o.budgetBytes_, BudgetOf(o));  // with the copied tag
  budgetBytes_ += o.budgetBytes_;
  o.active_ = original.active_;
  o.transform_.localPosition_ = original.transform_.localPosition_;
  o.transform_.localRotation_ = original.transform_.localRotation_;
  o.transform_.localScale_ = original.transform_.localScale_;
  if (parent) o.transform_.AttachTo(*parent);
  for (const auto& c : original.components_) {
    std::unique_ptr<Component> copy = c->type_->clone(*c);
    Component& ref = *copy;
    ref.owner_ = &o;
    ref.awoken_ = ref.started_ = ref.live_ = ref.destroyPending_ = ref.startQueued_ = false;
    ref.startOrder_ = ref.startSlot_ = 0;
    ref.handle_ = slots_.Add(&ref, SlotTable::Kind::Component);
    map.Add(c->handle_, ref.handle_);
    o.components_.push_back(std::move(copy));
    Count(ref);
    places_.Add(ref, ref.type_->bytes);
    if (ref.type_->added) ref.type_->added(ref);
    if (ref.type_->phases) joining_.push_back(&ref);
    clones.push_back(&ref);
  }
  return o;
}

size_t Scene::BudgetOf(const GameObject& o) {
  return BudgetOfObject(o.name_, o.tag_);
}

size_t Scene::BudgetOf(const Component& c) {
  size_t bytes = c.type_->bytes;
  for (const FieldInfo& f : c.type_->fields) {
    if (f.heldBytes) bytes += f.heldBytes(&c);
  }
  return bytes;
}

void Scene::Count(Component& c) {
  // Within the budget, so it fits in 32 bits; one over is refused before it is made.
  size_t bytes = std::min<size_t>(BudgetOf(c), UINT32_MAX);
  c.budgetBytes_ = static_cast<uint32_t>(bytes);
  budgetBytes_ += bytes;
}

// Counted before anything is made, so a copy refused leaves the scene as it was; the count
// stops where the room ends.
void Scene::CheckRoomFor(const GameObject& original) {
  size_t room = objectLimit_ - std::min(objectCount(), objectLimit_), count = 0;
  size_t bytesRoom = budgetLimit_ - std::min(budgetBytes_, budgetLimit_), bytes = 0;
  std::vector<GameObject*>& stack = activeWalk_;  // nothing in the walk calls out
  stack.assign(1, const_cast<GameObject*>(&original));
  while (!stack.empty()) {
    if (++count > room) {
      throw SceneLimitFault("a copy would take the scene past " + std::to_string(objectLimit_) +
                            " objects, the most it holds; no more copies are made");
    }
    GameObject* o = stack.back();
    stack.pop_back();
    bytes += BudgetOf(*o);
    for (const auto& c : o->components_) bytes += BudgetOf(*c);
    if (bytes > bytesRoom) {
      throw SceneLimitFault("a copy would take the scene past its budget of " +
                            std::to_string(budgetLimit_ >> 20) +
                            " MiB of objects and components; no more copies are made");
    }
    o->transform_.children_.ForEach([&](Transform& c) { stack.push_back(c.owner_); });
  }
}

GameObject& Scene::CloneUnwoken(const GameObject& original, Transform* parent) {
  CheckRoomFor(original);
  HandleMap map(registry_);
  std::vector<Component*> clones;
  GameObject& copy = CloneSubtree(original, map, clones);
  if (parent) {
    copy.transform_.AttachTo(*parent);
  } else {
    roots_.Add(copy);
  }
  for (Component* c : clones) {
    for (const FieldInfo& f : c->type_->fields) {
      if (f.remap) f.remap(c, map);
    }
  }
  // A copy made inside a template belongs to it.
  std::vector<GameObject*> stack{&copy};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    Transform* p = o->transform_.parent_;
    o->template_ = p ? p->owner_->template_ : false;
    o->transform_.children_.ForEach([&](Transform& c) { stack.push_back(c.owner_); });
  }
  RefreshActiveInHierarchy(copy, true);
  copy.transform_.stale_ = false;
  copy.transform_.MarkStale();
  return copy;
}

// A copy wakes at once, and its Awake may copy again: one level of a chain (kMaxNesting).
GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  NestingScope level(*this, {NestLevel::Kind::Copy, original.handle(), &original, nullptr, {}});
  level.ThrowIfRefused();
  GameObject& copy = CloneUnwoken(original, parent);
  if (LifeCycleRuns() && copy.activeInHierarchy_) Activate(copy);
  return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               Transform* parent) {
  NestingScope level(*this, {NestLevel::Kind::Copy, original.handle(), &original, nullptr, {}});
  level.ThrowIfRefused();
  // Placed before the life cycle runs, so Awake and OnEnable see the final pose.
  GameObject& copy = CloneUnwoken(original, parent);
  copy.transform_.SetPosition(position);
  copy.transform_.SetRotation(rotation);
  if (LifeCycleRuns() && copy.activeInHierarchy_) Activate(copy);
  return copy;
}

void Scene::Destroy(GameObject& o) {
  if (o.destroyPending_) return;
  o.destroyPending_ = true;
  pendingDestroys_.push_back({o.handle_, SlotTable::Kind::Object});
}

void Scene::Destroy(Component& c) {
  if (c.destroyPending_) return;
  c.destroyPending_ = true;
  pendingDestroys_.push_back({c.handle_, SlotTable::Kind::Component});
}

void Scene::DontDestroyOnLoad(GameObject& o) {
  GameObject* root = &o;
  while (root->transform_.parent_) root = root->transform_.parent_->owner_;
  root->keepOnLoad_ = true;
}

// Destroys `roots` in order, each leaving its list as it goes, then frees them.
void Scene::DestroyRoots(const std::vector<GameObject*>& roots) {
  for (GameObject* r : roots) DestroyNow(*r);
  listsDirty_ = true;
  CompactLists();
}

void Scene::UnloadForSceneChange() {
  std::vector<GameObject*> doomed;
  for (GameObject* r : roots()) {
    if (!r->keepOnLoad_) doomed.push_back(r);
  }
  doomed.insert(doomed.end(), templates().begin(), templates().end());
  DestroyRoots(doomed);
  // Old handles to the scene's materials must read as null, not as freed memory.
  for (auto& m : materials_) slots_.Remove(m->handle_);
  materials_.clear();
}

bool Scene::LoadMore(const std::function<bool()>& build) {
  size_t firstNew = roots_.size();
  size_t firstTemplate = templates_.size();
  // What a failed build made goes again, unawoken.
  auto dropNew = [&] {
    std::vector<GameObject*> fresh(roots().begin() + static_cast<std::ptrdiff_t>(firstNew),
                                   roots().end());
    fresh.insert(fresh.end(), templates().begin() + static_cast<std::ptrdiff_t>(firstTemplate),
                 templates().end());
    DestroyRoots(fresh);
  };
  bool ok = false;
  {
    LifeCycleHold hold(*this);
    try {
      ok = build();
    } catch (...) {
      dropNew();
      throw;
    }
  }
  if (!ok) {
    dropNew();
    return false;
  }
  if (!begun_) return true;
  std::vector<GameObject*> fresh(roots().begin() + static_cast<std::ptrdiff_t>(firstNew),
                                 roots().end());
  std::vector<Component*> toEnable;
  for (GameObject* r : fresh) AwakeSubtree(*r, toEnable);
  EnableAll(toEnable);
  return true;
}

// Children first, last to first, as the subtree goes: each object is switched off when the
// walk reaches it and goes once its children have gone. The walk keeps its own stack (a
// callback may load or unload and so destroy meanwhile: it stacks its walk above this one).
void Scene::DestroyNow(GameObject& root) {
  size_t base = subtreeWalk_.size();
  subtreeWalk_.push_back({&root, 0});
  while (subtreeWalk_.size() > base) {
    WalkStep& step = subtreeWalk_.back();
    GameObject& o = *step.object;
    if (step.next == 0) {
      step.next = 1;
      if (!EnterDestroy(o)) {
        subtreeWalk_.pop_back();
        continue;
      }
    }
    if (Transform* last = o.transform_.children_.back()) {
      subtreeWalk_.push_back({&last->gameObject(), 0});  // `step` is stale from here
      continue;
    }
    subtreeWalk_.pop_back();
    LeaveDestroyed(o);
  }
}

bool Scene::EnterDestroy(GameObject& o) {
  if (slots_.Get(o.handle_, SlotTable::Kind::Object) != &o) return false;
  ++pathEpoch_;  // a later sibling of the same name moves up
  if (o.activeInHierarchy_ && !quitting_) {
    o.active_ = false;
    Deactivate(o);
  }
  return true;
}

void Scene::LeaveDestroyed(GameObject& o) {
  Handle h = o.handle_;
  while (!o.components_.empty()) DestroyNow(*o.components_.back());
  // A template moved under a live object is still a template: it leaves that list too.
  o.transform_.DetachFromParent();
  roots_.Remove(o);
  templates_.Remove(o);
  ++pathEpoch_;  // and once it has left: paths read meanwhile counted it
  if (!quitting_) tweens_->TargetGone(h);
  slots_.Remove(h);
  Disown(o);
}

GameObject& Scene::Own(std::unique_ptr<GameObject> object) {
  object->ownerIndex_ = objects_.size();
  object->budgetBytes_ = BudgetOf(*object);
  budgetBytes_ += object->budgetBytes_;
  objects_.push_back(std::move(object));
  return *objects_.back();
}

// Takes the object out of the owner list at once, wherever it stands, keeping the others'
// order: the last one is popped, any other leaves a hole, and the holes go when they are half.
void Scene::Disown(GameObject& o) {
  size_t at = o.ownerIndex_;
  if (at >= objects_.size() || objects_[at].get() != &o) return;
  budgetBytes_ -= o.budgetBytes_;
  // Kept until the lists are compacted: a batch of destroys still reads who went.
  buriedObjects_.push_back(std::move(objects_[at]));
  listsDirty_ = true;
  if (at + 1 == objects_.size()) {
    objects_.pop_back();
    while (!objects_.empty() && !objects_.back()) {
      objects_.pop_back();
      --objectHoles_;
    }
    return;
  }
  if (++objectHoles_ * 2 <= objects_.size()) return;
  size_t out = 0;
  for (auto& p : objects_) {
    if (!p) continue;
    p->ownerIndex_ = out;
    if (&objects_[out] != &p) objects_[out] = std::move(p);
    ++out;
  }
  objects_.resize(out);
  objectHoles_ = 0;
}

void Scene::DestroyNow(Component& c) {
  GameObject& o = *c.owner_;
  if (c.live_ && !quitting_) Disable(c);
  routines_.StopAll(c);
  delayed_.Cancel(c);
  if (c.awoken_ && !quitting_) Guard(&c, [&] { c.OnDestroy(); });
  if (!quitting_) {
    for (auto& s : systems_) s->ComponentGone(c);
  }
  listsDirty_ = true;
  if (!quitting_) tweens_->TargetGone(c.handle_);
  slots_.Remove(c.handle_);
  places_.Remove(c);
  budgetBytes_ -= c.budgetBytes_;
  // Last first when its object goes; the lists drop it when they are compacted.
  auto& own = o.components_;
  auto it = !own.empty() && own.back().get() == &c
                ? std::prev(own.end())
                : std::find_if(own.begin(), own.end(), [&](auto& p) { return p.get() == &c; });
  if (it != own.end()) {
    buried_.push_back(std::move(*it));
    own.erase(it);
  }
}

// ---- Activation

// Depth first over the live part of the subtree. The children are read afresh at each step:
// an Awake may move or copy children. An Awake that activates more stacks its walk above this
// one, so the walk is found by index, never by reference.
void Scene::AwakeSubtree(GameObject& root, std::vector<Component*>& toEnable) {
  WalkSubtree(root, [&](GameObject& o) {
    if (!o.activeInHierarchy_) return false;
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component* c = o.components_[i].get();
      if (!c->awoken_) {
        c->awoken_ = true;
        Guard(c, [&] { c->Awake(); });
        AwaitStart(*c);
      }
      toEnable.push_back(c);
    }
    return true;
  });
}

// Visits `root` and, where `visit` returns true, its children in order, read afresh at each
// step; a stack of its own, since a chain is as deep as a scene holds objects.
template <class F>
void Scene::WalkSubtree(GameObject& root, F&& visit) {
  size_t base = subtreeWalk_.size();
  if (visit(root)) subtreeWalk_.push_back({&root, 0});
  while (subtreeWalk_.size() > base) {
    WalkStep& step = subtreeWalk_.back();
    Transform& t = step.object->transform_;
    if (step.next >= t.children_.size()) {
      subtreeWalk_.pop_back();
      continue;
    }
    GameObject& child = t.GetChild(static_cast<int>(step.next++)).gameObject();
    if (visit(child)) subtreeWalk_.push_back({&child, 0});  // `step` may be stale now
  }
}

void Scene::EnableAll(const std::vector<Component*>& components, size_t from) {
  // By index: an OnEnable that activates more may grow the list it stands on.
  for (size_t i = from, end = components.size(); i < end; ++i) {
    Component* c = components[i];
    // Awake may have destroyed or deactivated what follows.
    if (slots_.Get(c->handle_, SlotTable::Kind::Component) != c) continue;
    if (c->enabled_ && !c->live_ && c->owner_->activeInHierarchy_) Enable(*c);
  }
}

void Scene::Enable(Component& c) {
  c.live_ = true;
  ForEachPhaseList(c, [&](PhaseList& list) { list.Revive(c, c.phase_.order); });
  QueueStart(c);
  Guard(&c, [&] { c.OnEnable(); });
}

void Scene::Disable(Component& c) {
  c.live_ = false;
  ForEachPhaseList(c, [&](PhaseList& list) { list.Died(c); });
  UnqueueStart(c);
  Guard(&c, [&] { c.OnDisable(); });
}

void Scene::RefreshActiveInHierarchy(GameObject& root, bool intoInactive) {
  std::vector<GameObject*>& stack = activeWalk_;  // nothing in the walk calls out
  stack.clear();
  stack.push_back(&root);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    Transform* p = o->transform_.parent_;
    bool parentActive = p ? p->owner_->activeInHierarchy_ : true;
    o->activeInHierarchy_ = parentActive && o->active_ && !o->template_;
    if (!o->activeInHierarchy_ && !intoInactive) continue;
    o->transform_.children_.ForEach([&](Transform& c) { stack.push_back(c.owner_); });
  }
}

void Scene::Activate(GameObject& root) {
  // Below an inactive object everything is inactive already.
  RefreshActiveInHierarchy(root, false);
  size_t base = enabling_.size();
  AwakeSubtree(root, enabling_);
  EnableAll(enabling_, base);
  enabling_.resize(base);
}

void Scene::Deactivate(GameObject& root) {
  // Depth first; a subtree that was already inactive stays as it is.
  WalkSubtree(root, [&](GameObject& o) {
    if (!o.activeInHierarchy_) return false;
    o.activeInHierarchy_ = false;
    ++o.activationEpoch_;
    for (auto& c : o.components_) {
      if (c->live_) Disable(*c);
      routines_.StopAll(*c);
    }
    return true;
  });
}

void Scene::OnActiveChanged(GameObject& o) {
  if (!LifeCycleRuns()) {
    // Nothing wakes yet; the flags follow the objects' own.
    RefreshActiveInHierarchy(o, true);
    return;
  }
  // An OnEnable or OnDisable may switch objects again: one level of a chain (kMaxNesting).
  NestingScope level(
      *this, {NestLevel::Kind::Switch, o.handle(), &o, nullptr, o.active_ ? "true" : "false"});
  if (!level.entered()) {
    o.active_ = !o.active_;  // refused: the object stays as it was
    level.ThrowIfRefused();
  }
  if (o.active_) {
    Transform* p = o.transform_.parent_;
    bool parentActive = p ? p->owner_->activeInHierarchy_ : !o.template_;
    if (parentActive && !o.activeInHierarchy_) Activate(o);
  } else {
    Deactivate(o);
  }
}

void Scene::OnParentChanged(GameObject& o, Transform* oldParent) {
  ++pathEpoch_;
  if (o.template_) return;  // template subtrees keep to themselves
  Transform* now = o.transform_.parent_;
  if (!oldParent && now) roots_.Remove(o);
  if (oldParent && !now) roots_.Add(o);
  if (!LifeCycleRuns()) return OnActiveChanged(o);
  bool wanted = (now ? now->owner_->activeInHierarchy_ : true) && o.active_;
  if (wanted && !o.activeInHierarchy_) {
    Activate(o);
  } else if (!wanted && o.activeInHierarchy_) {
    Deactivate(o);
  }
}

void Scene::OnEnabledChanged(Component& c) {
  if (!LifeCycleRuns() || !c.owner_->activeInHierarchy_ || !c.awoken_) return;
  if (c.enabled_ && !c.live_) Enable(c);
  if (!c.enabled_ && c.live_) Disable(c);
}

// ---- Life cycle

void Scene::Begin() {
  if (begun_) return;
  begun_ = true;
  std::vector<Component*> toEnable;
  std::vector<GameObject*> loaded = roots();
  for (GameObject* r : loaded) AwakeSubtree(*r, toEnable);
  EnableAll(toEnable);
}

void Scene::RunEditorSetup() {
  std::vector<Component*> all;
  std::vector<GameObject*> stack(roots().rbegin(), roots().rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) all.push_back(c.get());
    auto& ch = o->transform_.children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->owner_);
  }
  for (Component* c : all) {
    if (slots_.Get(c->handle_, SlotTable::Kind::Component) == c) Guard(c, [&] { c->OnValidate(); });
  }
}

void Scene::EnsureStarted(Component& c) {
  if (c.started_) return;
  c.started_ = true;
  UnqueueStart(c);
  Guard(&c, [&] { c.Start(); });
}

void Scene::AwaitStart(Component& c) {
  c.startOrder_ = nextStartOrder_++;
  // Its own Awake may have enabled it already, before it had a place.
  if (c.live_) QueueStart(c);
}

void Scene::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_ || c.startOrder_ == 0) return;
  c.startQueued_ = true;
  StartEntry e{c.startOrder_, c.handle_};
  if (startPassAt_ == 0) {
    AppendReady(c, e.order);
  } else if (e.order < startPassAt_) {
    startsBehind_.push_back(e);
  } else {
    readyToStart_.push_back(e);
    std::push_heap(readyToStart_.begin(), readyToStart_.end(), std::greater<>());
  }
}

void Scene::AppendReady(Component& c, uint64_t order) {
  c.startSlot_ = static_cast<uint32_t>(readyToStart_.size());
  readyToStart_.push_back({order, c.handle_});
}

void Scene::UnqueueStart(Component& c) {
  if (!c.startQueued_ || startPassAt_ != 0) return;
  c.startQueued_ = false;
  uint32_t at = c.startSlot_;
  if (at >= readyToStart_.size() || readyToStart_[at].handle != c.handle_) return;
  readyToStart_[at] = readyToStart_.back();
  readyToStart_.pop_back();
  if (at == readyToStart_.size()) return;
  if (auto* moved = static_cast<Component*>(
          slots_.Get(readyToStart_[at].handle, SlotTable::Kind::Component))) {
    moved->startSlot_ = at;
  }
}

void Scene::RunStarts() {
  if (readyToStart_.empty()) return;
  // The ready ones in start order (at a load they come in that order already), and a heap of
  // those a Start wakes ahead of the pass: they start in this same pass, in their turn.
  startRun_.swap(readyToStart_);
  auto byOrder = [](const StartEntry& a, const StartEntry& b) { return a.order < b.order; };
  if (!std::is_sorted(startRun_.begin(), startRun_.end(), byOrder))
    std::sort(startRun_.begin(), startRun_.end(), byOrder);
  std::vector<StartEntry>& woken = readyToStart_;
  startPassAt_ = 1;
  for (size_t i = 0; i < startRun_.size() || !woken.empty();) {
    StartEntry e;
    if (!woken.empty() && (i == startRun_.size() || woken.front().order < startRun_[i].order)) {
      std::pop_heap(woken.begin(), woken.end(), std::greater<>());
      e = woken.back();
      woken.pop_back();
    } else {
      e = startRun_[i++];
    }
    startPassAt_ = e.order;
    auto* c = static_cast<Component*>(slots_.Get(e.handle, SlotTable::Kind::Component));
    if (!c) continue;  // destroyed while it waited
    c->startQueued_ = false;
    if (!c->started_ && c->live_) EnsureStarted(*c);
  }
  startRun_.clear();
  startPassAt_ = 0;
  // Those woken behind the pass wait for the next one, if they are still ready.
  for (const StartEntry& e : startsBehind_) {
    auto* c = static_cast<Component*>(slots_.Get(e.handle, SlotTable::Kind::Component));
    if (!c) continue;
    if (c->started_ || !c->live_) {
      c->startQueued_ = false;
    } else {
      AppendReady(*c, e.order);
    }
  }
  startsBehind_.clear();
}

void Scene::RunPhase(PhaseList& list, void (Component::*step)()) {
  list.Walk([&](Component* c) {
    if (!c->live_ || c->destroyPending_) return;
    if (!c->started_) EnsureStarted(*c);
    if (!c->live_) return;
    Guard(c, [&] { (c->*step)(); });
  });
}

int Scene::FixedStepsPerFrame(double fixed) {
  double fit = std::floor(kMaxFixedTimePerFrame / fixed + kTimeEpsilon);
  return static_cast<int>(std::clamp(fit, 1.0, static_cast<double>(kMaxFixedStepsPerFrame)));
}

void Scene::RunFixedSteps() {
  double dt = time_.deltaTime;
  fixedAccumulator_ += dt;
  double fixed = time_.fixedDeltaTime;
  double frameDelta = time_.deltaTime;
  int room = FixedStepsPerFrame(fixed);
  for (int steps = 0; fixedAccumulator_ + kTimeEpsilon >= fixed; ++steps) {
    if (steps == room) {
      // The steps that do not fit are dropped, not owed: owing them would only make every
      // later frame as long.
      fixedAccumulator_ = std::fmod(fixedAccumulator_ + kTimeEpsilon, fixed) - kTimeEpsilon;
      ReportFault(SceneLimitFault("a frame needed more than " + std::to_string(room) +
                                  " fixed steps, the most one runs; the rest were dropped "
                                  "and fixed time fell behind game time"),
                  nullptr);
      break;
    }
    fixedAccumulator_ -= fixed;
    // Whatever came since the last walk joins, and starts before its first FixedUpdate.
    JoinNewcomers();
    RunStarts();
    time_.inFixedStep = true;
    time_.deltaTime = fixed;
    time_.fixedTime += fixed;
    RunPhase(fixedUpdates_, &Component::FixedUpdate);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep();
    routines_.ResumeFixedStep();
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
}

void Scene::Frame(double dt) {
  if (!begun_) Begin();
  ++time_.frameCount;
  time_.unscaledDeltaTime = dt;
  time_.realtimeSinceStartup += dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  RunFixedSteps();
  JoinNewcomers();
  RunStarts();
  RunPhase(updates_, &Component::Update);
  delayed_.Run(*this);
  routines_.ResumeFrame();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AnimationStep();
  tweens_->Update(time_.deltaTime);
  RunPhase(lateUpdates_, &Component::LateUpdate);
  routines_.ResumeEndOfFrame();
  FlushDestroys();
  CompactLists();
}

void Scene::Quit() {
  std::vector<Component*> all;
  for (auto& o : objects_) {
    if (!o || o->template_) continue;
    for (auto& c : o->components_) {
      if (c->awoken_) all.push_back(c.get());
    }
  }
  for (Component* c : all) {
    if (slots_.Get(c->handle_, SlotTable::Kind::Component) == c)
      Guard(c, [&] { c->OnApplicationQuit(); });
  }
}

void Scene::FlushDestroys() {
  // In the order asked for; destroys asked for by OnDestroy itself go in the same pass. One
  // that went already with its parent reads as a freed slot.
  for (size_t i = 0; i < pendingDestroys_.size(); ++i) {
    PendingDestroy d = pendingDestroys_[i];
    void* p = slots_.Get(d.handle, d.kind);
    if (!p) continue;
    if (d.kind == SlotTable::Kind::Object) {
      DestroyNow(*static_cast<GameObject*>(p));
    } else {
      DestroyNow(*static_cast<Component*>(p));
    }
  }
  pendingDestroys_.clear();
}

// One pass over the lists for all the destroys since the last: the dead ones leave, then the
// buried are freed. Every component a list names is alive until here, dead or not.
void Scene::CompactLists() {
  // The dead stay buried while a phase walks over them; the frame's end frees them.
  if (updates_.walking() || lateUpdates_.walking() || fixedUpdates_.walking()) return;
  auto gone = [&](Component* c) {
    return !c || slots_.Get(c->handle_, SlotTable::Kind::Component) != c;
  };
  bool dropGone = !buried_.empty();
  for (auto* list : {&updates_, &lateUpdates_, &fixedUpdates_}) list->Compact(dropGone, gone);
  if (!listsDirty_) return;
  listsDirty_ = false;
  if (dropGone) std::erase_if(joining_, gone);
  buried_.clear();
  buriedObjects_.clear();
}

// ---- Materials

Material& Scene::CreateMaterial(std::string name) {
  auto m = std::make_unique<Material>(std::move(name), Handle{}, slots_);
  m->handle_ = slots_.Add(m.get(), SlotTable::Kind::Material);
  materials_.push_back(std::move(m));
  return *materials_.back();
}

Material* Scene::FindMaterial(std::string_view name) const {
  for (auto& m : materials_) {
    if (!m->instance_ && m->name_ == name) return m.get();
  }
  return nullptr;
}

Material& Scene::CloneMaterial(const Material& source) {
  Material& m = CreateMaterial(source.name_ + " (Instance)");
  m.floats_ = source.floats_;
  m.colors_ = source.colors_;
  m.vectors_ = source.vectors_;
  m.offsets_ = source.offsets_;
  m.instance_ = true;
  return m;
}

// ---- Faults and paths

std::string Scene::PathOf(const Component& c) const {
  const GameObject& o = *c.owner_;
  int index = 0;
  for (auto& other : o.components_) {
    if (other.get() == &c) break;
    if (other->type_ == c.type_) ++index;
  }
  // Appended piece by piece: GCC 12's optimiser warns (-Wrestrict, wrongly) on a + chain here.
  std::string path = o.Path();
  path += ':';
  path += c.type_->name;
  if (index > 0) {
    path += '[';
    path += std::to_string(index);
    path += ']';
  }
  return path;
}

std::string Scene::FieldNameAt(const Component& c, const void* where) const {
  if (!where) return "";
  auto* w = static_cast<const char*>(where);
  for (const FieldInfo& f : c.type_->fields) {
    if (!f.address) continue;
    auto* a = static_cast<const char*>(f.address(&c));
    if (a == w) return f.name;
    if (f.elements) {
      auto [data, bytes] = f.elements(&c);
      auto* d = static_cast<const char*>(data);
      if (d && w >= d && w < d + bytes && f.elementSize > 0) {
        return f.name + "[" + std::to_string(static_cast<size_t>(w - d) / f.elementSize) + "]";
      }
    }
    if (a && w > a && w < a + f.size) return f.name;
  }
  return "";
}

void Scene::ReportFault(const std::exception& e, const Component* where, std::string field) {
  if (dynamic_cast<const SceneLimitFault*>(&e)) {
    ReportFault(e.what(), "", "", "");
    return;
  }
  if (!where || slots_.Get(where->handle_, SlotTable::Kind::Component) != where) {
    ReportFault(e.what(), "", "", std::move(field));
    return;
  }
  auto* fault = dynamic_cast<const SceneFault*>(&e);
  if (field.empty() && fault) {
    field = FieldNameAt(*where, fault->where());
    // Another component's reference, read by `where`'s code: the fault is that component's.
    bool unset = dynamic_cast<const UnsetReferenceFault*>(fault) != nullptr;
    const Component* holder = field.empty() && unset ? places_.Holding(fault->where()) : nullptr;
    if (holder && holder != where) {
      field = FieldNameAt(*holder, fault->where());
      if (!field.empty()) where = holder;
    }
  }
  ReportFault(e.what(), *where, std::move(field));
}

namespace {
// The message as the once-per-place rule sees it: each run of digits (and its sign) as '#'.
std::string WithoutNumbers(const std::string& message) {
  auto digit = [&](size_t i) {
    return i < message.size() && std::isdigit(static_cast<unsigned char>(message[i]));
  };
  std::string out;
  for (size_t i = 0; i < message.size();) {
    if (!digit(i) && !(message[i] == '-' && digit(i + 1))) {
      out += message[i++];
      continue;
    }
    out += '#';
    ++i;  // the sign or the first digit
    while (digit(i)) ++i;
  }
  return out;
}
}  // namespace

void Scene::ReportFault(std::string message, std::string object, std::string component,
                        std::string field) {
  std::string bare = WithoutNumbers(message);
  RecordFault(std::move(message), bare, std::move(object), std::move(component), std::move(field));
}

void Scene::ReportFault(std::string message, const Component& where, std::string field) {
  std::string bare = WithoutNumbers(message);
  if (reportedHereEpoch_ != pathEpoch_) {
    reportedHere_.clear();
    reportedHereEpoch_ = pathEpoch_;
  }
  // While no path changed, the same component, field and message is the same place.
  std::string here(reinterpret_cast<const char*>(&where.handle_), sizeof where.handle_);
  here += field;
  here += '\x1f';
  here += bare;
  if (!reportedHere_.insert(std::move(here)).second) return;
  RecordFault(std::move(message), bare, where.owner_->Path(), where.type_->name, std::move(field));
}

void Scene::RecordFault(std::string message, const std::string& bare, std::string object,
                        std::string component, std::string field) {
  std::string key = object + '\x1f' + component + '\x1f' + field + '\x1f' + bare;
  if (!faultKeys_.insert(key).second) return;
  FaultRecord f{time_.realtimeSinceStartup, time_.frameCount,     std::move(message),
                std::move(object),          std::move(component), std::move(field)};
  if (faultSink_)
    faultSink_(std::move(f));
  else
    newFaults_.push_back(std::move(f));
}

}  // namespace sc
