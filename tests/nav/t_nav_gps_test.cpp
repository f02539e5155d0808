// The first GPS fix, end to end: NMEA sentences written into the pseudo-
// terminal of channel 0 reach the NMEA task, whose first detection wakes the
// navigation task; its set-up registers the chart views, layers, tabs, menus
// and keys, and starts exactly one one-second timer, for a domestic and an
// international model. A second detection repeats the registrations only.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>

#include "../instruments/nmea_frames.h"
#include "../instruments/serial_fixture.h"
#include "generated/g_mailboxes.h"
#include "instruments/t_nmea.h"
#include "linkbox/t_gateway_standin.h"
#include "nav/t_nav.h"
#include "chart/t_nav_chart_standin.h"
#include "nav_capture.h"
#include "network/t_ethbcast.h"
#include "runtime/l_timer.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace {

using namespace serial_fixture;
using namespace nav_test;

std::atomic<U32> s_u32Timers{0};
TIMER_INFO* pCountingAllocate() {
  ++s_u32Timers;
  return L_TIMER_Allocate();
}

MODEL_TYPE eModel(bool bDomestic) {
  for (MODEL_TYPE e = 0; e < 2000; ++e) {
    const MODEL_FEATURES* p = MODEL_psFindModel(e);
    if (p == nullptr) continue;
    if (bDomestic && (p->u32Features & 0xF) == 0) return e;
    if (!bDomestic && (p->u32Features & MODEL_FEATURE_INTERNATIONAL_1) != 0) return e;
  }
  return 0;
}

class NavGpsDetected : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    FreshKernel();
    (void)L_MBOX_DefineSema(M_NMEA, SEMA_MBOX_NMEA);
    (void)L_MBOX_DefineSema(M_NAV, SEMA_MBOX_NAV);
    U_CONVERT_vInitialiseConversionUtility();
    T_GATEWAY_vStandInReset();
    T_ETHBCAST_vTestReset();
    lines.Open();
    const MODEL_TYPE e = eModel(GetParam());
    ASSERT_NE(e, 0u);
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("SMDL"), e, P_NORMAL));
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingS32(MAKE_FCID("SDTM"), 0, P_NORMAL, D_UNKNOWN, nullptr,
                                                 DB_NEVER_TIMES_OUT));
    CAPTURE::vInstall();
    s_u32Timers = 0;
    T_NAV_vSetTimerAllocator(pCountingAllocate);
  }
  void TearDown() override {
    StopTask(NMEATASK, SEMA_MBOX_NMEA, T_NMEA_bRunning);
    StopTask(GATEWAYTASK, SEMA_MBOX_GATEWAY, T_GATEWAY_bStandInRunning);
    StopChannelTask();
    (void)L_TASK_Terminate(NAVTASK);
    EXPECT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(NAVTASK); }));
    T_NAV_vSetTimerAllocator(nullptr);
    lines.Close();
    capture.vForget();
  }
  // Everything captured so far, waiting (bounded) until the keys of the
  // set-up's seventeenth and last request have come.
  std::vector<REQUEST> aAfterSetUp(size_t nKeyRegistrations) {
    std::vector<REQUEST> v;
    EXPECT_TRUE(WaitFor([&] {
      (void)capture.aDrain();
      size_t n = 0;
      for (const REQUEST& r : capture.aAll()) {
        n += r.eCmd == CMD_ID_REGISTER_FOR_KEYS && r.u32Keys == (KEYMASK_MARK | KEYMASK_GOTO);
      }
      return n >= nKeyRegistrations;
    }));
    return capture.aAll();
  }

  SerialLines lines;
  CAPTURE capture;
};

std::string Gga() {
  return nmea_frames::Sentence("GPGGA,123519,4530.000,N,01000.000,E,1,07,1.4,12.5,M,46.9,M,,");
}
std::string Rmc() { return nmea_frames::Sentence("GPRMC,123519,A,4530.000,N,01000.000,E,5.00,45.0,150724,,"); }

