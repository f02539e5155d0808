// libFuzzer target for the sonar service: the messages other units send to
// this unit's sonar port, dispatched through the service's own table as the
// GMSG layer does (the body decoded by the row's type, the handler called
// only with what decoded). The unit is a client of the server 10.0.7.12 for
// its 2D and down-looking sources and a server of whoever asks.
//
// Input: one byte of set-up (bit 0: the 2D source connected, else still
// registering; bit 1: the down-looking one connected; bit 2: playback), then
// messages, each [row][sender][flags][length, 2 bytes LE][body]: the row of
// the table by its index, the sender 0 none, 1 the server, n the host
// 10.0.8.n, the GMSG flags' request and reply bits.
//
// After each message: a ping reaches the processing task only from the
// server of its source, with its samples; a control is applied only with a
// value its key accepts; a client's ping depths are finite and within what
// the transducer reaches; a source holds no more clients than the unit has
// destinations, each once. Every descriptor, pool block and client record
// comes back.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_queues.h"
#include "network/u_networkdest.h"
#include "platform/t_mmc_playback.h"
#include "runtime/gmsg.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mem.h"
#include "runtime/l_options.h"
#include "runtime/l_queue.h"
#include "sonar/t_n_ping_controls.h"
#include "sonar/t_n_ping_int.h"
#include "sonar/t_n_ping_net.h"
#include "sonar/u_ping.h"

// The ping module's state, and the neighbours of the network handlers that
// are not linked here: the ping task's settings handler records what it is
// given, a source connects at once, the transducer reaches 300 m.
PING_MODULE_STATE g_sPing;

namespace {
constexpr float TRANSDUCER_REACH_METRES = 300.0f;
constexpr float CLIENT_MIN_DEPTH_METRES = 10.0f;
constexpr U32 SERVER = 0x0C07000Au;  // 10.0.7.12
constexpr U32 APPLIED_MAX = 64;

struct APPLIED {
  FOURCHARID fcid;
  U32 u32Value;
};
APPLIED s_aApplied[APPLIED_MAX];
U32 s_u32Applied = 0;
}  // namespace

void vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
  if (s_u32Applied < APPLIED_MAX) s_aApplied[s_u32Applied++] = {pMsg->FourCharId, pMsg->dbValue.u32Val};
}
BOOLEAN U_ALARM_bAddPeer(const GMSG_ADDRESS*) { return TRUE; }
BOOLEAN U_ALARM_bRemovePeer(const GMSG_ADDRESS*) { return TRUE; }
float fLocalFindDepthToPing(float* pfDepthToListen) {
  *pfDepthToListen = 30.0f;
  return 25.0f;
}
void T_N_PING_vSetConnected(NET_SOURCE_TYPE eSource) {
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_CONNECTED, static_cast<U16>(eSource));
}
void T_N_PING_vUpdateSonarSource(U32, U16) {}
float S_TRANSDUCER_fMaximumDepthRangeMetres() { return TRANSDUCER_REACH_METRES; }
void vUpdateReadBeamPinging(BEAM, BOOLEAN, BOOLEAN) {}
U32 T_MMC_u32ReadPingFromMMC(PING_DESCRIPTOR*, S32*, PLAYBACK_MODE_TYPE, BOOLEAN*) { return 0; }

