// STAND-IN for the sonar history's clearing before a recording plays back.
// The history task is not built yet; the clearing is only counted.
#pragma once

#include "runtime/l_types.h"

// Clears the history before playback starts.
void T_N_HISTORY_vPrepareForPlayback();

// Stand-in only: the clearings so far, and their reset (tests).
[[nodiscard]] U32 T_N_HISTORY_u32StandInPreparations();
void T_N_HISTORY_vStandInResetPreparations();
