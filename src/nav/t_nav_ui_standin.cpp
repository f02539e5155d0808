// Stand-in: marks are added to
// the waypoint store and the records asked for kept in a table of 64 under
// one lock; when it is full further marks are not noted. The calls of the
// navigation database are counted. The view and position helpers follow the
// navigation core's rules.
#include "nav/t_nav_ui_standin.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "autopilot/u_pivora_standin.h"
#include "nav/t_nav_panes.h"
#include "nav/t_nav_phrases.h"
#include "nav/t_nav_settings.h"
#include "ui/u_menu.h"
#include "navdb/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "ui/g_icon.h"

namespace {
std::atomic<BOOLEAN> s_bMOB{FALSE};

constexpr U32 STANDIN_MARKS = 64;
constexpr U8 DEFAULT_MARK_ICON = 0;
std::mutex s_markLock;
WAYPOINT s_asMarks[STANDIN_MARKS];
U32 s_u32Marks = 0;

// The boat's position: ILAT and ILON, valid only when both are.
BOOLEAN bBoatPosition(POINT* pPoint) {
  S32 s32Lat = 0, s32Lon = 0;
  BOOLEAN bLat = FALSE, bLon = FALSE;
  const bool bRead = H_DATABASE_bFetchS32(MAKE_FCID("ILAT"), &s32Lat, &bLat) &&
                     H_DATABASE_bFetchS32(MAKE_FCID("ILON"), &s32Lon, &bLon);
  if (!bRead || !bLat || !bLon) {
    *pPoint = POINT{0, 0};
    return FALSE;
  }
  *pPoint = POINT{s32Lon, s32Lat};
  return TRUE;
}

std::mutex s_uiLock;
T_NAV_UI_CALLS s_sUiCalls{};

void vMark(const char* pcName, U8 u8Icon, POINT* pPoint, BOOLEAN* pbValid) {
  WAYPOINT w{};
  const BOOLEAN bValid = bBoatPosition(&w.pt);
  w.u8Status = WAYPOINT_STATUS_SAVED;
  w.u8Icon = u8Icon;
  T_NAV_TWR_vCopyName(w.sName, sizeof w.sName, pcName);
  if (pPoint != nullptr) *pPoint = w.pt;
  if (pbValid != nullptr) *pbValid = bValid;
  {
    std::lock_guard<std::mutex> guard(s_markLock);
    if (s_u32Marks < STANDIN_MARKS) s_asMarks[s_u32Marks++] = w;
  }
  WAYPOINT stored = w;
  const U16 u16Slot = T_NAV_nAddWaypoint(&stored, FALSE);
  log_me("mark %s (icon %u) at %d, %d%s: slot %d", w.sName, u8Icon, w.pt.x, w.pt.y, bValid ? "" : " (no position)",
         u16Slot == 0xFFFF ? -1 : static_cast<int>(u16Slot));
}

void vWriteId(FOURCHARID id, U32 u32) { (void)H_DATABASE_bUpdateValueU32(id, u32, P_NORMAL); }
}  // namespace

void T_NAV_vGoToWaypointInMenu() { log_me("go to from the info menu: navigation is not built"); }

void T_NAV_vHandleMark() { vMark(nullptr, DEFAULT_MARK_ICON, nullptr, nullptr); }

void T_NAV_vHandleNamedMarkWithIcon(const char* pcName, U8 u8Icon, POINT* pPoint, BOOLEAN* pbValid) {
  vMark(pcName, u8Icon, pPoint, pbValid);
}

U32 T_NAV_u32StandInMarks() {
  std::lock_guard<std::mutex> guard(s_markLock);
  return s_u32Marks;
}

WAYPOINT T_NAV_sStandInMark(U32 u32Item) {
  std::lock_guard<std::mutex> guard(s_markLock);
  return u32Item < s_u32Marks ? s_asMarks[u32Item] : WAYPOINT{};
}

void T_NAV_vStandInResetMarks() {
  {
    std::lock_guard<std::mutex> guard(s_markLock);
    s_u32Marks = 0;
  }
  T_NAV_TWR_vClearTables();
}

void T_NAV_vUpdateCursorWaypoint(U32 u32Id) {
  {
    std::lock_guard<std::mutex> guard(s_uiLock);
    ++s_sUiCalls.u32CursorWaypoint;
    s_sUiCalls.u32LastCursorWaypoint = u32Id;
  }
  vWriteId(NAV_KEY_ICWP, u32Id);
}

void T_NAV_vUnregister_Last_Waypoint_Menu() {
  {
    std::lock_guard<std::mutex> guard(s_uiLock);
    ++s_sUiCalls.u32LastWaypointMenu;
  }
  for (const VIEW_AND_SPLIT& v : s_aNavViews) (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Waypoint_MRC, v.eView, v.eSplit);
  T_NAV_vSetLastWaypointMenuCreated(FALSE);
}

void T_NAV_vUnregister_Last_Saved_Route_Menu() {
  for (const VIEW_AND_SPLIT& v : s_aNavViews) (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Route, v.eView, v.eSplit);
  T_NAV_vSetLastRouteMenuCreated(FALSE);
}

void T_NAV_vRemoveTargetNow() {
  {
    std::lock_guard<std::mutex> guard(s_uiLock);
    ++s_sUiCalls.u32TargetRemoved;
  }
  vWriteId(NAV_KEY_ITWP, 0xFFFF);
}

void T_NAV_vRemoveGridNow() {
  {
    std::lock_guard<std::mutex> guard(s_uiLock);
    ++s_sUiCalls.u32GridRemoved;
  }
  vWriteId(NAV_KEY_IGWP, 0xFFFF);
}

void T_NAV_vUpdateCursorToWaypointMenuRegistration() {
  std::lock_guard<std::mutex> guard(s_uiLock);
  ++s_sUiCalls.u32CursorToMenu;
}

T_NAV_UI_CALLS T_NAV_sStandInUiCalls() {
  std::lock_guard<std::mutex> guard(s_uiLock);
  return s_sUiCalls;
}

void T_NAV_vStandInResetUiCalls() {
  std::lock_guard<std::mutex> guard(s_uiLock);
  s_sUiCalls = T_NAV_UI_CALLS{};
}

BOOLEAN T_NAV_bIsMOBInProgress() { return s_bMOB; }
void T_NAV_vStandInSetMOB(BOOLEAN bInProgress) { s_bMOB = bInProgress; }
