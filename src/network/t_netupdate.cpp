// Network software-update task: update files on cards, the accessories'
// versions, the gateway exchange (TCP 50001) and the autopilot exchange
// (TCP 50945).
//
// Design: task 63 waits on its mailbox semaphore 252 and its timer semaphore
// 253. A card event (CSD0/CSD1) reads the card's update files; each timer
// expiry looks for accessories, keeps the autopilot's update service
// announced with its listening socket, accepts the autopilot and runs its
// exchange. The gateway exchange holds the task from the announcement until
// a gateway completes it or the arrival limit runs out; every reply of
// either accessory has its own limit, so nothing waits for ever. Everything
// here runs on the task's thread except the layer's draw function (view
// task), which reads only the state and the text under s_TextLock. Nothing
// is answered: the user sees the layer, other tasks the client versions.
#include "network/t_netupdate.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "autopilot/u_pivora_standin.h"
#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_network.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_t_eth_updater_phrases.h"
#include "network/t_ethernet.h"
#include "network/t_netupdate_slp.h"
#include "platform/u_file.h"
#include "platform/u_reset.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_testreset.h"
#include "runtime/l_timer.h"
#include "runtime/language.h"
#include "runtime/runtime_error.h"
#include "ui/u_keyboard.h"

using namespace T_ETH_UPDATER_PHRASES;

