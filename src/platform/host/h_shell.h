// The one hook through which the unit runs shell commands (setting the date,
// the TV-out script, network restarts). On a PC it logs each command and runs
// nothing, unless a test or TOLVEX_SHELL=run enables running.
#pragma once

#include <cstddef>

#include "runtime/l_types.h"

// Logs the command and, when enabled, runs it with system(); the result of
// system(), or 0 when the command was only logged.
int H_SHELL_nSystem(const char* pcCommand);
void H_SHELL_vEnable(BOOLEAN bRun);
// Commands seen so far, and the text of command u32Index (oldest 0); "" when
// out of range. For tests.
[[nodiscard]] U32 H_SHELL_u32Count();
[[nodiscard]] BOOLEAN H_SHELL_bGet(U32 u32Index, char* pcOut, size_t nOut);

// Tests only: no command seen, TOLVEX_SHELL read again at the next one.
void H_SHELL_vTestReset();
