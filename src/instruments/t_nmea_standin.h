// STAND-IN for the NMEA task's own neighbours that are not built yet: port
// supervision and baud rates, receiver set-up and detection, the satellite
// and heading parsers, heading-sensor and remote-control sentences, GPS
// sharing between units, the diagnostics view and the NMEA 2000 adaptor.
// Each does the least the NMEA task needs of it (noted per function); their
// modules replace this file.
#pragma once

#include "instruments/t_nmea_types.h"
#include "runtime/gmsg.h"
#include "runtime/u_gmsg.h"
#include "ui/u_view.h"

// ---- port supervision ----

// The 500 ms supervision tick: does nothing yet.
void T_NMEA_vHandleTimer(SEMA* wait_list);
// Moves the port's channel to the rate (4800 at point of sale and burn-in);
// nothing is said to the receiver yet.
void T_NMEA_vChangeBaudRate(int nBaudRate, NMEA_PORT_INFO* pNMEAPortInfo);

// ---- receiver set-up and detection ----

// After every parsed sentence of a GPS port: the first detection signals
// SEMA_GPS_DETECTED; IPFI and CGPS are written again at the port's priority
// (4 s), an unknown receiver becomes a legacy one, the status key gets the
// type, and the port counts as alive.
void T_NMEA_vGPSDetected(NMEA_PORT_INFO* pNMEAPortInfo);
// Receiver initialisation and sentence set-up: nothing is sent yet.
void T_NMEA_vInitializeGPS(NMEA_RESET eReset, NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vTransmitUBloxInitialization(NMEA_RESET eReset, NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vTransmitSirfInitialization(NMEA_RESET eReset, NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vSetupSentences(NMEA_PORT_INFO* pNMEAPortInfo, LAYER_ID eView);
// Asks the NMEA task for the sentence set of a view: nothing yet.
void T_NMEA_vConfigureGPS(LAYER_ID eView);
// Sends the SiRF message that switches a receiver back to sentences.
void T_NMEA_vSirfSwitchToNMEA(NMEA_SERIAL_INFO* pSerialInfo);

// ---- satellite and heading sentences: not parsed yet ----

void T_NMEA_vParseHDG(char* pSentence, NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vParseGSA(char* pSentence, NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vParseGSV(char* pSentence, NMEA_PORT_INFO* pNMEAPortInfo);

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

// ---- NMEA 2000 GPS adaptor ----

// Data items handed between the NMEA task and the adaptor.
enum DATA_ID : U32 {
  DI_SPEED_OVER_GROUND_GPS_SPEED = 2,
  DI_COURSE_OVER_GROUND_TRUE = 123,
  DI_POSITION_1 = 129,
  DI_ALTITUDE = 134,
  DI_CURRENT_LOCAL_TIME = 146,
  DI_CURRENT_LOCAL_DATE = 147,
};
// The NMEA 2000 GPS is not selected yet.
[[nodiscard]] BOOLEAN U_NMEA_Adaptor_bNMEA2kGPSSelected();
// Takes the NMEA task's own values for the NMEA 2000 side: kept nowhere yet.
void U_NMEA_Adaptor_vDataAdapt(BOOLEAN bToNMEA2k, DATA_ID TargetDI, FOURCHARID TargetFcid, U32* pu32RawData,
                               DATA_TYPE dtype, char* pCSourceInfo);
// No satellite table yet: FALSE, nothing written.
[[nodiscard]] BOOLEAN U_NMEA_Adaptor_bFetchSatellites(char* pGSA, char* pGSV1, char* pGSV2, char* pGSV3, char* pGSV4,
                                                      char* pGSV5);
