// Shared set-up of the autopilot tests: a traced contour from the lake-chart
// stand-in, the link's messages delivered to the navigation task's handler
// as its loop would, and the alarm task's mailbox read back for the
// shallow-path alarm.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "generated/g_mailboxes.h"
#include "nav/t_nav_contour.h"
#include "lake_slots.h"
#include "lakechart/t_nav_lakechart_standin.h"
#include "nav/t_nav_pivora.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_settings.h"
#include "nav_action_fixture.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "ui/t_alarm.h"

namespace nav_test {

// The posts to the alarm task: +1 a raised shallow-path alarm, -1 its clear.
struct DEPTH_ALARM_POST {
  int nKind;
  std::string sText, sLeft, sRight;
  const TONE_BURST* pInitial;
  const TONE_BURST* pReminder;
  ALARM_FUNCTION pfLeft;
};

class PivoraFixture : public NavActionFixture {
 protected:
  void SetUp() override {
    NavActionFixture::SetUp();
    T_FNW_vStandInReset();
    // Contours are picked in the open lake chart.
    m_pLake = std::make_unique<TEST_LAKE_SLOTS>();
    m_pLake->Open();
  }
  void TearDown() override {
    T_NAV_CONTOUR_vTestReset();
    T_NAV_PIVORA_vTestReset();
    T_FNW_vStandInReset();
    vDeliver();
    m_pLake.reset();
    NavActionFixture::TearDown();
  }
  std::unique_ptr<TEST_LAKE_SLOTS> m_pLake;

  // Hands every message the link posted to mailbox 16 to the task's handler
  // and releases it as the loop does; the count.
  static int vDeliver() {
    int n = 0;
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_NAV))) {
      if (p->Cmd == CMD_ID_NAV_PIVORA) {
        T_NAV_vHandlePivoraMessage(p);
        ++n;
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    return n;
  }

  // The shallow-path alarm's posts since the last look (other posts dropped).
  static std::vector<DEPTH_ALARM_POST> aDepthAlarms() {
    std::vector<DEPTH_ALARM_POST> v;
    while (void* pv = L_MBOX_Receive(MB_ALARM)) {
      const auto* g = static_cast<GENERIC_MESSAGE*>(pv);
      if (g->Cmd == CMD_ID_SET_EXT_ALARM) {
        const auto* s = static_cast<ALARM_SET_MESSAGE*>(pv);
        if (s->Priority == FTC_MINDEPTH_ALARM) {
          v.push_back({1, s->pMessageString, s->pLeftChoice, s->pRightChoice, s->pInitialCustomTone,
                       s->pReminderCustomTone, s->pFunctionCbLeftKeyAction});
        }
      } else if (g->Cmd == CMD_ID_CLEAR_ALARM && static_cast<const ALARM_CLEAR_MESSAGE*>(pv)->Priority == FTC_MINDEPTH_ALARM) {
        v.push_back({-1, "", "", "", nullptr, nullptr, nullptr});
      }
      H_MEMORY_vFree(pv);
    }
    return v;
  }

  // A track of n points eastward from (lon, lat) in micro-degrees, every
  // point at the depth.
  static std::vector<POINT> aTrack(U32 n, S32 lon = -93000000, S32 lat = 45000000) {
    std::vector<POINT> v;
    for (U32 i = 0; i < n; ++i) v.push_back(POINT{lon + static_cast<S32>(i) * 1000, lat});
    return v;
  }
  static void vTrace(const std::vector<POINT>& apt, const std::vector<S32>& aDepth, FNW_TRACE e = FNW_TRACE::NEW) {
    T_FNW_vStandInSetTrack(apt.data(), aDepth.empty() ? nullptr : aDepth.data(), static_cast<U32>(apt.size()), e);
  }
  // A contour in the open lake chart's own folder ("0", the one candidate
  // without custom-map folders) under the cursor with the ways' deeper
  // flags; picked by GO TO.
  void vPick(S32 nDeeper1 = 1, S32 nDeeper2 = -1, S32 nAz1 = 44, S32 nAz2 = 136) {
    T_FNW_vStandInSetInstanceFolder("0");
    FNW_STANDIN_PICK s{};
    std::strcpy(s.acFolder, "0");
    std::strcpy(s.acText, "12 ft");
    s.nDepth = 12;
    s.anAzimuth[0] = nAz1;
    s.anAzimuth[1] = nAz2;
    s.anDeeper[0] = nDeeper1;
    s.anDeeper[1] = nDeeper2;
    T_FNW_vStandInSetPick(s);
    vCursorAt(m_ptBoat);
    ASSERT_TRUE(T_NAV_bPickContourUnderCursor());
  }
  static void vCommand(int eCmd, int eSub, void* pData = nullptr) {
    auto* m = static_cast<NAV_PIVORA_DATA_MSG*>(H_MEMORY_pvMalloc(sizeof(NAV_PIVORA_DATA_MSG)));
    *m = NAV_PIVORA_DATA_MSG{};
    m->header.Cmd = CMD_ID_NAV_PIVORA;
    m->eKvCmd = eCmd;
    m->eKvSubCmd = eSub;
    m->pData = pData;
    T_NAV_vHandlePivoraMessage(&m->header);
    H_MEMORY_vFree(m);
  }
  // The navigation task's reaction to a settings notification.
  static void vNewData(const char* pcKey, U32 u32, BOOLEAN bValid = TRUE) { nav_test::vNewData(pcKey, u32, bValid); }
  static void vNewFloat(const char* pcKey, float f, BOOLEAN bValid = TRUE) {
    DB_DATA_TYPE d{};
    d.fVal = f;
    vNewData(pcKey, d.u32Val, bValid);
  }
  // Picks, then starts following the way at the offset (metres).
  void vFollow(int nWay, float fOffsetMetres, const std::vector<S32>& aDepth = {60, 60, 60}) {
    vPick();
    vTrace(aTrack(static_cast<U32>(aDepth.size())), aDepth);
    test_settings::SetF(KEY_KVFO, fOffsetMetres);
    vCommand(NAV_PIVORA_CMD_FTC, nWay);
    ASSERT_NE(T_NAV_psFTCData()->pPivoraStructAddr, nullptr);
  }
};

}  // namespace nav_test
