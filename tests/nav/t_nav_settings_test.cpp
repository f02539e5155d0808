// Navigation defaults at start (stored values stay) and on a factory reset
// (domestic and international values), and the reactions to changes of the
// subscribed keys as a table.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/t_chart_infopage.h"
#include "chart/t_chart_task.h"
#include "generated/g_mailboxes.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_keys.h"
#include "nav/t_nav_settings.h"
#include "nav/t_nav_standin_log.h"
#include "navscreens/t_nav_edit_wpt.h"
#include "nav/t_nav_track.h"
#include "nav/u_nav_track.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace {

constexpr MBOX MB_ALARM = M_CBUG;

// A model of each region from the model table.
MODEL_TYPE eModel(bool bDomestic) {
  for (MODEL_TYPE e = 0; e < 2000; ++e) {
    const MODEL_FEATURES* p = MODEL_psFindModel(e);
    if (p == nullptr) continue;
    if (bDomestic && (p->u32Features & 0xF) == 0) return e;
    if (!bDomestic && (p->u32Features & MODEL_FEATURE_INTERNATIONAL_1) != 0) return e;
  }
  return 0;
}

float fFetch(const char (&ac)[5]) {
  float f = NAN;
  EXPECT_TRUE(H_DATABASE_bFetchFloat(MAKE_FCID(ac), &f)) << ac;
  return f;
}

U32 u32Fetch(const char (&ac)[5]) {
  U32 u = 0xDEAD;
  EXPECT_TRUE(H_DATABASE_bFetchU32(MAKE_FCID(ac), &u)) << ac;
  return u;
}

class NavSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_NAV_ALARM_vReset();
  }
  void TearDown() override {
    while (void* pv = L_MBOX_Receive(MB_ALARM)) H_MEMORY_vFree(pv);
    T_NAV_ALARM_vReset();
    H_DATABASE_vInit();
  }
  static void SetModel(bool bDomestic) {
    const MODEL_TYPE e = eModel(bDomestic);
    ASSERT_NE(e, 0u);
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("SMDL"), e, P_NORMAL));
  }
  static void Change(const char (&ac)[5], U32 u32, BOOLEAN bValid = TRUE) {
    MESSAGE_NEW_DATA m{};
    m.Header.Cmd = CMD_ID_NEW_DATA;
    m.FourCharId = MAKE_FCID(ac);
    m.dbValue.u32Val = u32;
    m.bValid = bValid;
    T_NAV_vHandleNewData(&m);
  }
};

// A settings file's values (priority 2) stay; empty keys take the defaults.
TEST_F(NavSettings, StartUpKeepsStoredValues) {
  SetModel(true);
  ASSERT_FALSE(H_DATABASE_bUpdateValueFloat(MAKE_FCID("SNTN"), 100.0f, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("SIPF"), 7, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(MAKE_FCID("SNLT"), 123, P_NORMAL));
  T_NAV_vSetDefaultSettings(FALSE);
  EXPECT_FLOAT_EQ(fFetch("SNTN"), 100.0f);
  EXPECT_EQ(u32Fetch("SIPF"), 7u);
  EXPECT_EQ(u32Fetch("SNLT"), 123u);
  EXPECT_NEAR(fFetch("SNAO"), 91.44f, 1e-3);
  EXPECT_EQ(u32Fetch("SITF"), 3u);
  // SVOS, SAZM and SARS went in at the owner's priority: a later offer of
  // the defaults cannot move them, a user's change can.
  EXPECT_TRUE(H_DATABASE_bUpdateValueU32(MAKE_FCID("SVOS"), 1, P_DEFAULT_SETTING));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("SVOS"), 1, P_NORMAL));
  T_NAV_INFO_vSetup(FALSE, TRUE);
  T_NAV_vSetDefaultSettings(FALSE);
  EXPECT_EQ(u32Fetch("SVOS"), 1u);
  EXPECT_FALSE(T_NAV_INFO_bIsActive()) << "the defaults close the cursor info page";
}

