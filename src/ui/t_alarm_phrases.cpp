// Texts of the alarm pop-up, the countdown timer and its menu rows. The
// tables are the identities of the menu rows, so they are used by address.
#include "runtime/language.h"
#include "ui/t_alarm_int.h"
#include "generated/phrases/g_phrases_t_alarm_phrases.h"

const char* T_ALARM_pcText(const PHRASE& apcPhrase) { return apcPhrase[nCurrentLanguage()]; }
