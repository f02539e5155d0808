// The current interface language.
#include "language.h"

#include "generated/keys/g_keys_runtime.h"
#include "h_database.h"

unsigned int nCurrentLanguage() {
  U32 u32Language = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_SLNG, &u32Language, &bValid) || !bValid) return LANGUAGE_ENGLISH;
  return u32Language < static_cast<U32>(LANGUAGE_COUNT) ? u32Language : static_cast<U32>(LANGUAGE_ENGLISH);
}
