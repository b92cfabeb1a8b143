// Faults in the trace: a scene limit broken at run time is one line per place however often it
// is broken, the run goes on, and only --strict turns it into a failed run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "game_types.h"

namespace sc::test {
namespace {

// Two tweeners with no `canes`: each faults at its Start, and Box again in ScaleUpDown, which
// still starts its swell before it meets the missing reference.
constexpr const char* kScene = R"({"objects": [
  {"name": "Box", "components": [{"type": "ObjectTweener", "scaleVal": 2, "time": 1,
                                    "easeType": "Linear"}]},
  {"name": "Crate", "components": [{"type": "ObjectTweener", "time": 0.1}]}]})";

constexpr const char* kScript = R"({"dt": 0.1, "duration": 1, "steps": [
  {"at": 0.2, "call": "Box:ObjectTweener.ScaleUpDown"},
  {"at": 0.5, "expect": "Box.localScale.x", "near": 1.3, "tolerance": 0.001},
  {"at": 0.6, "expectTrace": {"fault": "reference is not set", "object": "Box"}, "count": 1}]})";

TEST(FaultLines, OncePerPlaceAndTheRunGoesOn) {
  struct Row {
    const char* name;
    bool strict;
    int status;
  } rows[] = {{"a fault is reported, the run passes", false, 0},
              {"with --strict the same run fails", true, 1}};
  for (const Row& row : rows) {
    FileFolder folder;
    RunOptions options;
    options.strict = row.strict;
    RunResult r = RunInProcess(GameRegistry(), folder, kScene, kScript, options);
    EXPECT_EQ(r.status, row.status) << row.name << "\n" << r.messages;
    std::vector<std::string> faults;
    for (const std::string& line : r.trace) {
      if (line.find(",\"fault\":") != std::string::npos) faults.push_back(line);
    }
    EXPECT_EQ(
        faults,
        (std::vector<std::string>{
            R"({"t":0.1,"frame":1,"fault":"reference is not set","object":"Box","component":"ObjectTweener","field":"canes"})",
            R"({"t":0.1,"frame":1,"fault":"reference is not set","object":"Crate","component":"ObjectTweener","field":"canes"})"}))
        << row.name << "\n"
        << r.TraceText();
    EXPECT_TRUE(
        r.HasLine(R"({"summary":{"frames":10,"gameTime":1,"faults":2,"expectationsFailed":0}})"))
        << r.TraceText();
    EXPECT_NE(r.messages.find("fault at 0.1 s: Box:ObjectTweener.canes: reference is not set"),
              std::string::npos)
        << r.messages;
  }
}

}  // namespace
}  // namespace sc::test
