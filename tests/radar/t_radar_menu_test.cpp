// The radar menus as the menu task receives them from a running radar view
// task: the express menus of both radar views, the "Radar" tree by antenna
// model, the transmission toggles, the EBL/VRM entries, the tune actions.
#include <gtest/gtest.h>

#include <bit>

#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_t_radar_phrases.h"
#include "platform/t_startup_phrases.h"
#include "radar/t_radar_menu.h"
#include "radar_view_task.h"
#include "ui/t_menu.h"

namespace {

using namespace radar_view_test;
using namespace T_RADAR_PHRASES;
using test_settings::Get;
using test_settings::Set;
using test_wait::WaitFor;

using RadarMenu = RadarViewTask;

MENU_NAME pAccessories() { return const_cast<MENU_NAME>(&T_STARTUP_PHRASES::PHRASE_Accessories); }
const CONTAINER FULL = Express(RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
const CONTAINER SPLIT = Express(RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);

TEST_F(RadarMenu, ModelCodesChooseRangesAndInstallationEntries) {
  Start();
  Found();
  struct CASE {
    U32 u32Model;
    size_t nRanges;
    float fLongest;
    bool bManualTune, bMainBang, bPark;
  };
  const CASE CASES[] = {
      {10, 17, 48.0f, true, true, true},
      {12, 14, 24.0f, false, false, false},
      {14, 16, 36.0f, true, true, false},
      {0, 14, 24.0f, false, false, false},
  };
  for (const CASE& c : CASES) {
    Set(KEY_SRMC, c.u32Model);
    ASSERT_TRUE(WaitFor([&c] { return g_sRadarView.u32ModelCode.load() == c.u32Model; }));
    Fence();
    for (const CONTAINER& place : {FULL, SPLIT}) {
      const ITEM* p = Find(place, &PHRASE_Range);
      ASSERT_NE(p, nullptr) << c.u32Model;
      EXPECT_EQ(p->fcid, FOURCHARID(KEY_CRRG));
      ASSERT_EQ(p->au32Values.size(), c.nRanges) << c.u32Model;
      EXPECT_EQ(p->au32Values.front(), std::bit_cast<U32>(0.125f));
      EXPECT_EQ(p->au32Values.back(), std::bit_cast<U32>(c.fLongest)) << c.u32Model;
    }
    EXPECT_TRUE(Has(Sub(&PHRASE_MENU_TUNE), &PHRASE_Auto_Tune));
    EXPECT_EQ(Has(Sub(&PHRASE_MENU_TUNE), &PHRASE_MENU_MANUAL_TUNE), c.bManualTune) << c.u32Model;
    EXPECT_EQ(Has(Sub(&PHRASE_MENU_MANUAL_TUNE), &PHRASE_Fine), c.bManualTune) << c.u32Model;
    EXPECT_EQ(Has(Sub(&PHRASE_MENU_INSTALLATION), &PHRASE_Main_Bang_Suppression_Menu), c.bMainBang) << c.u32Model;
    EXPECT_EQ(Has(Sub(&PHRASE_Main_Bang_Suppression_Menu), &PHRASE_Main_Bang_Suppression), c.bMainBang);
    EXPECT_EQ(Has(Sub(&PHRASE_MENU_INSTALLATION), &PHRASE_Park_Antenna), c.bPark) << c.u32Model;
    EXPECT_TRUE(Has(Sub(&PHRASE_MENU_INSTALLATION), &PHRASE_MENU_TRIGGER_DELAY));
    EXPECT_TRUE(Has(Sub(&PHRASE_MENU_INSTALLATION), &PHRASE_Adjust_Heading_Line));
  }
}

TEST_F(RadarMenu, TheRadarTreeBindsItsKeys) {
  Start();
  Found();
  struct CASE {
    CONTAINER where;
    MENU_NAME pName;
    MENU_CONTROL eControl;
    FOURCHARID fcid;
    float fMax;          // sliders
    size_t nChoices;     // selectors
    MENU_PRIORITY ePriority;
  };
  const CASE CASES[] = {
      {Tab(pAccessories()), &PHRASE_Radar, M_SUB_MENU, 0, 0, 0, MENU_RADAR},
      {Sub(&PHRASE_Radar), &PHRASE_Transmission_Time, M_SLIDER, KEY_SRTR, 60, 0, MENU_PRIORITY_N(0)},
      {Sub(&PHRASE_Radar), &PHRASE_Standby_Time, M_SLIDER, KEY_SRTP, 60, 0, MENU_PRIORITY_N(1)},
      {Sub(&PHRASE_Radar), &PHRASE_MENU_INSTALLATION, M_SUB_MENU, 0, 0, 0, MENU_PRIORITY_N(2)},
      {Sub(&PHRASE_Radar), &PHRASE_Interference_Rejection, M_SELECTION_BOX, KEY_SRIR, 0, 4, MENU_PRIORITY_N(3)},
      {Sub(&PHRASE_Radar), &PHRASE_Radar_Colors, M_SELECTION_BOX, KEY_SRRC, 0, 3, MENU_PRIORITY_N(4)},
      {Sub(&PHRASE_Radar), &PHRASE_Range_Rings, M_SELECTION_BOX, KEY_SRRR, 0, 2, MENU_PRIORITY_N(8)},
      {Sub(&PHRASE_Radar), &PHRASE_Bearing_Scale, M_SELECTION_BOX, KEY_SRBS, 0, 2, MENU_PRIORITY_N(9)},
      {Sub(&PHRASE_MENU_TRIGGER_DELAY), &PHRASE_STC, M_SLIDER, KEY_CRSC, 255, 0, MENU_PRIORITY_N(0)},
      {Sub(&PHRASE_MENU_TRIGGER_DELAY), &PHRASE_Gain, M_SLIDER, KEY_CRGN, 255, 0, MENU_PRIORITY_N(1)},
      {Sub(&PHRASE_MENU_TRIGGER_DELAY), &PHRASE_FTC, M_SLIDER, KEY_SRFC, 8, 0, MENU_PRIORITY_N(2)},
      {Sub(&PHRASE_MENU_TRIGGER_DELAY), &PHRASE_Trigger_Delay, M_SLIDER, KEY_SRTD, 255, 0, MENU_PRIORITY_N(3)},
      {Sub(&PHRASE_MENU_INSTALLATION), &PHRASE_Sector_Blanking, M_ACTION, 0, 0, 0, MENU_PRIORITY_N(3)},
      {FULL, &PHRASE_STC, M_SLIDER, KEY_CRSC, 255, 0, MENU_RADAR_XMSEA_CLUTTER},
      {FULL, &PHRASE_Gain, M_SLIDER, KEY_CRGN, 255, 0, MENU_RADAR_XMGAIN},
      {SPLIT, &PHRASE_FTC, M_SLIDER, KEY_SRFC, 8, 0, MENU_RADAR_XMFTC},
  };
  for (const CASE& c : CASES) {
    const ITEM* p = Find(c.where, c.pName);
    ASSERT_NE(p, nullptr) << (*c.pName)[0];
    EXPECT_EQ(p->eControl, c.eControl) << (*c.pName)[0];
    EXPECT_EQ(p->ePriority, c.ePriority) << (*c.pName)[0];
    if (c.fcid != 0) {
      EXPECT_EQ(p->fcid, c.fcid) << (*c.pName)[0];
    }
    if (c.eControl == M_SLIDER) {
      ASSERT_NE(p->pLimits, nullptr);
      EXPECT_EQ(p->pLimits[0].fMinimum, 0.0f);
      EXPECT_EQ(p->pLimits[0].fMaximum, c.fMax) << (*c.pName)[0];
      EXPECT_EQ(p->pLimits[0].fIncrement, 1.0f);
    }
    if (c.eControl == M_SELECTION_BOX) {
      EXPECT_EQ(p->au32Values.size(), c.nChoices) << (*c.pName)[0];
    }
  }
  // "Ais Overlay" waits for AIS and a position, and comes once.
  EXPECT_FALSE(Has(Sub(&PHRASE_Radar), &PHRASE_Ais_Overlay));
  T_RADAR_vSetAisConnected(TRUE);
  test_settings::SetS(KEY_ILAT, 4'000'000);
  test_settings::SetS(KEY_ILON, -9'000'000);
  ASSERT_TRUE(Until([this] { return Has(Sub(&PHRASE_Radar), &PHRASE_Ais_Overlay); }));
  EXPECT_EQ(Find(Sub(&PHRASE_Radar), &PHRASE_Ais_Overlay)->fcid, FOURCHARID(KEY_SRAO));
  EXPECT_TRUE(g_sRadarView.bIsAisMenuSetup.load());
  // A stored sector swaps the blanking entry for its clearing.
  Set(KEY_SRSE, 40);
  ASSERT_TRUE(Until([this] { return Has(Sub(&PHRASE_MENU_INSTALLATION), &PHRASE_Clear_Blank_Sector); }));
  EXPECT_FALSE(Has(Sub(&PHRASE_MENU_INSTALLATION), &PHRASE_Sector_Blanking));
  Set(KEY_SRSE, 0);
  ASSERT_TRUE(Until([this] { return Has(Sub(&PHRASE_MENU_INSTALLATION), &PHRASE_Sector_Blanking); }));
  EXPECT_FALSE(Has(Sub(&PHRASE_MENU_INSTALLATION), &PHRASE_Clear_Blank_Sector));
}

TEST_F(RadarMenu, TogglesSwitchBothExpressMenusAndAccessories) {
  Start();
  Found();
  const std::vector<bool> STANDBY = {true, true, false}, TRANSMITTING = {false, false, true};
  EXPECT_EQ(Transmission(FULL), STANDBY);
  EXPECT_EQ(Transmission(SPLIT), STANDBY);
  EXPECT_FALSE(Has(Tab(pAccessories()), &PHRASE_Stop_Radar_Transmission));
  EXPECT_EQ(Find(FULL, &PHRASE_Start_Transmission)->pfAction, T_RADAR_vToggleStartTransmission);
  EXPECT_EQ(Find(FULL, &PHRASE_Start_Timed_Transmission)->pfAction, T_RADAR_vToggleTimedTransmission);

  struct STEP {
    void (*pfToggle)();
    std::vector<bool> form;
    bool bMainStop;
    U32 u32Crxm, u32Crxt;
  };
  const STEP STEPS[] = {
      {T_RADAR_vToggleStartTransmission, TRANSMITTING, true, 1, 0},
      {T_RADAR_vToggleStopTransmission, STANDBY, false, 0, 0},
      {T_RADAR_vToggleTimedTransmission, STANDBY, false, 0, 1},  // the menus follow the radar's report
      {T_RADAR_vToggleStartTransmission, TRANSMITTING, true, 1, 1},
      {T_RADAR_vToggleStopTransmission, STANDBY, false, 0, 0},
  };
  for (const STEP& s : STEPS) {
    s.pfToggle();  // in this thread, as the menu, accessory-key, server or client task
    Pump();
    EXPECT_EQ(Transmission(FULL), s.form);
    EXPECT_EQ(Transmission(SPLIT), s.form);
    EXPECT_EQ(Has(Tab(pAccessories()), &PHRASE_Stop_Radar_Transmission), s.bMainStop);
    EXPECT_EQ(Get(KEY_CRXM, 0), s.u32Crxm);
    EXPECT_EQ(Get(KEY_CRXT, 0), s.u32Crxt);
  }
  EXPECT_EQ(Find(Tab(pAccessories()), &PHRASE_Radar)->ePriority, MENU_RADAR);
}

TEST_F(RadarMenu, TimedTransmissionAtSetUpShowsTheTransmittingForm) {
  Set(KEY_CRXT, 1);
  Set(KEY_CRXM, 0);
  Start();
  Found();
  EXPECT_EQ(Get(KEY_CRXM), 1u);
  EXPECT_EQ(Transmission(FULL), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Transmission(SPLIT), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(Has(Tab(pAccessories()), &PHRASE_Stop_Radar_Transmission));
}

TEST_F(RadarMenu, EblVrmEntriesFollowThePairsThatExist) {
  Start();
  Found();
  struct CASE {
    float fEbl1, fEbl2;
    MENU_NAME pCreate;  // null: none
    MENU_CONTROL eEdit;  // M_SLIDER standing for none
  };
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  const CASE CASES[] = {
      {999, 999, &PHRASE_Create_EBL_VRM1, M_SLIDER},
      {30, 999, &PHRASE_Create_EBL_VRM2, M_ACTION},
      {999, 120, &PHRASE_Create_EBL_VRM1, M_ACTION},
      {30, 120, nullptr, M_ACTION_LIST},
      {NaN, 120, &PHRASE_Create_EBL_VRM1, M_ACTION},  // not a number counts as unset
  };
  for (const CASE& c : CASES) {
    g_sRadarView.afEbl[0] = c.fEbl1;
    g_sRadarView.afEbl[1] = c.fEbl2;
    T_RADAR_vSetupEblVrmMenus();
    Pump();
    for (const CONTAINER& place : {FULL, SPLIT}) {
      EXPECT_EQ(Has(place, &PHRASE_Create_EBL_VRM1), c.pCreate == &PHRASE_Create_EBL_VRM1) << c.fEbl1 << c.fEbl2;
      EXPECT_EQ(Has(place, &PHRASE_Create_EBL_VRM2), c.pCreate == &PHRASE_Create_EBL_VRM2) << c.fEbl1 << c.fEbl2;
      for (MENU_NAME pName : {&PHRASE_Edit_EBL_VRM, &PHRASE_Delete_EBL_VRM}) {
        const ITEM* p = Find(place, pName);
        if (c.eEdit == M_SLIDER) {
          EXPECT_EQ(p, nullptr);
          continue;
        }
        ASSERT_NE(p, nullptr) << c.fEbl1 << c.fEbl2;
        EXPECT_EQ(p->eControl, c.eEdit);
        if (c.eEdit == M_ACTION_LIST) {
          EXPECT_EQ(p->apfList.size(), 2u);
        }
      }
    }
  }
  const ITEM* pDelete = Find(FULL, &PHRASE_Delete_EBL_VRM);
  ASSERT_NE(pDelete, nullptr);
  EXPECT_EQ(pDelete->pfAction, T_RADAR_vHandleDeleteEblVrm);
}

TEST_F(RadarMenu, AutoTuneTwiceSwitchesOnAndOffAgain) {
  Start();
  State(RADAR_STATE_ACTIVE);
  Fence();
  const int nHides = m_nHides;
  ForgetClicks();
  T_RADAR_vHandleAutoTune();
  EXPECT_EQ(Get(KEY_CRAT), 1u);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_TRUE(Until([this, nHides] { return m_nHides > nHides; }));
  T_RADAR_vHandleAutoTune();
  EXPECT_EQ(Get(KEY_CRAT), 0u);
  EXPECT_EQ(g_sRadarView.u32AutoTune.load(), 0u);
  // Manual tuning likewise, through CRMT.
  T_RADAR_vHandleManualTune();
  EXPECT_EQ(Get(KEY_CRMT), 1u);
  T_RADAR_vHandleManualTune();
  EXPECT_EQ(Get(KEY_CRMT), 0u);
}

TEST_F(RadarMenu, TuningOutsideNormalRunIsRefused) {
  Start(4);  // simulation
  ForgetClicks();
  EXPECT_FALSE(T_RADAR_bHandleTune());
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_TRUE(WaitFor([] { return g_sRadarView.psRadarMsgShowing.load() == PHRASE_Not_Allowed[0]; }));
  // It goes after its 3 s.
  EXPECT_TRUE(WaitFor([] { return g_sRadarView.psRadarMsgShowing.load() == nullptr; }, 15000));
}

TEST_F(RadarMenu, TuningInNormalRunIsAllowedSilently) {
  Start(3);
  ForgetClicks();
  EXPECT_TRUE(T_RADAR_bHandleTune());
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_BAD, 0));
  EXPECT_EQ(g_sRadarView.psRadarMsgShowing.load(), nullptr);
}

}  // namespace
