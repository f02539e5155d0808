// Command-line option state: set by main before any task runs, read-only
// afterwards.
#pragma once

#include <cstddef>

#include "l_types.h"

extern S64 quit_seconds;   // monotonic milliseconds at which the process stops; 0 off
extern int debug_seconds;  // debug watchdog period; 0 off
extern S64 opt_sleeper;    // microseconds per simulated ping
extern int opt_fakekey;    // key slot the key driver toggles; -1 off
extern BOOLEAN opt_nolog;
extern BOOLEAN opt_noadc;
extern BOOLEAN opt_fake_transducer;
extern BOOLEAN opt_fsync;
extern BOOLEAN opt_nodisclaimer;
extern BOOLEAN opt_notone;
// The factory test's shell command ("l") runs only with this option.
extern BOOLEAN opt_factory_shell;

// Highest key slot that fake_key accepts (16 contacts).
constexpr int FAKE_KEY_MAX = 15;

// Applies the options in order; a bad option or a missing value ends the
// process with status 1 through the bail-out.
void L_OPTIONS_vParse(int argc, char** argv);
// The same without ending the process: FALSE at the first bad option, with
// the bail-out's text in pcError (nError bytes). Options before it stay
// applied.
[[nodiscard]] BOOLEAN L_OPTIONS_bParse(int argc, char** argv, char* pcError, size_t nError);
// Every option back to its default (tests and tools that parse again).
void L_OPTIONS_vReset();
