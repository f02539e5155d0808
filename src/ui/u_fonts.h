// The font set of the interface language: points the two standard bitmap
// fonts at the Latin glyphs or at the second code page's glyphs (Croatian,
// Russian, Bulgarian) and switches the TrueType font's character map to match.
#pragma once

#include "generated/g_language.h"

// Called at start-up with English and by the info task whenever the language
// is set. lang must be a valid LANGUAGE (an invalid one selects font set 1).
void U_FONTS_vSelectFontSet(LANGUAGE lang);
