// STAND-IN autopilot link state, requests and messages; see the header.
#include "autopilot/t_nav_pivora_standin.h"

#include <cstring>
#include <mutex>

#include "generated/g_mailboxes.h"
#include "nav/t_nav_pivora.h"
#include "nav/t_nav_standin_log.h"
#include "runtime/h_memory.h"

namespace {
std::mutex s_Lock;
T_PIVORA_NAV_STANDIN s_sNav{};
T_PIVORA_REACH_STANDIN s_sReach{};
U32 s_u32TargetIndex = 0;
constexpr PRIORITY LINK_MSG_PRIORITY = 3;

T_PIVORA_NAV_STANDIN sNav() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_sNav;
}
}  // namespace

void T_PIVORA_vGetWakelineCurrentPt(POINT* pPt) { *pPt = sNav().ptCurrent; }
void T_PIVORA_vGetWakelineTargetPt(POINT* pPt) { *pPt = sNav().ptTarget; }
void T_PIVORA_vGetWakelineOriginPt(POINT* pPt) { *pPt = sNav().ptOrigin; }
void T_PIVORA_vGetWakelineEndPt(POINT* pPt) { *pPt = sNav().ptWakelineEnd; }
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

void U_PIVORA_vFollowContour(const POINT*, S32 nCount, const char* pcName) {
  T_NAV_STANDIN_vNotef("U_PIVORA_vFollowContour", "%d %s", nCount, pcName != nullptr ? pcName : "");
}
void U_PIVORA_vExtendFTContour(const POINT*, S32 nCount) {
  T_NAV_STANDIN_vNotef("U_PIVORA_vExtendFTContour", "%d", nCount);
}
void U_PIVORA_vOffsetFTContour(const POINT*, S32 nCount) {
  T_NAV_STANDIN_vNotef("U_PIVORA_vOffsetFTContour", "%d", nCount);
}
void U_PIVORA_vAdjustAutoPilot(U32 u32Heading) { T_NAV_STANDIN_vNotef("U_PIVORA_vAdjustAutoPilot", "%u", u32Heading); }
void U_PIVORA_vDeleteWakeline(const WAKELINE* pWakeline) {
  char ac[sizeof pWakeline->tHeader.sName + 1] = {};
  if (pWakeline != nullptr) std::memcpy(ac, pWakeline->tHeader.sName, sizeof pWakeline->tHeader.sName);
  T_NAV_STANDIN_vNote("U_PIVORA_vDeleteWakeline", ac);
}
U32 T_PIVORA_vGetWakelineTargetIndex() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_u32TargetIndex;
}
void T_PIVORA_vStandInSetTargetIndex(U32 u32Index) {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_u32TargetIndex = u32Index;
}

namespace {

// Posts the command with its data block (freed here when the post fails).
void vPost(int eCmd, int eSubCmd, void* pData) {
  auto* p = static_cast<NAV_PIVORA_DATA_MSG*>(H_MEMORY_pvMallocNoWait(sizeof(NAV_PIVORA_DATA_MSG)));
  if (p == nullptr) {
    H_MEMORY_vFree(pData);
    return;
  }
  *p = NAV_PIVORA_DATA_MSG{};
  p->header.Cmd = CMD_ID_NAV_PIVORA;
  p->eKvCmd = eCmd;
  p->eKvSubCmd = eSubCmd;
  p->pData = pData;
  if (L_MBOX_Send(M_NAV, p, LINK_MSG_PRIORITY, 0) != lsSUCCESS) {
    H_MEMORY_vFree(pData);
    H_MEMORY_vFree(p);
  }
}

// A pool copy of the record (null for none or no memory).
WAKELINE* pCopy(const WAKELINE* pWakeline) {
  if (pWakeline == nullptr) return nullptr;
  auto* p = static_cast<WAKELINE*>(H_MEMORY_pvMallocNoWait(sizeof(WAKELINE)));
  if (p != nullptr) std::memcpy(static_cast<void*>(p), pWakeline, sizeof(WAKELINE));
  return p;
}

void vPostStart(int eSubCmd, const WAKELINE* pWakeline, BOOLEAN bToStart, U16 nClosestTP, WAKELINE_TYPE eType) {
  auto* p = static_cast<WKLN_NAV_START_MSG*>(H_MEMORY_pvMallocNoWait(sizeof(WKLN_NAV_START_MSG)));
  if (p == nullptr) return;
  *p = WKLN_NAV_START_MSG{pCopy(pWakeline), bToStart, nClosestTP, eType};
  vPost(NAV_PIVORA_CMD_WAKELINE, eSubCmd, p);
}

void vPostPoint(int eSubCmd, POINT pt) {
  auto* p = static_cast<POINT*>(H_MEMORY_pvMallocNoWait(sizeof(POINT)));
  if (p == nullptr) return;
  *p = pt;
  vPost(NAV_PIVORA_CMD_WAKELINE, eSubCmd, p);
}

}  // namespace

void U_NAV_PIVORA_vWklnNavStarted(const WAKELINE* pWakeline, BOOLEAN bToStart, U16 nClosestTP, WAKELINE_TYPE eType) {
  vPostStart(NAV_WKLN_NAV_STARTED, pWakeline, bToStart, nClosestTP, eType);
}
void U_NAV_PIVORA_vWklnNavReversed(BOOLEAN bToStart, U16 nClosestTP) {
  vPostStart(NAV_WKLN_NAV_REVERSED, nullptr, bToStart, nClosestTP, WAKELINE_TYPE_REGULAR);
}
void U_NAV_PIVORA_vWklnNavEnded() { vPost(NAV_PIVORA_CMD_WAKELINE, NAV_WKLN_NAV_ENDED, nullptr); }
void U_NAV_PIVORA_vWklnRecordingStarted(POINT pt) { vPostPoint(NAV_WKLN_RECORDING_STARTED, pt); }
void U_NAV_PIVORA_vWklnRecordPoint(POINT pt) { vPostPoint(NAV_WKLN_RECORD_POINT, pt); }
void U_NAV_PIVORA_vWklnRecordingEnded() { vPost(NAV_PIVORA_CMD_WAKELINE, NAV_WKLN_RECORDING_ENDED, nullptr); }
void U_NAV_PIVORA_vWklnRecordingSync(const WAKELINE* pWakeline, WAKELINE_TYPE eType) {
  vPostStart(NAV_WKLN_RECORDING_SYNC, pWakeline, FALSE, 0xFFFF, eType);
}
void U_NAV_PIVORA_vDisplayAutopilotAdjustMenu() { vPost(NAV_PIVORA_CMD_NEW_HEADING, 0, nullptr); }
void U_NAV_PIVORA_vFollowContour_1() { vPost(NAV_PIVORA_CMD_FTC, 1, nullptr); }
void U_NAV_PIVORA_vFollowContour_2() { vPost(NAV_PIVORA_CMD_FTC, 2, nullptr); }
void U_NAV_PIVORA_vFTCCommand(int eSubCmd, const WAKELINE* pWakeline) {
  vPost(NAV_PIVORA_CMD_FTC, eSubCmd, pCopy(pWakeline));
}

void T_NAV_PIVORA_vStandInReset() {
  T_PIVORA_vStandInSetNav(T_PIVORA_NAV_STANDIN{});
  T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{});
  T_PIVORA_vStandInSetTargetIndex(0);
}