namespace {

constexpr ETH_UPDATE_INFO ROWS_AT_START[NETUPDATE_ROWS] = {
    {NO_UPDATE, 0, nullptr, nullptr, 0, 0, nullptr, 0, FALSE, FALSE, 0},
    {NMEA2K, NETUPDATE_MAGIC_NMEA2K, "ethhost", "service:ethacc.varnel", 0, 0, nullptr, 0, FALSE, FALSE, 0},
    {KV2R, NETUPDATE_MAGIC_KV2R, nullptr, nullptr, 0, 0, nullptr, 0, FALSE, FALSE, 0},
    {KV2C, NETUPDATE_MAGIC_KV2C, nullptr, nullptr, 0, 0, nullptr, 0, FALSE, FALSE, 0},
};
const PHRASE* const DISPLAY_NAMES[NETUPDATE_ROWS] = {nullptr, &PHRASE_NMEA2K_GATEWAY, &PHRASE_PIVORA_REMOTE,
                                                     &PHRASE_PIVORA_CONTROLLER};
constexpr U32 NAME_COMPARE_MAX = 30;
constexpr int GATEWAY_BACKLOG = 128;
constexpr int AUTOPILOT_BACKLOG = 2;
constexpr int REMOTE_CONNECT_S = 3;
constexpr int CONTROLLER_CONNECT_S = 15;
constexpr U32 WAKE_SLICE_MS = 100;  // how often a long wait looks for the task's end
constexpr U32 CARD_SETTLE_MS[2] = {1000, 2000};
constexpr const char* CARD_DEVICE = "mmc";

ETH_UPDATE_INFO s_UpdateInfo[NETUPDATE_ROWS];
std::atomic<U32> s_eUpdateState{SEARCHING};
S8 s_s8RegisteredIndex = 0;
U32 s_u32RegisteredVersion = 0;
TIMER_INFO* s_pEUTimer = nullptr;
std::atomic<U32> s_u32TimerMs{0};
U8 s_au8FileBuffer[NETUPDATE_BUFFER_BYTES];

BOOLEAN s_bPivoraSvcRegistered = FALSE;
int s_nPivoraListenSocket = -1;
int s_nPivoraClientSocket = -1;
int s_nPivoraClientTimeout = 0;
int s_ePivoraState = 0;

std::mutex s_TextLock;
char s_cMessage[NETUPDATE_MESSAGE_SIZE];

// Test settings.
U16 s_u16GatewayPort = NETUPDATE_GATEWAY_PORT, s_u16AutopilotPort = NETUPDATE_AUTOPILOT_PORT;
std::atomic<U16> s_u16GatewayBound{0}, s_u16AutopilotBound{0};
char s_acAddress[ETH_ADDRESS_TEXT] = {};
U32 s_u32ArrivalMs = NETUPDATE_GATEWAY_ARRIVAL_MS, s_u32ReplyMs = NETUPDATE_REPLY_MS;
U32 s_au32CardSettleMs[2] = {CARD_SETTLE_MS[0], CARD_SETTLE_MS[1]};

struct ROWS_AT_START_INIT {
  ROWS_AT_START_INIT() { memcpy(s_UpdateInfo, ROWS_AT_START, sizeof s_UpdateInfo); }
} s_RowsInit;

void vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

BOOLEAN bAddress(char* pcOut) {
  if (s_acAddress[0] != '\0') {
    memcpy(pcOut, s_acAddress, sizeof s_acAddress);
    return TRUE;
  }
  return T_ETHERNET_vGetIPAddress(pcOut);
}

void vCloseSocket(int* pn) {
  if (*pn >= 0) close(*pn);
  *pn = -1;
}

U16 u16BoundPort(int nSocket) {
  sockaddr_in a{};
  socklen_t n = sizeof a;
  if (getsockname(nSocket, reinterpret_cast<sockaddr*>(&a), &n) != 0) return 0;
  return ntohs(a.sin_port);
}

// A TCP socket listening on the port of every address; -1 when refused.
int nListen(U16 u16Port, int nBacklog) {
  const int n = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (n < 0) return -1;
  const int nOn = 1;
  (void)setsockopt(n, SOL_SOCKET, SO_REUSEADDR, &nOn, sizeof nOn);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  a.sin_port = htons(u16Port);
  if (bind(n, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(n, nBacklog) != 0) {
    close(n);
    return -1;
  }
  return n;
}

// A waiting connection, made blocking-free for the exchanges' polls; -1 none.
int nAccept(int nListenSocket) {
  return accept4(nListenSocket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
}

void vCloseFile(ETH_UPDATE_INFO& r) {
  if (r.pFile != nullptr) (void)LS_fclose(r.pFile);
  r.pFile = nullptr;
  r.updateVersion = 0;
  r.fileSize = 0;
  r.crcVal = 0;
}

BOOLEAN bGatewayUrl(const ETH_UPDATE_INFO& r, U32 u32Version, char* pcUrl, size_t nUrl) {
  char acAddress[ETH_ADDRESS_TEXT];
  if (!bAddress(acAddress)) return FALSE;
  return U_NETUPDATE_bGatewayUrl(pcUrl, nUrl, r.updateName, u32Version, r.fileSize, r.crcVal, acAddress,
                                 NETUPDATE_GATEWAY_PORT);
}

void vWithdrawGateway() {
  char acUrl[NETUPDATE_URL_SIZE];
  if (!bGatewayUrl(s_UpdateInfo[NMEA2K], s_u32RegisteredVersion, acUrl, sizeof acUrl)) return;
  log_me("T_ETH_UPDATER_vUnRegisterService: %s\n", acUrl);
  (void)T_NETUPDATE_SLP_bDeregister(acUrl);
}

BOOLEAN bIsAutopilotRow(S8 indx) { return indx == KV2R || indx == KV2C ? TRUE : FALSE; }

BOOLEAN bLookForClientsCallback(const char* pcUrl, void*) {
  if (T_ETH_UPDATER_eState() == SEARCHING) {
    for (S8 i = 1; i < static_cast<S8>(NETUPDATE_ROWS); ++i) {
      ETH_UPDATE_INFO& r = s_UpdateInfo[i];
      U32 u32Version = 0;
      if (r.clientName == nullptr || !U_NETUPDATE_bClientVersion(pcUrl, r.clientName, &u32Version)) continue;
      r.bClientReady = TRUE;
      r.clientVersion = u32Version;
      T_ETH_UPDATER_vCheckClientFileReady(i);
    }
  }
  if (s_s8RegisteredIndex == 0) T_ETH_UPDATER_vRestartTimer(NETUPDATE_PACE_MS, TRUE);
  return TRUE;
}

// The autopilot connection ends; the update it served ends with it unless
// it already finished or failed.
void vEndPivoraConnection() {
  vCloseSocket(&s_nPivoraClientSocket);
  const ETH_UPDATE_STATE e = T_ETH_UPDATER_eState();
  if (e == FINISHED_UPDATING || e == ERROR_UPDATING) return;
  if (s_s8RegisteredIndex != 0 && !bIsAutopilotRow(s_s8RegisteredIndex)) return;
  T_ETH_UPDATER_vSetState(SEARCHING);
  s_UpdateInfo[KV2R].bClientReady = FALSE;
  s_UpdateInfo[KV2C].bClientReady = FALSE;
  s_s8RegisteredIndex = 0;
}

void vQueryVersions(S8 indx) { U_PIVORA_vQuerySoftwareVersions(indx == KV2C, indx == KV2R); }

// State 2: the registered autopilot row's software over the open connection.
BOOLEAN bSendPivoraSoftware() {
  const S8 indx = s_s8RegisteredIndex;
  ETH_UPDATE_INFO& r = s_UpdateInfo[indx];
  const U8 u8File = indx == KV2C ? PIVORA_FILE_CONTROLLER : PIVORA_FILE_REMOTE;
  const NETUPDATE_END e = r.pFile == nullptr ? NETUPDATE_END::FILE_ERROR
                                             : U_NETUPDATE_eSendAutopilotSoftware(s_nPivoraClientSocket, r.pFile,
                                                                                  r.fileSize, u8File, s_au8FileBuffer,
                                                                                  s_u32ReplyMs);
  vQueryVersions(indx);
  s_s8RegisteredIndex = 0;
  if (e != NETUPDATE_END::DONE) {
    log_me("T_ETH_UPDATER: autopilot update failed: %s\n", U_NETUPDATE_pcEndName(e));
    T_ETH_UPDATER_vSetState(ERROR_UPDATING);
    vRedraw();
    T_ETH_UPDATER_vRestartTimer(NETUPDATE_LOOK_MS, TRUE);
    return FALSE;
  }
  vCloseFile(r);
  r.bClientReady = FALSE;
  r.clientVersion = 0;
  s_ePivoraState = 1;
  T_ETH_UPDATER_vSetState(FINISHED_UPDATING);
  vRedraw();
  T_ETH_UPDATER_vRestartTimer(NETUPDATE_PACE_MS, TRUE);
  return TRUE;
}

void vReply(PIVORA_UPDMSG sMsg, PIVORA_UPDMSG_ID eId) {
  sMsg.u8MsgId = eId;
  (void)U_NETUPDATE_bSendUpdMsg(s_nPivoraClientSocket, sMsg, s_u32ReplyMs);
}

void vSetTimer(U32 u32Ms, BOOLEAN bRecurring) {
  s_u32TimerMs = u32Ms;
  if (s_pEUTimer != nullptr) (void)L_TIMER_Start(s_pEUTimer, u32Ms, bRecurring ? u32Ms : 0, SEMA_TIMER_ETHUPDATE);
}

// Waits for a gateway within the arrival limit; -1 when none came.
int nAwaitGateway(int nListenSocket, U64 u64Deadline) {
  for (;;) {
    const U64 u64Now = L_CLOCK_qwGetTimeInMillis();
    if (u64Now >= u64Deadline || L_TASK_bMyEndRequested()) return -1;
    const U64 u64Left = u64Deadline - u64Now;
    pollfd p{nListenSocket, POLLIN, 0};
    const int n = poll(&p, 1, static_cast<int>(u64Left < WAKE_SLICE_MS ? u64Left : WAKE_SLICE_MS));
    if (n <= 0) continue;
    const int nClient = nAccept(nListenSocket);
    if (nClient >= 0) return nClient;
  }
}

void vGatewayGivenUp() {
  vWithdrawGateway();
  s_s8RegisteredIndex = 0;
  T_ETH_UPDATER_vSetState(ERROR_UPDATING);
  vRedraw();
  T_ETH_UPDATER_vRestartTimer(NETUPDATE_LOOK_MS, TRUE);
}

void vGatewayCompleted(int* pnListen, int* pnClient) {
  ETH_UPDATE_INFO& r = s_UpdateInfo[NMEA2K];
  T_ETH_UPDATER_vSetState(FINISHED_UPDATING);
  r.bQueried = FALSE;
  log_me("T_ETH_UPDATER_vHandleConnection--update completed\n");
  vCloseSocket(pnClient);
  vCloseSocket(pnListen);
  vWithdrawGateway();
  r.bClientReady = FALSE;
  r.clientVersion = 0;
  s_s8RegisteredIndex = 0;
  vRedraw();
  T_ETH_UPDATER_vRestartTimer(NETUPDATE_PACE_MS, TRUE);
}

void vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
  if (pMsg->FourCharId != KEY_CSD0 && pMsg->FourCharId != KEY_CSD1) return;
  const U8 u8Slot = pMsg->FourCharId == KEY_CSD0 ? 0 : 1;
  if (pMsg->bValid && pMsg->dbValue.u32Val != FALSE) {
    // The card's folder is mounted a moment after the slot reports it.
    if (s_au32CardSettleMs[u8Slot] != 0) L_CLOCK_Sleep(s_au32CardSettleMs[u8Slot]);
    T_ETH_UPDATER_vReadCard(u8Slot);
  } else {
    T_ETH_UPDATER_vForgetFiles();
  }
}

}  // namespace

// ---- messages and timer ----

void T_ETH_UPDATER_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_RESET_POS:
      T_ETH_UPDATER_vForgetFiles();
      break;
    case CMD_ID_NEW_DATA:
      vHandleNewData(reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg));
      break;
    case CMD_ID_KEY_CHANGE:
      T_ETH_UPDATER_vHandleKey(reinterpret_cast<const MSG_KEY_CHANGE*>(pMsg));
      break;
    default:
      break;
  }
}

