// Texts of the readouts: box titles, the readout menus, the man-overboard
// panel and the cursor strip. The tables are the identities of menu rows, so
// they are used by address.
#include "ui/t_info_int.h"
#include "generated/phrases/g_phrases_t_info_phrase.h"
#include "runtime/language.h"

const char* T_INFO_pcText(const char* const* ppcPhrase, U32 nLang) {
  if (ppcPhrase == nullptr) return "";
  const char* pc = ppcPhrase[LANGUAGE_u32Index(nLang)];
  return pc != nullptr ? pc : "";
}
