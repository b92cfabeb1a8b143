// Every catalogue operation, called through the registry as a button would call it: the exact
// names and dictionaries each back-end receives, in order, inside and outside the editor, with
// the social SDK initialised and not; plus the debug lines and the once-only keys it writes.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics_fixture.h"
#include "platform/files/field_traits.h"

namespace sc::test {
namespace {

using Kind = AnalyticsRecord::Kind;

// The condition under which an event is expected: Social needs the SDK ready, Engine needs a run
// outside the editor, EditorEngine a run inside it. The last two land on the same back-end.
enum class Where { Social, Engine, EditorEngine };

// Without params the event goes out with no dictionary at all, which is not the same as a
// dictionary holding a null: the first prints as the bare name, the second adds
// {"placement":null}.
struct Sent {
  Where where;
  std::string event;
  std::optional<AnalyticsParams> params;
};

Sent S(std::string e, std::optional<AnalyticsParams> p = std::nullopt) {
  return {Where::Social, std::move(e), std::move(p)};
}
Sent E(std::string e, std::optional<AnalyticsParams> p = std::nullopt) {
  return {Where::Engine, std::move(e), std::move(p)};
}
// Recorded as an engine event just like E; only the condition for sending it is reversed.
Sent InEditor(std::string e, std::optional<AnalyticsParams> p = std::nullopt) {
  return {Where::EditorEngine, std::move(e), std::move(p)};
}
// The explicit std::string makes the value hold text, the form that ParamsText prints in quotes.
AnalyticsParams P(const char* placement) {
  return {{"placement", std::string(placement)}};
}
// The key is there but its value is monostate, which ParamsText prints as null. The bonus row
// passes its own key because that operation does not use "placement".
AnalyticsParams Missing(const char* key = "placement") {
  return {{key, std::monostate{}}};
}

// In a row, {} for arg means a call with no argument, while nullptr means a call with one argument
// that is JSON null. A row that leaves out log expects no debug line at all; one that leaves out
// keys just has no key checked.
struct CatalogueCase {
  const char* op;
  std::optional<Json> arg;  // nullopt: the operation takes none
  std::vector<Sent> sent;
  std::vector<std::string> log = {};
  std::vector<std::string> keys = {};  // settings keys that read 1 afterwards
};

// Events in a row stand in the order they must be sent, across both back-ends, because the lists
// are compared whole. The same operation may have several rows, each with another argument. Names
// are compared to the character: the social "upgrade_pressed " ends in a space and its engine twin
// does not.
const std::vector<CatalogueCase>& Cases() {
  // Rows that look alike differ on purpose. Levels 10 and 15 add a social level_10_achieved or
  // level_15_achieved between the two level_achieved events, while 11 and -10 add nothing. A null
  // world join stores its key as the bare event name, and its debug line still ends in the four
  // spaces that would come before the placement.
  static const std::vector<CatalogueCase> cases = {
      {"LogApp_LaunchEvent", {}, {S("app_launch"), E("app_launch")}},
      {"LogApp_InstallEvent", {}, {S("app_install"), E("app_install")}},
      {"LogAd_interstitial_shownEvent",
       {},
       {S("ad_interstitial_shown", P("level_up")), E("ad_interstitial_shown", P("level_up"))}},
      {"LogAd_Banner_shownEvent", "home", {S("ad_banner_shown", P("home"))}},
      {"LogAd_rewarded_shownEvent",
       "shop",
       {S("ad_rewarded_shown", P("shop")), E("ad_rewarded_shown", P("shop")),
        InEditor("ad_rewarded_shown_Editor", P("shop"))}},
      {"LogAd_rewarded_building_gems_shownEvent",
       "tower",
       {S("building_gems", P("tower")), E("building_gems", P("tower"))}},
      {"LogRewarded_20thEvent", {}, {S("20th_rewarded"), E("20th_rewarded")}},
      {"LogRewarded_30thEvent", {}, {S("30th_rewarded"), E("30th_rewarded")}},
      {"LogRewarded_10th_first_48hEvent", {}, {S("10th_rv_first_48h"), E("10th_rv_first_48h")}},
      {"LogRewarded_15th_first_72hEvent", {}, {S("15th_rv_first_72h"), E("15th_rv_first_72h")}},
      {"Log_timed_bonus_getEvent",
       "clock",
       {S("tog_timed_bonus_getEvent", P("clock")), E("tog_timed_bonus_getEvent")}},
      {"Log_superBonus_getEvent",
       "chest",
       {S("bonus_super_getEvent", P("chest")), E("bonus_super_getEvent"),
        S("tog_timed_bonus_getEvent", P("")), E("tog_timed_bonus_getEvent")}},
      {"Log_speedBonus_getEvent",
       "boots",
       {S("bonus_speed_getEvent", P("boots")), E("bonus_speed_getEvent"),
        S("tog_timed_bonus_getEvent", P("")), E("tog_timed_bonus_getEvent")}},
      {"Log_goldenBonus_getEvent",
       "field",
       {S("bonus_golden_getEvent", P("field")), E("bonus_golden_getEvent"),
        S("tog_timed_bonus_getEvent", P("")), E("tog_timed_bonus_getEvent")}},
      {"Log_vip_rewardEvent",
       "crown",
       {S("Log_vip_reward_get", P("crown")), E("Log_vip_rewardEvent")}},
      {"LogBonus_displayedEvent",
       "double",
       {S("bonus_displayed", AnalyticsParams{{"bonus", std::string("double")}}),
        E("bonus_displayed", AnalyticsParams{{"bonus", std::string("double")}})}},
      {"LogBonus_displayedEvent",
       nullptr,
       {S("bonus_displayed", Missing("bonus")), E("bonus_displayed", Missing("bonus"))}},
      {"Log_TapPlay_getEvent", "start", {S("log_tap_ground", P("start")), E("log_tap_ground")}},
      {"Log_NetCheck_getEvent",
       "offline",
       {S("Internet", P("offline")), E("Internet", P("offline"))}},
      {"Log_dailReward_getEvent",
       "day3",
       {S("log_dailReward_getEvent", P("day3")), E("log_dailReward_getEvent", P("day3"))}},
      {"Log_VipSubscription_getEvent",
       "monthly",
       {S("log_vipSubscription_getEvent", P("monthly")), E("log_vipSubscription_getEvent")}},
      {"Log_LimitedOffer_getEvent",
       "weekend",
       {S("log_limitedOffer_getEvent", P("weekend")), E("log_limitedOffer_getEvent")}},
      {"Log_Tutorial_Started_getEvent",
       "farm",
       {S("log_tutorial_started", P("farm")), E("log_tutorial_started")},
       {},
       {"TutorialStarted"}},
      {"Log_Tutorial_Completed_getEvent",
       "farm",
       {S("log_tutorial_completed", P("farm")), E("log_tutorial_completed")}},
      {"Log_world_join_getEvent",
       "juice",
       {S("log_scene_join_getEvent", P("juice")), E("log_scene_join_getEvent", P("juice"))},
       {"log_scene_join_getEvent    juice"},
       {"log_scene_join_getEventjuice"}},
      {"Log_world_join_getEvent",
       nullptr,
       {S("log_scene_join_getEvent", Missing()), E("log_scene_join_getEvent", Missing())},
       {"log_scene_join_getEvent    "},
       {"log_scene_join_getEvent"}},
      {"Log_Manager_hire",
       "kitchen",
       {S("Log_Manager_hire", P("kitchen")), E("Log_Manager_hire")},
       {"Log_Manager_hire kitchen"}},
      {"Log_Manager_hire",
       nullptr,
       {S("Log_Manager_hire", Missing()), E("Log_Manager_hire")},
       {"Log_Manager_hire "}},
      {"Log_intro_getEvent",
       "video",
       {S("log_intro_with", P("video")), E("log_intro_with")},
       {"Log_intro_getEvent video"}},
      {"Log_shopOpen_shownEvent", {}, {S("shop_panel", P("Opened")), E("shop_panel", P("Opened"))}},
      {"Log_Upgrade_pressedEvent",
       "press",
       {S("upgrade_pressed ", P("press")), E("upgrade_pressed", P("press"))}},
      {"Log_LayersComplete_Event",
       "l2",
       {S("layers_completed_extend", P("l2")), E("layers_completed_extend", P("l2"))}},
      {"Log_BuildingComplete_Event",
       "mill",
       {S("building_complete_", P("mill")), E("building_complete_", P("mill"))}},
      {"Log_BuildChunk_Complete_Event",
       "roof",
       {S("build_chunk_complete_", P("roof")), E("build_chunk_complete_", P("roof"))}},
      {"LogLevel_achievedEvent",
       10,
       {S("level_achieved", AnalyticsParams{{"level", int64_t{10}}}), S("level_10_achieved"),
        E("level_achieved", AnalyticsParams{{"level", int64_t{10}}})},
       {"level_achieved 10"}},
      {"LogLevel_achievedEvent",
       15,
       {S("level_achieved", AnalyticsParams{{"level", int64_t{15}}}), S("level_15_achieved"),
        E("level_achieved", AnalyticsParams{{"level", int64_t{15}}})},
       {"level_achieved 15"}},
      {"LogLevel_achievedEvent",
       11,
       {S("level_achieved", AnalyticsParams{{"level", int64_t{11}}}),
        E("level_achieved", AnalyticsParams{{"level", int64_t{11}}})},
       {"level_achieved 11"}},
      {"LogLevel_achievedEvent",
       -10,
       {S("level_achieved", AnalyticsParams{{"level", int64_t{-10}}}),
        E("level_achieved", AnalyticsParams{{"level", int64_t{-10}}})},
       {"level_achieved -10"}},
      {"Log_prestige_getEvent",
       "p1",
       {S("log_prestige_getEvent ", P("p1")), E("log_prestige_getEvent", P("p1"))}},
      {"Log_permanent_revenue_getEvent",
       "x2",
       {S("log_permanent_revenue_getEvent ", P("x2")),
        E("log_permanent_revenue_getEvent", P("x2"))}},
      {"Log_levelUpRewarded_getEvent",
       "lvl",
       {S("level_up_rewarded_getEvent ", P("lvl")), E("level_up_rewarded_getEvent")}},
      {"Log_instantCash_getEvent",
       "bank",
       {S("instant_cash_getEvent", P("bank")), E("instant_cash_getEvent", P("bank"))}},
      {"Log_shopBoosters_getEvent",
       "pack",
       {S("shop_booster_getEvent", P("pack")), E("shop_booster_getEvent", P("pack"))}},
      // A missing placement is a missing value, not an empty text.
      {"Log_NetCheck_getEvent", nullptr, {S("Internet", Missing()), E("Internet", Missing())}},
  };
  return cases;
}

// Cuts a row down to what one variant should send, keeping the order. For
// LogAd_rewarded_shownEvent with "shop", a ready SDK outside the editor leaves the social and
// engine ad_rewarded_shown; inside the editor without the SDK only the engine
// ad_rewarded_shown_Editor is left.
std::vector<std::string> Expected(const CatalogueCase& c, const AnalyticsOptions& o) {
  std::vector<std::string> out;
  for (const Sent& s : c.sent) {
    const bool goes = s.where == Where::Social   ? o.sdkReady
                      : s.where == Where::Engine ? !o.editor
                                                 : o.editor;
    if (!goes) continue;
    const Kind kind = s.where == Where::Social ? Kind::Social : Kind::Engine;
    // SentLines formats the real records with the same RecordLine, so the two lists differ only
    // where kind, name or dictionary differ. A null pointer stands for no dictionary.
    out.push_back(RecordLine(kind, s.event, s.params ? &*s.params : nullptr));
  }
  return out;
}

// Runs each row under all four mixes of editor and SDK state, since the two conditions act
// independently on the two back-ends.
TEST(AnalyticsCatalogue, EachOperationSendsExactlyItsEvents) {
  const AnalyticsOptions variants[] = {
      {.editor = false, .sdkReady = true},
      {.editor = false, .sdkReady = false},
      {.editor = true, .sdkReady = true},
      {.editor = true, .sdkReady = false},
  };
  for (const AnalyticsOptions& o : variants) {
    for (const CatalogueCase& c : Cases()) {
      SCOPED_TRACE(std::string(c.op) + "(" + (c.arg ? c.arg->dump() : "") + ")" +
                   (o.editor ? " in the editor" : "") + (o.sdkReady ? "" : ", SDK not ready"));
      // A new world for each row and variant keeps records, debug lines and stored keys apart.
      // With a shared settings store, the tutorial and join events would go out in the first
      // variant and be held back in the next, as they are sent once only.
      AnalyticsWorld w(o);
      // A null argument still makes a list of one element, so the operation sees an argument that
      // is null rather than one too few.
      w.Call(c.op, c.arg ? std::vector<Json>{*c.arg} : std::vector<Json>{});
      EXPECT_EQ(w.Sent(), Expected(c, o));
      // Compared with the row itself, not filtered by variant: the debug lines are the same even
      // when neither back-end receives anything.
      EXPECT_EQ(w.Log(), c.log);
      // The once-only keys must also be written in every variant. In the editor with the SDK not
      // ready, the tutorial row sends nothing, yet TutorialStarted still reads 1.
      for (const std::string& key : c.keys) EXPECT_EQ(w.Stored(key), 1) << key;
      w.world.Collect();
      EXPECT_EQ(w.world.FaultText(), "");
    }
  }
}

// The inert cloud operations and the by-name senders that nothing in the catalogue calls.
TEST(AnalyticsCatalogue, OwnOperations) {
  AnalyticsWorld w;
  w.Call("CloudLogEvent", {"a"});
  w.Call("AnalyticSimpleEvent", {"plain"});
  w.Call("AnalyticCustomEvent", {"custom", Json{{"n", 3}, {"p", "x"}, {"q", nullptr}}});
  // A null dictionary still sends the engine event, just without one; TrackEvent below drops the
  // whole event in that case.
  w.Call("AnalyticCustomEvent", {"bare", nullptr});
  w.Call("TrackEvent", {"tracked", Json{{"placement", "menu"}}});
  w.Call("TrackEvent", {"untracked", nullptr});  // no dictionary: the SDK hears nothing
  // CloudLogEvent and "untracked" have no line here, so the exact comparison also proves them
  // silent.
  EXPECT_EQ(w.Sent(), (std::vector<std::string>{
                          R"(engine "plain")",
                          R"(engine "custom" {"n":3,"p":"x","q":null})",
                          R"(engine "bare")",
                          R"(social "tracked" {"placement":"menu"})",
                      }));

  // The three-argument forms, with text and with a number last, are called directly from C++
  // instead of by name.
  w.events->CloudLogEvent("a", "b", "c");
  w.events->CloudLogEvent("a", "b", 3);
  // The earlier Sent call emptied the recorder, so this covers only the two calls just made. The
  // log is read here for the first time, so its check covers the whole test.
  EXPECT_TRUE(w.Sent().empty());
  EXPECT_TRUE(w.Log().empty());
}

// Each bad call must throw before anything reaches a back-end. The default world is outside the
// editor with the SDK ready, so an event that slipped out would be recorded.
TEST(AnalyticsCatalogue, ArgumentsOfTheWrongKindSendNothing) {
  AnalyticsWorld w;
  EXPECT_THROW(w.Call("Log_NetCheck_getEvent", {5}), SceneFault);
  EXPECT_THROW(w.Call("LogLevel_achievedEvent", {"ten"}), SceneFault);
  EXPECT_THROW(w.Call("TrackEvent", {"t", Json{{"flag", true}}}), SceneFault);
  // 18446744073709551615 is the largest unsigned 64-bit value; a signed one ends at
  // 9223372036854775807, so the number is refused rather than wrapped to -1.
  EXPECT_THROW(w.Call("TrackEvent", {"t", Json{{"big", 18446744073709551615ull}}}), SceneFault);
  // Leaving the argument out is a fault, unlike passing null, which the catalogue row for this
  // operation accepts as a missing placement.
  EXPECT_THROW(w.Call("Log_NetCheck_getEvent", {}), SceneFault);
  EXPECT_TRUE(w.Sent().empty());
}

// A null text from C++ is a missing placement, never a crash.
TEST(AnalyticsCatalogue, NullTextFromCodeIsAMissingPlacement) {
  AnalyticsWorld w;
  // A typed pointer passed straight to the method, so this goes through the C++ text parameter and
  // not through the registry's JSON null.
  const char* none = nullptr;
  w.events->Log_intro_getEvent(none);
  EXPECT_EQ(w.Sent(), (std::vector<std::string>{R"(social "log_intro_with" {"placement":null})",
                                                R"(engine "log_intro_with")"}));
  // Nothing follows the name, but the separating space stays.
  EXPECT_EQ(w.Log(), std::vector<std::string>{"Log_intro_getEvent "});
}

}  // namespace
}  // namespace sc::test