void T_ETH_UPDATER_vTimerExpired() {
  if (s_s8RegisteredIndex == 0) {
    T_ETH_UPDATER_vRemoveStatus();
    T_ETH_UPDATER_vSetState(SEARCHING);
    T_ETH_UPDATER_vLookForClients();
  } else if (T_ETH_UPDATER_eState() == SEARCHING) {
    T_ETH_UPDATER_vLookForClients();
  }
  if (!s_bPivoraSvcRegistered) {
    char acAddress[ETH_ADDRESS_TEXT], acUrl[NETUPDATE_URL_SIZE];
    if (bAddress(acAddress) && U_NETUPDATE_bAutopilotUrl(acUrl, sizeof acUrl, acAddress, NETUPDATE_AUTOPILOT_PORT) &&
        T_NETUPDATE_SLP_bRegister(acUrl, NETUPDATE_SLP_LIFETIME_S)) {
      if (s_nPivoraListenSocket < 0) s_nPivoraListenSocket = nListen(s_u16AutopilotPort, AUTOPILOT_BACKLOG);
      s_u16AutopilotBound = s_nPivoraListenSocket >= 0 ? u16BoundPort(s_nPivoraListenSocket) : 0;
      s_bPivoraSvcRegistered = TRUE;
    }
  }
  if (s_nPivoraListenSocket >= 0 && s_nPivoraClientSocket < 0) {
    s_nPivoraClientSocket = nAccept(s_nPivoraListenSocket);
    if (s_nPivoraClientSocket >= 0) {
      s_ePivoraState = 0;
    } else {
      if (s_nPivoraClientTimeout > 0) --s_nPivoraClientTimeout;
      if (s_nPivoraClientTimeout == 0 && bIsAutopilotRow(s_s8RegisteredIndex) &&
          T_ETH_UPDATER_eState() == UPDATING) {
        // The part never came: the update ends without a word on screen.
        T_ETH_UPDATER_vSetState(SEARCHING);
        s_UpdateInfo[KV2R].bClientReady = FALSE;
        s_UpdateInfo[KV2C].bClientReady = FALSE;
        s_s8RegisteredIndex = 0;
      }
    }
  }
  if (s_nPivoraClientSocket >= 0) T_ETH_UPDATER_vServePivora();
}

