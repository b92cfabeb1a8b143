// The recording analytics back-ends: the social SDK's readiness on game time, and every event
// kept in call order with exactly the parameters sent.
#include "platform/services/analytics_backends.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sc {
namespace {

using Kind = AnalyticsRecord::Kind;

// A recorder on a clock the test moves by hand.
struct RecorderFixture : ::testing::Test {
  // The recorder's clock reads this member through the captured this, so a test moves time by
  // plain assignment and the recorder sees it at its next call.
  double now = 0;
  AnalyticsRecorder recorder{[this] { return now; }, 2.0};
};

// Keeps only the kinds, so that one comparison checks both how many records there are and their
// order.
std::vector<Kind> Kinds(const std::vector<AnalyticsRecord>& records) {
  std::vector<Kind> out;
  for (const AnalyticsRecord& r : records) out.push_back(r.kind);
  return out;
}

// ---- Social SDK readiness

TEST_F(RecorderFixture, BecomesInitialisedExactlyTheDelayAfterTheFirstInit) {
  now = 50;
  EXPECT_FALSE(recorder.IsInitialized());  // never asked: never ready, however late
  // The clock steps back from 50 here; the wait starts at this Init, so the ready moment is 1.5 +
  // 2.0 = 3.5.
  now = 1.5;
  recorder.Init();
  now = 2.5;
  recorder.Init();  // asked again: the wait still counts from the first request
  now = 3.4999;
  EXPECT_FALSE(recorder.IsInitialized());
  now = 3.5;
  EXPECT_TRUE(recorder.IsInitialized());
  EXPECT_EQ(recorder.init_requests(), 2);

  // A single entry also shows that the query at 3.4999 left nothing behind. The times 1.5, 2.0 and
  // 3.5 are exact in binary, which allows a plain equality check.
  const std::vector<AnalyticsRecord> records = recorder.Take();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].kind, Kind::SdkInitialised);
  EXPECT_EQ(records[0].time, 3.5);
}

// Game time summed from frames lands a rounding error short of the exact moment.
TEST_F(RecorderFixture, SummedFrameTimesReachTheDelay) {
  recorder.Init();
  // 119 frames make about 1.983 s, still a whole frame short of 2. The 120th may end a rounding
  // error below 2, so readiness needs some slack, yet less than 0.0001 s, because the test above
  // refuses 3.4999 against 3.5.
  for (int frame = 0; frame < 119; ++frame) now += 1.0 / 60.0;
  EXPECT_FALSE(recorder.IsInitialized());
  now += 1.0 / 60.0;
  EXPECT_TRUE(recorder.IsInitialized());
}

TEST_F(RecorderFixture, ReadyMomentIsRecordedOnceBeforeTheEventsAfterIt) {
  const AnalyticsParams placement{{"placement", "farm"}};
  recorder.Init();
  now = 1;
  recorder.LogAppEvent("app_launch", nullptr);
  recorder.CustomEvent("app_launch", nullptr);
  now = 2.7;  // ready since 2, noticed only now
  recorder.LogAppEvent("ad_banner_shown", &placement);
  // Asking again once ready must neither restart the wait nor add a second SdkInitialised; the
  // query and the Poll after it must add nothing either.
  recorder.Init();
  EXPECT_TRUE(recorder.IsInitialized());
  recorder.Poll();
  recorder.CustomEvent("level_achieved", nullptr);

  const std::vector<AnalyticsRecord> records = recorder.Take();
  EXPECT_EQ(Kinds(records), (std::vector<Kind>{Kind::Social, Kind::Engine, Kind::SdkInitialised,
                                               Kind::Social, Kind::Engine}));
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[2].time, 2);  // the moment it became ready, not when it was noticed
  EXPECT_EQ(records[3].event, "ad_banner_shown");
  EXPECT_EQ(records[3].time, 2.7);
  EXPECT_TRUE(recorder.Take().empty());
}

