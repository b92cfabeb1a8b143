// Every operation is registered, so a designer can wire any of them to a button or a scene
// event, and a script can call the ones that take several arguments.
#include <functional>
#include <string>

#include "analytics/analytic_events.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"

namespace sc {

namespace {

using Self = AnalyticEvents;

// Computes the value behind both _instance and Instance. It looks up the scene's live catalogue
// and does not describe the component being read: a second catalogue, read before its object is
// gone, reports the first one's path and not its own. The argument a serves only to reach the
// scene. With no live catalogue the result is JSON null, so readers must accept null as well as a
// path.
Json InstancePath(const Self& a, ReadContext& ctx) {
  Ref<Self> live = Self::Instance(a.scene());
  return live ? ctx.PathOf(live.handle(), SlotTable::Kind::Component) : Json(nullptr);
}

// Registers the operations that are not tied to one named event: the sends where the caller
// supplies the name, the cloud calls and the remote configuration wait. This is a free function,
// so it can name only public members of the class; anything private has to be registered inside
// Register itself. Params and Doc apply to the operation just before them in the chain, so a new
// entry must bring its own along and not be slipped in between an Op and its Params.
void RegisterOwnOperations(TypeBuilder<Self>& t) {
  // OpFn with a lambda is used where the method's signature does not suit the registry directly.
  // Here params arrives as an OptionalParams value and the method wants a pointer; the lambda owns
  // that value, so the pointer from get() stays valid for the length of the call and no longer. A
  // null pointer is treated differently by the two sends: TrackEvent sends nothing, while
  // AnalyticCustomEvent still sends the name. CloudLogEvent has three overloads, so each
  // static_cast picks one, since the bare member address would be ambiguous.
  // InitializeRemoteConfig only returns a Routine, so its lambda hands that to StartCoroutine to
  // make it run.
  t.OpFn("TrackEvent",
         [](Self& a, std::string name, OptionalParams params) { a.TrackEvent(name, params.get()); })
      .Params({"eventName", "eventParam"})
      .Doc(
          "Sends eventName with the eventParam dictionary to the social SDK; without a dictionary "
          "nothing goes.")
      .OpFn("AnalyticCustomEvent",
            [](Self& a, std::string name, OptionalParams params) {
              // Unlike TrackEvent, this reaches engine analytics only, and the social SDK is
              // neither used nor required.
              a.AnalyticCustomEvent(name, params.get());
            })
      .Params({"eventName", "eventParam"})
      .Doc(
          "Sends eventName, with eventParam if given, to engine analytics (dropped in the editor).")
      .Op("AnalyticSimpleEvent", &Self::AnalyticSimpleEvent)
      .Params({"eventName"})
      .Doc("Sends eventName with no parameters to engine analytics (dropped in the editor).")
      .Op("CloudLogEvent", static_cast<void (Self::*)(const std::string&)>(&Self::CloudLogEvent))
      .Params({"Event"})
      .Doc("Does nothing: cloud analytics are not connected (kept so wired calls still resolve).")
      .Op("CloudLogEvent",
          static_cast<void (Self::*)(const std::string&, const std::string&, const std::string&)>(
              &Self::CloudLogEvent))
      .Params({"Event1", "Event2", "Event3"})
      .Doc("Does nothing: cloud analytics are not connected.")
      .Op("CloudLogEvent", static_cast<void (Self::*)(const std::string&, const std::string&, int)>(
                               &Self::CloudLogEvent))
      .Params({"Event1", "Event2", "Event3"})
      .Doc("Does nothing: cloud analytics are not connected.")
      .OpFn("InitializeRemoteConfig", [](Self& a) { a.StartCoroutine(a.InitializeRemoteConfig()); })
      .Doc(
          "Starts a routine that checks _isCloudInitialized every 0.1 s, logging it, until it is "
          "set.");
}

// Registers the named events, one entry per catalogue method. The work is all in the methods; this
// table only makes them callable by name. An event added to the class but not listed here can
// still be called from C++, but cannot be found through the registry. The fuzz dictionary is also
// built from these entries, so a new operation appears there with no further change.
void RegisterCatalogue(TypeBuilder<Self>& t) {
  // The first string is the operation's name as scenes and scripts hold it, and it matches the
  // method name; the name sent to the back-ends is a separate thing that appears only in the
  // method and in the Doc text. Log_TapPlay_getEvent, for example, sends log_tap_ground. Renaming
  // an operation therefore breaks saved wiring but leaves the dashboards alone, while changing a
  // sent name does the reverse and needs the Doc text changed with it. Params gives the argument
  // names in order, and events without arguments have none. LogLevel_achievedEvent is the one
  // entry here that takes a number; the others with an argument take optional text.
  t.Op("LogApp_LaunchEvent", &Self::LogApp_LaunchEvent)
      .Doc("Sends \"app_launch\" to the social SDK and engine analytics.")
      .Op("LogApp_InstallEvent", &Self::LogApp_InstallEvent)
      .Doc("Sends \"app_install\" to the social SDK and engine analytics.")
      .Op("LogAd_interstitial_shownEvent", &Self::LogAd_interstitial_shownEvent)
      .Doc("Sends \"ad_interstitial_shown\" to the social SDK and engine analytics.")
      .Op("LogAd_Banner_shownEvent", &Self::LogAd_Banner_shownEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"ad_banner_shown\" to the social SDK, with the placement given (none for an "
          "empty one).")
      .Op("LogAd_rewarded_shownEvent", &Self::LogAd_rewarded_shownEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"ad_rewarded_shown\" to the social SDK and engine analytics, with the placement "
          "given (none for an empty one).")
      .Op("LogAd_rewarded_building_gems_shownEvent", &Self::LogAd_rewarded_building_gems_shownEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"building_gems\" to the social SDK and engine analytics, with the placement "
          "given (none for an empty one).")
      .Op("LogRewarded_20thEvent", &Self::LogRewarded_20thEvent)
      .Doc("Sends \"20th_rewarded\" to the social SDK and engine analytics.")
      .Op("LogRewarded_30thEvent", &Self::LogRewarded_30thEvent)
      .Doc("Sends \"30th_rewarded\" to the social SDK and engine analytics.")
      .Op("LogRewarded_10th_first_48hEvent", &Self::LogRewarded_10th_first_48hEvent)
      .Doc("Sends \"10th_rv_first_48h\" to the social SDK and engine analytics.")
      .Op("LogRewarded_15th_first_72hEvent", &Self::LogRewarded_15th_first_72hEvent)
      .Doc("Sends \"15th_rv_first_72h\" to the social SDK and engine analytics.")
      .Op("Log_timed_bonus_getEvent", &Self::Log_timed_bonus_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"tog_timed_bonus_getEvent\" to the social SDK and engine analytics, with the "
          "placement given (none for an empty one).")
      .Op("Log_superBonus_getEvent", &Self::Log_superBonus_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"bonus_super_getEvent\" to the social SDK and engine analytics, with the "
          "placement given (none for an empty one). It counts as a timed bonus too.")
      .Op("Log_speedBonus_getEvent", &Self::Log_speedBonus_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"bonus_speed_getEvent\" to the social SDK and engine analytics, with the "
          "placement given (none for an empty one). It counts as a timed bonus too.")
      .Op("Log_goldenBonus_getEvent", &Self::Log_goldenBonus_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"bonus_golden_getEvent\" to the social SDK and engine analytics, with the "
          "placement given (none for an empty one). It counts as a timed bonus too.")
      .Op("Log_vip_rewardEvent", &Self::Log_vip_rewardEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"Log_vip_reward_get\" to the social SDK and \"Log_vip_rewardEvent\" to engine "
          "analytics, with the placement given (none for an empty one).")
      .Op("LogBonus_displayedEvent", &Self::LogBonus_displayedEvent)
      .Params({"bonusName"})
      .Doc("Sends \"bonus_displayed\" to the social SDK and engine analytics, with the bonus name.")
      .Op("Log_TapPlay_getEvent", &Self::Log_TapPlay_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"log_tap_ground\" to the social SDK and engine analytics, with the placement "
          "given (none for an empty one).")
      .Op("Log_NetCheck_getEvent", &Self::Log_NetCheck_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"Internet\" to the social SDK and engine analytics, with the placement given "
          "(none for an empty one).")
      .Op("Log_dailReward_getEvent", &Self::Log_dailReward_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"log_dailReward_getEvent\" to the social SDK and engine analytics, with the "
          "placement given (none for an empty one).")
      .Op("Log_VipSubscription_getEvent", &Self::Log_VipSubscription_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"log_vipSubscription_getEvent\" to the social SDK and engine analytics, with the "
          "placement given (none for an empty one).")
      .Op("Log_LimitedOffer_getEvent", &Self::Log_LimitedOffer_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"log_limitedOffer_getEvent\" to the social SDK and engine analytics, with the "
          "placement given (none for an empty one).")
      .Op("Log_Tutorial_Started_getEvent", &Self::Log_Tutorial_Started_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"log_tutorial_started\" to the social SDK (with the placement given) and to "
          "engine analytics, once per installation: the settings store key TutorialStarted "
          "remembers it.")
      .Op("Log_Tutorial_Completed_getEvent", &Self::Log_Tutorial_Completed_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"log_tutorial_completed\" to the social SDK and engine analytics, with the "
          "placement given (none for an empty one).")
      .Op("Log_world_join_getEvent", &Self::Log_world_join_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"log_scene_join_getEvent\" with the placement given to both back-ends, once per "
          "placement per installation (remembered in the settings store).")
      .Op("Log_Manager_hire", &Self::Log_Manager_hire)
      .Params({"placement"})
      .Doc(
          "Sends \"Log_Manager_hire\" to the social SDK and engine analytics, with the placement "
          "given (none for an empty one).")
      .Op("Log_intro_getEvent", &Self::Log_intro_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"log_intro_with\" to the social SDK and engine analytics, with the placement "
          "given (none for an empty one).")
      .Op("Log_shopOpen_shownEvent", &Self::Log_shopOpen_shownEvent)
      .Doc("Sends \"shop_panel\" to the social SDK and engine analytics.")
      .Op("Log_Upgrade_pressedEvent", &Self::Log_Upgrade_pressedEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"upgrade_pressed \" to the social SDK and \"upgrade_pressed\" to engine "
          "analytics, with the placement given (none for an empty one).")
      .Op("Log_LayersComplete_Event", &Self::Log_LayersComplete_Event)
      .Params({"placement"})
      .Doc(
          "Sends \"layers_completed_extend\" to the social SDK and engine analytics, with the "
          "placement given (none for an empty one).")
      .Op("Log_BuildingComplete_Event", &Self::Log_BuildingComplete_Event)
      .Params({"placement"})
      .Doc(
          "Sends \"building_complete_\" to the social SDK and engine analytics, with the placement "
          "given (none for an empty one).")
      .Op("Log_BuildChunk_Complete_Event", &Self::Log_BuildChunk_Complete_Event)
      .Params({"placement"})
      .Doc(
          "Sends \"build_chunk_complete_\" to the social SDK and engine analytics, with the "
          "placement given (none for an empty one).")
      .Op("LogLevel_achievedEvent", &Self::LogLevel_achievedEvent)
      .Params({"level"})
      .Doc(
          "Sends \"level_achieved\" with the level to the social SDK and engine analytics; levels "
          "10 and 15 also send \"level_10_achieved\" or \"level_15_achieved\" to the social SDK.")
      .Op("Log_prestige_getEvent", &Self::Log_prestige_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"log_prestige_getEvent \" to the social SDK and \"log_prestige_getEvent\" to "
          "engine analytics, with the placement given (none for an empty one).")
      .Op("Log_permanent_revenue_getEvent", &Self::Log_permanent_revenue_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"log_permanent_revenue_getEvent \" to the social SDK and "
          "\"log_permanent_revenue_getEvent\" to engine analytics, with the placement given (none "
          "for an empty one).")
      .Op("Log_levelUpRewarded_getEvent", &Self::Log_levelUpRewarded_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"level_up_rewarded_getEvent \" to the social SDK and "
          "\"level_up_rewarded_getEvent\" to engine analytics, with the placement given (none for "
          "an empty one).")
      .Op("Log_instantCash_getEvent", &Self::Log_instantCash_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"instant_cash_getEvent\" to the social SDK and engine analytics, with the "
          "placement given (none for an empty one).")
      .Op("Log_shopBoosters_getEvent", &Self::Log_shopBoosters_getEvent)
      .Params({"placement"})
      .Doc(
          "Sends \"shop_booster_getEvent\" to the social SDK and engine analytics, with the "
          "placement given (none for an empty one).");
}

}  // namespace

// Describes the whole type to the registry: first its readable state, then the general operations,
// then the named events. It is a static member and not a free function, which gives it access to
// the private field _isCloudInitialized. It only describes the type: no catalogue is created and
// no back-end is touched, so it can run before there is a scene.
void AnalyticEvents::Register(Registry& r) {
  // The string is the type name under which the component is known to the registry, and the fuzz
  // dictionary lists it too. It is separate from the C++ class name, so renaming the class must
  // not change it.
  auto t = r.Component<AnalyticEvents>("AnalyticEvents")
               .Describe(
                   "The analytics catalogue: sends named events to engine analytics and the social "
                   "SDK, some only once.")
               .NeedsNothing();
  // Both instance entries use the same InstancePath function, so they cannot disagree. They are
  // computed on each read and have no field behind them, which keeps them right when the live
  // catalogue changes. The private flag is different: it is bound to the actual member, the same
  // one WaitForCloud tests every 0.1 s. Once it becomes true, a waiting routine ends at its next
  // check, so at most about a tenth of a second of game waiting later.
  t.Computed("_instance", {ValueKind::Reference}, &InstancePath)
      .Doc(
          "The live catalogue's path (the first one woken keeps its object across scene loads); "
          "null before any wakes.")
      .Private("_isCloudInitialized", &AnalyticEvents::_isCloudInitialized)
      .Doc(
          "Whether cloud analytics are ready; nothing in the game sets it, so the wait "
          "InitializeRemoteConfig starts goes on.")
      .Computed("Instance", {ValueKind::Reference}, &InstancePath)
      .Doc("The same as _instance: the path of the live catalogue.");
  // The builder is passed by reference, so both helpers add to the same type description started
  // above. They must receive t itself and not a fresh builder for the type.
  RegisterOwnOperations(t);
  // Comes last, so the named events follow the general operations in registration order.
  RegisterCatalogue(t);
}

}  // namespace sc
