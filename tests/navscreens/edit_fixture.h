// Shared set-up of the older screens' tests: the manager's fixture (empty
// navigation tables, a fresh root, the settings reset) with the older
// screens closed before and after, keys written as letters, and the calls
// the screens' callers receive.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navscreens.h"
#include "generated/keys/g_keys_ui.h"
#include "manager_fixture.h"
#include "nav/t_nav_conf.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_pick.h"
#include "navscreens/t_nav_edit_wpt.h"
#include "test_frame.h"
#include "test_settings.h"
#include "test_support.h"
#include "test_wait.h"

class NavEditTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    T_NAV_EDIT_vTestReset();
    T_NAV_CONF_vReset(0);
    s_vIndexCalls.clear();
    s_vPointCalls.clear();
    (void)sClicks();
  }
  void TearDown() override {
    T_NAV_CONF_vReset(0);
    T_NAV_EDIT_vTestReset();
    ManagerTest::TearDown();
  }

 public:
  // One key: u d r l (cursor north, south, east, west), x EXIT, m MARK,
  // M MENU, g GO TO, i INFO, + ZOOM IN, - ZOOM OUT, v VIEW, p POWER, s soft key 1.
  static MSG_KEY_CHANGE Key(char c, U32 u32Count = 1) {
    MSG_KEY_CHANGE m{};
    m.state = KEY_DOWN;
    m.count = u32Count;
    m.key = KEYMASK_CURSOR;
    switch (c) {
      case 'u': m.cursor = CURSOR_NORTH; break;
      case 'd': m.cursor = CURSOR_SOUTH; break;
      case 'r': m.cursor = CURSOR_EAST; break;
      case 'l': m.cursor = CURSOR_WEST; break;
      case 'x': m.key = KEYMASK_EXIT; break;
      case 'm': m.key = KEYMASK_MARK; break;
      case 'M': m.key = KEYMASK_MENU; break;
      case 'g': m.key = KEYMASK_GOTO; break;
      case 'i': m.key = KEYMASK_INFO; break;
      case '+': m.key = KEYMASK_ZOOM_IN; break;
      case '-': m.key = KEYMASK_ZOOM_OUT; break;
      case 'v': m.key = KEYMASK_VIEW; break;
      case 'p': m.key = KEYMASK_POWER; break;
      case 's': m.key = KEYMASK_SOFT_KEY_1; break;
      default: ADD_FAILURE() << "no key " << c; break;
    }
    return m;
  }
  // Presses the keys through the dispatcher as first presses; the results
  // as "T" (used) or "F" per key.
  static std::string Press(const std::string& sKeys, U32 u32Count = 1) {
    std::string s;
    for (char c : sKeys) {
      const MSG_KEY_CHANGE m = Key(c, u32Count);
      s += T_NAV_EDIT_bHandleKeys(&m) ? "T" : "F";
    }
    return s;
  }
  // Presses the keys as Press does; the clicks of each key in turn: "+"
  // good, "-" bad, "." none.
  static std::string Clicks(const std::string& sKeys, U32 u32Count = 1) {
    std::string s;
    for (char c : sKeys) {
      const MSG_KEY_CHANGE m = Key(c, u32Count);
      (void)T_NAV_EDIT_bHandleKeys(&m);
      const std::string sKey = sClicks();
      s += sKey.empty() ? "." : sKey;
    }
    return s;
  }
  // Answers the confirmation on top: Yes (right) or No (EXIT).
  static bool Answer(bool bYes) {
    const MSG_KEY_CHANGE m = Key(bYes ? 'r' : 'x');
    return T_NAV_CONF_bHandleKeys(&m) != FALSE;
  }
  static U32 Questions() { return T_NAV_CONF_u32Queued(nullptr, 0); }
  // The view task's redraw requests since the last look.
  static U32 Redraws() {
    U32 n = 0;
    while (L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0) == lsSUCCESS) ++n;
    return n;
  }

  // The callers' select, save and cancel functions record what they got.
  static inline std::vector<U32> s_vIndexCalls;
  static inline std::vector<ST_POINT_TYPE_INDEX> s_vPointCalls;
  static void vIndexCall(U32 n) { s_vIndexCalls.push_back(n); }
  static void vPointCall(const ST_POINT_TYPE_INDEX* p) { s_vPointCalls.push_back(*p); }

  // A saved waypoint of this unit at a Mercator position; its id.
  static U16 u16At(const char* pcName, S32 x, S32 y, U32 u32Time = 1600000000u) {
    WAYPOINT w = NAVDB_sWaypoint(pcName, x, y);
    w.u32DateTime = u32Time;
    const U16 id = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
    EXPECT_NE(id, NAV_NO_ID) << pcName;
    return id;
  }
  // The clock of the stored frames: 24-hour times, month-first dates, UTC.
  static void vFrameClock() {
    test_settings::Set(KEY_SITF, F_24HOUR);
    test_settings::Set(KEY_SIDF, F_MMDDYY);
    test_settings::SetS(KEY_SLTZ, 0);
    test_settings::SetS(KEY_SDST, 0);
  }
  // The navigation task calls vStep(i) for i = 0, 1, ... at least nSteps
  // times and on until the view task, drawing with vDraw all along, has drawn
  // nSteps frames (30 s at most): the screens worked and drawn at once. The
  // frames drawn; a side that does not end in time fails the test.
  static U32 u32WorkWhileDrawn(U32 nSteps, const std::function<void(U32)>& vStep,
                               const std::function<void(BITMAP*)>& vDraw = [](BITMAP* p) {
                                 T_NAV_EDIT_vRender(p, nullptr);
                               }) {
    std::atomic<bool> bStop{false};
    std::atomic<U32> u32Frames{0};
    std::promise<void> navDone, viewDone;
    TEST_vRunAsTask(NAVTASK, [&] {
      const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      for (U32 i = 0; i < nSteps || (u32Frames.load() < nSteps && std::chrono::steady_clock::now() < tEnd); ++i) {
        vStep(i);
      }
      navDone.set_value();
    });
    TEST_vRunAsTask(VIEWTASK, [&] {
      testframe::SCREEN screen;
      while (!bStop.load()) {
        vDraw(screen.p());
        u32Frames.fetch_add(1);
      }
      viewDone.set_value();
    });
    std::future<void> fNav = navDone.get_future(), fView = viewDone.get_future();
    test_wait::vAwaitEnd(fNav, 90000, "the navigation task's work");
    bStop.store(true);
    test_wait::vAwaitEnd(fView, 30000, "the view task");
    return u32Frames.load();
  }
  // The names of the waypoint picker's list.
  static std::vector<std::string> vPickerNames() {
    std::vector<std::string> v;
    const NAV_WPT_SEL& s = T_NAV_EDIT_rWptSel();
    for (U32 i = 0; i < s.nCount; ++i) {
      const WAYPOINT* p = T_NAV_pGetWaypoint(s.au16SortedIndexes[i]);
      v.emplace_back(p != nullptr ? std::string(p->sName, strnlen(p->sName, sizeof p->sName)) : "?");
    }
    return v;
  }
};
