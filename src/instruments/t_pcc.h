// PC link task (task 21, mailbox 21 M_PCCOM, key TPCC): a personal computer
// on serial channel 0 reads the version, model and serial numbers, reads and
// writes settings and the owner's text, reads how full the navigation store
// is, moves the navigation data both ways by XMODEM-CRC, switches the line's
// rate, wipes the stored data and starts a reflash. The task leaves the match
// byte "#" on channel 0; the first line that begins with "#" gives it the
// channel and the unit shows the "PC Connect" page with every key taken until
// the PC ends the connection.
#pragma once

#include "runtime/l_types.h"
#include "ui/u_view.h"

void T_PCC_vMain();  // task entry; never returns
// The full-screen page of layer PC_CONNECT_VIEW; runs in the view task.
void T_PCC_vDrawScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// What the task shows, readable from any thread (tests, diagnostics).
struct PCC_STATUS {
  BOOLEAN bConnected;         // in PC-connect mode
  BOOLEAN bShowWarning;       // the upgrade warning is on the page
  U32 u32PreviousState;       // CCST before the connection
  U32 u32Connections;         // entries into PC-connect mode since the start
  U32 u32Commands;            // commands run to their end since the start
};
[[nodiscard]] PCC_STATUS T_PCC_sStatus();
// Tests: the mode as at a fresh start and the transfers' real time limits
// (the task has ended).
void T_PCC_vTestReset();
