// Network software-update task (task 63, mailbox 66 under TEUD): finds
// accessory update files on a card, learns which accessories are present and
// what they run, updates an older one at once and asks the user before
// putting older software on a newer one, serves the NMEA 2000 gateway over
// TCP 50001 and the autopilot's parts over TCP 50945, and shows the question
// and the progress as layer 293.
#pragma once

#include <cstddef>

#include "network/u_netupdate_link.h"
#include "network/u_netupdate_msg.h"
#include "runtime/gmsg.h"
#include "generated/g_language.h"
#include "runtime/l_fs.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

enum ETH_UPDATE_STATE : U32 {
  SEARCHING = 1,
  QUERYING = 2,
  UPDATING = 3,
  FINISHED_UPDATING = 4,
  ERROR_UPDATING = 5,
};

constexpr U16 NETUPDATE_GATEWAY_PORT = 50001;
constexpr U16 NETUPDATE_AUTOPILOT_PORT = 50945;
constexpr U32 NETUPDATE_LOOK_MS = 5000;
constexpr U32 NETUPDATE_PACE_MS = 10000;
constexpr U32 NETUPDATE_AUTOPILOT_TICK_MS = 1000;
// Time limits the accessory must keep: a gateway to connect after the
// announcement, each reply of either accessory.
constexpr U32 NETUPDATE_GATEWAY_ARRIVAL_MS = 120000;
constexpr U32 NETUPDATE_REPLY_MS = 3000;

struct ETH_UPDATE_INFO {
  ETH_UPDATE_TYPE accType;
  U32 magicNum;
  const char* updateName;  // service class of the gateway's announcement
  const char* clientName;  // service type the accessory announces
  U32 updateVersion;
  U32 fileSize;
  FS_FILE* pFile;
  U16 crcVal;
  BOOLEAN bQueried;      // the user declined this update
  BOOLEAN bClientReady;  // present, its version known
  U32 clientVersion;
};

void T_ETH_UPDATER_vMain();

// One mailbox message as the main loop handles it (the caller releases it).
void T_ETH_UPDATER_vHandleMessage(GENERIC_MESSAGE* pMsg);
// One expiry of the task's timer.
void T_ETH_UPDATER_vTimerExpired();

[[nodiscard]] U32 T_ETH_UPDATER_u32GetClientVersion(const char* pName);
// The first "*.BIN" file of the card in the slot marked for the type, open at
// its start; null when none.
[[nodiscard]] FS_FILE* T_ETH_UPDATER_pfFindUpdateFile(ETH_UPDATE_TYPE type, U8 u8MmcIndex, U32* u32FileSize,
                                                      U32* u32Version, U16* u16Checksum);
// CRC-16 of the whole open file read in 4,096-byte pieces from its start;
// FALSE when it cannot be read whole.
[[nodiscard]] BOOLEAN T_ETH_UPDATER_bFileCrc(FS_FILE* pFile, U32 u32FileSize, U16* pu16Crc);
void T_ETH_UPDATER_vRegisterService(const char* pName, U32 s32Version, U32 u32FileSize, U16 u16crcVal);
void T_ETH_UPDATER_vHandleConnection();
void T_ETH_UPDATER_vLookForClients();
void T_ETH_UPDATER_vCheckClientFileReady(S8 indx);
[[nodiscard]] PIVORA_UPDMSG_ID T_ETH_UPDATER_ePivoraGetMsg(PIVORA_UPDMSG* pUpdMsg);
// The layer's draw function (view task).
void T_ETH_UPDATER_vDrawStatus(BITMAP* pBitmap, WINDOW_SPECIFICATION* pWindow);

// ---- shared with the status layer's module ----
constexpr U32 NETUPDATE_ROWS = END_UPDATES;
[[nodiscard]] const PHRASE* T_ETH_UPDATER_pDisplayName(S8 indx);
// Starts the registered row's update; bConfirmed after the user's yes.
void T_ETH_UPDATER_vStartUpdate(BOOLEAN bConfirmed);
// Drops the layer and the key registrations; the layer's text and state.
void T_ETH_UPDATER_vRemoveStatus();
void T_ETH_UPDATER_vSetMessage(const char* pcText);
void T_ETH_UPDATER_vSetState(ETH_UPDATE_STATE e);
void T_ETH_UPDATER_vRestartTimer(U32 u32Ms, BOOLEAN bRecurring);
void T_ETH_UPDATER_vSetRegisteredIndex(S8 indx);
// A key of the question (CMD_ID_KEY_CHANGE).
struct MSG_KEY_CHANGE;
void T_ETH_UPDATER_vHandleKey(const MSG_KEY_CHANGE* pKey);
void T_ETH_UPDATER_vStatusTestReset();

// ---- for tests ----
[[nodiscard]] ETH_UPDATE_STATE T_ETH_UPDATER_eState();
[[nodiscard]] S8 T_ETH_UPDATER_s8RegisteredIndex();
[[nodiscard]] ETH_UPDATE_INFO T_ETH_UPDATER_sRow(S8 indx);
void T_ETH_UPDATER_vSetRow(S8 indx, const ETH_UPDATE_INFO& s);
// The text the layer shows (question or status).
void T_ETH_UPDATER_vMessage(char* pcOut, size_t nOut);
// Ports to listen on instead of 50001 and 50945 (0: any free port), and the
// ports bound now (0 while closed).
void T_ETH_UPDATER_vSetPorts(U16 u16Gateway, U16 u16Autopilot);
[[nodiscard]] U16 T_ETH_UPDATER_u16GatewayPort();
[[nodiscard]] U16 T_ETH_UPDATER_u16AutopilotPort();
// The unit's address to announce instead of eth0's; null restores it.
void T_ETH_UPDATER_vSetAddress(const char* pcAddress);
// Limits instead of the constants above, the wait after a card is inserted,
// and the seconds left for the autopilot to connect.
void T_ETH_UPDATER_vSetLimits(U32 u32ArrivalMs, U32 u32ReplyMs, U32 u32CardSettleMs);
[[nodiscard]] int T_ETH_UPDATER_nPivoraTimeout();
// The period of the last timer start (0 one shot never started).
[[nodiscard]] U32 T_ETH_UPDATER_u32TimerMs();
// Card reading of one slot as the card event does it (after the wait).
void T_ETH_UPDATER_vReadCard(U8 u8Slot);
void T_ETH_UPDATER_vForgetFiles();
// Runs the autopilot connection's exchange once, as the timer does.
void T_ETH_UPDATER_vServePivora();
void T_ETH_UPDATER_vTestReset();
