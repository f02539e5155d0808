// Tasks: numbered threads from the generated task table. Starting a task waits
// until its thread runs; each task owns a lock and a condition on which its
// semaphore waits sleep. Task 70 stands for every thread outside the table.
#pragma once

#include <pthread.h>
#include <ctime>

#include "l_types.h"

[[nodiscard]] ERC L_TASK_Start(TASK sTaskID);
// Starts a table slot with another entry function (tests and tools run their
// own bodies as table tasks with it); otherwise the same as L_TASK_Start.
[[nodiscard]] ERC L_TASK_StartEntry(TASK sTaskID, void (*pfEntry)(void*), void* pvArg);
ERC L_TASK_Terminate(TASK sTaskID);
[[nodiscard]] TASK L_TASK_GetID(pthread_t Thread);
[[nodiscard]] S32 L_TASK_GetPriority(TASK sTaskID);
ERC L_TASK_SetPriority(TASK sTaskID, PRIORITY sPriority);
ERC L_TASK_LockMutex(TASK sTaskID);
ERC L_TASK_UnlockMutex(TASK sTaskID);
ERC L_TASK_SignalConditional(TASK sTaskID);
ERC L_TASK_WaitConditional(TASK sTaskID);
ERC L_TASK_WaitConditionalTimed(TASK sTaskID, const struct timespec* pDeadline);
void L_TASK_Activate();
void L_TASK_Deactivate();
void L_TASK_Debug();
// Another thread asked the task to end (L_TASK_Terminate); waits check it.
[[nodiscard]] BOOLEAN L_TASK_bTerminateRequested(TASK sTaskID);
// The calling thread's own task was asked to end. Unlike asking by number,
// this holds once the table no longer names the thread.
[[nodiscard]] BOOLEAN L_TASK_bMyEndRequested();
// Ends the calling task when its end was requested; call with no lock held.
void L_TASK_vExitIfTerminated();
// TRUE while the task's thread runs.
[[nodiscard]] BOOLEAN L_TASK_bIsRunning(TASK sTaskID);

// Standard loop of a task whose subsystem is not built yet: waits on its
// mailbox, releases every message and ends itself on CMD_ID_SHUTDOWN.
[[noreturn]] void L_TASK_vPlaceholderMain(TASK sTaskID);

// Calling task's number (0 accepted by the operations above as "caller").
inline TASK L_TASK_GetMyID() { return L_TASK_GetID(0); }

// Per-task flags set by the command line; a set flag makes L_TASK_Start skip it.
extern U8 task_disabled[ntasks];
