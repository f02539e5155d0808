// STAND-IN for the history task's calls that the ping task makes; the
// history task is not built yet and replaces this file with its own.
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
