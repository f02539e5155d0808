// Shared set-up of the navigation core's tests: a private base folder for
// the navigation files, empty tables, a normal-run unit with a clock, the
// menu, view and keyboard requests captured, and the alarm task's mailbox
// read back for notes and errors.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "chartlib/nv_conv.h"
#include "generated/g_keys.h"
#include "generated/g_mailboxes.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_end.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_settings.h"
#include "nav_capture.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "generated/g_semaphores.h"
#include "runtime/system_state.h"
#include "test_settings.h"
#include "test_support.h"
#include "ui/t_alarm.h"
#include "ui/u_convert.h"

namespace nav_test {

// The navigation task's reaction to a settings notification of the key.
inline void vNewData(const char* pcKey, U32 u32, BOOLEAN bValid = TRUE) {
  MESSAGE_NEW_DATA m{};
  m.Header.Cmd = CMD_ID_NEW_DATA;
  m.FourCharId = H_DATABASE_fcidFromText(pcKey);
  m.dbValue.u32Val = u32;
  m.bValid = bValid;
  T_NAV_vHandleNewData(&m);
}

inline const std::string& sBaseDir() {
  static const struct BASE {
    std::string s;
    BASE() : s(TEST_sMemoryTempDir()) {
      setenv("TOLVEX_CWD", s.c_str(), 1);
      TEST_vAtReset([] { setenv("TOLVEX_CWD", sBaseDir().c_str(), 1); });
    }
    ~BASE() {
      std::error_code ec;
      std::filesystem::remove_all(s, ec);
    }
  } s_base;
  return s_base.s;
}

constexpr U32 CLOCK = 1700000000u;
constexpr MBOX MB_ALARM = M_ALARM;

// A point from degrees.
inline POINT ptDeg(double dLat, double dLon) {
  const POSITION p{dLat, dLon};
  POINT m{};
  EXPECT_EQ(nv_DegrToMeter(&p, &m), NV_OK);
  return m;
}

class NavFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each fixture's reset hook points TOLVEX_CWD at its own folder; the
    // one whose test runs now must win.
    setenv("TOLVEX_CWD", sBaseDir().c_str(), 1);
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_NAV_TWR_vClearTables();
    std::error_code ec;
    for (const char* pc : {"wpts", "routes", "tracks", "cr_track", "wakelines"}) {
      std::filesystem::remove_all(sBaseDir() + "/" + pc, ec);
    }
    T_NAV_NVRAM_vErase();
    T_NAV_NVRAM_vInit();
    test_settings::Set(KEY_CCST, STATE_NORMAL_RUN);
    (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID("IDTM"), CLOCK, P_NORMAL, D_DATETIME, nullptr, DB_NEVER_TIMES_OUT);
    CAPTURE::vInstall();
    test_settings::Set(KEY_TALR, MB_ALARM);
  }
  void TearDown() override {
    (void)aTexts();
    m_capture.vForget();
  }

  static void vFix(POINT pt) {
    test_settings::SetS(KEY_ILAT, pt.y);
    test_settings::SetS(KEY_ILON, pt.x);
  }
  // A saved (or temporary) own waypoint at the point.
  static U16 u16Waypoint(const char* pcName, POINT pt, U8 u8Status = WAYPOINT_STATUS_SAVED) {
    WAYPOINT w{};
    w.u8Status = u8Status;
    w.pt = pt;
    std::strncpy(w.sName, pcName, sizeof w.sName - 1);
    const U16 u16 = T_NAV_nAddWaypoint(&w, FALSE);
    EXPECT_NE(u16, NAV_NO_ID) << pcName;
    return u16;
  }
  static bool bWaypointExists(U32 id) {
    const WAYPOINT* p = T_NAV_pGetWaypoint(static_cast<U16>(id));
    return p != nullptr && p->u8Status != WAYPOINT_STATUS_FREE;
  }
  // Texts of the notes and errors posted since the last call.
  static std::vector<std::string> aTexts() {
    std::vector<std::string> v;
    while (void* pv = L_MBOX_Receive(MB_ALARM)) {
      const auto* p = static_cast<ALARM_SET_MESSAGE*>(pv);
      if (p->header.Cmd == CMD_ID_SET_ALARM && p->Priority == NAV_UI_ALARM && p->pMessageString != nullptr) {
        v.emplace_back(p->pMessageString);
      }
      H_MEMORY_vFree(pv);
    }
    return v;
  }
  static bool bAsked() {
    const char* ap[4] = {};
    const U32 n = T_NAV_CONF_u32Queued(ap, 4);
    for (U32 i = 0; i < n; ++i) {
      if (ap[i] == T_NAV_pcSaveRouteStatement()) return true;
    }
    return false;
  }
  // Whether the click was signalled since the last look (and forgets it).
  static bool bClicked(SEMA s) { return L_SEMA_WaitTicks(s, 1) == lsSUCCESS; }
  static std::vector<U16> aRoute() {
    const ROUTE* r = T_NAV_pGetCurrentRoute();
    return std::vector<U16>(r->anWaypoint, r->anWaypoint + std::min<U32>(r->nCount, NAV_ROUTE_POINTS));
  }

  CAPTURE m_capture;
};

}  // namespace nav_test
