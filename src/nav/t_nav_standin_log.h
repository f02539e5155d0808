// STAND-IN support: the stand-ins of the navigation core's neighbours note
// each call here by function name, with a short text of its arguments, so
// that tests can see what the navigation core asked of modules not built
// yet. Any task; one lock. Removed with the last stand-in that uses it.
#pragma once

#include "runtime/l_types.h"

// Notes a call; pcArgs may be null. The text is cut at 63 characters.
void T_NAV_STANDIN_vNote(const char* pcFunction, const char* pcArgs = nullptr);
// Formats the arguments (printf) and notes the call.
void T_NAV_STANDIN_vNotef(const char* pcFunction, const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));

// Tests: how often the function was called since the reset, and the
// arguments of its latest call ("" when none).
[[nodiscard]] U32 T_NAV_STANDIN_u32Calls(const char* pcFunction);
[[nodiscard]] const char* T_NAV_STANDIN_pcLastArgs(const char* pcFunction);
void T_NAV_STANDIN_vReset();
