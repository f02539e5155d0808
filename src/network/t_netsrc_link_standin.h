// STAND-IN for the network source connections of the service discovery
// task (the selector rows, their connection manager, loss handling, the
// start-up check and the client monitors) until they are built. The task
// calls these on its thread; here they keep only what the task's own work
// needs (which local sources are available) and count the consumers'
// reports. What a connection manager would send a consumer a test sends
// through T_SLP_CLIENT_vStandInUseSonarServer.
#pragma once

#include "network/t_slp_client.h"

// The rows from their keys (at start, on a reset, when SMAC changes).
void T_SLP_CLIENT_vDeriveSelectorTable();
// The connection manager of one row; TRUE when nothing failed.
BOOLEAN T_SLP_CLIENT_bManageNetworkConnection(int mapIndex);
// A consumer's report (connect 120, lost 121, success 125).
void T_SLP_CLIENT_vConsumerReport(const GENERIC_MESSAGE* pMsg);
void T_SLP_CLIENT_vServerConnectionLostUI(U32 u32SourceEnum, const GMSG_ADDRESS* pFaultServerAddress,
                                          CONNECTION_LOST_REASON eConnectionLostReason);
void T_SLP_CLIENT_vCheckForPeersAndWarn();
// The client monitors' look at the directory and their time-outs.
void T_SLP_CLIENT_vCheckForClientTimeouts();
// Whether this unit can supply a row's data itself (rows 0-8).
void T_SLP_CLIENT_vSetLocalSourceAvailable(U32 u32MapIndex, BOOLEAN bAvailable);
[[nodiscard]] BOOLEAN T_SLP_CLIENT_bLocalSourceAvailable(U32 u32MapIndex);

// What the consumers reported: the number of each report and the last of each kind.
struct SLP_CLIENT_STANDIN_REPORTS {
  U32 u32Connected;
  U32 u32Lost;
  U32 u32Succeeded;
  NETWORK_SERVER_CONNECT_MESSAGE lastConnected;
  NETWORK_SERVER_CONNECTION_LOST_MESSAGE lastLost;
  NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE lastSucceeded;
};
[[nodiscard]] SLP_CLIENT_STANDIN_REPORTS T_SLP_CLIENT_sStandInReports();
void T_SLP_CLIENT_vStandInResetReports();
// What the connection manager does for a chosen or abandoned remote sonar
// source (userData SN2D, SNPK, SNFK or SORB): tells the ping task to register
// with the server or leave it, and joins or leaves the source's stream (group
// 239.X.c.d of the server's address; none for SORB).
void T_SLP_CLIENT_vStandInUseSonarServer(BOOLEAN bRegister, U32 u32ServerIP, U32 u32ServerPort, U32 userData);
