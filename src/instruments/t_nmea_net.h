// The NMEA task's side of the network: GPS shared between units over the
// NMEA service (TCP port 50560). As a server the task forwards every sentence
// of a local source to the units that subscribed to it; as a client it takes
// the sentences of one server on its network GPS port, watches that server
// for silence and asks it for satellite detail while the GPS diagnostics view
// shows. Every function here runs in the NMEA task's thread (GMSG messages
// reach it through its mailbox), except the statistics reader.
#pragma once

#include "generated/g_language.h"
#include "instruments/t_nmea_types.h"
#include "runtime/datatype.h"
#include "runtime/gmsg.h"
#include "runtime/u_gmsg.h"

// A body of one zero-terminated string.
extern const G_DATA_TYPE DT_DATASTR;
// A client's request to a GPS server: subscribe (1) or unsubscribe (0) to a source.
struct NMEA_REQUEST_DATA_TYPE {
  U32 registerFlag;
  U32 source;
};
extern const G_DATA_TYPE DT_NMEA_REQUEST_DATA;

constexpr U16 NMEA_SERVICE_PORT = 50560;
// Silence after which the client gives its server up.
constexpr U32 NMEA_SERVER_SILENCE_MS = 10000;
// Time a forward may take to one subscriber.
constexpr U32 NMEA_FORWARD_TIMEOUT_MS = 250;
// Consecutive failed forwards a subscriber survives; the next one removes it.
constexpr U32 NMEA_FORWARD_FAILURES_KEPT = 11;

// ---- the service ----

// Registers the task for the NMEA service, once, when the Ethernet address
// is ready, then creates the network state.
void T_NMEA_SetupNetworkInterface();
// The destination list and the server monitor (named "T_NMEA", reporting to
// M_NMEA after 10 s of silence). Tests and benchmarks that register the
// service themselves call it directly.
void T_NMEA_vCreateNetworkState();
// CMD_ID_NETWORK_NMEA_MESSAGE: parses the forwarded text on the network port
// and frees it.
void T_NMEA_vOnNetworkSentence(NMEA_NETWORK_MESSAGE* pMsg);
// Forgets the registration, the destinations and the client's server, as at
// process start (the pools they came from are reset with it).
void T_NMEA_vResetNetworkState();

// ---- server ----

// GMSG handlers: subscribe and unsubscribe, and a client's wish for satellite
// detail (set by 0x160002, cleared by 0x160003). They always return TRUE.
BOOLEAN T_NMEA_bHandleNewDataRequest(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_NMEA_bHandleDiagGPSData(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_NMEA_bHandleChartGPSData(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
// Forwards one sentence of a local source, as framed ("GPGGA,...*hh", no
// start byte), to each subscriber of that source; TRUE when the list held at
// least one destination. A subscriber whose twelfth consecutive forward
// fails is dropped.
BOOLEAN T_NMEA_bSendToNetworkDestinations(const char* pcSentence, GPS_SOURCE_ID eSourceID);
// Whether a subscriber of the source wants satellite detail.
[[nodiscard]] BOOLEAN T_NMEA_bDestinationWantsDiag(GPS_SOURCE_ID eSourceID);
// The destination list (null before the service is set up).
[[nodiscard]] void* T_NMEA_pvNetworkDestinations();

// What the server side has done, for diagnostics; any thread reads it.
struct NMEA_NET_STATS {
  U32 u32Subscribers;     // destinations in the list now
  U32 u32Forwarded;       // forwards written
  U32 u32ForwardFailures; // forwards that failed
  U32 u32Dropped;         // subscribers removed after failed forwards
  U32 u32Refused;         // subscriptions refused for want of a slot
};
[[nodiscard]] NMEA_NET_STATS T_NMEA_sNetStats();

// ---- client ----

// CMD_ID_NETWORK_REGISTER_4DATA from the service directory: use a server
// (its internal receiver when userData is non-zero, else its external one)
// or stop using it. Returns TRUE.
BOOLEAN T_NMEA_bHandleServerConnection(NETWORK_REGISTER_4DATA_MESSAGE* pMsg);
// CMD_ID_GMSG_DISCONNECT and CMD_ID_CLIENT_MONITOR_TIMEOUT (FALSE) and
// CMD_ID_SERVER_MONITOR_TIMEOUT (TRUE): the server or a subscriber is gone.
// Returns TRUE.
BOOLEAN T_NMEA_bHandlePeerDisconnect(MSG_GMSG_DISCONNECT* pMsg, BOOLEAN bCauseServerMonitorTimeout);
// Tells the server in use whether this unit wants satellite detail.
void T_NMEA_vRequestGPSMessageDetail(BOOLEAN bDiagMode);
[[nodiscard]] BOOLEAN T_NMEA_bUsingNetworkServer();
// The server in use (the null address while none is).
[[nodiscard]] GMSG_ADDRESS T_NMEA_sServerAddress();
// At shutdown: tells the server in use that this unit stops; the monitor goes quiet.
void T_NMEA_vUnregisterFromServer();
// The handle of the server monitor, SERVER_MONITOR_NONE before set-up.
[[nodiscard]] S32 T_NMEA_s32ServerMonitorHandle();

// ---- the source-priority menu ----

// "GPS Receiver Override" in the "Nav" tab, offered on a unit that has never
// had an Ethernet link, with the GPS sources present (GPSG, GPSE, GPSX, GPSR).
void T_NMEA_vRegenerateGPSSourcePriorityMenu();
[[nodiscard]] PHRASE* T_NMEA_pGPSReceiverOverrideName();
