#pragma once
// The analytics catalogue. Each operation names one event and hands it first to the social
// SDK, then to engine analytics; buttons and scene events call them, the game itself never does.
//
// Why so:
// - A social event goes out only while the SDK says it is initialised; one sent before that is
//   lost (no queue, no retry), as with the real SDK.
// - Engine events stay out of the editor's numbers, except the rewarded-ad one, which goes under
//   its own editor name so ad tests in the editor still show up.
// - The tutorial-started event and each scene-join placement go out once per installation: the
//   keys live in the settings store and are written before the operation returns.
// - One catalogue for the whole run: the first keeps its object across scene loads, a later one
//   (from a scene loaded again) removes its own object, and both ask the SDK to initialise.
// A missing back-end or settings store is a scene fault, raised before anything is sent; a store
// that fails throws std::runtime_error up to the caller, which reports it.
#include <string>

#include "analytics/analytics_values.h"
#include "platform/core/component.h"

namespace sc {

class EngineAnalytics;
class Registry;
class Scene;
class SettingsStore;
class SocialSdk;

class AnalyticEvents : public Component {
 public:
  static void Register(Registry& r);
  // The live catalogue; null before the first one wakes.
  static Ref<AnalyticEvents> Instance(const Scene& scene);

  void Awake() override;

  // ---- Sending by name
  // Social send with a dictionary; nothing without one.
  void TrackEvent(const std::string& eventName, const AnalyticsParams* eventParam);
  void AnalyticCustomEvent(const std::string& eventName, const AnalyticsParams* eventParam);
  void AnalyticSimpleEvent(const std::string& eventName);

  // ---- Cloud analytics: not connected to any service
  void CloudLogEvent(const std::string& Event);
  void CloudLogEvent(const std::string& Event1, const std::string& Event2,
                     const std::string& Event3);
  void CloudLogEvent(const std::string& Event1, const std::string& Event2, int Event3);
  Routine InitializeRemoteConfig();

  // ---- The catalogue
  void LogApp_LaunchEvent();
  void LogApp_InstallEvent();
  void LogAd_interstitial_shownEvent();
  void LogAd_Banner_shownEvent(const OptionalText& placement);
  void LogAd_rewarded_shownEvent(const OptionalText& placement);
  void LogAd_rewarded_building_gems_shownEvent(const OptionalText& placement);
  void LogRewarded_20thEvent();
  void LogRewarded_30thEvent();
  void LogRewarded_10th_first_48hEvent();
  void LogRewarded_15th_first_72hEvent();
  void Log_timed_bonus_getEvent(const OptionalText& placement);
  void Log_superBonus_getEvent(const OptionalText& placement);
  void Log_speedBonus_getEvent(const OptionalText& placement);
  void Log_goldenBonus_getEvent(const OptionalText& placement);
  void Log_vip_rewardEvent(const OptionalText& placement);
  void LogBonus_displayedEvent(const OptionalText& bonusName);
  void Log_TapPlay_getEvent(const OptionalText& placement);
  void Log_NetCheck_getEvent(const OptionalText& placement);
  void Log_dailReward_getEvent(const OptionalText& placement);
  void Log_VipSubscription_getEvent(const OptionalText& placement);
  void Log_LimitedOffer_getEvent(const OptionalText& placement);
  void Log_Tutorial_Started_getEvent(const OptionalText& placement);
  void Log_Tutorial_Completed_getEvent(const OptionalText& placement);
  void Log_world_join_getEvent(const OptionalText& placement);
  void Log_Manager_hire(const OptionalText& placement);
  void Log_intro_getEvent(const OptionalText& placement);
  void Log_shopOpen_shownEvent();
  void Log_Upgrade_pressedEvent(const OptionalText& placement);
  void Log_LayersComplete_Event(const OptionalText& placement);
  void Log_BuildingComplete_Event(const OptionalText& placement);
  void Log_BuildChunk_Complete_Event(const OptionalText& placement);
  void LogLevel_achievedEvent(int level);
  void Log_prestige_getEvent(const OptionalText& placement);
  void Log_permanent_revenue_getEvent(const OptionalText& placement);
  void Log_levelUpRewarded_getEvent(const OptionalText& placement);
  void Log_instantCash_getEvent(const OptionalText& placement);
  void Log_shopBoosters_getEvent(const OptionalText& placement);

 private:
  // The services the caller lent the scene; each is a scene fault when missing.
  SocialSdk& social() const;
  EngineAnalytics& engine() const;
  SettingsStore& store() const;
  bool inEditor() const;

  // Social send: dictionaries go through TrackEvent; `params` null sends none.
  void SocialSend(const std::string& name, const AnalyticsParams* params);
  // Engine send, dropped in the editor; `params` null sends none.
  void EngineSend(const std::string& name, const AnalyticsParams* params);
  // Both sends, social first, after checking that both back-ends are there.
  void Send(const std::string& socialName, const AnalyticsParams* socialParams,
            const std::string& engineName, const AnalyticsParams* engineParams);

  static Routine WaitForCloud(Ref<AnalyticEvents> self);

  bool _isCloudInitialized = false;
};

}  // namespace sc