void T_ETH_UPDATER_vMain() {
  if (L_MBOX_GetSema(M_ETHUPDATE) == 0) (void)L_MBOX_DefineSema(M_ETHUPDATE, SEMA_MBOX_ETH_UPDATER);
  // Subscribed before the mailbox is published: a card inserted once the
  // mailbox is known is never missed.
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CSD0, M_ETHUPDATE, TRUE, FALSE, FALSE);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CSD1, M_ETHUPDATE, TRUE, FALSE, FALSE);
  if (H_DATABASE_bUpdateEverythingU32(KEY_TEUD, M_ETHUPDATE, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Ethernet Updater Task Mailbox");
    U_RESET_vReset();
  }
  s_pEUTimer = L_TIMER_Allocate();
  if (s_pEUTimer == nullptr) {
    ERROR_error(__FILE__, __LINE__, "No timers available");
    U_RESET_vReset();
  }
  vSetTimer(NETUPDATE_LOOK_MS, TRUE);
  static constexpr SEMA WAKE[] = {SEMA_MBOX_ETH_UPDATER, SEMA_TIMER_ETHUPDATE, 0};
  BOOLEAN bStopped = FALSE;
  for (;;) {
    const SEMA s = L_SEMA_WaitMultiple(WAKE);
    L_TASK_vExitIfTerminated();
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_ETHUPDATE))) {
      if (pMsg->Cmd == CMD_ID_SHUTDOWN) bStopped = TRUE;
      if (!bStopped) T_ETH_UPDATER_vHandleMessage(pMsg);
      H_MEMORY_vDumpMail(&pMsg->msghdr);
    }
    if (s == SEMA_TIMER_ETHUPDATE && !bStopped) T_ETH_UPDATER_vTimerExpired();
  }
}

