// Every operation of every registered component called from a script on the farm, once with
// ordinary arguments of its parameter kinds and once with edge values (null references,
// negative and huge numbers, empty texts and lists). A component type the farm does not hold
// gets an object of its own with nothing set. Whatever a call does, the run goes on: a fault
// is reported, never a crash.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "farm_matrix.h"
#include "platform/files/registry.h"
#include "run/script.h"

namespace sc::test {
namespace {

constexpr double kFirstCall = 1.0;
constexpr double kCallSpacing = 0.05;

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// An argument for a parameter described as `kind` (the registry's words for it).
Json Argument(const Registry& registry, const std::string& kind, std::type_index type, bool edge,
              const std::string& ownObject) {
  if (kind == "a flag (true or false)") return !edge;
  if (kind == "an integer") return edge ? Json(std::numeric_limits<int>::min()) : Json(1);
  if (kind == "a number") return edge ? -1e30 : 0.5;
  if (StartsWith(kind, "a text")) {
    if (!edge) return "+1";
    return kind.find("or null") != std::string::npos ? Json(nullptr) : Json("");
  }
  if (StartsWith(kind, "an event list")) return Json::array();
  if (StartsWith(kind, "an object of")) return edge ? Json(nullptr) : Json::object();
  if (StartsWith(kind, "a vector [x, y]")) return Json::array({0, 1});
  if (StartsWith(kind, "a vector [x, y, z]"))
    return edge ? Json::array({1e30, -1e30, 0}) : Json::array({0, 1, 0});
  if (StartsWith(kind, "a vector [x, y, z, w]") || StartsWith(kind, "a colour"))
    return Json::array({1, 0, 0, 1});
  if (StartsWith(kind, "a rotation")) return Json::array({0, 90, 0});
  if (StartsWith(kind, "a reference")) return edge ? Json(nullptr) : Json{{"ref", ownObject}};
  // The type a component reference wants is not in its description: null, which every one takes.
  if (StartsWith(kind, "a component reference")) return nullptr;
  if (StartsWith(kind, "a material")) return nullptr;
  if (StartsWith(kind, "a list of")) return edge ? Json::array({nullptr}) : Json::array();
  if (const EnumInfo* e = registry.FindEnum(type)) {
    if (!e->values.empty()) return edge ? e->values.back().first : e->values.front().first;
  }
  return nullptr;  // records, event lists, anything else: the call's own check answers
}

TEST(FarmOperations, EveryOperationOfEveryComponentCalledFromAScriptNeverCrashes) {
  const Registry& registry = GameRegistry();
  Json farm = FarmJson();
  // The first object of the farm holding each type.
  std::map<std::string, std::string> holder;
  ForEachComponent(farm, [&](FarmComponent c) {
    if (c.objectPath.empty()) return;
    holder.try_emplace((*c.json)["type"].get<std::string>(), c.objectPath);
  });
  Json steps = Json::array();
  double at = kFirstCall;
  size_t calls = 0;
  for (const TypeInfo* type : registry.types()) {
    if (type->ops.empty()) continue;
    std::string object = holder.count(type->name) ? holder[type->name] : "Ops" + type->name;
    if (!holder.count(type->name)) {
      farm["objects"].push_back({{"name", object}, {"components", {{{"type", type->name}}}}});
    }
    for (const OpInfo& op : type->ops) {
      // A script reaches the first of the operations that share a name and an arity.
      if (FindOperation(registry, *type, op.name, op.arity()) != &op) continue;
      for (bool edge : {false, true}) {
        Json args = Json::array();
        for (size_t i = 0; i < op.arity(); ++i) {
          std::type_index t = i < op.paramTypes.size() ? op.paramTypes[i] : typeid(void);
          args.push_back(Argument(registry, op.paramKinds[i], t, edge, object));
        }
        Json step = {{"at", at}, {"call", object + ":" + type->name + "." + op.name}};
        if (op.arity() == 1) step["arg"] = args[0];
        if (op.arity() > 1) step["args"] = args;
        steps.push_back(step);
        at += kCallSpacing;
        ++calls;
      }
    }
  }
  ASSERT_GT(calls, 100u);
  Json script = {{"dt", 1.0 / 60}, {"duration", at + 2}, {"steps", steps}};
  FileFolder folder;
  PlayResult r = PlayWithAutopilot(folder, "operations", farm, at + 2, script.dump());
  // Every argument fits its kind, so no step is refused and the run reaches its end: faults
  // are the only news.
  EXPECT_EQ(r.status, 0) << r.messages;
  EXPECT_EQ(r.messages.find("steps["), std::string::npos) << r.messages;
  std::smatch ran;
  ASSERT_TRUE(std::regex_search(r.messages, ran, std::regex("([0-9.]+) s of game time")))
      << r.messages;
  EXPECT_GE(std::stod(ran[1].str()), at + 2 - 0.1) << r.messages;
}

}  // namespace
}  // namespace sc::test
