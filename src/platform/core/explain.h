#pragma once
// "Why not?": a component that turns something away (a contact with the wrong tag, a zone
// short of its count, a crop already cut) names the rule it applied and the values it compared,
// through Scene::Explain. Nothing listens unless the runner asks (`run --explain`), and then a
// call costs one branch: the values are plain numbers, texts the caller holds, and objects whose
// path is worked out only when a listener takes them.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <variant>

namespace sc {

class Component;
class GameObject;

struct ExplainValue {
  using Value = std::variant<int64_t, double, bool, std::string_view, const GameObject*>;
  std::string_view key;
  Value value;

  ExplainValue(std::string_view k, int v) : key(k), value(int64_t{v}) {}
  ExplainValue(std::string_view k, int64_t v) : key(k), value(v) {}
  ExplainValue(std::string_view k, double v) : key(k), value(v) {}
  ExplainValue(std::string_view k, float v) : key(k), value(double{v}) {}
  ExplainValue(std::string_view k, bool v) : key(k), value(v) {}
  ExplainValue(std::string_view k, std::string_view v) : key(k), value(v) {}
  ExplainValue(std::string_view k, const char* v) : key(k), value(std::string_view(v)) {}
  // Written as the object's path.
  ExplainValue(std::string_view k, const GameObject& v) : key(k), value(&v) {}
};

using ExplainValues = std::initializer_list<ExplainValue>;
// Told at once, so its lines fall among the others in the order things happened.
using ExplainSink =
    std::function<void(const Component& who, std::string_view rule, ExplainValues values)>;

}  // namespace sc
