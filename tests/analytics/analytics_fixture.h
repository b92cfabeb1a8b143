#pragma once
// A scene with one AnalyticEvents on the recording back-ends, and the back-ends' records as
// readable lines (social "upgrade_pressed " {"placement":"shop"}), so a wrong name, a lost
// trailing space or a dictionary that should not be there shows in the failure message.
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/analytic_events.h"
#include "platform/files/value_context.h"
#include "support/test_world.h"

namespace sc::test {

inline std::string ParamsText(const AnalyticsParams& params) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) {
    if (const auto* s = std::get_if<std::string>(&value))
      out[key] = *s;
    else if (const auto* i = std::get_if<int64_t>(&value))
      out[key] = *i;
    else
      out[key] = nullptr;
  }
  return out.dump();
}

inline std::string RecordLine(AnalyticsRecord::Kind kind, const std::string& event,
                              const AnalyticsParams* params) {
  std::string line = kind == AnalyticsRecord::Social ? "social " : "engine ";
  line += "\"" + event + "\"";
  if (params != nullptr) line += " " + ParamsText(*params);
  return line;
}

// The events sent since the last call, in order; the SDK's ready mark is left out.
inline std::vector<std::string> SentLines(AnalyticsRecorder& recorder) {
  std::vector<std::string> out;
  for (const AnalyticsRecord& r : recorder.Take()) {
    if (r.kind == AnalyticsRecord::SdkInitialised) continue;
    out.push_back(RecordLine(r.kind, r.event, r.params ? &*r.params : nullptr));
  }
  return out;
}

struct AnalyticsOptions {
  bool editor = false;
  bool sdkReady = true;  // ready at its first request, or never
  std::string settingsPath = SettingsStore::kMemoryPath;
};

// One world, one AnalyticEvents on "Analytics", loaded.
class AnalyticsWorld {
 public:
  explicit AnalyticsWorld(const AnalyticsOptions& o = {})
      : world(SceneSettings{
            .socialSdkInitDelay = o.sdkReady ? 0.0 : std::numeric_limits<double>::infinity(),
            .isEditor = o.editor}) {
    world.ProvideAnalytics(o.settingsPath);
    events = &world.AddTo<AnalyticEvents>("Analytics");
    world.Begin();
  }

  // Calls an operation through the registry, as a button or a script would.
  void Call(const std::string& op, const std::vector<Json>& args = {}) {
    const OpInfo* info = world.registry.FindOp(events->type(), op);
    ASSERT_NE(info, nullptr) << op << " is not registered";
    RuntimeValueContext ctx(*world.scene);
    info->call(*events, args.data(), args.size(), ctx);
  }
  std::vector<std::string> Sent() { return SentLines(*world.analytics); }
  std::vector<std::string> Log() { return world.scene->log().Take(); }
  int Stored(const std::string& key) { return world.settingsStore->GetInt(key); }

  TestWorld world;
  AnalyticEvents* events = nullptr;
};

}  // namespace sc::test
