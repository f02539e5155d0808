// STAND-IN autopilot state, contour and Wakeline working copy; see the header.
#include "nav/t_nav_pivora_standin.h"

#include <cstring>
#include <mutex>

#include "nav/t_nav_standin_log.h"

namespace {
std::mutex s_Lock;
T_PIVORA_NAV_STANDIN s_sNav{};
FTCDATA_STRUCT s_tFTCData{};
void* s_pContourAddr = nullptr;
BOOLEAN s_bFollowResult = TRUE;
T_PIVORA_REACH_STANDIN s_sReach{};
WAKELINE s_tMoveCopyWkln;
U32 s_u32MoveCopyWklnId = 0xFFFF;

T_PIVORA_NAV_STANDIN sNav() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_sNav;
}
}  // namespace

void T_PIVORA_vGetWakelineCurrentPt(POINT* pPt) { *pPt = sNav().ptCurrent; }
void T_PIVORA_vGetWakelineTargetPt(POINT* pPt) { *pPt = sNav().ptTarget; }
void T_PIVORA_vGetWakelineOriginPt(POINT* pPt) { *pPt = sNav().ptOrigin; }
U32 T_PIVORA_u32GetPivoraBearingDeg() { return sNav().u32BearingDeg; }
U32 T_PIVORA_u32GetPivoraRemainDistFt() { return sNav().u32RemainDistFt; }
void U_PIVORA_vSendCommandOneParam(U32 u32Command, U32 u32Param) {
  T_NAV_STANDIN_vNotef("U_PIVORA_vSendCommandOneParam", "%u 0x%X", u32Command, u32Param);
}
void U_PIVORA_vUpdateContourStr(const char* pcText) { T_NAV_STANDIN_vNote("U_PIVORA_vUpdateContourStr", pcText); }
void U_PIVORA_vSkipNextRoutePt() { T_NAV_STANDIN_vNote("U_PIVORA_vSkipNextRoutePt"); }
void U_PIVORA_vGotoWaypoint(U32 u32Waypoint, BOOLEAN bHoldfast) {
  T_NAV_STANDIN_vNotef("U_PIVORA_vGotoWaypoint", "%u %d", u32Waypoint, bHoldfast);
}
void U_PIVORA_vFollowRoute(U32 u32Route, BOOLEAN bToStart) {
  T_NAV_STANDIN_vNotef("U_PIVORA_vFollowRoute", "%u %d", u32Route, bToStart);
}
void U_PIVORA_vFollowRouteFromPt(U32 u32Route, U32 u32Point, BOOLEAN bToStart) {
  T_NAV_STANDIN_vNotef("U_PIVORA_vFollowRouteFromPt", "%u %u %d", u32Route, u32Point, bToStart);
}
void U_PIVORA_vFollowWakeline(U32 u32Wakeline, BOOLEAN bToStart) {
  T_NAV_STANDIN_vNotef("U_PIVORA_vFollowWakeline", "%u %d", u32Wakeline, bToStart);
}
void U_PIVORA_vReverseRoute() { T_NAV_STANDIN_vNote("U_PIVORA_vReverseRoute"); }
void U_PIVORA_vStopGoto() { T_NAV_STANDIN_vNote("U_PIVORA_vStopGoto"); }
void U_PIVORA_vDeleteWaypoint(const WAYPOINT* pWaypoint) {
  T_NAV_STANDIN_vNote("U_PIVORA_vDeleteWaypoint", pWaypoint != nullptr ? pWaypoint->sName : "");
}
BOOLEAN U_NAV_PIVORA_bIsWaypointCloseForPivoraNav(U32) {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_sReach.bClose;
}
BOOLEAN U_NAV_PIVORA_bIsWakelineCloseForPivoraNav(U32) {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_sReach.bClose;
}
BOOLEAN U_NAV_PIVORA_bIsCursorPointCloseForPivoraNav() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_sReach.bClose;
}
BOOLEAN U_NAV_PIVORA_bIsWakelineNavActive() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_sReach.bWakelineNavActive;
}
BOOLEAN U_NAV_PIVORA_bIsPivoraConnectedBefore() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_sReach.bConnectedBefore;
}
void T_PIVORA_vStandInSetReach(const T_PIVORA_REACH_STANDIN& s) {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_sReach = s;
}

void T_PIVORA_vStandInSetNav(const T_PIVORA_NAV_STANDIN& s) {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_sNav = s;
}

FTCDATA_STRUCT* T_NAV_psFTCData() { return &s_tFTCData; }
void* T_NAV_pContourPick() { return s_pContourAddr; }
BOOLEAN T_NAV_PIVORA_bFollowContour(void*, U32 u32Option, float fOffsetMetres) {
  T_NAV_STANDIN_vNotef("T_NAV_PIVORA_bFollowContour", "%u %.2f", u32Option, fOffsetMetres);
  return s_bFollowResult;
}
void T_NAV_PIVORA_vCheckForMinDepth(void*) { T_NAV_STANDIN_vNote("T_NAV_PIVORA_vCheckForMinDepth"); }
void T_NAV_vStandInSetContour(const FTCDATA_STRUCT& s, void* pPick, BOOLEAN bFollowResult) {
  s_tFTCData = s;
  s_pContourAddr = pPick;
  s_bFollowResult = bFollowResult;
}

WAKELINE* T_NAV_psMoveCopyWakeline() { return &s_tMoveCopyWkln; }
U32 T_NAV_u32MoveCopyWakelineId() { return s_u32MoveCopyWklnId; }
void T_NAV_vStandInSetMoveCopyWakelineId(U32 u32Id) { s_u32MoveCopyWklnId = u32Id; }

void T_NAV_PIVORA_vStandInReset() {
  T_PIVORA_vStandInSetNav(T_PIVORA_NAV_STANDIN{});
  T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{});
  T_NAV_vStandInSetContour(FTCDATA_STRUCT{}, nullptr, TRUE);
  std::memset(static_cast<void*>(&s_tMoveCopyWkln), 0, sizeof s_tMoveCopyWkln);
  s_u32MoveCopyWklnId = 0xFFFF;
}
