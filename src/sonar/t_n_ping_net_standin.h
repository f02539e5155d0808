// STAND-IN for the sonar network messages between units (requests, control
// changes, ping depths, transducer changes, lost peers): until they are built
// the ping task's message handlers consume and log what arrives, a lost peer
// and a withdrawal from a server change nothing, and a control change only
// reaches this unit's own sonar (its other key and the ping task's settings
// handler), not the clients or the server.
#pragma once

#include "runtime/gmsg.h"
#include "runtime/h_database.h"
#include "runtime/u_gmsg.h"

// Passes a control change on (advise 0 and no origin from the ping task).
BOOLEAN T_N_PING_bControlChangeSend(FOURCHARID fcid, U32 value, U32 advise, GMSG_ADDRESS* pOriginAddress);
BOOLEAN T_N_PING_vUnregisterForNetworkData(U32 u32ServerIP, U32 u32ServerPort, U32 u32SonarSource);
BOOLEAN T_N_PING_bHandlePeerDisconnect(MSG_GMSG_DISCONNECT* pMsg, BOOLEAN bCauseServerMonitorTimeout);

// Handlers of the ping task's GMSG table.
BOOLEAN T_N_PING_bHandleNewDataRequest(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_N_PING_bHandleDataRecieve(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_N_PING_bHandleControlChangeRecieve(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_N_PING_bHandleReceivePingDepth(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_N_PING_bHandleTransducerChange(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_N_PING_bHandleNiceMessageAboutSomethingInThePast(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1,
                                                           void* pvParam2);
