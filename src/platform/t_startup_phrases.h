// Phrase tables of the start-up task, its screens and the address editor:
// 22 language slots, English first; where only the English text is known,
// every slot holds it. A table's address is the identity of a menu row or
// tab, so each table lives for the whole process.
#pragma once

#include "generated/g_language.h"
#include "generated/phrases/g_phrases_t_startup_phrases.h"

namespace T_STARTUP_PHRASES {

static_assert(NUMBER_OF_LANGUAGES == 22);

}  // namespace T_STARTUP_PHRASES
