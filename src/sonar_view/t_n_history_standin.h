// STAND-IN for the history task (task 30, mailbox 31) and for its calls that
// the ping and processing tasks make; the history task is not built yet and
// replaces this file with its own. The stand-in task releases the processing
// task at once (semaphore 220) and then only publishes its mailbox and
// releases its mail; the column pipeline only counts the columns it is given.
#pragma once

#include "runtime/l_types.h"

// The lower range the ping task must reach, metres: YSLD when it is manual,
// else CSLD (10 m when it cannot be read).
[[nodiscard]] float T_N_HISTORY_fGetLowerRangeForDisplay();
// The short-transmit ping's switch; kept for the history task.
void T_N_HISTORY_vEnableShortTransmit(BOOLEAN bEnable);
// Reverse scrolling for a playback mode: TRUE for the reverse modes (2 to 5)
// and end fill (12), FALSE for the forward modes (7 to 10) and stop (13),
// otherwise the flag given.
[[nodiscard]] BOOLEAN T_N_HISTORY_bReverseScrollForMode(U32 u32PlaybackMode, BOOLEAN bReverseScroll);

// The processing task's calls: new columns of a beam, and the scroll
// direction with end fill.
void T_N_HISTORY_vAddColumns(U32 u32NumColumns, U8 Beam, U8 u8Transducer);
void T_N_HISTORY_vSetReverseScroll(BOOLEAN bReverseScroll, BOOLEAN bEndFill);

// For tests: what the calls above were given since the last reset.
struct T_N_HISTORY_STANDIN_LOG {
  U32 au32Columns[6];  // columns added per beam 0 to 5
  U32 u32AddCalls;
  U32 u32ReverseCalls;
  BOOLEAN bReverseScroll;  // the last direction set
  BOOLEAN bEndFill;
};
[[nodiscard]] T_N_HISTORY_STANDIN_LOG T_N_HISTORY_sStandinLog();
void T_N_HISTORY_vResetStandinLog();