TEST_F(NavSettings, FactoryResetByRegion) {
  const struct {
    bool bDomestic;
    float fSNAO, fSNAA, fSNTD, fSNTN;
    S32 s32Lat, s32Lon;
  } aCases[] = {
      {true, 91.44f, 45.72f, 4.8768f, 15.24f, 2944465, -8930670},
      {false, 100.0f, 50.0f, 5.0f, 20.0f, 6532084, -117220},
  };
  for (const auto& c : aCases) {
    H_DATABASE_vInit();
    SetModel(c.bDomestic);
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("CCST"), STATE_NORMAL_RUN, P_NORMAL));
    ASSERT_FALSE(H_DATABASE_bUpdateValueFloat(MAKE_FCID("SNAO"), 1.0f, P_NORMAL));
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("SIPF"), 7, P_NORMAL));
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("SVOS"), 1, P_NORMAL));
    ASSERT_FALSE(H_DATABASE_bUpdateValueS32(MAKE_FCID("INCN"), 9, P_NORMAL));
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("INIP"), 1, P_NORMAL));
    ASSERT_FALSE(H_DATABASE_bUpdateValueS32(MAKE_FCID("CCRT"), 2, P_NORMAL));
    T_NAV_INFO_vSetup(FALSE, TRUE);
    T_NAV_vSetDefaultSettings(TRUE);
    EXPECT_FALSE(T_NAV_INFO_bIsActive()) << "the reset closes the cursor info page";
    EXPECT_EQ(u32Fetch("INIP"), 0u) << "the reset ends the navigation";
    EXPECT_EQ(u32Fetch("CCRT"), 0xFFFFFFFFu);
    EXPECT_NEAR(fFetch("SNAO"), c.fSNAO, 1e-3) << c.bDomestic;
    EXPECT_NEAR(fFetch("SNAA"), c.fSNAA, 1e-3);
    EXPECT_NEAR(fFetch("SNTD"), c.fSNTD, 1e-3);
    EXPECT_NEAR(fFetch("SNTN"), c.fSNTN, 1e-3);
    EXPECT_EQ(u32Fetch("SIPF"), 6u);
    EXPECT_EQ(u32Fetch("SVOS"), 0u);
    EXPECT_EQ(static_cast<S32>(u32Fetch("SNLT")), c.s32Lat);
    EXPECT_EQ(static_cast<S32>(u32Fetch("SNLN")), c.s32Lon);
    EXPECT_EQ(u32Fetch("INCN"), 9u) << "offered at 14 even on a reset";
    EXPECT_EQ(u32Fetch("SLTZ"), static_cast<U32>(-300));
    EXPECT_EQ(u32Fetch("ITWP"), 0xFFFFu);
    EXPECT_EQ(u32Fetch("SZCO"), 40u);
  }
}

// In the store demonstration a reset leaves a stored simulator start.
TEST_F(NavSettings, ResetInStoreDemonstrationKeepsTheSimulatorStart) {
  SetModel(true);
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("CCST"), STATE_POINT_OF_SALE, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(MAKE_FCID("SNLT"), 5, P_NORMAL));
  T_NAV_vSetDefaultSettings(TRUE);
  EXPECT_EQ(u32Fetch("SNLT"), 5u);
}

TEST_F(NavSettings, ViewAndPaneChanges) {
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("KZMC"), 3, P_NORMAL));
  const auto vActivate = [] { ASSERT_FALSE(H_DATABASE_bUpdateValueBoolean(MAKE_FCID("ICAC"), TRUE, P_NORMAL)); };
  vActivate();
  Change("CVEW", 28);
  EXPECT_EQ(u32Fetch("ICAC"), 0u) << "a view change makes the cursor inactive";
  EXPECT_TRUE(T_NAV_KEYS_sState().bViewKeysRegistered) << "the chart view takes the view keys";
  EXPECT_EQ(u32Fetch("KZMC"), 0u);
  EXPECT_FLOAT_EQ(fFetch("OMLC"), -380.0f);
  // The pilot-book opening: pane, then view; the cursor stays active for both.
  vActivate();
  T_NAV_vSetOpenPilotBook();
  Change("CVAS", 1);
  Change("CVEW", 29);
  EXPECT_EQ(u32Fetch("ICAC"), 1u);
  Change("CVAS", 2);
  EXPECT_EQ(u32Fetch("ICAC"), 0u) << "the view change cleared the flag";
}

