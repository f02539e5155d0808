// The autopilot link's Wakeline messages in the navigation task. The held
// Wakeline is a pool block that the link hands over (or that a recording
// starts here) and that is freed whenever it is dropped; every path through
// the handler frees the message's data block and any record it carried and
// did not keep, so a malformed or unexpected message leaks nothing.
#include "nav/t_nav_pivora.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_action_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_contour.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_overlay.h"
#include "nav/t_nav_phrases.h"
#include "nav/t_nav_pivora_phrases.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_route.h"
#include "navdb/t_nav_twr.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "ui/g_icon.h"
#include "ui/u_menu.h"

namespace {

constexpr U32 NONE = NAV_NO_ID;
constexpr U32 COLOUR_RECORDING = 17;
constexpr U32 COLOUR_FTC = 19;
constexpr U32 STYLE_WIDE = 1;

ST_NAV_WAKELINE_DATA s_tNavWklnData{nullptr, FALSE, 0xFFFF, 0xFFFF, WAKELINE_TYPE_REGULAR, FALSE, {}};

// The data block when it is a pool block of at least the size expected.
template <typename T>
T* pBlock(void* pv) {
  return pv != nullptr && H_MEMORY_u32UsableSize(pv) >= sizeof(T) ? static_cast<T*>(pv) : nullptr;
}

void vBoxIfUnset(WAKELINE* p) {
  if (p->tHeader.ptLowerLeft.x == 0 || p->tHeader.ptUpperRight.y == 0) T_NAV_PIVORA_vCalculateLLURPoints(p);
}

// Deletes the origin waypoint when it is a temporary one; forgets it.
void vDropOrigin() {
  const U16 id = s_tNavWklnData.u16wpt;
  if (id != 0xFFFF) {
    const WAYPOINT* w = T_NAV_pGetWaypoint(id);
    if (w != nullptr && w->u8Status == WAYPOINT_STATUS_TEMPORARY) (void)T_NAV_bDeleteWaypoint(id, FALSE);
  }
  s_tNavWklnData.u16wpt = 0xFFFF;
  s_tNavWklnData.bValidBoatPos = FALSE;
}

void vDropLocked() {
  H_MEMORY_vFree(s_tNavWklnData.pWakeline);
  s_tNavWklnData.pWakeline = nullptr;
  vDropOrigin();
}

// The origin waypoint at the point, or at the boat when pAt is null. On
// failure the error is shown and the held Wakeline dropped.
bool bOrigin(const POINT* pAt, const WKLN_NAV_START_MSG& m) {
  POINT pt{};
  if (pAt != nullptr) {
    pt = *pAt;
  } else if (!nav_db::bFix(&pt)) {
    T_NAV_vSetNavUIError(&Fix_Required);
    vDropLocked();
    return false;
  }
  const U16 id = T_NAV_PIVORA_u16GetOrCreateWaypointIdAtPos(pt);
  if (id == 0xFFFF) {
    T_NAV_vSetNavUIError(&NAV_TEXT::No_Waypoints);
    vDropLocked();
    return false;
  }
  s_tNavWklnData.u16wpt = id;
  s_tNavWklnData.bToStart = m.bToStart;
  s_tNavWklnData.u32ClosestTP = m.nClosestTP;
  return true;
}

void vStarted(WKLN_NAV_START_MSG* m) {
  WAKELINE* p = m->pWakeline;
  m->pWakeline = nullptr;
  vDropLocked();
  vBoxIfUnset(p);
  s_tNavWklnData.pWakeline = p;
  s_tNavWklnData.eWklnType = m->eWklnType;
  if (m->eWklnType == WAKELINE_TYPE_REGULAR) {
    const POINT o = p->tHeader.ptOriginPt;
    (void)bOrigin(o.x != 0 && o.y != 0 ? &o : nullptr, *m);
  } else if (m->eWklnType == WAKELINE_TYPE_FTC) {
    p->tHeader.u32Style = STYLE_WIDE;
    p->tHeader.u32Color = COLOUR_FTC;
  }
}

void vReversed(const WKLN_NAV_START_MSG& m) {
  if (s_tNavWklnData.pWakeline == nullptr) return;
  vDropOrigin();
  (void)bOrigin(nullptr, m);
}

void vRecordingStarted(const POINT& pt) {
  vDropLocked();
  auto* p = static_cast<WAKELINE*>(H_MEMORY_pvMallocNoWait(sizeof(WAKELINE)));
  if (p == nullptr) return;
  std::memset(static_cast<void*>(p), 0, sizeof(WAKELINE));
  p->tHeader.nCount = 1;
  p->aTrackPoints[0] = pt;
  p->tHeader.ptLowerLeft = pt;
  p->tHeader.ptUpperRight = pt;
  U32 u32Now = 0;
  if (nav_db::bU32(KEY_IDTM, &u32Now)) p->tHeader.u32DateTime = u32Now;
  p->tHeader.u32Color = COLOUR_RECORDING;
  p->tHeader.u32Style = STYLE_WIDE;
  s_tNavWklnData.pWakeline = p;
  s_tNavWklnData.u32ClosestTP = 0xFFFF;
  s_tNavWklnData.eWklnType = WAKELINE_TYPE_RECORDING;
}

void vRecordPoint(const POINT& pt) {
  WAKELINE* p = s_tNavWklnData.pWakeline;
  if (p == nullptr || s_tNavWklnData.eWklnType != WAKELINE_TYPE_RECORDING) return;
  WAKELINE_HEADER& h = p->tHeader;
  if (h.nCount >= NAV_WAKELINE_POINTS) return;
  p->aTrackPoints[h.nCount++] = pt;
  h.ptLowerLeft = POINT{std::min(h.ptLowerLeft.x, pt.x), std::min(h.ptLowerLeft.y, pt.y)};
  h.ptUpperRight = POINT{std::max(h.ptUpperRight.x, pt.x), std::max(h.ptUpperRight.y, pt.y)};
}

void vSynchronised(WKLN_NAV_START_MSG* m) {
  WAKELINE* p = m->pWakeline;
  m->pWakeline = nullptr;
  vDropLocked();
  vBoxIfUnset(p);
  p->tHeader.u32Color = COLOUR_RECORDING;
  p->tHeader.u32Style = STYLE_WIDE;
  s_tNavWklnData.pWakeline = p;
  s_tNavWklnData.eWklnType = m->eWklnType;
  s_tNavWklnData.u32ClosestTP = 0xFFFF;
}

void vWakeline(int eSubCmd, void* pData) {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  auto* pStart = pBlock<WKLN_NAV_START_MSG>(pData);
  const auto* pPoint = pBlock<POINT>(pData);
  const bool bRecord = pStart != nullptr && pStart->pWakeline != nullptr &&
                       H_MEMORY_u32UsableSize(pStart->pWakeline) >= sizeof(WAKELINE);
  switch (eSubCmd) {
    case NAV_WKLN_NAV_STARTED:
      if (bRecord) vStarted(pStart);
      break;
    case NAV_WKLN_NAV_REVERSED:
      if (pStart != nullptr) vReversed(*pStart);
      break;
    case NAV_WKLN_NAV_ENDED: vDropLocked(); break;
    case NAV_WKLN_RECORDING_STARTED:
      if (pPoint != nullptr) vRecordingStarted(*pPoint);
      break;
    case NAV_WKLN_RECORD_POINT:
      if (pPoint != nullptr) vRecordPoint(*pPoint);
      break;
    case NAV_WKLN_RECORDING_ENDED:
      if (s_tNavWklnData.pWakeline != nullptr) vDropLocked();
      break;
    case NAV_WKLN_RECORDING_SYNC:
      if (bRecord) vSynchronised(pStart);
      break;
    default: break;
  }
  // A record that was not taken over goes with its block.
  if (pStart != nullptr && (eSubCmd == NAV_WKLN_NAV_STARTED || eSubCmd == NAV_WKLN_NAV_REVERSED ||
                            eSubCmd == NAV_WKLN_RECORDING_SYNC)) {
    H_MEMORY_vFree(pStart->pWakeline);
  }
}

void vNewHeadingMenu() {
  U_MENU_vClearMenus();
  float fBearing = 0.0f;
  if (nav_db::bFloat(KEY_IBRG, &fBearing)) {
    nav_db::vU32(KEY_KVAO, static_cast<U32>(static_cast<S64>(fBearing)));
  }
  MENU_NAME pMenu = &NAV_TEXT::Navigate_Wakeline;
  (void)U_MENU_bRegisterFloatingMenu(pMenu, nullptr, T_NAV_PIVORA_vOnNewAPHeadingMenuExit, TRUE, "");
  (void)U_MENU_bRegisterFloatingMenuAngleAdjustItem(pMenu, &NAV_TEXT::Adjust_Direction, nullptr,
                                                    T_NAV_PIVORA_vOnSetNewAPHeading, KEY_KVAO, 0, 360, 1,
                                                    TRUE, &NAV_TEXT::Set_New_Heading, &check_vellicor_icon,
                                                    MENU_WKLN_NAV_TO_START, M_BASIC);
  U_MENU_ActivateFloatingMenu(pMenu);
  T_NAV_vSetDisplayAPNewHeadingLine(TRUE);
  nav_db::vGoodClick();
}

}  // namespace

