// Orderly shutdown: every task registered under a T key is asked to stop, one
// after another, and the settings-file task last, so every setting is on file.
#pragma once

#include "runtime/h_database.h"

// How long a task has to acknowledge its CMD_ID_SHUTDOWN.
constexpr U32 U_SHUTDOWN_ACK_MS = 500;

// TRUE when the key is in the list, which ends with a 0 entry (null: empty).
[[nodiscard]] BOOLEAN U_SHUTDOWN_bIsInList(FOURCHARID id, const FOURCHARID* pfcidList);

// Sends CMD_ID_SHUTDOWN to the mailbox of every T key but TKBD, TNVR and the
// keys in the no-kill list (ended by 0), waiting up to 500 ms for each
// acknowledgement; then to the settings-file task, waiting without limit.
// Runs on the caller's thread (the keyboard task's).
void U_SHUTDOWN_vShutdown(const FOURCHARID* pfcidNoKillList);
