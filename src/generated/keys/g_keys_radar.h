// Generated from tools/data/keys.txt by tools/gen_keys.py; edit the table, not the code.
#pragma once

#include "generated/g_key_owners.h"
#include "runtime/h_key.h"

inline constexpr DB_KEY<BOOLEAN> KEY_CRMT{MAKE_FCID("CRMT"), KEY_OWNER_RADAR, 0, 0u};
inline constexpr DB_KEY<BOOLEAN> KEY_CRXM{MAKE_FCID("CRXM"), KEY_OWNER_RADAR, 1, 0u};
inline constexpr DB_KEY<BOOLEAN> KEY_CRXT{MAKE_FCID("CRXT"), KEY_OWNER_RADAR, 2, 0u};
inline constexpr DB_KEY<U32> KEY_SRTR{MAKE_FCID("SRTR"), KEY_OWNER_RADAR, 3, 0u};
inline constexpr DB_KEY<U32> KEY_SRTP{MAKE_FCID("SRTP"), KEY_OWNER_RADAR, 4, 0u};
inline constexpr DB_KEY<U32> KEY_SRTD{MAKE_FCID("SRTD"), KEY_OWNER_RADAR, 5, 0u};
inline constexpr DB_KEY<U32> KEY_SRMB{MAKE_FCID("SRMB"), KEY_OWNER_RADAR, 6, 0u};
inline constexpr DB_KEY<U32> KEY_CRGN{MAKE_FCID("CRGN"), KEY_OWNER_RADAR, 7, 0u};
inline constexpr DB_KEY<U32> KEY_SRHA{MAKE_FCID("SRHA"), KEY_OWNER_RADAR, 8, 0u};
inline constexpr DB_KEY<U32> KEY_CRAT{MAKE_FCID("CRAT"), KEY_OWNER_RADAR, 9, 0u};
inline constexpr DB_KEY<U32> KEY_SRCT{MAKE_FCID("SRCT"), KEY_OWNER_RADAR, 10, 0u};
inline constexpr DB_KEY<U32> KEY_SRFT{MAKE_FCID("SRFT"), KEY_OWNER_RADAR, 11, 0u};
inline constexpr DB_KEY<U32> KEY_SRSB{MAKE_FCID("SRSB"), KEY_OWNER_RADAR, 12, 0u};
inline constexpr DB_KEY<U32> KEY_SRSE{MAKE_FCID("SRSE"), KEY_OWNER_RADAR, 13, 0u};
inline constexpr DB_KEY<U32> KEY_SRIR{MAKE_FCID("SRIR"), KEY_OWNER_RADAR, 14, 0u};
inline constexpr DB_KEY<U32> KEY_CRSC{MAKE_FCID("CRSC"), KEY_OWNER_RADAR, 15, 0u};
inline constexpr DB_KEY<U32> KEY_SRFC{MAKE_FCID("SRFC"), KEY_OWNER_RADAR, 16, 0u};
inline constexpr DB_KEY<U32> KEY_SRRI{MAKE_FCID("SRRI"), KEY_OWNER_RADAR, 17, 0u};
inline constexpr DB_KEY<U32> KEY_SRMC{MAKE_FCID("SRMC"), KEY_OWNER_RADAR, 18, 0u};
inline constexpr DB_KEY<U32> KEY_IRDR{MAKE_FCID("IRDR"), KEY_OWNER_RADAR, 19, 0u};
inline constexpr DB_KEY<U32> KEY_CRSE{MAKE_FCID("CRSE"), KEY_OWNER_RADAR, 20, 0u};
inline constexpr DB_KEY<float> KEY_SRPP{MAKE_FCID("SRPP"), KEY_OWNER_RADAR, 21, 0u};
inline constexpr DB_KEY<float> KEY_CRRG{MAKE_FCID("CRRG"), KEY_OWNER_RADAR, 22, 0u};
inline constexpr DB_KEY<U32> KEY_SG00{MAKE_FCID("SG00"), KEY_OWNER_RADAR, 23, 0u};
inline constexpr DB_KEY<U32> KEY_SG01{MAKE_FCID("SG01"), KEY_OWNER_RADAR, 24, 0u};
inline constexpr DB_KEY<U32> KEY_SG02{MAKE_FCID("SG02"), KEY_OWNER_RADAR, 25, 0u};
inline constexpr DB_KEY<U32> KEY_SG03{MAKE_FCID("SG03"), KEY_OWNER_RADAR, 26, 0u};
inline constexpr DB_KEY<U32> KEY_SG04{MAKE_FCID("SG04"), KEY_OWNER_RADAR, 27, 0u};
inline constexpr DB_KEY<U32> KEY_SG05{MAKE_FCID("SG05"), KEY_OWNER_RADAR, 28, 0u};
inline constexpr DB_KEY<U32> KEY_SG06{MAKE_FCID("SG06"), KEY_OWNER_RADAR, 29, 0u};
inline constexpr DB_KEY<U32> KEY_SG07{MAKE_FCID("SG07"), KEY_OWNER_RADAR, 30, 0u};
inline constexpr DB_KEY<U32> KEY_SG08{MAKE_FCID("SG08"), KEY_OWNER_RADAR, 31, 0u};
inline constexpr DB_KEY<U32> KEY_SG09{MAKE_FCID("SG09"), KEY_OWNER_RADAR, 32, 0u};
inline constexpr DB_KEY<U32> KEY_SG10{MAKE_FCID("SG10"), KEY_OWNER_RADAR, 33, 0u};
inline constexpr DB_KEY<U32> KEY_SG11{MAKE_FCID("SG11"), KEY_OWNER_RADAR, 34, 0u};
inline constexpr DB_KEY<U32> KEY_SG12{MAKE_FCID("SG12"), KEY_OWNER_RADAR, 35, 0u};
inline constexpr DB_KEY<U32> KEY_SG13{MAKE_FCID("SG13"), KEY_OWNER_RADAR, 36, 0u};
inline constexpr DB_KEY<U32> KEY_SG14{MAKE_FCID("SG14"), KEY_OWNER_RADAR, 37, 0u};
inline constexpr DB_KEY<U32> KEY_SG15{MAKE_FCID("SG15"), KEY_OWNER_RADAR, 38, 0u};
inline constexpr DB_KEY<U32> KEY_SG16{MAKE_FCID("SG16"), KEY_OWNER_RADAR, 39, 0u};
inline constexpr DB_KEY<U32> KEY_SS00{MAKE_FCID("SS00"), KEY_OWNER_RADAR, 40, 0u};
inline constexpr DB_KEY<U32> KEY_SS01{MAKE_FCID("SS01"), KEY_OWNER_RADAR, 41, 0u};
inline constexpr DB_KEY<U32> KEY_SS02{MAKE_FCID("SS02"), KEY_OWNER_RADAR, 42, 0u};
inline constexpr DB_KEY<U32> KEY_SS03{MAKE_FCID("SS03"), KEY_OWNER_RADAR, 43, 0u};
inline constexpr DB_KEY<U32> KEY_SS04{MAKE_FCID("SS04"), KEY_OWNER_RADAR, 44, 0u};
inline constexpr DB_KEY<U32> KEY_SS05{MAKE_FCID("SS05"), KEY_OWNER_RADAR, 45, 0u};
inline constexpr DB_KEY<U32> KEY_SS06{MAKE_FCID("SS06"), KEY_OWNER_RADAR, 46, 0u};
inline constexpr DB_KEY<U32> KEY_SS07{MAKE_FCID("SS07"), KEY_OWNER_RADAR, 47, 0u};
inline constexpr DB_KEY<U32> KEY_SS08{MAKE_FCID("SS08"), KEY_OWNER_RADAR, 48, 0u};
inline constexpr DB_KEY<U32> KEY_SS09{MAKE_FCID("SS09"), KEY_OWNER_RADAR, 49, 0u};
inline constexpr DB_KEY<U32> KEY_SS10{MAKE_FCID("SS10"), KEY_OWNER_RADAR, 50, 0u};
inline constexpr DB_KEY<U32> KEY_SS11{MAKE_FCID("SS11"), KEY_OWNER_RADAR, 51, 0u};
inline constexpr DB_KEY<U32> KEY_SS12{MAKE_FCID("SS12"), KEY_OWNER_RADAR, 52, 0u};
inline constexpr DB_KEY<U32> KEY_SS13{MAKE_FCID("SS13"), KEY_OWNER_RADAR, 53, 0u};
inline constexpr DB_KEY<U32> KEY_SS14{MAKE_FCID("SS14"), KEY_OWNER_RADAR, 54, 0u};
inline constexpr DB_KEY<U32> KEY_SS15{MAKE_FCID("SS15"), KEY_OWNER_RADAR, 55, 0u};
inline constexpr DB_KEY<U32> KEY_SS16{MAKE_FCID("SS16"), KEY_OWNER_RADAR, 56, 0u};
inline constexpr DB_KEY<U32> KEY_TRDS{MAKE_FCID("TRDS"), KEY_OWNER_RADAR, 57, 0u};
inline constexpr DB_KEY<U32> KEY_TRDT{MAKE_FCID("TRDT"), KEY_OWNER_RADAR, 58, 0u};
