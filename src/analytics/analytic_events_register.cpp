// Every operation is registered, so a designer can wire any of them to a button or a scene
// event, and a script can call the ones that take several arguments.
#include <functional>
#include <string>

#include "analytics/analytic_events.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace sc {

namespace {

using Self = AnalyticEvents;

Json InstancePath(const Self& a, ReadContext& ctx) {
  Ref<Self> live = Self::Instance(a.scene());
  return live ? ctx.PathOf(live.handle(), SlotTable::Kind::Component) : Json(nullptr);
}

void RegisterOwnOperations(TypeBuilder<Self>& t) {
  t.OpFn("TrackEvent",
         [](Self& a, std::string name, OptionalParams params) { a.TrackEvent(name, params.get()); })
      .OpFn("AnalyticCustomEvent",
            [](Self& a, std::string name, OptionalParams params) {
              a.AnalyticCustomEvent(name, params.get());
            })
      .Op("AnalyticSimpleEvent", &Self::AnalyticSimpleEvent)
      .Op("CloudLogEvent", static_cast<void (Self::*)(const std::string&)>(&Self::CloudLogEvent))
      .Op("CloudLogEvent",
          static_cast<void (Self::*)(const std::string&, const std::string&, const std::string&)>(
              &Self::CloudLogEvent))
      .Op("CloudLogEvent", static_cast<void (Self::*)(const std::string&, const std::string&, int)>(
                               &Self::CloudLogEvent))
      .OpFn("InitializeRemoteConfig",
            [](Self& a) { a.StartCoroutine(a.InitializeRemoteConfig()); });
}

void RegisterCatalogue(TypeBuilder<Self>& t) {
  t.Op("LogApp_LaunchEvent", &Self::LogApp_LaunchEvent)
      .Op("LogApp_InstallEvent", &Self::LogApp_InstallEvent)
      .Op("LogAd_interstitial_shownEvent", &Self::LogAd_interstitial_shownEvent)
      .Op("LogAd_Banner_shownEvent", &Self::LogAd_Banner_shownEvent)
      .Op("LogAd_rewarded_shownEvent", &Self::LogAd_rewarded_shownEvent)
      .Op("LogAd_rewarded_building_gems_shownEvent", &Self::LogAd_rewarded_building_gems_shownEvent)
      .Op("LogRewarded_20thEvent", &Self::LogRewarded_20thEvent)
      .Op("LogRewarded_30thEvent", &Self::LogRewarded_30thEvent)
      .Op("LogRewarded_10th_first_48hEvent", &Self::LogRewarded_10th_first_48hEvent)
      .Op("LogRewarded_15th_first_72hEvent", &Self::LogRewarded_15th_first_72hEvent)
      .Op("Log_timed_bonus_getEvent", &Self::Log_timed_bonus_getEvent)
      .Op("Log_superBonus_getEvent", &Self::Log_superBonus_getEvent)
      .Op("Log_speedBonus_getEvent", &Self::Log_speedBonus_getEvent)
      .Op("Log_goldenBonus_getEvent", &Self::Log_goldenBonus_getEvent)
      .Op("Log_vip_rewardEvent", &Self::Log_vip_rewardEvent)
      .Op("LogBonus_displayedEvent", &Self::LogBonus_displayedEvent)
      .Op("Log_TapPlay_getEvent", &Self::Log_TapPlay_getEvent)
      .Op("Log_NetCheck_getEvent", &Self::Log_NetCheck_getEvent)
      .Op("Log_dailReward_getEvent", &Self::Log_dailReward_getEvent)
      .Op("Log_VipSubscription_getEvent", &Self::Log_VipSubscription_getEvent)
      .Op("Log_LimitedOffer_getEvent", &Self::Log_LimitedOffer_getEvent)
      .Op("Log_Tutorial_Started_getEvent", &Self::Log_Tutorial_Started_getEvent)
      .Op("Log_Tutorial_Completed_getEvent", &Self::Log_Tutorial_Completed_getEvent)
      .Op("Log_world_join_getEvent", &Self::Log_world_join_getEvent)
      .Op("Log_Manager_hire", &Self::Log_Manager_hire)
      .Op("Log_intro_getEvent", &Self::Log_intro_getEvent)
      .Op("Log_shopOpen_shownEvent", &Self::Log_shopOpen_shownEvent)
      .Op("Log_Upgrade_pressedEvent", &Self::Log_Upgrade_pressedEvent)
      .Op("Log_LayersComplete_Event", &Self::Log_LayersComplete_Event)
      .Op("Log_BuildingComplete_Event", &Self::Log_BuildingComplete_Event)
      .Op("Log_BuildChunk_Complete_Event", &Self::Log_BuildChunk_Complete_Event)
      .Op("LogLevel_achievedEvent", &Self::LogLevel_achievedEvent)
      .Op("Log_prestige_getEvent", &Self::Log_prestige_getEvent)
      .Op("Log_permanent_revenue_getEvent", &Self::Log_permanent_revenue_getEvent)
      .Op("Log_levelUpRewarded_getEvent", &Self::Log_levelUpRewarded_getEvent)
      .Op("Log_instantCash_getEvent", &Self::Log_instantCash_getEvent)
      .Op("Log_shopBoosters_getEvent", &Self::Log_shopBoosters_getEvent);
}

}  // namespace

void AnalyticEvents::Register(Registry& r) {
  auto t = r.Component<AnalyticEvents>("AnalyticEvents");
  t.Computed("_instance", &InstancePath)
      .Private("_isCloudInitialized", &AnalyticEvents::_isCloudInitialized)
      .Computed("Instance", &InstancePath);
  RegisterOwnOperations(t);
  RegisterCatalogue(t);
}

}  // namespace sc