// ---- card files ----

BOOLEAN T_ETH_UPDATER_bFileCrc(FS_FILE* pFile, U32 u32FileSize, U16* pu16Crc) {
  if (fseek(pFile, 0, SEEK_SET) != 0) return FALSE;
  U16 u16Crc = 0;
  for (U32 u32Left = u32FileSize; u32Left > 0;) {
    const U32 n = u32Left < NETUPDATE_BUFFER_BYTES ? u32Left : NETUPDATE_BUFFER_BYTES;
    if (fread(s_au8FileBuffer, 1, n, pFile) != n) return FALSE;
    u16Crc = U_NETUPDATE_u16Crc(s_au8FileBuffer, n, u16Crc);
    u32Left -= n;
  }
  *pu16Crc = u16Crc;
  return TRUE;
}

FS_FILE* T_ETH_UPDATER_pfFindUpdateFile(ETH_UPDATE_TYPE type, U8 u8MmcIndex, U32* u32FileSize, U32* u32Version,
                                        U16* u16Checksum) {
  if (type == NO_UPDATE || type >= END_UPDATES) return nullptr;
  char* pcDevice = U_FILE_psCreateDeviceName(CARD_DEVICE, u8MmcIndex);
  if (pcDevice == nullptr) return nullptr;
  TOLVEX_DIR* pDir = FS_OpenDir(pcDevice);
  H_MEMORY_vFree(pcDevice);
  if (pDir == nullptr) return nullptr;
  FS_FILE* pFound = nullptr;
  while (TOLVEX_DIRENT* pEntry = FS_ReadDir(pDir)) {
    if (pEntry->attr == FS_ATTR_DIRECTORY) continue;
    char acName[FS_NAME_SIZE];
    FS_DirEnt2Name(pEntry, acName, sizeof acName);
    if (!U_FILE_bCheckExtension(acName, "BIN")) continue;
    FS_FILE* pf = U_FILE_pOpen(reinterpret_cast<const char*>(pEntry->full_name), "rb");
    if (pf == nullptr) continue;
    U8 au8Header[NETUPDATE_HEADER_BYTES];
    const size_t nRead = fread(au8Header, 1, sizeof au8Header, pf);
    const U32 u32Size = FS_GetFileSize(pf);
    U16 u16Crc = 0;
    if (nRead != sizeof au8Header || !U_NETUPDATE_bHasMarker(au8Header, sizeof au8Header, s_UpdateInfo[type].magicNum) ||
        u32Size == 0xFFFFFFFFu || !T_ETH_UPDATER_bFileCrc(pf, u32Size, &u16Crc) || fseek(pf, 0, SEEK_SET) != 0) {
      (void)LS_fclose(pf);
      continue;
    }
    *u32FileSize = u32Size;
    *u32Version = U_NETUPDATE_u32Version(au8Header, sizeof au8Header, u32Size);
    *u16Checksum = u16Crc;
    pFound = pf;
    break;
  }
  FS_CloseDir(pDir);
  return pFound;
}

void T_ETH_UPDATER_vForgetFiles() {
  for (ETH_UPDATE_INFO& r : s_UpdateInfo) vCloseFile(r);
}

void T_ETH_UPDATER_vReadCard(U8 u8Slot) {
  T_ETH_UPDATER_vForgetFiles();
  for (S8 i = 1; i < static_cast<S8>(NETUPDATE_ROWS); ++i) {
    ETH_UPDATE_INFO& r = s_UpdateInfo[i];
    // A card read again offers what the user declined before.
    r.bQueried = FALSE;
    U32 u32Size = 0, u32Version = 0;
    U16 u16Crc = 0;
    FS_FILE* pf = T_ETH_UPDATER_pfFindUpdateFile(r.accType, u8Slot, &u32Size, &u32Version, &u16Crc);
    if (pf == nullptr) continue;
    r.pFile = pf;
    r.fileSize = u32Size;
    r.updateVersion = u32Version;
    r.crcVal = u16Crc;
    T_ETH_UPDATER_vCheckClientFileReady(i);
  }
}

