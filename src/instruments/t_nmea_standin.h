// STAND-IN for the NMEA task's own neighbours that are not built yet: port
// supervision and baud rates, receiver set-up and detection, the satellite
// and heading parsers, heading-sensor and remote-control sentences, GPS
// sharing between units, the diagnostics view, the NMEA 2000 adaptor and the
// AIS decoder. Each does the least the NMEA task needs of it (noted per
// function); their modules replace this file.
#pragma once

#include "instruments/t_nmea_types.h"
#include "runtime/gmsg.h"
#include "runtime/u_gmsg.h"
#include "ui/u_view.h"

// ---- heading sensor and remote control: counted only ----

// A remote-control sentence (PVNL 100 to 103 and 125), whole as received.
void T_NMEA_vHandleRemoteSentence(const char* pSentence, NMEA_PORT_INFO* pNMEAPortInfo);
// A heading-sensor report (PVNL 151 and 160), the fields after the address.
void T_NMEA_vHandleHeadingSensorReport(char* pFields, U32 u32Number, NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vHandleCompassCommand(const COMPASS_MSG* pMsg);
void T_NMEA_vHandleRemoteTransmit(const GENERIC_MESSAGE* pMsg);
void T_NMEA_vCompassHeadingRate(DB_DATA_TYPE dbValue);
// Stand-in only: remote-control sentences handed over so far.
[[nodiscard]] U32 T_NMEA_u32StandInRemoteSentences();

// ---- GPS sharing between units ----

// No unit takes a source with its diagnostic flag yet.
[[nodiscard]] BOOLEAN T_NMEA_bDestinationWantsDiag(GPS_SOURCE_ID eSourceID);
// Forwards a local sentence to the units that take its source: none yet.
BOOLEAN T_NMEA_bSendToNetworkDestinations(const char* pcSentence, GPS_SOURCE_ID eSourceID);
BOOLEAN T_NMEA_bHandleNewDataRequest(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_NMEA_bHandleDiagGPSData(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_NMEA_bHandleChartGPSData(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_NMEA_bHandleServerConnection(NETWORK_REGISTER_4DATA_MESSAGE* pMsg);
BOOLEAN T_NMEA_bHandlePeerDisconnect(MSG_GMSG_DISCONNECT* pMsg, BOOLEAN bCauseServerMonitorTimeout);
void T_NMEA_vRequestGPSMessageDetail(BOOLEAN bDiagMode);
void T_NMEA_vRegenerateGPSSourcePriorityMenu();
// No other unit serves GPS to this one yet: nothing to unregister from.
[[nodiscard]] BOOLEAN T_NMEA_bUsingNetworkServer();
// The server's address (null address while none is used), and the note that
// it is used no more.
[[nodiscard]] const GMSG_ADDRESS* T_NMEA_pServerAddress();
void T_NMEA_vServerReleased();

// ---- GPS diagnostics view: draws nothing yet ----

void T_NMEA_vDrawDiagnosticView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// ---- AIS ----

constexpr U32 AIS_DECODE_SUCCESS = 0x80000000u;
void T_NMEA_vInitAisPool();
// Not decoded yet: a failure code; counted.
[[nodiscard]] U32 ais_DecodeVDM(const char* pSentence, U32 u32Time);
void T_NMEA_vAisCalculateCollisionValue();
// Stand-in only: AIS sentences handed to the decoder so far.
[[nodiscard]] U32 T_NMEA_u32StandInAisSentences();
