// Server monitors: a client task's watch on one remote server. The client
// marks the time of every message it gets from that server; a monitor that
// is switched on and hears nothing for longer than its interval sends its
// owner CMD_ID_SERVER_MONITOR_TIMEOUT once and goes quiet until it is
// switched on again. Client tasks write the monitors and one task drives the
// check once a second; every call runs under RES_SRVMONITOR (mutex 85).
#pragma once

#include "runtime/gmsg.h"
#include "runtime/l_types.h"

typedef S32 SERVER_MOINITOR_HANDLE_TYPE;
constexpr SERVER_MOINITOR_HANDLE_TYPE SERVER_MONITOR_NONE = -1;
constexpr U32 SERVER_MONITOR_ENTRIES = 20;
constexpr U32 SERVER_MONITOR_DEFAULT_TIMEOUT_MS = 60000;

// The next monitor (handles 0 to 18; the first call clears the table), new
// monitors inactive with a 60,000 ms interval; SERVER_MONITOR_NONE once all
// are given out. Monitors are never given back.
[[nodiscard]] SERVER_MOINITOR_HANDLE_TYPE U_SERVER_MONITOR_u32Allocate();

// Each of these does nothing for a handle that was not handed out.
void U_SERVER_MONITOR_vSetServerAddress(SERVER_MOINITOR_HANDLE_TYPE smhHandle, const GMSG_ADDRESS* pgaServerAddress);
void U_SERVER_MONITOR_vSetMailbox(SERVER_MOINITOR_HANDLE_TYPE smhHandle, MBOX mboxId);
void U_SERVER_MONITOR_vSetTimeoutInterval(SERVER_MOINITOR_HANDLE_TYPE smhHandle, U32 u32TimeoutInterval);
// The name is kept by address: a text that lives as long as the process.
void U_SERVER_MONITOR_vSetUserName(SERVER_MOINITOR_HANDLE_TYPE smhHandle, const char* pUserName);
void U_SERVER_MONITOR_vSetActive(SERVER_MOINITOR_HANDLE_TYPE smhHandle, BOOLEAN bActive);
void U_SERVER_MONITOR_vReceivedMessage(SERVER_MOINITOR_HANDLE_TYPE smhHandle);

// One pass over the allocated monitors: each active one silent for longer
// than its interval sends its time-out (a MSG_GMSG_DISCONNECT with the
// server's address) and becomes inactive.
void U_SERVER_MONITOR_vCheckForTimeouts();

// For tests: the millisecond clock of the monitors (nullptr: the free-running
// timer), and the table back to never allocated.
void U_SERVER_MONITOR_vSetClock(U32 (*pfMillis)());
void U_SERVER_MONITOR_vReset();
