// The history task's keys: the sonar cursor, EXIT, the zoom keys and the
// enhance dialog's keys (CMD_ID_KEY_CHANGE). History task only.
#pragma once

#include "ui/u_keyboard.h"

// Acts on one key message, then brings the automatic range up to date.
void T_N_HISTORY_vHandleKey(const MSG_KEY_CHANGE* pKey);
