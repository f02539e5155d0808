// STAND-IN for the chart library's set-up pieces that are not built yet: the
// three built-in bitmap fonts (their records carry the fonts' metrics but
// no glyph table yet) and the presentation's icon and pattern tables.
// Replaced by the fonts and the presentation set-up of the chart library.
#pragma once

#include "chartlib/gr_context.h"

// Fill a caller-owned FONT with the font's name and metrics; 0, or 1 for a
// null pointer.
SINT fnt_INIT_Vuvedadis06x09(FONT* pFont);
SINT fnt_INIT_Vuvedadis06x11(FONT* pFont);
SINT fnt_INIT_Vuvedadis09x15(FONT* pFont);
// The presentation's icon and pattern tables: nothing to install yet.
void plt_InstallPatternsAndBitmaps();
