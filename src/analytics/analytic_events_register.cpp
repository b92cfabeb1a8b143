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
      .Params({"eventName", "eventParam"})
      .OpFn("AnalyticCustomEvent",
            [](Self& a, std::string name, OptionalParams params) {
              a.AnalyticCustomEvent(name, params.get());
            })
      .Params({"eventName", "eventParam"})
      .Op("AnalyticSimpleEvent", &Self::AnalyticSimpleEvent)
      .Params({"eventName"})
      .Op("CloudLogEvent", static_cast<void (Self::*)(const std::string&)>(&Self::CloudLogEvent))
      .Params({"Event"})
      .Op("CloudLogEvent",
          static_cast<void (Self::*)(const std::string&, const std::string&, const std::string&)>(
              &Self::CloudLogEvent))
      .Params({"Event1", "Event2", "Event3"})
      .Op("CloudLogEvent", static_cast<void (Self::*)(const std::string&, const std::string&, int)>(
                               &Self::CloudLogEvent))
      .Params({"Event1", "Event2", "Event3"})
      .OpFn("InitializeRemoteConfig",
            [](Self& a) { a.StartCoroutine(a.InitializeRemoteConfig()); });
}

void RegisterCatalogue(TypeBuilder<Self>& t) {
  t.Op("LogApp_LaunchEvent", &Self::LogApp_LaunchEvent)
      .Op("LogApp_InstallEvent", &Self::LogApp_InstallEvent)
      .Op("LogAd_interstitial_shownEvent", &Self::LogAd_interstitial_shownEvent)
      .Op("LogAd_Banner_shownEvent", &Self::LogAd_Banner_shownEvent)
      .Params({"placement"})
      .Op("LogAd_rewarded_shownEvent", &Self::LogAd_rewarded_shownEvent)
      .Params({"placement"})
      .Op("LogAd_rewarded_building_gems_shownEvent", &Self::LogAd_rewarded_building_gems_shownEvent)
      .Params({"placement"})
      .Op("LogRewarded_20thEvent", &Self::LogRewarded_20thEvent)
      .Op("LogRewarded_30thEvent", &Self::LogRewarded_30thEvent)
      .Op("LogRewarded_10th_first_48hEvent", &Self::LogRewarded_10th_first_48hEvent)
      .Op("LogRewarded_15th_first_72hEvent", &Self::LogRewarded_15th_first_72hEvent)
      .Op("Log_timed_bonus_getEvent", &Self::Log_timed_bonus_getEvent)
      .Params({"placement"})
      .Op("Log_superBonus_getEvent", &Self::Log_superBonus_getEvent)
      .Params({"placement"})
      .Op("Log_speedBonus_getEvent", &Self::Log_speedBonus_getEvent)
      .Params({"placement"})
      .Op("Log_goldenBonus_getEvent", &Self::Log_goldenBonus_getEvent)
      .Params({"placement"})
      .Op("Log_vip_rewardEvent", &Self::Log_vip_rewardEvent)
      .Params({"placement"})
      .Op("LogBonus_displayedEvent", &Self::LogBonus_displayedEvent)
      .Params({"bonusName"})
      .Op("Log_TapPlay_getEvent", &Self::Log_TapPlay_getEvent)
      .Params({"placement"})
      .Op("Log_NetCheck_getEvent", &Self::Log_NetCheck_getEvent)
      .Params({"placement"})
      .Op("Log_dailReward_getEvent", &Self::Log_dailReward_getEvent)
      .Params({"placement"})
      .Op("Log_VipSubscription_getEvent", &Self::Log_VipSubscription_getEvent)
      .Params({"placement"})
      .Op("Log_LimitedOffer_getEvent", &Self::Log_LimitedOffer_getEvent)
      .Params({"placement"})
      .Op("Log_Tutorial_Started_getEvent", &Self::Log_Tutorial_Started_getEvent)
      .Params({"placement"})
      .Op("Log_Tutorial_Completed_getEvent", &Self::Log_Tutorial_Completed_getEvent)
      .Params({"placement"})
      .Op("Log_world_join_getEvent", &Self::Log_world_join_getEvent)
      .Params({"placement"})
      .Op("Log_Manager_hire", &Self::Log_Manager_hire)
      .Params({"placement"})
      .Op("Log_intro_getEvent", &Self::Log_intro_getEvent)
      .Params({"placement"})
      .Op("Log_shopOpen_shownEvent", &Self::Log_shopOpen_shownEvent)
      .Op("Log_Upgrade_pressedEvent", &Self::Log_Upgrade_pressedEvent)
      .Params({"placement"})
      .Op("Log_LayersComplete_Event", &Self::Log_LayersComplete_Event)
      .Params({"placement"})
      .Op("Log_BuildingComplete_Event", &Self::Log_BuildingComplete_Event)
      .Params({"placement"})
      .Op("Log_BuildChunk_Complete_Event", &Self::Log_BuildChunk_Complete_Event)
      .Params({"placement"})
      .Op("LogLevel_achievedEvent", &Self::LogLevel_achievedEvent)
      .Params({"level"})
      .Op("Log_prestige_getEvent", &Self::Log_prestige_getEvent)
      .Params({"placement"})
      .Op("Log_permanent_revenue_getEvent", &Self::Log_permanent_revenue_getEvent)
      .Params({"placement"})
      .Op("Log_levelUpRewarded_getEvent", &Self::Log_levelUpRewarded_getEvent)
      .Params({"placement"})
      .Op("Log_instantCash_getEvent", &Self::Log_instantCash_getEvent)
      .Params({"placement"})
      .Op("Log_shopBoosters_getEvent", &Self::Log_shopBoosters_getEvent)
      .Params({"placement"});
}

}  // namespace

void AnalyticEvents::Register(Registry& r) {
  auto t = r.Component<AnalyticEvents>("AnalyticEvents")
               .Describe(
                   "The analytics catalogue: sends named events to engine analytics and the social "
                   "SDK, some only once.");
  t.Computed("_instance", {ValueKind::Reference}, &InstancePath)
      .Private("_isCloudInitialized", &AnalyticEvents::_isCloudInitialized)
      .Computed("Instance", {ValueKind::Reference}, &InstancePath);
  RegisterOwnOperations(t);
  RegisterCatalogue(t);
}

}  // namespace sc
