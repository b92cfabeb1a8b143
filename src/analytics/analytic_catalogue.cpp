// The catalogue's events: names exactly as the dashboards know them, trailing spaces included,
// and where the two back-ends know an event by different names each gets its own.
#include <string>

#include "analytics/analytic_events.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/analytics_backends.h"

namespace sc {

void AnalyticEvents::LogApp_LaunchEvent() {
  Send("app_launch", nullptr, "app_launch", nullptr);
}

void AnalyticEvents::LogApp_InstallEvent() {
  Send("app_install", nullptr, "app_install", nullptr);
}

// The placement is fixed here, so the caller passes nothing and both back-ends are told level_up.
void AnalyticEvents::LogAd_interstitial_shownEvent() {
  const AnalyticsParams p{{"placement", std::string("level_up")}};
  // The dictionary is a local passed by address: a back-end that keeps the pointer after Send
  // returns would hold a dangling one. The same goes for every event below that passes &p.
  Send("ad_interstitial_shown", &p, "ad_interstitial_shown", &p);
}

// Goes through SocialSend instead of Send, so engine analytics never hears of this event and need
// not be present for it to work.
void AnalyticEvents::LogAd_Banner_shownEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  SocialSend("ad_banner_shown", &p);
}

void AnalyticEvents::LogAd_rewarded_shownEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  // In the editor EngineSend drops the engine half of this call, and the direct CustomEvent call
  // further down, which bypasses EngineSend, takes its place. Engine analytics therefore gets one
  // event per call either way: ad_rewarded_shown outside the editor, ad_rewarded_shown_Editor
  // inside it.
  Send("ad_rewarded_shown", &p, "ad_rewarded_shown", &p);
  // Ad tests in the editor still count, under their own name.
  if (inEditor()) engine().CustomEvent("ad_rewarded_shown_Editor", &p);
}

void AnalyticEvents::LogAd_rewarded_building_gems_shownEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  Send("building_gems", &p, "building_gems", &p);
}

// No count is kept here and nothing is remembered: a second call sends the event again, so the
// caller must judge when the milestone is reached. The three milestone events that follow work the
// same way.
void AnalyticEvents::LogRewarded_20thEvent() {
  Send("20th_rewarded", nullptr, "20th_rewarded", nullptr);
}

void AnalyticEvents::LogRewarded_30thEvent() {
  Send("30th_rewarded", nullptr, "30th_rewarded", nullptr);
}

void AnalyticEvents::LogRewarded_10th_first_48hEvent() {
  Send("10th_rv_first_48h", nullptr, "10th_rv_first_48h", nullptr);
}

void AnalyticEvents::LogRewarded_15th_first_72hEvent() {
  Send("15th_rv_first_72h", nullptr, "15th_rv_first_72h", nullptr);
}

void AnalyticEvents::Log_timed_bonus_getEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  // The last argument is null, so the placement goes to the social SDK alone and engine analytics
  // receives the bare name. The bonus events below reach this method too, so its totals include
  // theirs.
  Send("tog_timed_bonus_getEvent", &p, "tog_timed_bonus_getEvent", nullptr);
}

// Every bonus also counts as a timed bonus, with no placement of its own.
void AnalyticEvents::Log_superBonus_getEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  // Sent before the timed bonus, so the specific event comes first on both back-ends. Outside the
  // editor, with the SDK initialised, one super bonus makes four sends: bonus_super_getEvent to
  // each back-end, then tog_timed_bonus_getEvent to each.
  Send("bonus_super_getEvent", &p, "bonus_super_getEvent", nullptr);
  Log_timed_bonus_getEvent("");
}

void AnalyticEvents::Log_speedBonus_getEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  Send("bonus_speed_getEvent", &p, "bonus_speed_getEvent", nullptr);
  // The caller's placement stays with bonus_speed_getEvent and is not passed on to the timed
  // bonus.
  Log_timed_bonus_getEvent("");
}

void AnalyticEvents::Log_goldenBonus_getEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  Send("bonus_golden_getEvent", &p, "bonus_golden_getEvent", nullptr);
  Log_timed_bonus_getEvent("");
}

void AnalyticEvents::Log_vip_rewardEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  // The two names differ by more than spacing: the social SDK gets Log_vip_reward_get and engine
  // analytics gets Log_vip_rewardEvent. Making them match would split the history of one of them.
  Send("Log_vip_reward_get", &p, "Log_vip_rewardEvent", nullptr);
}

