// Shared set-up of the navigation actions' tests: the navigation fixture
// with a fix, the view and pane, the cursor, stored routes, key messages and
// the clicks and notes the actions give.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated/g_semaphores.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_cursor.h"
#include "linkbox/t_nav_linkbox_standin.h"
#include "nav/t_nav_standin_log.h"
#include "nav_fixture.h"
#include "navdb/t_nav_twr.h"
#include "runtime/l_sema.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

namespace nav_test {

class NavActionFixture : public NavFixture {
 protected:
  void SetUp() override {
    NavFixture::SetUp();
    m_ptBoat = ptDeg(45.0, -93.0);
    vFix(m_ptBoat);
    vView(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    test_settings::Set(KEY_INIP, 0);
    test_settings::Set(KEY_ITWP, NAV_NO_ID);
    test_settings::Set(KEY_IGWP, NAV_NO_ID);
    vClearClicks();
  }

  static void vView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
    test_settings::SetS(KEY_CVEW, eView);
    test_settings::SetS(KEY_CVAS, eSplit);
  }
  // The cursor active at the point with a heading.
  static void vCursorAt(POINT pt, float fHeading = 0.0f) {
    test_settings::Set(KEY_ICAC, TRUE);
    test_settings::SetS(KEY_ICLT, pt.y);
    test_settings::SetS(KEY_ICLN, pt.x);
    test_settings::SetF(KEY_ICHD, fHeading);
  }
  // Stored route n made of the waypoints, in order.
  static void vStoredRoute(U16 n, std::initializer_list<U16> aWaypoints, const char* pcName = "R") {
    ROUTE* r = T_NAV_pGetRoute(n);
    *r = ROUTE{};
    r->u32DateTime = 1000u + n;
    std::strncpy(r->sName, pcName, sizeof r->sName - 1);
    for (U16 w : aWaypoints) r->anWaypoint[r->nCount++] = w;
  }
  static MSG_KEY_CHANGE sKey(U32 u32Key, KEY_STATE eState = KEY_DOWN, U32 u32Count = 1,
                             CURSOR_POSITION eCursor = CURSOR_ILLEGAL) {
    MSG_KEY_CHANGE m{};
    m.header.Cmd = CMD_ID_KEY_CHANGE;
    m.key = u32Key;
    m.state = eState;
    m.count = u32Count;
    m.cursor = eCursor;
    return m;
  }
  static void vClearClicks() {
    while (bClicked(SEMA_KEYCLICK_GOOD) || bClicked(SEMA_KEYCLICK_BAD)) {
    }
  }
  // The clicks given since the last look: 'g' good, 'b' bad, '-' none, '2'
  // both.
  static char cClick() {
    const bool bGood = bClicked(SEMA_KEYCLICK_GOOD), bBad = bClicked(SEMA_KEYCLICK_BAD);
    return bGood && bBad ? '2' : (bGood ? 'g' : (bBad ? 'b' : '-'));
  }
  static U32 u32Calls(const char* pc) { return T_NAV_STANDIN_u32Calls(pc); }
  static std::string sArgs(const char* pc) { return T_NAV_STANDIN_pcLastArgs(pc); }
  // The route entries after the origin.
  static std::vector<U16> aDestinations() {
    std::vector<U16> v = aRoute();
    if (!v.empty()) v.erase(v.begin());
    return v;
  }

  POINT m_ptBoat{};
};

}  // namespace nav_test
