// STAND-IN for the service discovery task (task 54, mailbox 55 under TSLC):
// until it is built this task only drives the server monitors' time-out
// check on its one-second timer and releases every message it is sent. The
// messages the sonar clients send it are declared here.
#pragma once

#include "runtime/gmsg.h"
#include "runtime/l_mbox.h"

// Services of the sonar sources, in source order.
enum SERVICE_SEL : U32 {
  SERVICE_SEL_SONAR_2D = 0,
  SERVICE_SEL_SONAR_PK = 1,
  SERVICE_SEL_SONAR_FK = 2,
  SERVICE_SEL_SONAR_ORB = 3
};

// CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE: the service's source is now served
// by that server.
struct NETWORK_SERVER_CONNECT_MESSAGE {
  GENERIC_MESSAGE header;
  GMSG_ADDRESS sServerAddress;
  SERVICE_SEL eService;
};

// The task entry; never returns while running, ends on CMD_ID_SHUTDOWN.
void T_SLP_CLIENT_vMain();
