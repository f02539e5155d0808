// Shared ping state. Each item is an atomic word so that any task may read
// it while its writer changes it; the server addresses, which are not one
// word, are copied under RES_SONAR_SHARE, which their writers hold anyway.
#include "sonar/u_ping.h"

#include <atomic>

#include "generated/g_mutexes.h"
#include "platform/u_reset.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/runtime_error.h"

namespace {

constexpr U16 SOURCES = SONAR_SOURCE_COUNT;

std::atomic<NETWORK_CLIENT_STATE> s_aeClientState[SOURCES] = {NETWORK_CLIENT_STATE_INIT, NETWORK_CLIENT_STATE_INIT,
                                                              NETWORK_CLIENT_STATE_INIT, NETWORK_CLIENT_STATE_INIT};
std::atomic<SYSTEM_STATE> s_eSystemState{static_cast<SYSTEM_STATE>(0)};
std::atomic<BOOLEAN> s_bPlayback{FALSE};
std::atomic<BOOLEAN> s_bDeepWaterMode{FALSE};
std::atomic<U32> s_u32DepthKnownCnt{0};
std::atomic<float> s_fCurrentDepth{0.0f};
std::atomic<BEAM> s_BeamSelected{BEAM_200};
std::atomic<LAYER_ID> s_eCurrentView{NO_VIEW_PRIORITY};
std::atomic<S32> s_as32MonitorHandle[SOURCES] = {0, 0, 0, 0};
GMSG_ADDRESS s_aServerAddress[SOURCES] = {};  // all zero: no server; under RES_SONAR_SHARE

bool bValidIndex(U16 u16Index) { return u16Index < SOURCES; }

}  // namespace

NETWORK_CLIENT_STATE U_PING_eGetNetworkClientState(U16 u16Index) {
  return bValidIndex(u16Index) ? s_aeClientState[u16Index].load() : NETWORK_CLIENT_STATE_DISCONNECTED;
}

void U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE eNewNetworkClientState, U16 u16Index) {
  if (bValidIndex(u16Index)) s_aeClientState[u16Index].store(eNewNetworkClientState);
}

SYSTEM_STATE U_PING_eGetSystemState() { return s_eSystemState.load(); }
void U_PING_vSetSystemState(SYSTEM_STATE eState) { s_eSystemState.store(eState); }
BOOLEAN U_PING_bGetPlayback() { return s_bPlayback.load(); }
void U_PING_vSetPlayback(BOOLEAN bPlayback) { s_bPlayback.store(bPlayback ? TRUE : FALSE); }
BOOLEAN U_PING_bGetDeepWaterMode() { return s_bDeepWaterMode.load(); }
void U_PING_vSetDeepWaterMode(BOOLEAN bDeepWater) { s_bDeepWaterMode.store(bDeepWater ? TRUE : FALSE); }
U32 U_PING_u32GetDepthKnownCnt() { return s_u32DepthKnownCnt.load(); }
void U_PING_vSetDepthKnownCnt(U32 u32Count) { s_u32DepthKnownCnt.store(u32Count); }
void U_PING_vIncrementDepthKnownCnt(U32 u32IncrementValue) { s_u32DepthKnownCnt.fetch_add(u32IncrementValue); }
float U_PING_fGetCurrentDepth() { return s_fCurrentDepth.load(); }
void U_PING_vSetCurrentDepth(float fDepth) { s_fCurrentDepth.store(fDepth); }
BEAM U_PING_beamGetBeamSelected() { return s_BeamSelected.load(); }
void U_PING_vSetBeamSelected(BEAM Beam) { s_BeamSelected.store(Beam); }
LAYER_ID U_PING_layeridGetCurrentView() { return s_eCurrentView.load(); }
void U_PING_vSetCurrentView(LAYER_ID eView) { s_eCurrentView.store(eView); }

S32 U_PING_s32GetServerMonitorHandle(U16 u16Index) {
  return bValidIndex(u16Index) ? s_as32MonitorHandle[u16Index].load() : -1;
}

