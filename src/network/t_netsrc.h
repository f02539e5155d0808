// Network source connections of the service discovery task: one selector
// row per kind of data this unit may take from another unit (four sonar
// streams, GPS, four temperature tabs). Each row turns the user's choice
// (its settings key) into a registration of the consuming task with the
// chosen unit's server and the join of its sonar stream, follows the
// consumer's reports, and raises the "not found" and "lost" dialogs. The
// same code watches the units that are data clients of this one, and
// registers the navigation task with the other units' navigation services.
// Everything runs on the discovery task's thread.
#pragma once

#include "network/t_slp_client.h"
#include "network/u_service_directory.h"
#include "runtime/gmsg.h"
#include "runtime/h_database.h"
#include "runtime/l_types.h"

constexpr U32 SLP_CLIENT_SELECTOR_ROWS = 9;
constexpr U32 SLP_CLIENT_NO_CHOICE = 0xFFFFFFFFu;
// The clients watched; the list has room for one more that is never used.
constexpr U32 SLP_CLIENT_MONITORS = 10;
constexpr U32 SLP_CLIENT_MONITORS_USED = 9;
// A client that stops announcing itself is reported after this long.
constexpr U32 SLP_CLIENT_CLIENT_TIMEOUT_MS = 40000;
// The chosen sources are checked once the free-running timer reaches this.
constexpr U32 SLP_CLIENT_PEER_CHECK_MS = 75000;
// A registration waits this long for the consumer's report.
constexpr U32 SLP_CLIENT_REGISTER_WAIT_MS = 5000;
// A failed connection is tried afresh after this long.
constexpr U32 SLP_CLIENT_RETRY_MS = 60000;

enum CLIENT_STATE_TYPE : U32 {
  CLIENT_STATE_UNSELECTED = 0,
  CLIENT_STATE_LOCAL = 1,
  CLIENT_STATE_REMOTE_DISCONNECTED = 2,
  CLIENT_STATE_REMOTE_REGISTER = 3,
  CLIENT_STATE_REMOTE_CONNECTED = 4,
  CLIENT_STATE_REMOTE_TIMEOUT = 5,
  CLIENT_STATE_REMOTE_TIMEOUT_REGISTER = 6,
};

struct selectorServiceMapType {
  FOURCHARID u32Fcid;            // the key holding the user's choice
  MBOX u32Mailbox;               // the consuming task
  const char* serviceString;     // the service filter text
  U32 u32ServerMac;              // the choice the row acts on
  U32 u32UserData;               // that choice's instance byte
  U32 u32UserDataPattern;        // the row's fixed pattern
  CLIENT_STATE_TYPE eClientState;
  BOOLEAN bLocalSourceIsAvailable;
  U32 u32RegistrationTime;       // ms of the free-running timer
  U32 u32ConnectionLostTime;
  U32 eDialogEnumNotFound;       // DIALOG_TYPE_ENUM
  U32 eDialogEnumLost;
};

// The rows from their keys (at start, on a reset, when SMAC changes).
void T_SLP_CLIENT_vDeriveSelectorTable();
// The connection manager of one row (0 to 8): run for every row each tick
// and at once for a row whose key changed. FALSE when the key is unreadable
// or the chosen service is not (yet) found.
BOOLEAN T_SLP_CLIENT_bManageNetworkConnection(int mapIndex);
// A consumer's report (connect 120, lost 121, success 125). Reports naming
// a row outside 0 to 8 or a dialog outside 1 to 18 are dropped and counted.
void T_SLP_CLIENT_vConsumerReport(const GENERIC_MESSAGE* pMsg);
// A loss report: the row's state and the dialog that tells the user.
void T_SLP_CLIENT_vServerConnectionLostUI(U32 u32SourceEnum, const GMSG_ADDRESS* pFaultServerAddress,
                                          CONNECTION_LOST_REASON eConnectionLostReason);
// Once, at the first call when the free-running timer reads 75 s or more:
// each chosen source whose unit is not in the directory shows "not found".
void T_SLP_CLIENT_vCheckForPeersAndWarn();
// The client monitors: the directory's client services looked at, and each
// client silent for more than 40 s reported to the ping, water temperature
// and NMEA tasks. A report that gets no message block is sent on a later call.
void T_SLP_CLIENT_vCheckForClientTimeouts();
// Whether this unit can supply a row's data itself (rows 0 to 8).
void T_SLP_CLIENT_vSetLocalSourceAvailable(U32 u32MapIndex, BOOLEAN bAvailable);
[[nodiscard]] BOOLEAN T_SLP_CLIENT_bLocalSourceAvailable(U32 u32MapIndex);

// Joins or leaves the stream of a sonar source (SN2D, SNPK, SNFK, SORB; other
// keys do nothing) from the multicastaddress of the unit's service.
void T_SLP_CLIENT_vRegisterForMulticast(U32 u32Fcid, const char* pcServiceString, U32 u32Mac, BOOLEAN bRegister);
// The server of the unit's service (its address, first octet lowest, and port)
// from the global directory; the last match wins. FALSE without directory
// or match, or when the match lacks a sound address or port.
[[nodiscard]] BOOLEAN T_SLP_CLIENT_bGetServerFromMAC(const char* serviceString, U32 mac, U32* u32ServerIP,
                                                     U32* u32ServerPort);
// The same from one attribute list; TRUE only when both were present and sound.
[[nodiscard]] BOOLEAN T_SLP_CLIENT_bGetServerFromMACFromItem(const char* item, U32 mac, U32* u32ServerIP,
                                                             U32* u32ServerPort);
// The 24-bit hardware address value of the unit serving at that address;
// 0xFFFFFFFF when unknown.
[[nodiscard]] U32 T_SLP_CLIENT_u32GetMACFromAddress(U32 u32IpAddress);
// Tells a consumer to leave a server.
void sendUnregisterForDataMessage(U32 u32Mailbox, U32 u32ServerIP, U32 u32ServerPort, U32 userData, U32 userDataLocal,
                                  FOURCHARID FourCharID);
// The consumers' reports taken so far (connect, lost, success) and the last
// of each kind, for the diagnostics and the two-unit tests.
struct SLP_CLIENT_CONSUMER_REPORTS {
  U32 u32Connected;
  U32 u32Lost;
  U32 u32Succeeded;
  NETWORK_SERVER_CONNECT_MESSAGE lastConnected;
  NETWORK_SERVER_CONNECTION_LOST_MESSAGE lastLost;
  NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE lastSucceeded;
};
[[nodiscard]] SLP_CLIENT_CONSUMER_REPORTS T_SLP_CLIENT_sConsumerReports();

// ---- for tests ----
[[nodiscard]] selectorServiceMapType T_SLP_CLIENT_sSelectorRow(U32 u32MapIndex);
// Puts a row in a state (the tables of transitions start from any state).
void T_SLP_CLIENT_vSetSelectorState(U32 u32MapIndex, CLIENT_STATE_TYPE eState, U32 u32ServerMac, U32 u32UserData);
// Consumer reports dropped as naming no row or no dialog.
[[nodiscard]] U32 T_SLP_CLIENT_u32ReportsDropped();
// The millisecond clock of the rows and monitors; null restores the free-running timer.
void T_SLP_CLIENT_vSetConnectionClock(U32 (*pfnNowMs)());
void T_SLP_CLIENT_vConnectionsTestReset();
