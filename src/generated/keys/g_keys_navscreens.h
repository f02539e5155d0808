// Generated from tools/data/keys.txt by tools/gen_keys.py; edit the table, not the code.
#pragma once

#include "generated/g_key_owners.h"
#include "runtime/h_key.h"

inline constexpr DB_KEY<U32> KEY_SNWS{MAKE_FCID("SNWS"), KEY_OWNER_NAVSCREENS, 0, 0u};