// ---- accessories ----

void T_ETH_UPDATER_vLookForClients() {
  ETH_UPDATE_INFO& rGateway = s_UpdateInfo[NMEA2K];
  if (!rGateway.bQueried) (void)T_NETUPDATE_SLP_bFind(rGateway.clientName, bLookForClientsCallback, nullptr);
  ETH_UPDATE_INFO& rRemote = s_UpdateInfo[KV2R];
  const U16 u16Remote = T_PIVORA_u16GetRemoteSwVersion();
  if (u16Remote == 0) {
    rRemote.bClientReady = FALSE;
  } else {
    rRemote.bClientReady = TRUE;
    rRemote.clientVersion = u16Remote == 1 ? 0 : u16Remote;
    T_ETH_UPDATER_vCheckClientFileReady(KV2R);
  }
  ETH_UPDATE_INFO& rController = s_UpdateInfo[KV2C];
  const U16 u16Controller = T_PIVORA_u16GetVersion();
  if (u16Controller != 0 || s_nPivoraClientSocket >= 0) {
    rController.bClientReady = TRUE;
    rController.clientVersion = u16Controller;
    T_ETH_UPDATER_vCheckClientFileReady(KV2C);
  } else {
    rController.bClientReady = FALSE;
  }
}

U32 T_ETH_UPDATER_u32GetClientVersion(const char* pName) {
  if (pName == nullptr) return 0;
  for (S8 i = 1; i < static_cast<S8>(NETUPDATE_ROWS); ++i) {
    if (strncmp(LANGUAGE_pcText(*DISPLAY_NAMES[i]), pName, NAME_COMPARE_MAX) == 0) return s_UpdateInfo[i].clientVersion;
  }
  return 0;
}

const PHRASE* T_ETH_UPDATER_pDisplayName(S8 indx) {
  return indx > 0 && indx < static_cast<S8>(NETUPDATE_ROWS) ? DISPLAY_NAMES[indx] : nullptr;
}

// ---- gateway ----

void T_ETH_UPDATER_vRegisterService(const char* pName, U32 s32Version, U32 u32FileSize, U16 u16crcVal) {
  log_me("T_ETH_UPDATER_vRegisterService : %s\n", pName);
  char acAddress[ETH_ADDRESS_TEXT], acUrl[NETUPDATE_URL_SIZE];
  s_u32RegisteredVersion = s32Version;
  if (!bAddress(acAddress) || !U_NETUPDATE_bGatewayUrl(acUrl, sizeof acUrl, pName, s32Version, u32FileSize, u16crcVal,
                                                       acAddress, NETUPDATE_GATEWAY_PORT)) {
    return;
  }
  log_me("T_ETH_UPDATER_vRegisterService: Registering %s\n", acUrl);
  const BOOLEAN bDone = T_NETUPDATE_SLP_bRegister(acUrl, NETUPDATE_SLP_LIFETIME_S);
  log_me("T_ETH_UPDATER_vRegisterService: Register callback %d\n", bDone ? 0 : -1);
  char acType[NETUPDATE_URL_SIZE];
  (void)snprintf(acType, sizeof acType, "service:%s.varnel", pName);
  (void)T_NETUPDATE_SLP_bFind(acType, [](const char*, void*) -> BOOLEAN { return TRUE; }, nullptr);
}

void T_ETH_UPDATER_vHandleConnection() {
  int nListen = ::nListen(s_u16GatewayPort, GATEWAY_BACKLOG);
  if (nListen < 0) {
    log_me("T_ETH_UPDATER_vHandleConnection--cannot listen\n");
    vGatewayGivenUp();
    return;
  }
  s_u16GatewayBound = u16BoundPort(nListen);
  const ETH_UPDATE_INFO& r = s_UpdateInfo[NMEA2K];
  const U64 u64Deadline = L_CLOCK_qwGetTimeInMillis() + s_u32ArrivalMs;
  for (;;) {
    int nClient = nAwaitGateway(nListen, u64Deadline);
    if (nClient < 0) {
      log_me("T_ETH_UPDATER_vHandleConnection--no gateway came\n");
      vCloseSocket(&nListen);
      s_u16GatewayBound = 0;
      vGatewayGivenUp();
      return;
    }
    log_me("T_ETH_UPDATER_vHandleConnection--accepted\n");
    const NETUPDATE_END e =
        r.pFile == nullptr ? NETUPDATE_END::FILE_ERROR
                           : U_NETUPDATE_eServeGateway(nClient, r.pFile, s_u32RegisteredVersion, r.fileSize,
                                                       s_au8FileBuffer, s_u32ReplyMs);
    if (e == NETUPDATE_END::DONE) {
      vGatewayCompleted(&nListen, &nClient);
      s_u16GatewayBound = 0;
      return;
    }
    log_me("T_ETH_UPDATER_vHandleConnection--no accept (%s)\n", U_NETUPDATE_pcEndName(e));
    vCloseSocket(&nClient);
  }
}

