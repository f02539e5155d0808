// Set-up of the tests of the manager's windows: a directory shown with an
// item highlighted, menu commands run as the menu runs them, the edit window
// open, and the notes, stand-in log and clicks cleared.
#pragma once

#include "generated/g_mutexes.h"
#include "manager_fixture.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_standin_log.h"
#include "navscreens/t_nav_group_edit.h"
#include "popup_keys.h"
#include "runtime/l_mutex.h"

class ManagerWindowTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    T_NAV_ALARM_vReset();
    T_NAV_STANDIN_vReset();
    T_NAV_GROUP_vSetMaxShowItems(NAV_GROUP_ROWS_MAX);
    popup_keys::DrainClicks();
  }

 public:
  // Shows the directory with the item highlighted (or none).
  static void vShow(U16 u16Dir, U16 u16Item = NAV_NO_ID) {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    ASSERT_TRUE(T_NAV_GROUP_bFillList(u16Dir));
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    T_NAV_GROUP_vRebuildShownRows(0);
    s.s_u16HighlightIndex = NAV_NO_ID;
    for (U16 i = 0; i < s.s_u16ShowItemsCount; ++i) {
      if (s.s_u16ShowItemIDs[i] == u16Item) s.s_u16HighlightIndex = i;
    }
  }
  // Runs a menu command as the menu does.
  static void vRun(void (*pfCommand)(U32)) {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    pfCommand(0);
  }
  // The open edit window, null when none.
  static POPUP_EDIT_WINDOW* pEditWindow() {
    POPUP_WINDOW* p = T_NAV_GROUP_rState().s_pActivePopup;
    if (p == nullptr || !p->bActive || p->pKeyHandleFunc != T_NAV_GROUP_bEditWindowHandleKeys) return nullptr;
    return reinterpret_cast<POPUP_EDIT_WINDOW*>(p);
  }
  static std::string sRow(const POPUP_EDIT_WINDOW* w, int nRow) { return w->pEditFields[nRow].value_string; }
  static U8 u8Row(const POPUP_EDIT_WINDOW* w, int nRow) {
    return static_cast<U8>(w->pEditFields[nRow].value_string[0]);
  }
};
