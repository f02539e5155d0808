// The system's one logging call, the process exits and the debugging aids that
// hang off the log: object dump, quit timer and debug watchdog.
#pragma once

#include "l_types.h"

// One log line per call: "%5d.%03d %5d.%03d %2d %s %s\r\n" with the time since
// the previous line, the monotonic clock, the task number and name, the text.
void log_me(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));

// Logs "exit from file %s line #%d status %d" and ends the process.
[[noreturn]] void lm_exit(const char* pcFile, int nLine, int nStatus);

// Formats a message, logs it even with no_log, and ends with status 1.
[[noreturn]] void L_LOG_vBailOut(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));

// Writes the state of every kernel object to the log, switched to stderr.
void L_LOG_vDumpObjects();

// The kinds of kernel object in the order the dump writes them. Each kind's
// module adds its dump at start, so the log needs none of their headers.
enum LOG_DUMP_ORDER : U8 {
  LOG_DUMP_TASKS,
  LOG_DUMP_TIMERS,
  LOG_DUMP_SEMAPHORES,
  LOG_DUMP_QUEUES,
  LOG_DUMP_MUTEXES,
  LOG_DUMP_MAILBOXES,
  LOG_DUMP_POOLS,
  LOG_DUMP_COUNT
};
BOOLEAN L_LOG_bAddDump(LOG_DUMP_ORDER eOrder, void (*pfDump)());

// Adds work the signal thread does on SIGINT or SIGTERM before the dump and
// the exit, after the work added before it (the processing task ends a
// recording, the settings-file task puts the settings on file); each must
// bound its own waits. Adding the same function again changes nothing.
void L_LOG_vAddSignalHook(void (*pfHook)());

// Starts the thread that takes SIGINT and SIGTERM (sigwait) after blocking
// them, with the timer and cancellation signals, in the calling thread; threads
// made afterwards inherit the mask. Later calls do nothing.
void L_LOG_vInitSignals();
