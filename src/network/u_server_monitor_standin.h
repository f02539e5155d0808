// STAND-IN for the server-silence monitors of the unit network, with their
// interface: handles are handed out and configured, and a client notes each
// message of its server. Nothing checks for silence yet; the unit network
// replaces this file with its own.
#pragma once

#include "runtime/l_types.h"

typedef S32 SERVER_MOINITOR_HANDLE_TYPE;
constexpr SERVER_MOINITOR_HANDLE_TYPE SERVER_MONITOR_NONE = -1;

[[nodiscard]] SERVER_MOINITOR_HANDLE_TYPE U_SERVER_MONITOR_u32Allocate();
void U_SERVER_MONITOR_vSetMailbox(SERVER_MOINITOR_HANDLE_TYPE smhHandle, MBOX mboxId);
void U_SERVER_MONITOR_vSetTimeoutInterval(SERVER_MOINITOR_HANDLE_TYPE smhHandle, U32 u32TimeoutInterval);
void U_SERVER_MONITOR_vSetUserName(SERVER_MOINITOR_HANDLE_TYPE smhHandle, const char* pUserName);
void U_SERVER_MONITOR_vSetActive(SERVER_MOINITOR_HANDLE_TYPE smhHandle, BOOLEAN bActive);
void U_SERVER_MONITOR_vReceivedMessage(SERVER_MOINITOR_HANDLE_TYPE smhHandle);

// Stand-in only: messages noted for a handle.
[[nodiscard]] U32 U_SERVER_MONITOR_u32StandInMessages(SERVER_MOINITOR_HANDLE_TYPE smhHandle);