// ---- autopilot ----

PIVORA_UPDMSG_ID T_ETH_UPDATER_ePivoraGetMsg(PIVORA_UPDMSG* pUpdMsg) {
  return U_NETUPDATE_eGetUpdMsg(s_nPivoraClientSocket, pUpdMsg, s_u32ReplyMs);
}

void T_ETH_UPDATER_vServePivora() {
  while (s_nPivoraClientSocket >= 0) {
    PIVORA_UPDMSG sMsg{};
    if (s_ePivoraState == 0) {
      if (T_ETH_UPDATER_ePivoraGetMsg(&sMsg) != UPDMSG_CONNECT) break;
      vReply(sMsg, UPDMSG_ACK);
      s_ePivoraState = 1;
    } else if (s_ePivoraState == 1) {
      if (T_ETH_UPDATER_ePivoraGetMsg(&sMsg) != UPDMSG_WANT_SW) break;
      if (sMsg.u8File != PIVORA_FILE_CONTROLLER && sMsg.u8File != PIVORA_FILE_REMOTE) {
        vReply(sMsg, UPDMSG_NAK);
        continue;
      }
      const S8 indx = sMsg.u8File == PIVORA_FILE_CONTROLLER ? KV2C : KV2R;
      s_UpdateInfo[indx].bClientReady = TRUE;
      s_UpdateInfo[indx].clientVersion = sMsg.u16Version;
      T_ETH_UPDATER_vCheckClientFileReady(indx);
      s_ePivoraState = 2;
    } else {
      const S8 indx = s_s8RegisteredIndex;
      if (T_ETH_UPDATER_eState() != UPDATING || !bIsAutopilotRow(indx) || !s_UpdateInfo[indx].bClientReady) break;
      if (!bSendPivoraSoftware()) break;
    }
  }
  vEndPivoraConnection();
}

void T_ETH_UPDATER_vStartUpdate(BOOLEAN bConfirmed) {
  const S8 indx = s_s8RegisteredIndex;
  ETH_UPDATE_INFO& r = s_UpdateInfo[indx];
  if (indx == NMEA2K) {
    T_ETH_UPDATER_vRegisterService(r.updateName, bConfirmed ? NETUPDATE_NO_VERSION : r.updateVersion, r.fileSize,
                                   r.crcVal);
    T_ETH_UPDATER_vHandleConnection();
  } else if (bIsAutopilotRow(indx)) {
    (void)U_PIVORA_bRequestSwUpdate(r.magicNum, NETUPDATE_AUTOPILOT_PORT);
    // Both ways the part gets its time to connect; none would give it less than one tick.
    s_nPivoraClientTimeout = indx == KV2R ? REMOTE_CONNECT_S : CONTROLLER_CONNECT_S;
    T_ETH_UPDATER_vRestartTimer(NETUPDATE_AUTOPILOT_TICK_MS, TRUE);
  }
}

// ---- state shared with the status layer ----

void T_ETH_UPDATER_vSetMessage(const char* pcText) {
  std::lock_guard<std::mutex> g(s_TextLock);
  (void)snprintf(s_cMessage, sizeof s_cMessage, "%s", pcText);
}

void T_ETH_UPDATER_vSetState(ETH_UPDATE_STATE e) {
  const PHRASE* pName = T_ETH_UPDATER_pDisplayName(s_s8RegisteredIndex);
  char ac[NETUPDATE_MESSAGE_SIZE];
  switch (e) {
    case UPDATING:
      log_me("registered index = %d\n", static_cast<int>(s_s8RegisteredIndex));
      U_NETUPDATE_vFillPhrase(ac, LANGUAGE_pcText(Updating_Accessory),
                              pName != nullptr ? LANGUAGE_pcText(*pName) : "", FALSE, 0, 0);
      T_ETH_UPDATER_vSetMessage(ac);
      break;
    case FINISHED_UPDATING:
      T_ETH_UPDATER_vSetMessage(LANGUAGE_pcText(Update_Finished));
      break;
    case ERROR_UPDATING:
      T_ETH_UPDATER_vSetMessage(LANGUAGE_pcText(Software_Download_Failed));
      break;
    default:
      break;
  }
  s_eUpdateState = e;
}

