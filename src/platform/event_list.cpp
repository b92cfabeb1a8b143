/*
 * Raises wired lists of calls and converts them between the scene's JSON and resolved entries.
 * Load checks each entry, resolves its target and operation, binds its argument and keeps it if
 * nothing failed. Both forms of Invoke end in Raise, which passes the entries in order to
 * CallEntry and turns each SceneFault into a report. Every field is a handle on a shared vector,
 * so Load and Remap put a new vector in place instead of editing one that other fields may hold.
 */
#include "platform/event_list.h"

#include "platform/nesting.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/scene_file_text.h"
#include "platform/value_context.h"

namespace sc {

// The default constructor has already given copy its own vector, so only the entries are copied.
// Bound arguments stay shared through their const pointers.
EventList EventList::Clone() const {
  EventList copy;
  *copy.entries_ = *entries_;
  return copy;
}

namespace {

// Looks the target up again on each call, since it may have been destroyed after loading. Every
// failure is thrown as a SceneFault for Raise to catch.
void CallEntry(Scene& scene, const EventEntry& e) {
  if (e.targetIsObject) {
    void* p = scene.slots().Get(e.target, SlotTable::Kind::Object);
    if (!p) throw SceneFault("event target is destroyed (" + e.call + ")");
    if (!e.active) throw SceneFault("SetActive needs a flag");
    static_cast<GameObject*>(p)->SetActive(*e.active);
    return;
  }
  void* p = scene.slots().Get(e.target, SlotTable::Kind::Component);
  if (!p) throw SceneFault("event target is destroyed (" + e.call + ")");
  auto* c = static_cast<Component*>(p);
  // Load fills op; an entry without one is looked up by name in the target's type.
  const OpInfo* op = e.op ? e.op : scene.registry().FindOp(c->type(), e.call);
  if (!op) throw SceneFault("no operation named \"" + e.call + "\"");
  // A bound argument makes the call itself, so the plain call below is for entries without one.
  if (e.arg) return e.arg->Call(*c);
  RuntimeValueContext ctx(scene);
  op->call(*c, nullptr, 0, ctx);
}

}  // namespace

void EventList::Invoke(Scene& scene) const {
  // A null owner handle: there is no component to name for this raise.
  Raise(scene, Handle{});
}

void EventList::Invoke(const Component& owner) const {
  Raise(owner.scene(), owner.handle());
}

void EventList::Raise(Scene& scene, Handle owner) const {
  // Hold the entries: an entry may re-point the field this list came from.
  std::shared_ptr<std::vector<EventEntry>> keep = entries_;
  using Kind = Scene::NestLevel::Kind;
  // Takes the address of the shared vector, which is the same for every field that refers to this
  // list.
  NestingScope raise(scene, {Kind::List, owner, keep.get(), this, {}});
  if (!raise.entered()) return;  // raised too deep within itself: the scene reported the loop
  for (size_t i = 0; i < keep->size(); ++i) {
    const EventEntry& e = (*keep)[i];
    // Object built-ins have no OpInfo, so the entry's own address stands for the call.
    const void* id = e.op ? static_cast<const void*>(e.op) : static_cast<const void*>(&e);
    NestingScope call(scene, {Kind::Operation, e.target, id, nullptr, e.call});
    if (!call.entered()) return;  // a chain below stopped: so does the rest of this list
    try {
      CallEntry(scene, e);
    } catch (const SceneFault& ex) {
      // The fault may come from a missing target, so both kinds are tried again. With neither
      // left, the report has an empty path and the call's name.
      const Component* c =
          static_cast<const Component*>(scene.slots().Get(e.target, SlotTable::Kind::Component));
      void* o = scene.slots().Get(e.target, SlotTable::Kind::Object);
      if (c) {
        scene.ReportFault(ex, c);
      } else {
        scene.ReportFault(ex.what(), o ? static_cast<GameObject*>(o)->Path() : "", "", e.call);
      }
    }
  }
}

// ---- Scene file form

void FieldTraits<EventList>::Load(EventList& v, const Json& j, ValueContext& ctx) {
  // v keeps its old list here; a bad entry further down costs just that entry.
  if (!j.is_array()) return ctx.Error("expected " + Describe() + ", found " + j.dump());
  Scene* scene = ctx.scene();
  EventList out;
  for (size_t i = 0; i < j.size(); ++i) {
    PathScope scope(ctx, i);
    const Json& item = j[i];
    if (!item.is_object()) {
      ctx.Error("expected an entry {\"target\": REF, \"call\": NAME}, found " + item.dump());
      continue;
    }
    bool bad = false;
    for (auto it = item.begin(); it != item.end(); ++it) {
      if (it.key() != "target" && it.key() != "call" && it.key() != "arg") {
        PathScope k(ctx, it.key());
        ctx.Error("unknown key \"" + it.key() + "\" in an event-list entry");
        bad = true;
      }
    }
    if (!item.contains("target") || !item.contains("call") || !item["call"].is_string()) {
      ctx.Error("an event-list entry needs \"target\" and \"call\"");
      continue;
    }
    // Without a scene nothing can be resolved: entries get the checks above, none is kept, and v
    // ends up empty.
    if (bad || !scene) continue;
    EventEntry e;
    e.call = item["call"].get<std::string>();
    const Json& target = item["target"];
    bool toObject = target.is_object() && !target.contains("component");
    const Json* arg = item.contains("arg") ? &item["arg"] : nullptr;
    if (toObject) {
      {
        // The inner block ends this scope early, so later errors are not placed under "target".
        PathScope t(ctx, "target");
        e.target = ctx.ResolveRef(target, SlotTable::Kind::Object, typeid(GameObject),
                                  [](const void*) { return true; });
      }
      e.targetIsObject = true;
      if (e.target.IsNull()) continue;
      if (e.call != "SetActive") {
        PathScope c(ctx, "call");
        ctx.Error("an object takes only \"SetActive\"; name a component to call \"" + e.call +
                  "\"");
        continue;
      }
      if (!arg || !arg->is_boolean()) {
        PathScope a(ctx, "arg");
        ctx.Error("SetActive takes a flag (true or false)");
        continue;
      }
      e.active = arg->get<bool>();
    } else {
      {
        PathScope t(ctx, "target");
        e.target = ctx.ResolveRef(target, SlotTable::Kind::Component, typeid(Component),
                                  [](const void*) { return true; });
      }
      if (e.target.IsNull()) continue;
      auto* c = static_cast<Component*>(scene->slots().Get(e.target, SlotTable::Kind::Component));
      e.op = scene->registry().FindOp(c->type(), e.call);
      if (!e.op) {
        PathScope cs(ctx, "call");
        std::vector<std::string> known;
        for (const OpInfo& o : c->type().ops) known.push_back(o.name);
        for (const OpInfo& o : scene->registry().builtinOps()) known.push_back(o.name);
        ctx.Error("unknown operation \"" + e.call + "\" of " + c->type().name +
                  DidYouMean(e.call, known) + " (its operations: " + NameList(known) + ")");
        continue;
      }
      // An entry carries at most one argument, so an operation of two parameters fails this test
      // either way.
      size_t given = arg ? 1 : 0;
      if (e.op->arity() != given) {
        PathScope a(ctx, "arg");
        ctx.Error("\"" + e.call + "\" takes " + std::to_string(e.op->arity()) +
                  " argument(s), the entry gives " + std::to_string(given));
        continue;
      }
      if (arg) {
        PathScope a(ctx, "arg");
        if (!e.op->bind) {
          ctx.Error("\"" + e.call + "\" takes no argument from an event list");
          continue;
        }
        e.arg = e.op->bind(*arg, ctx);
        if (!e.arg) continue;  // a wrong argument is not wired at all
      }
    }
    out.entries().push_back(std::move(e));
  }
  v = std::move(out);
}

Json FieldTraits<EventList>::Save(const EventList& v, ReadContext& ctx) {
  Json out = Json::array();
  for (const EventEntry& e : v.entries()) {
    Json item{{"target", ctx.PathOf(e.target, e.targetIsObject ? SlotTable::Kind::Object
                                                               : SlotTable::Kind::Component)},
              {"call", e.call}};
    if (e.active) item["arg"] = *e.active;
    if (e.arg) item["arg"] = e.arg->Save(ctx);
    out.push_back(std::move(item));
  }
  return out;
}

// Clones first: v may still share its vector with the template, whose handles must not change.
// Bound arguments are const, so each is replaced by a remapped one.
void FieldTraits<EventList>::Remap(EventList& v, const HandleMap& m) {
  v = v.Clone();
  for (EventEntry& e : v.entries()) {
    e.target = m.Map(e.target);
    if (e.arg) e.arg = e.arg->Remapped(m);
  }
}

}  // namespace sc
