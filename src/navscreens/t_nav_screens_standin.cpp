// STAND-IN management-screen services; see the header.
#include "navscreens/t_nav_screens_standin.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "nav/t_nav_alarm.h"
#include "chart/t_nav_chart_standin.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_standin_log.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_menu.h"
#include "navscreens/t_nav_group_note.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "generated/phrases/g_phrases_t_nav_screens_standin_phrases.h"

namespace {
struct LAKE {
  bool bSet;
  POINT pt;
  S32 s32Scale;
};
constexpr U32 LAKES = 8;
std::mutex s_Lock;
LAKE s_aLakes[LAKES];
T_NAV_SCREENS_LIST s_sList{};

using namespace T_NAV_SCREENS_STANDIN_PHRASES;

void vOpened(const T_NAV_SCREENS_LIST& l) {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_sList = l;
}
}  // namespace

void T_NAV_EDIT_vCurrentTrackAppearanceSetup() { T_NAV_STANDIN_vNote("T_NAV_EDIT_vCurrentTrackAppearanceSetup"); }
void T_NAV_EDIT_vTrackDefaultsSetup() { T_NAV_STANDIN_vNote("T_NAV_EDIT_vTrackDefaultsSetup"); }

BOOLEAN T_NAV_EDIT_bHandleKeys(const MSG_KEY_CHANGE*) { return FALSE; }
void T_NAV_EDIT_vResetState() { T_NAV_STANDIN_vNote("T_NAV_EDIT_vResetState"); }

BOOLEAN T_NAV_EDIT_bSelectWaypointSetup(NAV_SELECT_INDEX pfSelect, const char*, MENU_NAME pTitle,
                                        BOOLEAN bIncludePeers) {
  if (!T_NAV_bWaypointsExist()) return FALSE;
  vOpened(T_NAV_SCREENS_LIST{pTitle, pfSelect, nullptr, bIncludePeers, FALSE});
  return TRUE;
}
BOOLEAN T_NAV_EDIT_bSelectTWRPointSetup(NAV_SELECT_POINT pfSelect, const char*, MENU_NAME pTitle,
                                        BOOLEAN bIncludePeers, BOOLEAN bWakelineStartEnd) {
  vOpened(T_NAV_SCREENS_LIST{pTitle, nullptr, pfSelect, bIncludePeers, bWakelineStartEnd});
  return T_NAV_bWaypointsExist() || T_NAV_TWR_bWakelineExist() ? TRUE : FALSE;
}
BOOLEAN T_NAV_EDIT_bSelectLakeListSetup(NAV_SELECT_INDEX pfSelect, const char*, MENU_NAME pTitle) {
  if (U_CHART_GENERIC_nLakeListGetNumberOfRecords() <= 0) return FALSE;
  vOpened(T_NAV_SCREENS_LIST{pTitle, pfSelect, nullptr, FALSE, FALSE});
  return TRUE;
}
T_NAV_SCREENS_LIST T_NAV_SCREENS_sStandInList() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_sList;
}

void T_NAV_vCopyLakeListPoint(U32 u32Record, POINT* pPoint, S32* ps32Scale) {
  std::lock_guard<std::mutex> guard(s_Lock);
  if (u32Record >= LAKES || !s_aLakes[u32Record].bSet) return;
  *pPoint = s_aLakes[u32Record].pt;
  *ps32Scale = s_aLakes[u32Record].s32Scale;
}

void T_NAV_vStandInSetLake(U32 u32Record, POINT pt, S32 s32Scale) {
  std::lock_guard<std::mutex> guard(s_Lock);
  if (u32Record < LAKES) s_aLakes[u32Record] = LAKE{true, pt, s32Scale};
}

void T_NAV_vStandInResetLakes() {
  std::lock_guard<std::mutex> guard(s_Lock);
  for (LAKE& l : s_aLakes) l = LAKE{};
  s_sList = T_NAV_SCREENS_LIST{};
}