namespace {

U32 s_u32Rows = 0;

bool bInit() {
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  vInitialisePingDescriptorQueue();
  for (const GMSG_MAP_INFO* p = T_N_PING_pServiceMap(); p->MsgIdType != 0; ++p) ++s_u32Rows;
  return true;
}

// The unit as the input's first byte sets it up.
void vSetUp(U8 u8Setup) {
  g_sPing.networkDestinations = U_NETWORKDEST_pvNew();
  GMSG_ADDRESS server;
  GMSG_vMakeSocketAddress(&server, SERVER, SONAR_SERVICE_PORT);
  for (U16 s : {static_cast<U16>(SONAR_SOURCE_2D), static_cast<U16>(SONAR_SOURCE_PK)}) {
    U_PING_vSetServerAddress(server, s);
    const bool bConnected = (u8Setup & (s == SONAR_SOURCE_2D ? 1 : 2)) != 0;
    U_PING_vSetNetworkClientState(bConnected ? NETWORK_CLIENT_STATE_CONNECTED : NETWORK_CLIENT_STATE_REGISTER, s);
  }
  U_PING_vSetSystemState((u8Setup & 4) != 0 ? STATE_PLAYBACK : STATE_NORMAL_RUN);
}

// Back to nothing, every block given back.
void vTearDown() {
  for (sonarRegisteredClientNode*& p : g_sPing.sonarSourcesArray) U_PING_vAllDeleteClientNodes(&p);
  U32 u32Index = 0, u32UserData = 0;
  while (const GMSG_ADDRESS* p = U_NETWORKDEST_gapNext(g_sPing.networkDestinations, &u32Index, &u32UserData)) {
    const GMSG_ADDRESS a = *p;
    (void)T_N_PING_bRegisterNetworkDestination(g_sPing.networkDestinations, &a, FALSE, 0);
  }
  U_NETWORKDEST_pvFree(g_sPing.networkDestinations);
  g_sPing.networkDestinations = nullptr;
  g_sPing.u32ClientPingMask = 0;
  g_sPing.fNetworkActualDepthToListen = 0.0f;
  g_sPing.fNetworkActualDepthToPing = 0.0f;
  U_PING_vInitServerAddress();
  T_N_PING_vResetNet();
  s_u32Applied = 0;
}

S32 s32FreeBlocks() {
  S32 n = 0;
  for (U32 i = 1; i <= H_MEMORY_NUM_POOLS; ++i) n += L_MEM_s32Available(H_MEMORY_sPoolMap(i));
  return n;
}

void vDrain(MBOX m) {
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(m))) H_MEMORY_vDumpMail(&p->msghdr);
}

void vCheckClients() {
  for (const sonarRegisteredClientNode* pList : g_sPing.sonarSourcesArray) {
    U32 n = 0;
    for (const sonarRegisteredClientNode* p = pList; p != nullptr; p = p->next, ++n) {
      if (p->u32ClientAddress == 0) abort();
      for (const sonarRegisteredClientNode* q = p->next; q != nullptr; q = q->next)
        if (q->u32ClientAddress == p->u32ClientAddress) abort();
    }
    if (n > NETWORK_DESTINATIONS_MAX) abort();
  }
}

void vCheckDepths(float fListenBefore, float fPingBefore) {
  for (const auto [fNow, fBefore] : {std::pair{g_sPing.fNetworkActualDepthToListen, fListenBefore},
                                     std::pair{g_sPing.fNetworkActualDepthToPing, fPingBefore}}) {
    if (fNow == fBefore) continue;
    if (!std::isfinite(fNow) || fNow < CLIENT_MIN_DEPTH_METRES || fNow > TRANSDUCER_REACH_METRES) abort();
  }
}

// The notices the service leaves in its own mailbox (a client dropped after
// failed sends), handled as the ping task handles them.
void vHandleNotices() {
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PING))) {
    if (p->Cmd == CMD_ID_GMSG_DISCONNECT) {
      T_N_PING_vSetClientLost(TRUE);
      (void)T_N_PING_bHandlePeerDisconnect(reinterpret_cast<MSG_GMSG_DISCONNECT*>(p), FALSE);
    }
    H_MEMORY_vDumpMail(&p->msghdr);
  }
}

