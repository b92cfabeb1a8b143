#pragma once
// Test helpers for event lists: a component that counts the calls it gets, and event lists
// wired from the same JSON a scene file holds.
#include <gtest/gtest.h>

#include <functional>

#include "platform/event_list.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/value_context.h"

namespace sc::test {

class EventProbe : public Component {
 public:
  int hits = 0;
  std::function<void()> onHit;  // runs inside the raise, to look at the world at that moment
  void Hit() {
    ++hits;
    if (onHit) onHit();
  }
};

inline void RegisterEventProbe(Registry& r) {
  r.Component<EventProbe>("EventProbe")
      .Field("hits", &EventProbe::hits)
      .Op("Hit", &EventProbe::Hit);
}

inline EventList LoadEvents(Scene& scene, const Json& entries) {
  SceneValueContext ctx(scene);
  EventList out;
  FieldTraits<EventList>::Load(out, entries, ctx);
  EXPECT_FALSE(ctx.failed()) << (ctx.failed() ? ctx.problems()[0].message : "");
  return out;
}

// Reads a registered field (private state too) the way a query does.
inline Json ReadField(const Component& c, const std::string& name) {
  struct Reader : ReadContext {
    explicit Reader(Scene& s) : scene(s) {}
    const Registry& registry() const override { return scene.registry(); }
    Json PathOf(Handle h, SlotTable::Kind kind) const override {
      void* p = scene.slots().Get(h, kind);
      if (!p) return nullptr;
      if (kind == SlotTable::Kind::Object) return static_cast<GameObject*>(p)->Path();
      if (kind == SlotTable::Kind::Component) return scene.PathOf(*static_cast<Component*>(p));
      return nullptr;
    }
    Scene& scene;
  } reader(c.scene());
  const FieldInfo* field = c.type().FindField(name);
  if (!field) {
    ADD_FAILURE() << "no field " << name << " on " << c.type().name;
    return nullptr;
  }
  return field->read(&c, reader);
}

// An event list of one entry: `call` on the component at `path`.
inline EventList CallOn(Scene& scene, const std::string& path, const std::string& type,
                        const std::string& call) {
  return LoadEvents(
      scene, Json::array({{{"target", {{"ref", path}, {"component", type}}}, {"call", call}}}));
}

}  // namespace sc::test
