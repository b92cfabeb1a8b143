#pragma once
// What the wiring fuzz target does with its bytes, shared with the tests that replay what it
// found: the bundled farm (scenes/farm.json) with its event lists re-pointed and clip events
// added as the bytes say, then played for a few game seconds by the autopilot.
//
// The bytes are read four at a time, each group one change:
//   [even k] [e] [o1] [o2]   event-list entry e (of all the farm's, in file order) now calls
//                            operation o1 * 256 + o2 (of every component operation of every
//                            object of the farm), with an argument of the operation's first
//                            parameter kind chosen by o2
//   [odd k]  [s] [t] [c]     state s (of all the farm's animation states) gets one more clip
//                            event at t / 32 - 1 seconds (before its start, inside it or past
//                            its end), calling operation c of the components on its object
// At most kWiringChanges changes are read; what is left over is ignored.
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "support/fuzz_inputs.h"

namespace sc::fuzz {

inline constexpr size_t kWiringChanges = 256;

struct WiringFarm {
  struct Operation {
    Json target;  // {"ref": object path, "component": type}
    std::string name;
    std::string firstKind;  // the first parameter's kind; empty for none
  };
  struct State {
    std::string pointer;                 // JSON pointer of the state
    std::vector<std::string> receivers;  // operations of the components on its object
  };
  Json farm;
  std::vector<std::string> entries;  // JSON pointers of event-list entries
  std::vector<Operation> operations;
  std::vector<State> states;
};

inline bool IsEventListEntry(const Json& v) {
  return v.is_object() && v.contains("target") && v.contains("call");
}

// Walks the farm's objects (and templates, whose entries and states count too; their
// operations are not targets, having no path a reference reaches).
inline WiringFarm ReadWiringFarm(const Registry& registry, const std::string& sourceDir) {
  WiringFarm w;
  std::ifstream in(sourceDir + "/scenes/farm.json");
  std::stringstream text;
  text << in.rdbuf();
  w.farm = Json::parse(text.str());
  std::function<void(const Json&, const std::string&, const std::string&, bool)> walk =
      [&](const Json& list, const std::string& at, const std::string& parent, bool live) {
        std::map<std::string, int> seen;  // Name[k] for repeated names among siblings
        for (size_t i = 0; i < list.size(); ++i) {
          const Json& o = list[i];
          std::string pointer = at + "/" + std::to_string(i);
          std::string name = o.value("name", "");
          int k = seen[name]++;
          std::string own = k > 0 ? name + "[" + std::to_string(k) + "]" : name;
          std::string path = parent.empty() ? own : parent + "/" + own;
          std::vector<std::string> receivers;
          const Json* components = o.contains("components") ? &o["components"] : nullptr;
          for (size_t c = 0; components && c < components->size(); ++c) {
            const Json& comp = (*components)[c];
            const TypeInfo* type = registry.FindType(comp.value("type", ""));
            if (!type) continue;
            for (const OpInfo& op : type->ops) {
              receivers.push_back(op.name);
              // An event list passes one argument at most.
              if (!live || op.arity() > 1) continue;
              w.operations.push_back({Json{{"ref", path}, {"component", type->name}}, op.name,
                                      op.paramKinds.empty() ? "" : op.paramKinds[0]});
            }
          }
          for (size_t c = 0; components && c < components->size(); ++c) {
            const Json& comp = (*components)[c];
            std::string at = pointer + "/components/" + std::to_string(c);
            for (auto it = comp.begin(); it != comp.end(); ++it) {
              if (it.key() == "states" && it.value().is_array()) {
                for (size_t s = 0; s < it.value().size(); ++s) {
                  w.states.push_back({at + "/states/" + std::to_string(s), receivers});
                }
              }
              if (!it.value().is_array()) continue;
              for (size_t e = 0; e < it.value().size(); ++e) {
                if (IsEventListEntry(it.value()[e])) {
                  w.entries.push_back(at + "/" + it.key() + "/" + std::to_string(e));
                }
              }
            }
          }
          if (o.contains("children")) walk(o["children"], pointer + "/children", path, live);
        }
      };
  if (w.farm.contains("templates")) walk(w.farm["templates"], "/templates", "", false);
  if (w.farm.contains("objects")) walk(w.farm["objects"], "/objects", "", true);
  return w;
}

// An argument of `kind` (the registry's words for it), one of a few by `pick`.
inline Json WiringArgument(const std::string& kind, uint8_t pick, const Json& target) {
  if (kind.empty()) return nullptr;
  if (kind.rfind("a flag", 0) == 0) return pick % 2 == 0;
  if (kind.rfind("an integer", 0) == 0) return static_cast<int>(pick) - 128;
  if (kind.rfind("a number", 0) == 0) return (static_cast<int>(pick) - 128) / 8.0;
  if (kind.rfind("a text", 0) == 0) return pick % 2 ? Json("Popcornstart") : Json("");
  if (kind.rfind("a reference", 0) == 0 || kind.rfind("a component reference", 0) == 0) {
    return pick % 2 ? target : Json(nullptr);
  }
  return nullptr;
}

inline Json WiredFarm(const WiringFarm& w, std::string_view bytes) {
  Json farm = w.farm;
  auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  for (size_t i = 0; i + 4 <= bytes.size() && i / 4 < kWiringChanges; i += 4) {
    if (byte(i) % 2 == 0) {
      if (w.entries.empty() || w.operations.empty()) continue;
      Json& entry = farm[Json::json_pointer(w.entries[byte(i + 1) % w.entries.size()])];
      const auto& op = w.operations[(byte(i + 2) * 256u + byte(i + 3)) % w.operations.size()];
      entry = {{"target", op.target}, {"call", op.name}};
      if (!op.firstKind.empty())
        entry["arg"] = WiringArgument(op.firstKind, byte(i + 3), op.target);
    } else {
      if (w.states.empty()) continue;
      const WiringFarm::State& state = w.states[byte(i + 1) % w.states.size()];
      if (state.receivers.empty()) continue;
      Json& s = farm[Json::json_pointer(state.pointer)];
      if (!s.contains("events") || !s["events"].is_array()) s["events"] = Json::array();
      s["events"].push_back({{"time", byte(i + 2) / 32.0 - 1},
                             {"call", state.receivers[byte(i + 3) % state.receivers.size()]}});
    }
  }
  return farm;
}

inline int PlayWiringBytes(const Registry& registry, std::string_view bytes,
                           const std::string& sourceDir) {
  static const WiringFarm farm = ReadWiringFarm(registry, sourceDir);
  std::string scene = WriteWorkFile("fuzz_wiring.scene.json", WiredFarm(farm, bytes).dump());
  return RunFiles(registry, scene, "", kFarmSeconds, true, kFarmFrameTime);
}

}  // namespace sc::fuzz
