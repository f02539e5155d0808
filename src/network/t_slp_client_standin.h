// STAND-IN for the service discovery task (task 54, mailbox 55 under TSLC):
// until it is built this task drives the server monitors' time-out check on
// its one-second timer, logs and counts the reports the data consumers send
// it (connected, lost, registration sent) and releases every message. What
// its connection manager would send a consumer (a registration with a
// server and the join of its stream) a test sends through it. The messages
// exchanged with the consumers are declared here.
#pragma once

#include "runtime/gmsg.h"
#include "runtime/l_mbox.h"

// Services of the sonar sources, in source order, then GPS.
enum SERVICE_SEL : U32 {
  SERVICE_SEL_SONAR_2D = 0,
  SERVICE_SEL_SONAR_PK = 1,
  SERVICE_SEL_SONAR_FK = 2,
  SERVICE_SEL_SONAR_ORB = 3,
  SERVICE_SEL_GPS = 4
};

enum CONNECTION_LOST_REASON : U32 {
  CONNECTION_LOST_NOT_FOUND = 1,
  CONNECTION_LOST_REG_FAILED = 2,
  CONNECTION_LOST_TIMEOUT = 3,
  CONNECTION_LOST_DISCONNECT = 4
};

enum CONNECTION_SUCCESS_REASON : U32 { CONNECTION_SUCCESS_REG_SUCCESS = 2 };

// Which row a loss report names: the lost dialog of each sonar source.
constexpr U32 LOST_SOURCE_SONAR_2D = 10;  // then 11, 12, 13 for the down-looking, side-looking, rotating source
constexpr U32 DIA_GPS_SOURCE_LOST = 14;

// CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE (120): the service's source is now
// served by that server.
struct NETWORK_SERVER_CONNECT_MESSAGE {
  GENERIC_MESSAGE header;
  GMSG_ADDRESS sServerAddress;
  SERVICE_SEL eService;
};

// CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE (121).
struct NETWORK_SERVER_CONNECTION_LOST_MESSAGE {
  GENERIC_MESSAGE header;
  U32 u32SourceEnum;
  GMSG_ADDRESS sServerAddress;
  CONNECTION_LOST_REASON eConnectionLostReason;
};

// CMD_ID_NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE (125): a data request
// went out to the server.
struct NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE {
  GENERIC_MESSAGE header;
  SERVICE_SEL eServiceSel;
  GMSG_ADDRESS sServerAddress;
  CONNECTION_SUCCESS_REASON eConnectionReason;
};

// CMD_ID_NETWORK_REGISTER_4DATA (122), to a consumer: use a server's data or
// stop using it.
struct NETWORK_REGISTER_4DATA_MESSAGE {
  GENERIC_MESSAGE header;
  BOOLEAN bRegister;
  U32 ip;    // IPv4, network byte order (first octet in the lowest byte)
  U32 port;  // the server's GMSG port
  U32 userData;
  U32 userDataLocal;
};

// The task entry; never returns while running, ends on CMD_ID_SHUTDOWN.
void T_SLP_CLIENT_vMain();

// Stand-in only. What the consumers reported: the number of each report and
// the last of each kind.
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

// The transducer of the server of a sonar source, from the service
// directory; 0 while there is no directory.
[[nodiscard]] U32 T_SLP_CLIENT_u32GetTransducerFromServerIP(U32 u32ServerIP, U32 u32ServerPort, U32 u32SourceIndex);