TEST_P(NavGpsDetected, FirstFixSetsUpTheChartViewsAndMenus) {
  const bool bDomestic = GetParam();
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("CCST"), STATE_NORMAL_RUN, P_NORMAL, D_UNKNOWN, nullptr,
                                               DB_NEVER_TIMES_OUT));
  TEST_vRunAsTask(NAVTASK, T_NAV_vMain);
  ASSERT_TRUE(WaitFor([] {
    U32 u = 0;
    return H_DATABASE_bFetchU32(MAKE_FCID("TNAV"), &u) && u == M_NAV;
  }));
  // Past its start-up once it has served a message.
  RunAs(PCCTASK, [] {
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_INVALID_ID;
    EXPECT_EQ(L_MBOX_SendWaitTicks(M_NAV, &m, 3, SEMA_REQUEST_ACK, 20000), lsSUCCESS);
  });
  const U32 u32TimersAtStart = s_u32Timers;
  StartChannelTask();
  ASSERT_EQ(L_TASK_Start(GATEWAYTASK), lsSUCCESS);
  ASSERT_TRUE(WaitFor([] { return T_GATEWAY_bStandInRunning() != FALSE; }));
  ASSERT_EQ(L_TASK_Start(NMEATASK), lsSUCCESS);
  ASSERT_TRUE(WaitFor([] { return T_NMEA_bRunning() != FALSE; }));
  RunAs(PCCTASK, [] {
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_RUN_SYSTEM;
    EXPECT_EQ(L_MBOX_SendWaitTicks(M_NMEA, &m, 3, SEMA_REQUEST_ACK, 20000), lsSUCCESS);
  });
  EXPECT_FALSE(T_NAV_bGPSDetected());
  lines.Write(0, Gga() + Rmc());
  ASSERT_TRUE(WaitFor([] { return T_NAV_bGPSDetected() != FALSE; }));
  const std::vector<REQUEST> v = aAfterSetUp(1);

  // Views and their panes, with the keys that switch them.
  struct LAYER {
    LAYER_ID eLayer;
    SPLIT_WINDOW_TYPE eSplit;  // NO_SPLIT_WINDOW: any
    const char* pcControl;
  };
  const LAYER aViews[] = {
      {CHART_VIEW_PRIORITY, NO_SPLIT_WINDOW, "SVNA"},
      {BIRDS_EYE_VIEW_PRIORITY, NO_SPLIT_WINDOW, "SVHI"},
      {CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, "SVCB"},
      {CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, "SVCB"},
      {CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, "SVCC"},
      {CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, "SVCC"},
  };
  for (const LAYER& l : aViews) {
    size_t n = 0;
    for (const REQUEST& r : v) {
      n += r.eCmd == CMD_ID_REGISTER_LAYER && r.eLayer == l.eLayer && r.eWhere == USED_BY_NONE &&
           (l.eSplit == NO_SPLIT_WINDOW || r.eSplit == l.eSplit) && r.fcidControl == H_DATABASE_fcidFromText(l.pcControl);
    }
    EXPECT_EQ(n, 1u) << l.eLayer << " " << l.eSplit;
  }
  // The readout layers; the two sonar panes carry the user word.
  const LAYER_ID aInfo[] = {INFO_CHART_LAYER,          INFO_CHART_2D_LAYER,    INFO_PLUMBSCOPE_VIEW_CHART_LAYER,
                            INFO_CHART_BIRDS_EYE_LAYER, INFO_CHART_CHART_LAYER, INFO_BIRDS_EYE_LAYER};
  for (LAYER_ID e : aInfo) {
    EXPECT_EQ(nLayers(v, CMD_ID_REGISTER_LAYER, e), 1u) << e;
    for (const REQUEST& r : v) {
      if (r.eCmd == CMD_ID_REGISTER_LAYER && r.eLayer == e) {
        EXPECT_EQ(r.u32User, e == INFO_CHART_2D_LAYER || e == INFO_PLUMBSCOPE_VIEW_CHART_LAYER ? 0x8C8C56u : 0u) << e;
      }
    }
  }
  // Express menus of the 14 panes; the declutter item outside the bird's-eye panes.
  size_t nExpress = 0;
  for (const REQUEST& r : v) nExpress += r.eCmd == CMD_ID_REGISTER_HOT_MENU;
  EXPECT_EQ(nExpress, 14u);
  EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, "Chart Declutter"), 12u);
  EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, "Clear Current Track"), 28u) << "at start-up and again here";
  EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_TAB, "Chart"), 1u);
  // The time items by region.
  const auto zones = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Local Time Zone");
  ASSERT_EQ(zones.size(), 1u);
  EXPECT_EQ(zones[0].aChoices.size(), bDomestic ? 7u : 35u);
  EXPECT_EQ(zones[0].aValues.front(), static_cast<U32>(bDomestic ? -600 : -660));
  EXPECT_EQ(zones[0].sTab, "Setup");
  EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, "Date Format"), bDomestic ? 0u : 1u);
  EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, "Time Format"), bDomestic ? 0u : 1u);
  // Alarm sliders show Off at 0; the datum list; the Nav tab's items.
  for (const char* pc : {"Off Course Alarm", "Arrival Alarm", "Drift Alarm"}) {
    const auto s = aFind(v, CMD_ID_REGISTER_MENU_ITEM, pc);
    ASSERT_EQ(s.size(), 1u) << pc;
    EXPECT_EQ(s[0].sTab, "Alarms") << pc;
    EXPECT_EQ(s[0].sLeftText, "Off") << pc;
  }
  const auto datum = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Map Datum");
  ASSERT_EQ(datum.size(), 1u);
  ASSERT_EQ(datum[0].aChoices.size(), 30u);
  EXPECT_EQ(datum[0].aChoices.back(), "WGS 84 (Default)");
  EXPECT_EQ(datum[0].aValues.back(), 0u);
  EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, "Current Track"), 2u) << "at start-up and again here";
  for (const char* pc : {"Continuous Navigation Mode", "Trackpoint Interval", "Chart Orientation",
                         "Saved Tracks Defaults", "Set Map Offset", "Chart Detail Level", "Shaded Depth"}) {
    EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, pc), 1u) << pc;
  }
  EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, "Depth Colors"), 0u) << "no lake-chart card";
  EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, "FK Navigation"), 0u);
  U32 u32 = 0;
  ASSERT_TRUE(H_DATABASE_bFetchU32(MAKE_FCID("BHDG"), &u32));
  EXPECT_EQ(u32, MAKE_FCID("IHDG"));
  // One one-second timer, running.
  EXPECT_EQ(s_u32Timers, u32TimersAtStart + 1);

  // A second detection registers again, but no tab and no timer.
  (void)L_SEMA_Signal(SEMA_GPS_DETECTED);
  const auto w = aAfterSetUp(2);
  EXPECT_EQ(nCount(w, CMD_ID_REGISTER_MENU_TAB, "Chart"), 1u);
  EXPECT_EQ(nCount(w, CMD_ID_REGISTER_MENU_ITEM, "Map Datum"), 2u);
  EXPECT_EQ(s_u32Timers, u32TimersAtStart + 1);
}

INSTANTIATE_TEST_SUITE_P(Regions, NavGpsDetected, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "Domestic" : "International");
                         });

}  // namespace
