// Fatal errors: the system's one reaction to a state the design does not
// expect. The caller resets with U_RESET_vReset after ERROR_error returns.
#pragma once

#include "l_types.h"

// Appends the time (as ctime writes it) and "error: %s in %s at %d" to
// FATAL.LOG in the base directory, and logs the error line.
void ERROR_error(const char* pFilename, U32 u32Line, const char* pcDescription);
[[noreturn]] void __rt_raise();
