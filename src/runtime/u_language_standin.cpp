// STAND-IN for nCurrentLanguage (see u_language_standin.h).
#include "u_language_standin.h"

#include "h_database.h"

int nCurrentLanguage() {
  U32 u32Language = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(MAKE_FCID("SLNG"), &u32Language, &bValid) || !bValid) return 0;
  return u32Language < static_cast<U32>(U_LANGUAGE_COUNT) ? static_cast<int>(u32Language) : 0;
}
