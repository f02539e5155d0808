// Generated from tools/data/keys.txt by tools/gen_keys.py; edit the table, not the code.
#pragma once

#include "generated/g_key_owners.h"
#include "runtime/h_key.h"

inline constexpr DB_KEY<BOOLEAN> KEY_CSIM{MAKE_FCID("CSIM"), KEY_OWNER_NETWORK, 0, 0u};
inline constexpr DB_KEY<BOOLEAN> KEY_IEIF{MAKE_FCID("IEIF"), KEY_OWNER_NETWORK, 1, 0u};
inline constexpr DB_KEY<BOOLEAN> KEY_IELK{MAKE_FCID("IELK"), KEY_OWNER_NETWORK, 2, 0u};
inline constexpr DB_KEY<U32> KEY_ITMC{MAKE_FCID("ITMC"), KEY_OWNER_NETWORK, 3, 0u};
inline constexpr DB_KEY<BOOLEAN> KEY_SGPD{MAKE_FCID("SGPD"), KEY_OWNER_NETWORK, 4, 0u};
inline constexpr DB_KEY<BOOLEAN> KEY_SSET{MAKE_FCID("SSET"), KEY_OWNER_NETWORK, 5, 0u};
inline constexpr DB_KEY<U32> KEY_SSFB{MAKE_FCID("SSFB"), KEY_OWNER_NETWORK, 6, 0u};
inline constexpr DB_KEY<U32> KEY_SUN0{MAKE_FCID("SUN0"), KEY_OWNER_NETWORK, 7, 0u};
inline constexpr DB_KEY<U32> KEY_SUN1{MAKE_FCID("SUN1"), KEY_OWNER_NETWORK, 8, 0u};
inline constexpr DB_KEY<U32> KEY_SUN2{MAKE_FCID("SUN2"), KEY_OWNER_NETWORK, 9, 0u};
inline constexpr DB_KEY<U32> KEY_TSLC{MAKE_FCID("TSLC"), KEY_OWNER_NETWORK, 10, 0u};
