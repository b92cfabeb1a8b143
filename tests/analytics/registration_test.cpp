// The analytics catalogue's component is reachable by its name, fields in declaration order
// and every catalogue operation by the name a button calls; it is the folder's only type.
#include <gtest/gtest.h>

#include "support/registered_names.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

// Pins what the registry must hold for the analytics folder, as one table that
// ExpectFolderRegistered compares with the registry of a freshly built TestWorld. The lists are
// ordered, so a field or operation added to or moved in the component means the same change here.
// CloudLogEvent stands three times in a row, and all three entries belong to the expectation. The
// field names are written twice, before and after the operations, and both lists have to follow a
// change of fields.
const Registered kTypes[] = {
    {"AnalyticEvents",
     {"_instance", "_isCloudInitialized", "Instance"},
     {"TrackEvent",
      "AnalyticCustomEvent",
      "AnalyticSimpleEvent",
      "CloudLogEvent",
      "CloudLogEvent",
      "CloudLogEvent",
      "InitializeRemoteConfig",
      "LogApp_LaunchEvent",
      "LogApp_InstallEvent",
      "LogAd_interstitial_shownEvent",
      "LogAd_Banner_shownEvent",
      "LogAd_rewarded_shownEvent",
      "LogAd_rewarded_building_gems_shownEvent",
      "LogRewarded_20thEvent",
      "LogRewarded_30thEvent",
      "LogRewarded_10th_first_48hEvent",
      "LogRewarded_15th_first_72hEvent",
      "Log_timed_bonus_getEvent",
      "Log_superBonus_getEvent",
      "Log_speedBonus_getEvent",
      "Log_goldenBonus_getEvent",
      "Log_vip_rewardEvent",
      "LogBonus_displayedEvent",
      "Log_TapPlay_getEvent",
      "Log_NetCheck_getEvent",
      "Log_dailReward_getEvent",
      "Log_VipSubscription_getEvent",
      "Log_LimitedOffer_getEvent",
      "Log_Tutorial_Started_getEvent",
      "Log_Tutorial_Completed_getEvent",
      "Log_world_join_getEvent",
      "Log_Manager_hire",
      "Log_intro_getEvent",
      "Log_shopOpen_shownEvent",
      "Log_Upgrade_pressedEvent",
      "Log_LayersComplete_Event",
      "Log_BuildingComplete_Event",
      "Log_BuildChunk_Complete_Event",
      "LogLevel_achievedEvent",
      "Log_prestige_getEvent",
      "Log_permanent_revenue_getEvent",
      "Log_levelUpRewarded_getEvent",
      "Log_instantCash_getEvent",
      "Log_shopBoosters_getEvent"},
     {"_instance", "_isCloudInitialized", "Instance"}},
};

TEST(AnalyticsRegistration, EveryFieldAndOperationInOrder) {
  TestWorld world;
  // The world gets no object and no Begin, so the result rests on registration alone and not on
  // what a running catalogue does.
  ExpectFolderRegistered(world.registry, "analytics", kTypes);
}

}  // namespace
}  // namespace sc::test
