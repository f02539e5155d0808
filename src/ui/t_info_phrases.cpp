// Texts of the readouts: box titles, the readout menus, the man-overboard
// panel and the cursor strip. The tables are the identities of menu rows, so
// they are used by address.
#include "ui/t_info_int.h"
#include "generated/phrases/g_phrases_t_info_phrase.h"

const char* T_INFO_pcText(const char* const* ppcPhrase, U32 nLang) {
  if (ppcPhrase == nullptr) return "";
  const char* pc = ppcPhrase[nLang < NUMBER_OF_LANGUAGES ? nLang : 0];
  return pc != nullptr ? pc : "";
}
