// Generated from tools/data/keys.txt by tools/gen_keys.py; edit the table, not the code.
#pragma once

#include "generated/g_key_owners.h"
#include "runtime/h_key.h"

inline constexpr FOURCHARID KEY_BDER = MAKE_FCID("BDER");
inline constexpr FOURCHARID KEY_CSCH = MAKE_FCID("CSCH");
inline constexpr FOURCHARID KEY_CSCW = MAKE_FCID("CSCW");
inline constexpr DB_KEY<U32> KEY_CSFL{MAKE_FCID("CSFL"), KEY_OWNER_SONAR_VIEW, 3, 0u};
inline constexpr DB_KEY<U32> KEY_ELPM{MAKE_FCID("ELPM"), KEY_OWNER_SONAR_VIEW, 4, 0u};
inline constexpr FOURCHARID KEY_FKRO = MAKE_FCID("FKRO");
inline constexpr FOURCHARID KEY_ICCD = MAKE_FCID("ICCD");
inline constexpr DB_KEY<S32> KEY_ICPX{MAKE_FCID("ICPX"), KEY_OWNER_SONAR_VIEW, 7, 0u};
inline constexpr DB_KEY<S32> KEY_ICPY{MAKE_FCID("ICPY"), KEY_OWNER_SONAR_VIEW, 8, 0u};
inline constexpr DB_KEY<U32> KEY_IPKZ{MAKE_FCID("IPKZ"), KEY_OWNER_SONAR_VIEW, 9, 0u};
inline constexpr FOURCHARID KEY_SDBW = MAKE_FCID("SDBW");
inline constexpr FOURCHARID KEY_SDSG = MAKE_FCID("SDSG");
inline constexpr FOURCHARID KEY_SSBD = MAKE_FCID("SSBD");
inline constexpr FOURCHARID KEY_SSCI = MAKE_FCID("SSCI");
inline constexpr FOURCHARID KEY_SSDP = MAKE_FCID("SSDP");
inline constexpr FOURCHARID KEY_SSDR = MAKE_FCID("SSDR");
inline constexpr FOURCHARID KEY_SSIE = MAKE_FCID("SSIE");
inline constexpr DB_KEY<U32> KEY_SSPL{MAKE_FCID("SSPL"), KEY_OWNER_SONAR_VIEW, 17, 0u};
inline constexpr FOURCHARID KEY_SSS5 = MAKE_FCID("SSS5");
inline constexpr FOURCHARID KEY_SSST = MAKE_FCID("SSST");
inline constexpr DB_KEY<U32> KEY_SSTD{MAKE_FCID("SSTD"), KEY_OWNER_SONAR_VIEW, 20, 0u};
inline constexpr FOURCHARID KEY_SSTO = MAKE_FCID("SSTO");
inline constexpr FOURCHARID KEY_SSVL = MAKE_FCID("SSVL");
inline constexpr FOURCHARID KEY_SSWF = MAKE_FCID("SSWF");
inline constexpr FOURCHARID KEY_SSZB = MAKE_FCID("SSZB");
inline constexpr FOURCHARID KEY_SSZL = MAKE_FCID("SSZL");
inline constexpr FOURCHARID KEY_SV2D = MAKE_FCID("SV2D");
inline constexpr FOURCHARID KEY_SVBD = MAKE_FCID("SVBD");
inline constexpr FOURCHARID KEY_SVDO = MAKE_FCID("SVDO");
inline constexpr FOURCHARID KEY_SVS2 = MAKE_FCID("SVS2");
inline constexpr FOURCHARID KEY_SVSB = MAKE_FCID("SVSB");
inline constexpr FOURCHARID KEY_SVSO = MAKE_FCID("SVSO");
inline constexpr FOURCHARID KEY_SVSS = MAKE_FCID("SVSS");
inline constexpr FOURCHARID KEY_SVSV = MAKE_FCID("SVSV");
inline constexpr FOURCHARID KEY_SVSZ = MAKE_FCID("SVSZ");
inline constexpr FOURCHARID KEY_SZD2 = MAKE_FCID("SZD2");
inline constexpr FOURCHARID KEY_SZS2 = MAKE_FCID("SZS2");
inline constexpr FOURCHARID KEY_YSFA = MAKE_FCID("YSFA");
inline constexpr DB_KEY<U32> KEY_YSSV{MAKE_FCID("YSSV"), KEY_OWNER_SONAR_VIEW, 38, 0u};
inline constexpr DB_KEY<U32> KEY_YST1{MAKE_FCID("YST1"), KEY_OWNER_SONAR_VIEW, 39, 0u};
inline constexpr DB_KEY<U32> KEY_YST2{MAKE_FCID("YST2"), KEY_OWNER_SONAR_VIEW, 40, 0u};
inline constexpr DB_KEY<U32> KEY_YST3{MAKE_FCID("YST3"), KEY_OWNER_SONAR_VIEW, 41, 0u};