// One message as the GMSG layer hands it to the service.
void vDispatch(const GMSG_MAP_INFO& row, U32 u32From, U32 u32Flags, const U8* pu8Body, U32 u32Length) {
  GMSG_MAILBOX mailbox{};
  mailbox.RtxcMailbox = M_PING;
  mailbox.pMsgMapInfoArray = T_N_PING_pServiceMap();
  GMSG_INFO info{};
  info.Header.u32MsgSignature = GMSG_SIGNATURE;
  info.Header.u32MsgId = row.MsgIdType;
  info.Header.u32MsgFlags = u32Flags;
  info.Header.u32MsgSize = u32Length;
  GMSG_vMakeSocketAddress(&info.Header.SrcAddress, u32From, SONAR_SERVICE_PORT);
  // An exactly sized copy: any read past the body is caught.
  std::vector<U8> body(pu8Body, pu8Body + u32Length);
  info.pRawMsg = u32Length != 0 ? body.data() : nullptr;
  info.bReceived = TRUE;
  const float fListen = g_sPing.fNetworkActualDepthToListen, fPing = g_sPing.fNetworkActualDepthToPing;
  const U32 u32AppliedBefore = s_u32Applied;
  (void)GMSG_bHandleMsg(&mailbox, &info);
  (void)GMSG_bFree(&info);
  while (auto* p = static_cast<PING_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
    PING_DESCRIPTOR* pPing = p->pReturnDescriptor;
    if (row.MsgIdType != GMSG_ID_SONAR_RECEIVE_DATA || u32From != SERVER || pPing->bIsLocal ||
        pPing->u32NumberOfSamples > MAX_SAMPLES_PER_PING || pPing->Beam >= SONAR_BEAMS ||
        STRUCTURED_PING_FIXED_BYTES + pPing->u32NumberOfSamples != u32Length) {
      abort();
    }
    // The samples follow the body's 12-byte head.
    if (memcmp(pPing->pu8RawSonarData, pu8Body + 12, pPing->u32NumberOfSamples) != 0) abort();
    T_N_PING_vReturnDescriptor(pPing, "fuzz");
    H_MEMORY_vDumpMail(&p->Header.msghdr);
  }
  for (U32 i = u32AppliedBefore; i < s_u32Applied; ++i) {
    if (T_N_PING_pFindControl(s_aApplied[i].fcid) == nullptr) abort();
    if (!T_N_PING_bControlValueAcceptable(s_aApplied[i].fcid, s_aApplied[i].u32Value)) abort();
  }
  vHandleNotices();
  vCheckClients();
  vCheckDepths(fListen, fPing);
  for (MBOX m : {M_GMSG, M_SLPCLIENT, M_SUDPIN, M_ALARM, M_NETPING}) vDrain(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  static const bool s_bInit = bInit();
  (void)s_bInit;
  if (nSize == 0 || s_u32Rows == 0) return 0;
  const S32 s32Free = s32FreeBlocks();
  vSetUp(pu8Data[0]);
  size_t at = 1;
  while (at + 5 <= nSize) {
    const GMSG_MAP_INFO& row = T_N_PING_pServiceMap()[pu8Data[at] % s_u32Rows];
    const U32 u32From = pu8Data[at + 1] == 1 ? SERVER : pu8Data[at + 1] == 0 ? 0 : 0x0008000Au | pu8Data[at + 1] << 24;
    const U32 u32Flags = pu8Data[at + 2] & (GMSG_FLAG_REQUEST | GMSG_FLAG_REPLY);
    const size_t nWant = static_cast<size_t>(pu8Data[at + 3]) | static_cast<size_t>(pu8Data[at + 4]) << 8;
    at += 5;
    const size_t n = std::min(nWant, nSize - at);
    vDispatch(row, u32From, u32Flags, pu8Data + at, static_cast<U32>(n));
    at += n;
  }
  vTearDown();
  if (L_QUEUE_Inquire(Q_PING) != static_cast<S32>(NUMBER_OF_PING_DESCRIPTORS) || s32FreeBlocks() != s32Free) abort();
  // Every client's record comes back with its destination.
  for (U32 i = 0; i < NETWORK_DESTINATIONS_MAX; ++i)
    if (T_N_PING_pGetClientRecord(i) != nullptr) abort();
  return 0;
}
