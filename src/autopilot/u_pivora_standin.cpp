// Stand-in for the trolling-motor link's motor requests: each posts one
// CMD_ID_PIVORA message to the link's mailbox in the caller's thread. The
// navigation state is one record under a lock (the view task reads it while
// a test writes it); the navigation database's requests are counted under
// another.
#include "autopilot/u_pivora_standin.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_nav.h"
#include "runtime/h_memory.h"
#include "runtime/l_testreset.h"

namespace {

std::mutex s_NavLock;
U_PIVORA_NAV_CALLS s_sNavCalls{};
std::mutex s_lock;
T_PIVORA_STANDIN_STATE s_sState;

std::mutex s_UpdateLock;
U16 s_u16ControllerVersion = 0, s_u16RemoteVersion = 0;
U_PIVORA_UPDATE_CALLS s_sUpdateCalls{};

void vResetUpdate() {
  const std::lock_guard<std::mutex> lock(s_UpdateLock);
  s_u16ControllerVersion = 0;
  s_u16RemoteVersion = 0;
  s_sUpdateCalls = U_PIVORA_UPDATE_CALLS{};
}
TEST_RESET(TEST_RESET_LINKS, vResetUpdate);

T_PIVORA_STANDIN_STATE sState() {
  std::lock_guard<std::mutex> guard(s_lock);
  return s_sState;
}

void vPost(U32 u32Command) {
  auto* pMsg = static_cast<MSG_PIVORA_COMMAND*>(H_MEMORY_pvMallocNoWait(sizeof(MSG_PIVORA_COMMAND)));
  if (pMsg == nullptr) return;
  pMsg->header.Cmd = CMD_ID_PIVORA;
  pMsg->u32Command = u32Command;
  if (L_MBOX_Send(M_PIVORA, pMsg, 3, 0) != 0) H_MEMORY_vDumpMail(&pMsg->header.msghdr);
}

}  // namespace

void U_PIVORA_vStowMotor() { vPost(KV_CMD_STOW_MOTOR); }
void U_PIVORA_vDeployMotor() { vPost(KV_CMD_DEPLOY_MOTOR); }
void U_PIVORA_vPauseMotor() { vPost(KV_CMD_PAUSE_STOWDEPLOY); }

void U_PIVORA_vDeleteAllTWR() {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  ++s_sNavCalls.u32DeleteAll;
}

void U_PIVORA_vDeleteWptsWklns(U16 nNumberWaypoints, U16* paWayptIndexList, U16 nNumberWakelines,
                               U16* paWakelineIndexList) {
  if (paWayptIndexList != nullptr) H_MEMORY_vFree(paWayptIndexList);
  if (paWakelineIndexList != nullptr) H_MEMORY_vFree(paWakelineIndexList);
  const std::lock_guard<std::mutex> lock(s_NavLock);
  ++s_sNavCalls.u32DeleteLists;
  s_sNavCalls.u32WaypointsListed += nNumberWaypoints;
  s_sNavCalls.u32WakelinesListed += nNumberWakelines;
}

void U_PIVORA_vFollowBackTrack(U32 u32Slot) {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  ++s_sNavCalls.u32FollowBackTrack;
  s_sNavCalls.u32LastBackTrackSlot = u32Slot;
}

void U_PIVORA_vRecord(BOOLEAN bStart) {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  ++(bStart ? s_sNavCalls.u32RecordStarts : s_sNavCalls.u32RecordStops);
}

void U_PIVORA_vExportToPivora(U16 nNumberWaypoints, const U16* paWayptIdList, U16 nNumberWakelines,
                              const U16* paWakelineIndexList) {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  ++s_sNavCalls.u32Exports;
  const auto vKeep = [](U16 n, const U16* pu16, U16* pnKept, U16* pu16Kept, U16 nRoom) {
    *pnKept = pu16 != nullptr ? std::min(n, nRoom) : 0;
    if (*pnKept > 0) std::copy(pu16, pu16 + *pnKept, pu16Kept);
  };
  vKeep(nNumberWaypoints, paWayptIdList, &s_sNavCalls.nExportedWaypoints, s_sNavCalls.au16ExportedWaypoints,
        std::size(s_sNavCalls.au16ExportedWaypoints));
  vKeep(nNumberWakelines, paWakelineIndexList, &s_sNavCalls.nExportedWakelines, s_sNavCalls.au16ExportedWakelines,
        std::size(s_sNavCalls.au16ExportedWakelines));
}

U_PIVORA_NAV_CALLS U_PIVORA_sStandInNavCalls() {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  return s_sNavCalls;
}

void U_PIVORA_vStandInResetNavCalls() {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  s_sNavCalls = U_PIVORA_NAV_CALLS{};
}

BOOLEAN T_PIVORA_bIsHoldfastActive() { return sState().bHoldfastActive; }
BOOLEAN T_PIVORA_bIsWakelineRecordActive() { return sState().bWakelineRecordActive; }
BOOLEAN T_PIVORA_bIsNavigationPaused() { return sState().bNavigationPaused; }
U16 T_PIVORA_u16GetHoldfastIndex() { return sState().u16HoldfastIndex; }

void T_PIVORA_vGetActiveStr(char* pacDestStr) {
  if (pacDestStr == nullptr) return;
  const T_PIVORA_STANDIN_STATE s = sState();
  std::memcpy(pacDestStr, s.acActive, sizeof s.acActive);
}

BOOLEAN U_NAV_PIVORA_bIsPivoraNavigationEnabled() {
  BOOLEAN bEnabled = FALSE;
  return H_DATABASE_bFetchBoolean(KEY_KVNE, &bEnabled) ? bEnabled : FALSE;
}

void T_PIVORA_vStandInSet(const T_PIVORA_STANDIN_STATE& sNew) {
  std::lock_guard<std::mutex> guard(s_lock);
  s_sState = sNew;
}

BOOLEAN U_PIVORA_bRequestSwUpdate(U32 u32AccessoryCode, U16 u16Port) {
  const std::lock_guard<std::mutex> lock(s_UpdateLock);
  ++s_sUpdateCalls.u32Requests;
  s_sUpdateCalls.u32LastAccessoryCode = u32AccessoryCode;
  s_sUpdateCalls.u16LastPort = u16Port;
  return TRUE;
}

void U_PIVORA_vQuerySoftwareVersions(BOOLEAN bCtlr, BOOLEAN bRmt) {
  const std::lock_guard<std::mutex> lock(s_UpdateLock);
  if (bCtlr) ++s_sUpdateCalls.u32ControllerQueries;
  if (bRmt) ++s_sUpdateCalls.u32RemoteQueries;
}

U16 T_PIVORA_u16GetVersion() {
  const std::lock_guard<std::mutex> lock(s_UpdateLock);
  return s_u16ControllerVersion;
}

U16 T_PIVORA_u16GetRemoteSwVersion() {
  const std::lock_guard<std::mutex> lock(s_UpdateLock);
  return s_u16RemoteVersion;
}

void T_PIVORA_vStandInSetVersions(U16 u16Controller, U16 u16Remote) {
  const std::lock_guard<std::mutex> lock(s_UpdateLock);
  s_u16ControllerVersion = u16Controller;
  s_u16RemoteVersion = u16Remote;
}

U_PIVORA_UPDATE_CALLS U_PIVORA_sStandInUpdateCalls() {
  const std::lock_guard<std::mutex> lock(s_UpdateLock);
  return s_sUpdateCalls;
}
