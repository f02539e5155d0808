// Test-only resets: a module whose state outlives a test registers its reset
// here (TEST_RESET beside the reset's code); the shared test support walks the
// registry after every test, once every task has ended, so each test starts on
// the state of a fresh process. The unit registers at start and never walks.
#pragma once

#include "l_types.h"

// When a reset runs: lower first. Within a layer, the number added to it
// orders resets where one relies on another having run.
enum TEST_RESET_ORDER : U16 {
  TEST_RESET_THREADS = 100,      // host threads and drivers that would feed the next test
  TEST_RESET_LOCKS = 200,        // locks a cancelled task left: the resets below take them
  TEST_RESET_LINKS = 300,        // network registrations close their sockets
  TEST_RESET_UI = 400,           // layers above the kernel: they may free blocks,
  TEST_RESET_LAKECHART = 500,    // stop timers and take locks
  TEST_RESET_INSTRUMENTS = 600,
  TEST_RESET_PLATFORM = 700,
  TEST_RESET_RUNTIME = 800,
  TEST_RESET_POOLS = 900,        // after every reset that may free blocks
  TEST_RESET_ENVIRONMENT = 1000, // the process's environment variables put back
  TEST_RESET_BASE_DIR = 1100,    // read again from the environment put back
};

// Adds a reset; a stop returns FALSE when its thread would not end. FALSE
// when the registry is full. Adding the same function again changes nothing.
BOOLEAN L_TESTRESET_bAdd(U16 u16Order, void (*pfReset)(), const char* pcName);
BOOLEAN L_TESTRESET_bAddStop(U16 u16Order, BOOLEAN (*pfStop)(), const char* pcName);

// Runs every reset in order. A stop that fails ends the walk after its layer,
// FALSE with its name in *ppcFailed; so does a registry that overflowed.
[[nodiscard]] BOOLEAN L_TESTRESET_bRunAll(const char** ppcFailed);

// Ends every running table task and waits up to u32Millis for their threads
// to leave; then puts the task table (priorities, disabled flags) back. FALSE,
// with the first task still running in *psStuck, when one would not end.
[[nodiscard]] BOOLEAN L_TASK_bTestEndAll(U32 u32Millis, TASK* psStuck);

// Registers fn at start (at namespace scope, in the module's .cpp).
#define TEST_RESET(u16Order, fn) \
  [[maybe_unused]] const BOOLEAN g_bTestReset_##fn = L_TESTRESET_bAdd((u16Order), (fn), #fn)
#define TEST_RESET_STOP(u16Order, fn) \
  [[maybe_unused]] const BOOLEAN g_bTestReset_##fn = L_TESTRESET_bAddStop((u16Order), (fn), #fn)
