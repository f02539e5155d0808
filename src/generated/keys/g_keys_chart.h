// Generated from tools/data/keys.txt by tools/gen_keys.py; edit the table, not the code.
#pragma once

#include "generated/g_key_owners.h"
#include "runtime/h_key.h"

inline constexpr DB_KEY<BOOLEAN> KEY_IPCG{MAKE_FCID("IPCG"), KEY_OWNER_CHART, 0, 0u};
