#pragma once
// The bundled farm, broken on purpose and played: variants generated from scenes/farm.json
// itself, so every station added to the farm is in the matrix the next time it runs.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "autopilot/autopilot.h"
#include "platform/core/scene.h"
#include "platform/files/scene_file_text.h"

namespace sc::test {

inline Json FarmJson() {
  std::ifstream in(std::string(SC_SOURCE_DIR) + "/scenes/farm.json");
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

// One component of the farm file, with the JSON path the loader reports and the object path
// scripts use.
struct FarmComponent {
  Json* json;
  std::string jsonPath;    // objects[3].children[0].components[1]
  std::string objectPath;  // Stations/Juice (empty inside templates)
};

// Walks every component of objects and templates in file order.
inline void ForEachComponent(Json& farm, const std::function<void(FarmComponent)>& visit) {
  std::function<void(Json&, const std::string&, const std::string&, bool)> walk =
      [&](Json& list, const std::string& at, const std::string& parent, bool inTemplate) {
        std::map<std::string, int> seen;  // Name[k] for repeated names among siblings
        for (size_t i = 0; i < list.size(); ++i) {
          Json& o = list[i];
          std::string jsonPath = at + "[" + std::to_string(i) + "]";
          std::string name = o.value("name", "");
          int k = seen[name]++;
          std::string own = k > 0 ? name + "[" + std::to_string(k) + "]" : name;
          std::string path = inTemplate ? "" : (parent.empty() ? own : parent + "/" + own);
          if (o.contains("components")) {
            Json& cs = o["components"];
            for (size_t c = 0; c < cs.size(); ++c) {
              visit({&cs[c], jsonPath + ".components[" + std::to_string(c) + "]", path});
            }
          }
          if (o.contains("children")) walk(o["children"], jsonPath + ".children", path, inTemplate);
        }
      };
  if (farm.contains("templates")) walk(farm["templates"], "templates", "", true);
  if (farm.contains("objects")) walk(farm["objects"], "objects", "", false);
}

struct PlayResult {
  int status = -1;
  std::string messages;
  std::vector<std::string> faults;  // the trace's fault lines
  std::string autopilot;            // where the autopilot stood at the end
};

// Plays `scene` for `seconds` with the autopilot, in this process, as `sugarcorn run
// --autopilot` would; a script (empty: none) may call into it meanwhile.
inline PlayResult PlayWithAutopilot(const FileFolder& folder, const std::string& name,
                                    const Json& scene, double seconds,
                                    const std::string& script = "") {
  RunOptions options;
  options.scene = folder.Write(name + ".scene.json", scene.dump());
  if (!script.empty()) options.script = folder.Write(name + ".script.json", script);
  options.trace = folder.Path(name + ".trace.jsonl");
  options.settings = ":memory:";
  options.seconds = seconds;
  std::ostringstream messages;
  PlayResult result;
  {
    Runner runner(GameRegistry(), options, messages);
    Autopilot pilot;
    runner.SetBeforeFrame([&](Scene& s, int64_t) { pilot.BeforeFrame(s); });
    if (runner.Start()) {
      while (!runner.finished()) runner.Advance();
    }
    result.status = runner.Finish();
    result.autopilot = std::string(pilot.PhaseName());
  }
  result.messages = messages.str();
  for (const std::string& line : ReadLines(options.trace)) {
    if (line.find("\"fault\"") != std::string::npos) result.faults.push_back(line);
  }
  return result;
}

}  // namespace sc::test