// Whichever call comes first after the ready moment records it, ahead of its own record.
TEST(AnalyticsRecorder, EveryEntryPointNoticesTheReadyMomentFirst) {
  struct Row {
    const char* name;
    std::function<void(AnalyticsRecorder&)> call;
    std::vector<Kind> expected;
  };
  const std::vector<Row> rows = {
      {"Poll", [](AnalyticsRecorder& r) { r.Poll(); }, {Kind::SdkInitialised}},
      {"IsInitialized", [](AnalyticsRecorder& r) { r.IsInitialized(); }, {Kind::SdkInitialised}},
      {"Init", [](AnalyticsRecorder& r) { r.Init(); }, {Kind::SdkInitialised}},
      {"LogAppEvent",
       [](AnalyticsRecorder& r) { r.LogAppEvent("e", nullptr); },
       {Kind::SdkInitialised, Kind::Social}},
      {"CustomEvent",
       [](AnalyticsRecorder& r) { r.CustomEvent("e", nullptr); },
       {Kind::SdkInitialised, Kind::Engine}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    double now = 0;
    AnalyticsRecorder recorder([&] { return now; }, 1.0);
    recorder.Init();
    now = 1.5;
    // The SDK is ready since 1, and this call at 1.5 is the first to see it. The Poll at 2 adds
    // nothing if the moment is already recorded; had a logging call missed it, SdkInitialised
    // would come after the event and the order would differ.
    row.call(recorder);
    now = 2;
    recorder.Poll();
    EXPECT_EQ(Kinds(recorder.Take()), row.expected);
  }
  double now = 0;  // and Take itself
  AnalyticsRecorder recorder([&] { return now; }, 1.0);
  recorder.Init();
  now = 1;
  EXPECT_EQ(Kinds(recorder.Take()), std::vector<Kind>{Kind::SdkInitialised});
}

TEST(AnalyticsRecorder, DelaysOutsideTheUsualRange) {
  struct Row {
    double delay;
    // Whether the SDK is ready at the very time of Init; the same answer must still hold at 1e9.
    bool ready_at_init;
  };
  const std::vector<Row> rows = {
      {0, true},
      {-1, true},
      {std::numeric_limits<double>::quiet_NaN(), true},
      {std::numeric_limits<double>::infinity(), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.delay);
    // A start other than 0 shows which moment is recorded: with a delay of -1 the record must say
    // 4, the time of Init, and not 4 - 1 = 3.
    double now = 4;
    AnalyticsRecorder recorder([&] { return now; }, row.delay);
    recorder.Init();
    EXPECT_EQ(recorder.IsInitialized(), row.ready_at_init);
    now = 1e9;
    EXPECT_EQ(recorder.IsInitialized(), row.ready_at_init);
    const std::vector<AnalyticsRecord> records = recorder.Take();
    EXPECT_EQ(records.size(), row.ready_at_init ? 1u : 0u);
    if (!records.empty()) {
      EXPECT_EQ(records[0].time, 4);
    }
  }
}

// ---- Events as sent

TEST_F(RecorderFixture, EventsKeepOrderNamesAndParametersExactly) {
  AnalyticsParams mixed;
  mixed.Set("placement", std::monostate{});  // a missing text
  mixed.Set("level", int64_t{10});
  mixed.Set("bonus", "golden");
  // 2 to the power 40 does not fit in 32 bits, so a narrowing on the way would show.
  mixed.Set("big", int64_t{1} << 40);
  const AnalyticsParams empty;

  // The trailing space is part of the name and must survive; the Engine call below sends the name
  // without it.
  recorder.LogAppEvent("upgrade_pressed ", &mixed);
  recorder.CustomEvent("upgrade_pressed", &mixed);
  recorder.CustomEvent("app_launch", nullptr);
  // A null pointer and an empty dictionary are recorded differently: the first becomes nullopt,
  // the second a present but empty AnalyticsParams.
  recorder.CustomEvent("app_launch", &empty);
  recorder.LogAppEvent("20th_rewarded", nullptr);
  recorder.LogAppEvent("20th_rewarded", &empty);
  recorder.LogAppEvent("", nullptr);

  const std::vector<AnalyticsRecord> records = recorder.Take();
  const std::vector<AnalyticsRecord> expected = {
      {Kind::Social, "upgrade_pressed ", mixed, 0},
      {Kind::Engine, "upgrade_pressed", mixed, 0},
      {Kind::Engine, "app_launch", std::nullopt, 0},
      {Kind::Engine, "app_launch", AnalyticsParams{}, 0},
      {Kind::Social, "20th_rewarded", std::nullopt, 0},
      {Kind::Social, "20th_rewarded", AnalyticsParams{}, 0},
      {Kind::Social, "", std::nullopt, 0},
  };
  EXPECT_EQ(records, expected);

  // The comparison above does not stop the test when it fails, so the size is asserted before
  // records[0] is read.
  ASSERT_EQ(records.size(), expected.size());
  std::vector<std::string> keys;
  for (const auto& [key, value] : *records[0].params) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"placement", "level", "bonus", "big"}));
  const AnalyticsParams& sent = *records[0].params;
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*sent.Find("placement")));
  EXPECT_EQ(std::get<int64_t>(*sent.Find("level")), 10);
  EXPECT_EQ(std::get<std::string>(*sent.Find("bonus")), "golden");
  EXPECT_EQ(std::get<int64_t>(*sent.Find("big")), int64_t{1} << 40);
  // An absent key gives a null pointer, while the missing text under placement gives a pointer to
  // a monostate.
  EXPECT_EQ(sent.Find("absent"), nullptr);
  // A missing text is not an empty text.
  const AnalyticsParams missing{{"placement", std::monostate{}}}, blank{{"placement", ""}};
  EXPECT_NE(missing, blank);
}