ST_NAV_WAKELINE_DATA* T_NAV_PIVORA_psNavWklnData() { return &s_tNavWklnData; }
WAKELINE* T_NAV_PIVORA_vGetRecordedWkln() { return s_tNavWklnData.pWakeline; }

void T_NAV_vHandlePivoraMessage(GENERIC_MESSAGE* pGeneric) {
  auto* pMsg = reinterpret_cast<NAV_PIVORA_DATA_MSG*>(pGeneric);
  switch (pMsg->eKvCmd) {
    case NAV_PIVORA_CMD_FTC: T_NAV_PIVORA_vExecuteFTCCmd(pMsg); return;  // frees pData itself
    case NAV_PIVORA_CMD_WAKELINE: vWakeline(pMsg->eKvSubCmd, pMsg->pData); break;
    case NAV_PIVORA_CMD_NEW_HEADING:
      if (pMsg->eKvSubCmd == 0) vNewHeadingMenu();
      break;
    default: break;
  }
  H_MEMORY_vFree(pMsg->pData);
  pMsg->pData = nullptr;
}

void T_NAV_PIVORA_vClearNavWakelineInfo() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  vDropLocked();
}

U16 T_NAV_PIVORA_u16GetOrCreateWaypointIdAtPos(POINT ptPosMM) {
  const U16 id = T_NAV_nFindWaypointAtPosition(ptPosMM.x, ptPosMM.y, FALSE);
  if (id != 0xFFFF) return id;
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_TEMPORARY;
  w.pt = ptPosMM;
  float fDepth = 0.0f;
  if (nav_db::bFloat(KEY_IDEP, &fDepth) && fDepth > 0.0f) {
    w.u16Depth = static_cast<U16>(std::lround(std::min(fDepth, 655.35f) * 100.0f));
  }
  return T_NAV_nAddWaypoint(&w, FALSE);
}

