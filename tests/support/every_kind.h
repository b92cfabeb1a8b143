#pragma once
// A test component with a field of every kind the registry knows (numbers of each width, text,
// vectors, colour, rotation, easing, an enumeration, lists, records, references of each kind,
// an event list, private and computed state) and operations of each shape, for the tests of
// the registry, the scene loader and the value contexts.
#include <string>

#include "platform/easing.h"
#include "platform/event_list.h"
#include "platform/list.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace sc::test {

enum class Grain { Cane = 0, Corn = 1, Egg = 2 };

struct Bin {
  int size = 0;
  Ref<GameObject> at;
  List<Ref<Transform>> stops;
};

class Shed : public Component {
 public:
  float capacity = 0;
  double exact = 0;
  int count = 0;
  uint8_t small = 0;
  bool open = false;
  std::string label;
  Vec2 uv;
  Vec3 spot;
  Vec4 wave;
  Color tint;
  Quat turn;
  Ease ease = Ease::Linear;
  Grain grain = Grain::Cane;
  List<int> levels;
  List<Vec3> points;
  Bin bin;
  List<Bin> bins;
  Ref<GameObject> target;
  Ref<Transform> place;
  Ref<Shed> twin;
  Ref<Material> paint;
  Ref<GameObject> prefab;
  List<Ref<GameObject>> crops;
  EventList onFull;

  void Fill() { ++fills; }
  void Add(int n) { stock += n; }
  void Pick(Grain g) { picked = g; }
  void Link(Ref<Shed> s) { twin = s; }
  void Name(std::string s) { label = std::move(s); }
  void Open(bool b) { open = b; }
  void Both(int n, float f) { stock += n + static_cast<int>(f * 10); }
  // A const operation with a result: the result is dropped, the call still happens.
  int Peek(int n) const {
    peeked = n;
    return stock;
  }
  // A routine: counts its start, and its end a second later.
  Routine Drain() {
    ++drainsStarted;
    co_await Wait(1);
    ++drainsEnded;
  }
  int stock = 0;
  Grain picked = Grain::Cane;
  int drainsStarted = 0;
  int drainsEnded = 0;
  int fills = 0;
  mutable int peeked = 0;
};

inline void RegisterShed(Registry& r) {
  r.Enum<Grain>("Grain", {{"Cane", Grain::Cane}, {"Corn", Grain::Corn}, {"Egg", Grain::Egg}});
  r.Record<Bin>("Bin").Field("size", &Bin::size).Field("at", &Bin::at).Field("stops", &Bin::stops);
  r.Component<Shed>("Shed")
      .Field("capacity", &Shed::capacity)
      .Field("exact", &Shed::exact)
      .Field("count", &Shed::count)
      .Field("small", &Shed::small)
      .Field("open", &Shed::open)
      .Field("label", &Shed::label)
      .Field("uv", &Shed::uv)
      .Field("spot", &Shed::spot)
      .Field("wave", &Shed::wave)
      .Field("tint", &Shed::tint)
      .Field("turn", &Shed::turn)
      .Field("ease", &Shed::ease)
      .Field("grain", &Shed::grain)
      .Field("levels", &Shed::levels)
      .Field("points", &Shed::points)
      .Field("bin", &Shed::bin)
      .Field("bins", &Shed::bins)
      .Field("target", &Shed::target)
      .Field("place", &Shed::place)
      .Field("twin", &Shed::twin)
      .Field("paint", &Shed::paint)
      .Field("prefab", &Shed::prefab)
      .Field("crops", &Shed::crops)
      .Field("onFull", &Shed::onFull)
      .Private("stock", &Shed::stock)
      .Private("picked", &Shed::picked)
      .Computed("doubled", {ValueKind::Number},
                [](const Shed& s, ReadContext&) { return Json(s.stock * 2); })
      .Op("Fill", &Shed::Fill)
      .Op("Add", &Shed::Add)
      .Op("Pick", &Shed::Pick)
      .Op("Link", &Shed::Link)
      .Op("Name", &Shed::Name)
      .Op("Open", &Shed::Open)
      .Op("Both", &Shed::Both)
      .Op("Peek", &Shed::Peek)
      .OpFn("Relabel", [](Shed& s, int n, std::string text) { s.label = text + std::to_string(n); })
      .RoutineOp("Drain", &Shed::Drain);
}

}  // namespace sc::test
