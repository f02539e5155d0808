// Generated from tools/data/keys.txt by tools/gen_keys.py; edit the table, not the code.
#pragma once

#include "generated/g_key_owners.h"
#include "runtime/h_key.h"

inline constexpr DB_KEY<U32> KEY_IFTA{MAKE_FCID("IFTA"), KEY_OWNER_ACCESSORIES, 0, 0u};
inline constexpr DB_KEY<U32> KEY_IFTS{MAKE_FCID("IFTS"), KEY_OWNER_ACCESSORIES, 1, 0u};
inline constexpr FOURCHARID KEY_TSPD = MAKE_FCID("TSPD");