void U_PING_vSetServerMonitorHandle(S32 s32Handle, U16 u16Index) {
  if (bValidIndex(u16Index)) s_as32MonitorHandle[u16Index].store(s32Handle);
}

S32 U_PING_s32GetSonarIndexFromServerMonitorHandle(S32 s32Handle) {
  for (U16 i = 0; i < SOURCES; ++i)
    if (s_as32MonitorHandle[i].load() == s32Handle) return i;
  return -1;
}

void U_PING_vSetServerAddress(GMSG_ADDRESS ServerAddress, U16 u16Index) {
  if (!bValidIndex(u16Index)) return;
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  s_aServerAddress[u16Index] = ServerAddress;
}

void U_PING_vGetServerAddress(GMSG_ADDRESS* pServerAddress, U16 u16Index) {
  if (pServerAddress == nullptr) return;
  if (!bValidIndex(u16Index)) {
    GMSG_vMakeSocketAddress(pServerAddress, 0, 0);
    return;
  }
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  *pServerAddress = s_aServerAddress[u16Index];
}

void U_PING_vInitServerAddress() {
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  for (GMSG_ADDRESS& a : s_aServerAddress) GMSG_vMakeSocketAddress(&a, 0, 0);
}

void U_PING_vAddClientNode(sonarRegisteredClientNode** p, U32 u32ClientAddress) {
  if (p == nullptr) return;
  sonarRegisteredClientNode** ppLink = p;
  for (; *ppLink != nullptr; ppLink = &(*ppLink)->next) {
    if ((*ppLink)->u32ClientAddress == u32ClientAddress) {
      log_me("U_PING_vAddClientNode: client 0x%X is already in the list", u32ClientAddress);
      return;
    }
  }
  auto* pNode = static_cast<sonarRegisteredClientNode*>(H_MEMORY_pvMallocNoWait(sizeof(sonarRegisteredClientNode)));
  if (pNode == nullptr) {
    ERROR_error("u_ping", __LINE__, "Cannot allocate memory");
    U_RESET_vReset();
  }
  pNode->u32ClientAddress = u32ClientAddress;
  pNode->next = nullptr;
  *ppLink = pNode;
}

void U_PING_vDeleteClientNode(sonarRegisteredClientNode** p, U32 u32ClientAddress) {
  if (p == nullptr) return;
  if (*p == nullptr) {
    log_me("U_PING_vDeleteClientNode: list empty, cannot delete client 0x%X", u32ClientAddress);
    return;
  }
  for (sonarRegisteredClientNode** ppLink = p; *ppLink != nullptr; ppLink = &(*ppLink)->next) {
    sonarRegisteredClientNode* pNode = *ppLink;
    if (pNode->u32ClientAddress == u32ClientAddress) {
      *ppLink = pNode->next;
      H_MEMORY_vFree(pNode);
      return;
    }
  }
}

void U_PING_vAllDeleteClientNodes(sonarRegisteredClientNode** p) {
  if (p == nullptr) return;
  while (*p != nullptr) {
    sonarRegisteredClientNode* pNode = *p;
    *p = pNode->next;
    H_MEMORY_vFree(pNode);
  }
}

void U_PING_vReset() {
  for (auto& e : s_aeClientState) e.store(NETWORK_CLIENT_STATE_INIT);
  for (auto& h : s_as32MonitorHandle) h.store(0);
  s_eSystemState.store(static_cast<SYSTEM_STATE>(0));
  s_bPlayback.store(FALSE);
  s_bDeepWaterMode.store(FALSE);
  s_u32DepthKnownCnt.store(0);
  s_fCurrentDepth.store(0.0f);
  s_BeamSelected.store(BEAM_200);
  s_eCurrentView.store(NO_VIEW_PRIORITY);
  for (GMSG_ADDRESS& a : s_aServerAddress) GMSG_vMakeSocketAddress(&a, 0, 0);
}
