// Phrase tables of the navigation database: 22 language slots, English
// first; where only the English text is known, every slot holds it.
#pragma once

#include "generated/g_language.h"
#include "generated/phrases/g_phrases_t_nav_db_phrases.h"

namespace T_NAV_DB_PHRASES {

static_assert(NUMBER_OF_LANGUAGES == 22);

}  // namespace T_NAV_DB_PHRASES
