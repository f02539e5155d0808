// Shared set-up of the autopilot tests: a round basin's lake card open in
// slot 0, whose 20-foot contour the tests pick and trace, the link's
// messages delivered to the navigation task's handler
// as its loop would, and the alarm task's mailbox read back for the
// shallow-path alarm.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "generated/g_mailboxes.h"
#include "nav/t_nav_contour.h"
#include "lake_slots.h"
#include "chart/u_chart_generic.h"
#include "generated/g_mutexes.h"
#include "lakechart/fnw_colors.h"
#include "lakechart/fnw_pivora.h"
#include "runtime/l_mutex.h"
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
    // Contours are picked in the open lake chart.
    m_pLake = std::make_unique<TEST_LAKE_SLOTS>();
    m_card = m_pLake->OpenBasin();
  }
  void TearDown() override {
    T_NAV_CONTOUR_vTestReset();
    T_NAV_PIVORA_vTestReset();
    vSetLakeLevel(0);
    vDeliver();
    m_pLake.reset();
    NavActionFixture::TearDown();
  }
  std::unique_ptr<TEST_LAKE_SLOTS> m_pLake;
  lakecard::CARD m_card;

  // The engine's requests alive, read under the lake-chart locks.
  static S32 nLiveRequests() {
    L_MUTEX_GUARD guard104(RES_FNW_CORVANEIMAGE);
    L_MUTEX_GUARD guard(RES_CHART_GENERIC);
    return FnwPivoraLiveRequests();
  }
  // The lake level the chart last rendered with (feet), which the depths of
  // a track carry.
  static void vSetLakeLevel(S32 nFeet) {
    L_MUTEX_GUARD guard104(RES_FNW_CORVANEIMAGE);
    L_MUTEX_GUARD guard(RES_CHART_GENERIC);
    DepthOffset = nFeet;
  }
  // The engine's request as the navigation task holds it.
  static const FtcRequest* pRequest(const void* pv) { return static_cast<const FtcRequest*>(pv); }
  // The lake card's tile files taken away (a trace then finds no line), or
  // written again.
  void vTakeTiles() const { std::filesystem::remove(m_card.sFolder + m_card.sPrefix + "5A.bin"); }
  void vPutTiles() const { ASSERT_TRUE(lakecard::bWriteCard(m_card)); }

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

  // The cursor beside the basin's 20-foot contour at the angle (degrees round
  // its centre), the contour picked by GO TO.
  void vPick(double dAngle = 180.0) {
    vCursorAt(TEST_LAKE_ptBasin(m_card, 20.0, dAngle));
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
  void vFollow(int nWay, float fOffsetMetres) {
    vPick();
    test_settings::SetF(KEY_KVFO, fOffsetMetres);
    vCommand(NAV_PIVORA_CMD_FTC, nWay);
    ASSERT_NE(T_NAV_psFTCData()->pPivoraStructAddr, nullptr);
  }
};

}  // namespace nav_test
