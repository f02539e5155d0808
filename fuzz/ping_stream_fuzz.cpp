// libFuzzer target for the network ping reception: the input is one message
// of another unit's ping stream (the 276-byte descriptor image and its
// samples) as the UDP receive task delivers it, on a group and from a sender
// the first byte picks, to a unit whose 2D and down-looking sources are
// connected to that group's server. A ping is taken only within the message's bytes, into a
// descriptor of the pool, with no more samples than a ping holds and a beam
// that has processing state; everything else is dropped with its descriptor
// back in the pool.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "network/u_sudp.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/l_queue.h"
#include "sonar/t_n_ping_int.h"
#include "sonar/t_n_ping_net.h"
#include "sonar/t_net_ping_receive.h"
#include "sonar/u_ping.h"

// The neighbours of the receiver are not here: the depths it reports are
// fixed, the source updates change nothing, this model shows every 2D beam
// but the 50 kHz one, and the service directory knows no transducer.
float fLocalFindDepthToPing(float* pfDepthToListen) {
  *pfDepthToListen = 30.0f;
  return 25.0f;
}
void T_N_PING_vUpdateSonarSourceForReceiver(U32, U16) {}
U32 S_TRANSDUCER_u32GetBeamsSupportedByModel() { return 0x30010Bu; }
U32 T_SLP_CLIENT_u32GetTransducerFromServerIP(U32, U32, U32) { return 0; }
BOOLEAN U_ALARM_bRemovePeer(const GMSG_ADDRESS*) { return TRUE; }
namespace {
const G_DATA_TYPE* const DT_THREE_U32[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE* const DT_TWO_FLOATS[] = {&DT_FLOAT, &DT_FLOAT, nullptr};
}  // namespace
const G_DATA_TYPE DT_SONAR_REQUEST_DATA =
    DATATYPE_Struct("DT_SONAR_REQUEST_DATA", sizeof(sonarRequestDataType), DT_THREE_U32);
const G_DATA_TYPE DT_SONAR_PING_DEPTH =
    DATATYPE_Struct("DT_SONAR_PING_DEPTH", sizeof(sonarPingDepthType), DT_TWO_FLOATS);

namespace {

constexpr U32 DESCRIPTORS = 4;
constexpr U32 SERVER = 0x0C07000Au;  // 10.0.7.12
constexpr U32 s_au32Senders[] = {SERVER, 0x0C07000Bu, 0};  // the server, another host, none
const char* const s_apcGroups[] = {"239.0.7.12", "239.2.7.12", "239.4.7.12", "239.0.9.9", "239.7.7.12", "nonsense"};

PING_DESCRIPTOR s_aPing[DESCRIPTORS];
PING_DESCRIPTOR* s_apQueue[DESCRIPTORS];
std::vector<U8> s_aBuffer[DESCRIPTORS];

bool bInit() {
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  if (L_QUEUE_Define(Q_PING, sizeof(PING_DESCRIPTOR*), DESCRIPTORS, reinterpret_cast<U8*>(s_apQueue), 0) != 0) abort();
  for (U32 i = 0; i < DESCRIPTORS; ++i) {
    s_aBuffer[i].assign(2 * MAX_SAMPLES_PER_PING, 0);
    s_aPing[i].pu8RawSonarData = s_aBuffer[i].data();
    s_aPing[i].pu8TvgdData = s_aBuffer[i].data() + MAX_SAMPLES_PER_PING;
    PING_DESCRIPTOR* p = &s_aPing[i];
    if (L_QUEUE_Put(Q_PING, &p) != 0) abort();
  }
  GMSG_ADDRESS server;
  GMSG_vMakeSocketAddress(&server, SERVER, SONAR_SERVICE_PORT);
  for (U16 s : {static_cast<U16>(SONAR_SOURCE_2D), static_cast<U16>(SONAR_SOURCE_PK)}) {
    U_PING_vSetServerAddress(server, s);
    U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_CONNECTED, s);
  }
  U_PING_vSetSystemState(STATE_NORMAL_RUN);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  static const bool s_bInit = bInit();
  (void)s_bInit;
  if (nSize == 0) return 0;
  auto* pMsg = static_cast<MSG_SUDP_IN_RECEIVE*>(H_MEMORY_pvMalloc(sizeof(MSG_SUDP_IN_RECEIVE)));
  memset(pMsg, 0, sizeof *pMsg);
  pMsg->header.Cmd = CMD_ID_SUDP_IN_RECEIVE;
  // A body of exactly the message's length, so that a read beyond it is seen.
  const U32 u32Length = static_cast<U32>(nSize - 1);
  pMsg->cpMessageBody = static_cast<U8*>(H_MEMORY_pvMalloc(u32Length != 0 ? u32Length : 1));
  memcpy(pMsg->cpMessageBody, pu8Data + 1, u32Length);
  pMsg->u32MessageLength = u32Length;
  constexpr U32 GROUPS = sizeof s_apcGroups / sizeof s_apcGroups[0];
  snprintf(pMsg->mcastAddress, sizeof pMsg->mcastAddress, "%s", s_apcGroups[pu8Data[0] % GROUPS]);
  const U32 u32Sender = s_au32Senders[(pu8Data[0] / GROUPS) % (sizeof s_au32Senders / sizeof s_au32Senders[0])];
  pMsg->u32SourceAddress = u32Sender;
  T_NET_PING_RECEIVE_vHandleMessage(&pMsg->header);
  while (auto* p = static_cast<PING_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
    if (u32Sender != SERVER) abort();  // another host's ping taken as the server's
    PING_DESCRIPTOR* pPing = p->pReturnDescriptor;
    if (pPing->Beam >= SONAR_BEAMS || pPing->u32NumberOfSamples > MAX_SAMPLES_PER_PING ||
        PING_IMAGE_SIZE + pPing->u32NumberOfSamples > u32Length || pPing->bIsLocal ||
        pPing->SimulatedFishList.u8NumberOfTargets > MAX_FISH_TARGETS) {
      abort();
    }
    bool bOwn = false;
    for (const PING_DESCRIPTOR& d : s_aPing) bOwn = bOwn || (&d == pPing && d.pu8RawSonarData != nullptr);
    if (!bOwn || memcmp(pPing->pu8RawSonarData, pu8Data + 1 + PING_IMAGE_SIZE, pPing->u32NumberOfSamples) != 0) abort();
    if (L_QUEUE_Put(Q_PING, &pPing) != 0) abort();
    H_MEMORY_vDumpMail(&p->Header.msghdr);
  }
  if (L_QUEUE_Inquire(Q_PING) != static_cast<S32>(DESCRIPTORS)) abort();
  return 0;
}