void T_ETH_UPDATER_vRestartTimer(U32 u32Ms, BOOLEAN bRecurring) { vSetTimer(u32Ms, bRecurring); }

// ---- for tests ----

ETH_UPDATE_STATE T_ETH_UPDATER_eState() { return static_cast<ETH_UPDATE_STATE>(s_eUpdateState.load()); }
S8 T_ETH_UPDATER_s8RegisteredIndex() { return s_s8RegisteredIndex; }
ETH_UPDATE_INFO T_ETH_UPDATER_sRow(S8 indx) { return s_UpdateInfo[indx]; }
void T_ETH_UPDATER_vSetRow(S8 indx, const ETH_UPDATE_INFO& s) { s_UpdateInfo[indx] = s; }
void T_ETH_UPDATER_vSetRegisteredIndex(S8 indx) { s_s8RegisteredIndex = indx; }

void T_ETH_UPDATER_vMessage(char* pcOut, size_t nOut) {
  std::lock_guard<std::mutex> g(s_TextLock);
  (void)snprintf(pcOut, nOut, "%s", s_cMessage);
}

void T_ETH_UPDATER_vSetPorts(U16 u16Gateway, U16 u16Autopilot) {
  s_u16GatewayPort = u16Gateway;
  s_u16AutopilotPort = u16Autopilot;
}
U16 T_ETH_UPDATER_u16GatewayPort() { return s_u16GatewayBound; }
U16 T_ETH_UPDATER_u16AutopilotPort() { return s_u16AutopilotBound; }

void T_ETH_UPDATER_vSetAddress(const char* pcAddress) {
  (void)snprintf(s_acAddress, sizeof s_acAddress, "%s", pcAddress != nullptr ? pcAddress : "");
}

void T_ETH_UPDATER_vSetLimits(U32 u32ArrivalMs, U32 u32ReplyMs, U32 u32CardSettleMs) {
  s_u32ArrivalMs = u32ArrivalMs;
  s_u32ReplyMs = u32ReplyMs;
  s_au32CardSettleMs[0] = s_au32CardSettleMs[1] = u32CardSettleMs;
}

int T_ETH_UPDATER_nPivoraTimeout() { return s_nPivoraClientTimeout; }
U32 T_ETH_UPDATER_u32TimerMs() { return s_u32TimerMs; }

void T_ETH_UPDATER_vTestReset() {
  T_ETH_UPDATER_vForgetFiles();
  memcpy(s_UpdateInfo, ROWS_AT_START, sizeof s_UpdateInfo);
  s_eUpdateState = SEARCHING;
  s_s8RegisteredIndex = 0;
  s_u32RegisteredVersion = 0;
  // The timer belongs to the task's run; the kernel's reset takes it back.
  s_pEUTimer = nullptr;
  s_u32TimerMs = 0;
  s_bPivoraSvcRegistered = FALSE;
  vCloseSocket(&s_nPivoraClientSocket);
  vCloseSocket(&s_nPivoraListenSocket);
  s_nPivoraClientTimeout = 0;
  s_ePivoraState = 0;
  T_ETH_UPDATER_vSetMessage("");
  s_u16GatewayPort = NETUPDATE_GATEWAY_PORT;
  s_u16AutopilotPort = NETUPDATE_AUTOPILOT_PORT;
  s_u16GatewayBound = 0;
  s_u16AutopilotBound = 0;
  s_acAddress[0] = '\0';
  s_u32ArrivalMs = NETUPDATE_GATEWAY_ARRIVAL_MS;
  s_u32ReplyMs = NETUPDATE_REPLY_MS;
  s_au32CardSettleMs[0] = CARD_SETTLE_MS[0];
  s_au32CardSettleMs[1] = CARD_SETTLE_MS[1];
  T_ETH_UPDATER_vStatusTestReset();
}

namespace {
TEST_RESET(TEST_RESET_LINKS, T_ETH_UPDATER_vTestReset);
}  // namespace