void AnalyticEvents::LogBonus_displayedEvent(const OptionalText& bonusName) {
  // Built in place instead of through PlacementParams because the key is "bonus"; the entry is
  // there whatever bonusName holds.
  const AnalyticsParams p{{"bonus", bonusName.ToValue()}};
  Send("bonus_displayed", &p, "bonus_displayed", &p);
}

void AnalyticEvents::Log_TapPlay_getEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  // The event name does not follow the method name: search the dashboards for log_tap_ground, not
  // for TapPlay.
  Send("log_tap_ground", &p, "log_tap_ground", nullptr);
}

void AnalyticEvents::Log_NetCheck_getEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  // Both back-ends know this one simply as Internet, and both get the placement.
  Send("Internet", &p, "Internet", &p);
}

void AnalyticEvents::Log_dailReward_getEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  Send("log_dailReward_getEvent", &p, "log_dailReward_getEvent", &p);
}

void AnalyticEvents::Log_VipSubscription_getEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  Send("log_vipSubscription_getEvent", &p, "log_vipSubscription_getEvent", nullptr);
}

void AnalyticEvents::Log_LimitedOffer_getEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  Send("log_limitedOffer_getEvent", &p, "log_limitedOffer_getEvent", nullptr);
}

void AnalyticEvents::Log_Tutorial_Completed_getEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  Send("log_tutorial_completed", &p, "log_tutorial_completed", nullptr);
}

void AnalyticEvents::Log_Manager_hire(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  Send("Log_Manager_hire", &p, "Log_Manager_hire", nullptr);
  // Reached only if Send did not throw, so a missing back-end leaves no such line. The line does
  // not prove delivery, though: it is also written when the SDK is not yet initialised or the
  // editor drops the engine half.
  scene().log().Debug("Log_Manager_hire " + placement.orEmpty());
}

void AnalyticEvents::Log_intro_getEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  Send("log_intro_with", &p, "log_intro_with", nullptr);
  scene().log().Debug("Log_intro_getEvent " + placement.orEmpty());
}

void AnalyticEvents::Log_shopOpen_shownEvent() {
  // Like the interstitial event, this has a fixed placement, here "Opened".
  const AnalyticsParams p{{"placement", std::string("Opened")}};
  Send("shop_panel", &p, "shop_panel", &p);
}

void AnalyticEvents::Log_Upgrade_pressedEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  // The social name ends in a space and the engine name does not. Trimming the first would start a
  // new event beside the old one.
  Send("upgrade_pressed ", &p, "upgrade_pressed", &p);
}

void AnalyticEvents::Log_LayersComplete_Event(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  Send("layers_completed_extend", &p, "layers_completed_extend", &p);
}

void AnalyticEvents::Log_BuildingComplete_Event(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  // The trailing underscore is part of the name and nothing is appended to it; the placement
  // travels as a parameter.
  Send("building_complete_", &p, "building_complete_", &p);
}

void AnalyticEvents::Log_BuildChunk_Complete_Event(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  Send("build_chunk_complete_", &p, "build_chunk_complete_", &p);
}

void AnalyticEvents::Log_prestige_getEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  // Again only the social name carries the trailing space; the same dictionary goes to both.
  Send("log_prestige_getEvent ", &p, "log_prestige_getEvent", &p);
}

void AnalyticEvents::Log_permanent_revenue_getEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  Send("log_permanent_revenue_getEvent ", &p, "log_permanent_revenue_getEvent", &p);
}

void AnalyticEvents::Log_levelUpRewarded_getEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  // Two differences between the halves: the social name ends in a space, and only the social side
  // gets the placement.
  Send("level_up_rewarded_getEvent ", &p, "level_up_rewarded_getEvent", nullptr);
}

void AnalyticEvents::Log_instantCash_getEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  Send("instant_cash_getEvent", &p, "instant_cash_getEvent", &p);
}

void AnalyticEvents::Log_shopBoosters_getEvent(const OptionalText& placement) {
  const AnalyticsParams p = PlacementParams(placement);
  Send("shop_booster_getEvent", &p, "shop_booster_getEvent", &p);
}

}  // namespace sc
