// Generated from tools/data/keys.txt by tools/gen_keys.py; edit the table, not the code.
#pragma once

#include "generated/g_key_owners.h"
#include "runtime/h_key.h"

inline constexpr FOURCHARID KEY_SIBT = MAKE_FCID("SIBT");
inline constexpr DB_KEY<U32> KEY_SIID{MAKE_FCID("SIID"), KEY_OWNER_NAVDB, 1, 0u};
inline constexpr DB_KEY<U32> KEY_SNDG{MAKE_FCID("SNDG"), KEY_OWNER_NAVDB, 2, 0u};
inline constexpr DB_KEY<U32> KEY_SUID{MAKE_FCID("SUID"), KEY_OWNER_NAVDB, 3, 0u};
inline constexpr DB_KEY<S32> KEY_SWID{MAKE_FCID("SWID"), KEY_OWNER_NAVDB, 4, 0u};
