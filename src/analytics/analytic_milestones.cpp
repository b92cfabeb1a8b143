// The milestone events: the two that go out once per installation, remembered in the settings
// store, and the level event with its extra social events for the levels the ad team watches.
#include <string>

#include "analytics/analytic_events.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/analytics_backends.h"
#include "platform/services/settings.h"

namespace sc {

namespace {

const std::string kTutorialStartedKey = "TutorialStarted";
const std::string kSceneJoinKeyPrefix = "log_scene_join_getEvent";

}  // namespace

void AnalyticEvents::Log_Tutorial_Started_getEvent(const OptionalText& placement) {
  SettingsStore& settings = store();
  if (settings.GetInt(kTutorialStartedKey) != 0) return;
  const AnalyticsParams p = PlacementParams(placement);
  Send("log_tutorial_started", &p, "log_tutorial_started", nullptr);
  // Written in the editor too, so a designer's test run counts as the one start.
  settings.SetInt(kTutorialStartedKey, 1);
}

void AnalyticEvents::Log_world_join_getEvent(const OptionalText& placement) {
  SettingsStore& settings = store();
  const std::string key = kSceneJoinKeyPrefix + placement.orEmpty();
  if (settings.GetInt(key) != 0) return;
  const AnalyticsParams p = PlacementParams(placement);
  Send("log_scene_join_getEvent", &p, "log_scene_join_getEvent", &p);
  settings.SetInt(key, 1);
  scene().log().Debug("log_scene_join_getEvent    " + placement.orEmpty());
}

void AnalyticEvents::LogLevel_achievedEvent(int level) {
  SocialSdk& sdk = social();
  engine();
  const AnalyticsParams p{{"level", static_cast<int64_t>(level)}};
  SocialSend("level_achieved", &p);
  scene().log().Debug("level_achieved " + std::to_string(level));
  if (level == 10 || level == 15) {
    // Social only: the engine dashboards read the level from "level_achieved".
    const std::string milestone = "level_" + std::to_string(level) + "_achieved";
    if (sdk.IsInitialized()) sdk.LogAppEvent(milestone, nullptr);
  }
  EngineSend("level_achieved", &p);
}

}  // namespace sc
