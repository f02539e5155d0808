// Small utilities every subsystem uses: the base directory, plain threads outside
// the task table, the system clock, number-to-text helpers and object names.
#pragma once

#include <pthread.h>

#include "l_types.h"

// Base directory of every file the system keeps: $TOLVEX_CWD or "/usr/tolvex".
[[nodiscard]] const char* L_UTILS_cpGetPathnamePtr();

// Starts a detached thread outside the task table, named pcName; 0 on failure.
[[nodiscard]] pthread_t L_UTILS_threadCreateSimpleThread(const char* pcName, void* (*pfStart)(void*), void* pvArg);
// Names the calling thread, cut to the 15 characters Linux keeps.
void L_UTILS_vNameThread(const char* pcName);

void show_linux_priority(const char* pcName);

// Sets the system clock from UTC seconds; ignored within an hour of the last
// time set. The host never sets its clock: the command is only logged.
void L_UTILS_vSetSysDate(U32 u32Time);

// Writes nValue in the radix (at most 15 digits) with a terminating NUL.
char* itoa(int nValue, char* pcOut, int nRadix);
// Leading hexadecimal digits of the text; 0 when it starts with none.
[[nodiscard]] long atoh(const char* pcText);

[[nodiscard]] const char* get_task_name(TASK t);
[[nodiscard]] const char* get_semaphore_name(SEMA s);
[[nodiscard]] const char* get_mailbox_name(MBOX m);
[[nodiscard]] const char* get_mutex_name(MUTEX m);
[[nodiscard]] const char* get_queue_name(QUEUE q);
[[nodiscard]] const char* get_memory_name(MAP m);

// Test support: the base directory is read from TOLVEX_CWD again at its next use.
void L_UTILS_vTestReset();
