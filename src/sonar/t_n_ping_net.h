// Sonar network messages: the sonar family of GMSG messages between units and
// what the ping task does with them. A serving unit takes data requests,
// keeps its clients' controls in step with its own and hears the depths they
// want pinged; a client asks a server for a source's pings, passes its
// controls to the server, takes the server's structured pings and transducer
// changes, and withdraws; either side reacts to the loss of the other. Every
// handler and operation here runs in the ping task's thread, except
// T_N_PING_vReset2DAdvClients (the service discovery's) and the side-range
// flag (read by the history task). Values a peer sends are checked before
// they are used; a value out of its control's range is refused and counted.
#pragma once

#include "network/t_slp_client.h"
#include "runtime/u_gmsg.h"
#include "sonar/t_n_ping.h"

// GMSG_ID_SONAR_REQUEST_DATA: a client asks for (1) or withdraws (0) the pings of a source.
struct sonarRequestDataType {
  U32 registerFlag;
  U32 pingArrayLimit;  // largest sample count the client takes per ping
  U32 u32SonarSource;  // 0 to 3
};
// GMSG_ID_SONAR_CONTROL_CHANGE: a control's new value; advise 1 from a server
// to its clients, 0 from a client to its server.
struct controlChangeType {
  FOURCHARID fcid;
  U32 value;  // the 32-bit settings value
  U32 advise;
};
// GMSG_ID_SONAR_PING_DEPTH_DATA: the depths, in metres, a client wants pinged.
struct sonarPingDepthType {
  float fActualDepthToListen;
  float fActualDepthToPing;
};
extern const G_DATA_TYPE DT_SONAR_REQUEST_DATA;
extern const G_DATA_TYPE DT_CONTROL_CHANGE;
extern const G_DATA_TYPE DT_SONAR_PING_DEPTH;
// GMSG_ID_SONAR_RECEIVE_DATA, the structured ping (t_n_ping_structured.cpp):
// decodes into a PING_DESCRIPTOR whose samples stay in the received body.
extern const G_DATA_TYPE DT_PING_DESCRIPTOR;

// The structured ping's body: 63 bytes and the N samples.
constexpr U32 STRUCTURED_PING_FIXED_BYTES = 63;
// Decodes a body of exactly 63 + N bytes, N at most 55,000; the descriptor's
// sample pointer points into the body, its TVG pointer is null, its fish
// list empty and its truth values 0 or 1. FALSE for anything else.
[[nodiscard]] BOOLEAN T_N_PING_bDecodeStructuredPing(const U8* pu8Body, U32 u32Length, PING_DESCRIPTOR* pPing);
// Encodes a descriptor (at most 55,000 of its samples); the bytes written, 0
// when they do not fit.
[[nodiscard]] U32 T_N_PING_u32EncodeStructuredPing(const PING_DESCRIPTOR* pPing, U8* pu8Out, U32 u32Room);

// The sonar service's GMSG table (message, handler, body type), ended by a
// row of 0, which the ping task registers on the sonar service port.
[[nodiscard]] const GMSG_MAP_INFO* T_N_PING_pServiceMap();
// Handlers of the ping task's GMSG table; each returns TRUE (consumed).
BOOLEAN T_N_PING_bHandleNewDataRequest(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_N_PING_bHandleDataRecieve(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_N_PING_bHandleControlChangeRecieve(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_N_PING_bHandleReceivePingDepth(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_N_PING_bHandleTransducerChange(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_N_PING_bHandleNiceMessageAboutSomethingInThePast(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1,
                                                           void* pvParam2);

// Passes a control change on: to this unit's own sonar (the row's other key),
// to the clients (saved key, advise 1) and to the server (UI key, advise 0);
// the ping task calls it for every settings change with advise 0 and no origin.
BOOLEAN T_N_PING_bControlChangeSend(FOURCHARID fcid, U32 value, U32 advise, const GMSG_ADDRESS* pOriginAddress);
// Sends a new client every control of its source that this unit holds.
BOOLEAN T_N_PING_bSynchronizeNewClientControls(const GMSG_ADDRESS* address, U32 u32SonarSource);
// Withdraws this unit's data request from a server; when it is the source's
// server, the source is left (peer, monitor, address) and disconnected.
BOOLEAN T_N_PING_vUnregisterForNetworkData(U32 u32ServerIP, U32 u32ServerPort, U32 u32SonarSource);
// A lost peer: the server of a source (time-out or disconnect) or a client.
BOOLEAN T_N_PING_bHandlePeerDisconnect(MSG_GMSG_DISCONNECT* pMsg, BOOLEAN bCauseServerMonitorTimeout);
// With the source's client list empty, its bit leaves ECPM.
void T_N_PING_vHandleClients(U32 u32SonarSource);

// Queries of other tasks.
[[nodiscard]] BOOLEAN T_N_PING_bCheckActiveClientList(U32 u32SonarSource);
[[nodiscard]] BOOLEAN T_N_PING_bActiveClients();
// Forgets the clients of the down-looking and side-looking sources (the
// service discovery's thread).
void T_N_PING_vReset2DAdvClients();
// A client changed the side-looking range (read by the history task).
[[nodiscard]] BOOLEAN T_N_PING_bSyncLocalSideScanRange();
void T_N_PING_vResetLocalSideScanRangeCondVar();

// Whether a value may be given to a control of the translate table (either
// of its keys): its unit, its menu's choices or its limits. Keys outside the
// table are not controls: FALSE.
[[nodiscard]] BOOLEAN T_N_PING_bControlValueAcceptable(FOURCHARID fcid, U32 u32Value);

// What the ping task made of the sonar messages it was sent.
struct T_N_PING_NET_STATS {
  U32 u32Requests;         // data requests taken (register or withdraw)
  U32 u32ControlsApplied;  // control changes applied
  U32 u32DepthReports;     // ping depth reports taken from clients
  U32 u32TransducerChanges;// transducer changes taken from a server
  U32 u32StructuredPings;  // structured pings handed to the processing task
  U32 u32UnknownSender;    // dropped: not a client, not the server concerned
  U32 u32Refused;          // dropped: a value outside what its field allows
  U32 u32NoDescriptor;     // structured pings without a free descriptor
};
[[nodiscard]] T_N_PING_NET_STATS T_N_PING_sNetStats();
// For tests: counters, flags and the structured ping counter back to 0.
void T_N_PING_vResetNet();
