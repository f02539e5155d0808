// Generated from tools/data/keys.txt by tools/gen_keys.py; edit the table, not the code.
#pragma once

#include "generated/g_key_owners.h"
#include "runtime/h_key.h"

inline constexpr FOURCHARID KEY_CGPS = MAKE_FCID("CGPS");
inline constexpr DB_KEY<U32> KEY_CGRP{MAKE_FCID("CGRP"), KEY_OWNER_INSTRUMENTS, 1, 0u};
inline constexpr FOURCHARID KEY_CHDR = MAKE_FCID("CHDR");
inline constexpr DB_KEY<U32> KEY_GPSC{MAKE_FCID("GPSC"), KEY_OWNER_INSTRUMENTS, 3, 0u};
inline constexpr FOURCHARID KEY_GPSE = MAKE_FCID("GPSE");
inline constexpr FOURCHARID KEY_GPSG = MAKE_FCID("GPSG");
inline constexpr FOURCHARID KEY_GPSR = MAKE_FCID("GPSR");
inline constexpr FOURCHARID KEY_GPSX = MAKE_FCID("GPSX");
inline constexpr DB_KEY<BOOLEAN> KEY_IACE{MAKE_FCID("IACE"), KEY_OWNER_INSTRUMENTS, 8, 0u};
inline constexpr FOURCHARID KEY_IALT = MAKE_FCID("IALT");
inline constexpr DB_KEY<float> KEY_IDCV{MAKE_FCID("IDCV"), KEY_OWNER_INSTRUMENTS, 10, 0u};
inline constexpr FOURCHARID KEY_IDGA = MAKE_FCID("IDGA");
inline constexpr FOURCHARID KEY_IDGS = MAKE_FCID("IDGS");
inline constexpr FOURCHARID KEY_IEPE = MAKE_FCID("IEPE");
inline constexpr DB_KEY<U32> KEY_IGSM{MAKE_FCID("IGSM"), KEY_OWNER_INSTRUMENTS, 14, 0u};
inline constexpr DB_KEY<float> KEY_IHDG{MAKE_FCID("IHDG"), KEY_OWNER_INSTRUMENTS, 15, 0u};
inline constexpr FOURCHARID KEY_IHDM = MAKE_FCID("IHDM");
inline constexpr FOURCHARID KEY_IHDP = MAKE_FCID("IHDP");
inline constexpr FOURCHARID KEY_IHDT = MAKE_FCID("IHDT");
inline constexpr DB_KEY<float> KEY_ILND{MAKE_FCID("ILND"), KEY_OWNER_INSTRUMENTS, 19, 0u};
inline constexpr DB_KEY<float> KEY_ILTD{MAKE_FCID("ILTD"), KEY_OWNER_INSTRUMENTS, 20, 0u};
inline constexpr DB_KEY<float> KEY_IMGV{MAKE_FCID("IMGV"), KEY_OWNER_INSTRUMENTS, 21, 0u};
inline constexpr FOURCHARID KEY_IPFI = MAKE_FCID("IPFI");
inline constexpr FOURCHARID KEY_IPOS = MAKE_FCID("IPOS");
inline constexpr DB_KEY<BOOLEAN> KEY_IPPD{MAKE_FCID("IPPD"), KEY_OWNER_INSTRUMENTS, 24, 0u};
inline constexpr FOURCHARID KEY_IPTH = MAKE_FCID("IPTH");
inline constexpr FOURCHARID KEY_IROL = MAKE_FCID("IROL");
inline constexpr FOURCHARID KEY_IROT = MAKE_FCID("IROT");
inline constexpr FOURCHARID KEY_ISAN = MAKE_FCID("ISAN");
inline constexpr FOURCHARID KEY_ITME = MAKE_FCID("ITME");
inline constexpr FOURCHARID KEY_SCCG = MAKE_FCID("SCCG");
inline constexpr DB_KEY<S32> KEY_SCHO{MAKE_FCID("SCHO"), KEY_OWNER_INSTRUMENTS, 31, 0u};
inline constexpr FOURCHARID KEY_SCPA = MAKE_FCID("SCPA");
inline constexpr FOURCHARID KEY_SFEF = MAKE_FCID("SFEF");
inline constexpr DB_KEY<U32> KEY_SGPP{MAKE_FCID("SGPP"), KEY_OWNER_INSTRUMENTS, 34, 0u};
inline constexpr DB_KEY<BOOLEAN> KEY_SITP{MAKE_FCID("SITP"), KEY_OWNER_INSTRUMENTS, 35, 0u};
inline constexpr FOURCHARID KEY_SNGE = MAKE_FCID("SNGE");
inline constexpr FOURCHARID KEY_SNNE = MAKE_FCID("SNNE");
inline constexpr DB_KEY<BOOLEAN> KEY_SNOE{MAKE_FCID("SNOE"), KEY_OWNER_INSTRUMENTS, 38, 0u};
inline constexpr DB_KEY<U32> KEY_STCP{MAKE_FCID("STCP"), KEY_OWNER_INSTRUMENTS, 39, 0u};
inline constexpr DB_KEY<BOOLEAN> KEY_SVGD{MAKE_FCID("SVGD"), KEY_OWNER_INSTRUMENTS, 40, 0u};
inline constexpr FOURCHARID KEY_SVPC = MAKE_FCID("SVPC");
inline constexpr DB_KEY<U32> KEY_TBTR{MAKE_FCID("TBTR"), KEY_OWNER_INSTRUMENTS, 42, 0u};
inline constexpr DB_KEY<U32> KEY_TNME{MAKE_FCID("TNME"), KEY_OWNER_INSTRUMENTS, 43, 0u};
inline constexpr FOURCHARID KEY_TPCC = MAKE_FCID("TPCC");
inline constexpr DB_KEY<U32> KEY_TURT{MAKE_FCID("TURT"), KEY_OWNER_INSTRUMENTS, 45, 0u};
inline constexpr DB_KEY<U32> KEY_TX03{MAKE_FCID("TX03"), KEY_OWNER_INSTRUMENTS, 46, 0u};