// The catalogue's rule, not ours: the back-end keeps what it is given, ready or not.
TEST_F(RecorderFixture, EventsBeforeInitialisationAreStillRecorded) {
  recorder.LogAppEvent("app_launch", nullptr);
  EXPECT_FALSE(recorder.IsInitialized());
  EXPECT_EQ(Kinds(recorder.Take()), std::vector<Kind>{Kind::Social});
}

TEST_F(RecorderFixture, RecordsHoldACopyOfTheDictionary) {
  AnalyticsParams params{{"placement", "farm"}};
  // The dictionary goes in by pointer, so the recorder has to copy it during the call; the two Set
  // calls below change only the caller's.
  recorder.LogAppEvent("e", &params);
  params.Set("placement", "changed");
  params.Set("extra", int64_t{1});
  const std::vector<AnalyticsRecord> records = recorder.Take();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].params, (AnalyticsParams{{"placement", "farm"}}));
}

TEST_F(RecorderFixture, TakeHandsOverOnlyWhatCameSince) {
  recorder.CustomEvent("a", nullptr);
  EXPECT_EQ(recorder.Take().size(), 1u);
  recorder.CustomEvent("b", nullptr);
  const std::vector<AnalyticsRecord> second = recorder.Take();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].event, "b");
}

// ---- The dictionary

TEST(AnalyticsParams, SettingAKeyAgainReplacesItInPlace) {
  // The second b overwrites the value 1 but keeps first place, so the list starts as b = 3, a = 2.
  // Setting a to a text later also changes the type of its value, from int64_t to string.
  AnalyticsParams params{{"b", "1"}, {"a", int64_t{2}}, {"b", "3"}};
  params.Set("c", std::monostate{});
  params.Set("a", "4");
  ASSERT_EQ(params.size(), 3u);
  const std::vector<AnalyticsParams::Entry> expected = {
      {"b", "3"}, {"a", "4"}, {"c", std::monostate{}}};
  EXPECT_EQ(params.entries(), expected);
}

}  // namespace
}  // namespace sc
