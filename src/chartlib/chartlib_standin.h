// STAND-IN for the chart library's set-up pieces that are not built yet: the
// three built-in bitmap fonts (their records carry the fonts' metrics but
// no glyph table yet), the presentation's icon and pattern tables, and its
// creek-bed and nature-of-seabed switches.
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
// The presentation's creek-bed and nature-of-seabed switches: kept, and read
// back by the stand-in's getters until the presentation draws with them.
void pl_CreekBedsOn(BOOLEAN bOn);
void pl_NatureOfSeabedOn(BOOLEAN bOn);
[[nodiscard]] BOOLEAN PL_STANDIN_bCreekBedsOn();
[[nodiscard]] BOOLEAN PL_STANDIN_bNatureOfSeabedOn();
