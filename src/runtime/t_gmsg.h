// The two GMSG tasks: the socket task polls every registered socket and
// announces waiting input; the GMSG task owns mailbox 53, registers
// mailboxes, reads announced messages, writes sent ones and runs the request
// timer.
#pragma once

#include "l_mbox.h"
#include "l_types.h"

void T_GMSG_vMain();
void T_GMSG_vSocketMain();

// One message of mailbox 53, handled by command (the loop releases it).
void T_GMSG_vHandleCommand(GENERIC_MESSAGE* pMsg);
// The GMSG task after its start-up: timer and mailbox loop; never returns.
[[noreturn]] void T_GMSG_vRun();
// TRUE once the GMSG task has handled CMD_ID_SHUTDOWN.
[[nodiscard]] BOOLEAN T_GMSG_bIsShutdown();