TEST_F(NavSettings, DriftDistanceNeedsAFix) {
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("TALR"), static_cast<U32>(MB_ALARM), P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(MAKE_FCID("IDLT"), 7, P_NORMAL));
  Change("CNDA", 0);
  EXPECT_EQ(u32Fetch("IDLT"), 7u);
  auto* p = static_cast<ALARM_SET_MESSAGE*>(L_MBOX_Receive(MB_ALARM));
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->pMessageString, "GPS Fix required for this operation");
  H_MEMORY_vFree(p);
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(MAKE_FCID("ILAT"), 5000000, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(MAKE_FCID("ILON"), -9000000, P_NORMAL));
  Change("CNDA", 0);
  EXPECT_EQ(static_cast<S32>(u32Fetch("IDLT")), 5000000);
  EXPECT_EQ(static_cast<S32>(u32Fetch("IDLN")), -9000000);
}

// Entering playback twice clears the track once; every entry ends the
// navigation and marks a differential fix; leaving reloads the track.
TEST_F(NavSettings, PlaybackEntriesAndExit) {
  TRACK* t = T_NAV_pGetCurrentTrackPtr();
  U_NAV_vAddTrackPoint(t, POINT{5, 5}, 0, FALSE);
  Change("CCST", STATE_PLAYBACK);
  EXPECT_EQ(t->sHeader.u16Count, 0u);
  U_NAV_vAddTrackPoint(t, POINT{5, 5}, 0, FALSE);
  Change("CCST", STATE_PLAYBACK);
  EXPECT_EQ(t->sHeader.u16Count, 1u) << "a second entry clears nothing";
  EXPECT_EQ(T_NAV_STANDIN_u32Calls("U_VELLICOR_u16SendStopNavigation"), 2u) << "each entry ends the navigation";
  EXPECT_EQ(u32Fetch("IPFI"), 2u);
  // Leaving playback reloads the track from its (empty) log.
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("CCST"), STATE_NORMAL_RUN, P_NORMAL));
  Change("CCST", STATE_NORMAL_RUN);
  EXPECT_EQ(t->sHeader.u16Count, 0u);
  U_NAV_vAddTrackPoint(t, POINT{5, 5}, 0, FALSE);
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("CCST"), STATE_SIMULATION, P_NORMAL));
  Change("CCST", STATE_SIMULATION);
  EXPECT_EQ(u32Fetch("IDTM"), 1213461000u) << "the simulator started";
  EXPECT_EQ(t->sHeader.u16Count, 1u) << "no reload outside a playback exit";
}

TEST_F(NavSettings, OtherReactions) {
  Change("SNHL", 1);
  EXPECT_TRUE(T_NAV_bHeadingLine());
  Change("SNHL", 0);
  EXPECT_FALSE(T_NAV_bHeadingLine());
  (void)s_stateMain.bInvalidateSavedBitmap.exchange(FALSE);
  Change("SNTN", 0);
  EXPECT_TRUE(s_stateMain.bInvalidateSavedBitmap.exchange(FALSE)) << "every chart rendered again";
  // The waypoint edit screen offers the Shared field while a link box is there.
  Change("SNLF", 1);
  EXPECT_EQ(T_NAV_EDIT_eNextWptState(WPT_EDIT_ICON, WPT_KEY_DOWN), WPT_EDIT_SHARE);
  Change("SNLF", 0);
  EXPECT_EQ(T_NAV_EDIT_eNextWptState(WPT_EDIT_ICON, WPT_KEY_DOWN), WPT_EDIT_SAVE);
  // Keys without a reaction change nothing.
  Change("SCCP", 2);
  Change("IRT0", 3);
  EXPECT_FALSE(s_stateMain.bInvalidateSavedBitmap.exchange(FALSE));
}

}  // namespace