void T_NAV_vUpdatePivoraOWT(POINT ptNewOWT, BOOLEAN bInitStartTime) {
  U32 u32Now = 0;
  (void)nav_db::bU32(KEY_IDTM, &u32Now);
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    NAV_ROUTE_STATE* s = T_NAV_psRouteState();
    s->ptOWT = ptNewOWT;
    s->u32TimeOWT = u32Now;
  }
  if (bInitStartTime) T_NAV_vSetNavStartTime(u32Now);
}

void T_NAV_PIVORA_vOnSetNewAPHeading() {
  U32 u32Heading = 0;
  (void)nav_db::bU32(KEY_KVAO, &u32Heading);
  U_PIVORA_vAdjustAutoPilot(u32Heading);
  T_NAV_vSetDisplayAPNewHeadingLine(FALSE);
}

void T_NAV_PIVORA_vOnNewAPHeadingMenuExit() { T_NAV_vSetDisplayAPNewHeadingLine(FALSE); }

void T_NAV_PIVORA_vTestReset() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  H_MEMORY_vFree(s_tNavWklnData.pWakeline);
  s_tNavWklnData = ST_NAV_WAKELINE_DATA{nullptr, FALSE, 0xFFFF, 0xFFFF, WAKELINE_TYPE_REGULAR, FALSE, {}};
}
