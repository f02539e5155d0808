// STAND-IN for the network ping reception task's calls that the ping task
// makes; the task itself (mailbox 69) still runs as a placeholder.
#pragma once

#include "runtime/l_mbox.h"

// The reception task's variant of the source update.
void T_NET_PING_RECEIVE_vUpdateSonarSource(U32 u32SonarSource, U16 u16SourceType);
// A register-for-data request of the service discovery task; nothing yet.
BOOLEAN T_NET_PING_RECEIVE_bHandleServerConnection(GENERIC_MESSAGE* pMsg);
