// STAND-IN for the vector chart library's set-up entry points that the boot
// calls: palette, bitmap fonts and fill patterns. The library is not built
// yet; it replaces this file with its own.
#pragma once

#include "runtime/color.h"
#include "runtime/l_types.h"

// A bitmap font record of the chart library.
struct CHARTLIB_FONT {
  const char* pcName;
  S32 s32Width;
  S32 s32Height;
};

void gr_SetColorPalette(const COLOR* pcolorTable);
void fnt_INIT_Vuvedadis06x09(CHARTLIB_FONT* pFont);
void fnt_INIT_Vuvedadis06x11(CHARTLIB_FONT* pFont);
void fnt_INIT_Vuvedadis09x15(CHARTLIB_FONT* pFont);
// Installs a font in slot 0, 1 or 2; FALSE for any other slot.
BOOLEAN gr_AddFont(const CHARTLIB_FONT* pFont, S32 s32Slot);
void plt_InstallPatternsAndBitmaps();

// What the set-up left behind, for the boot's checks.
[[nodiscard]] const COLOR* CHARTLIB_pcolPalette();
[[nodiscard]] const CHARTLIB_FONT* CHARTLIB_pFont(S32 s32Slot);
[[nodiscard]] BOOLEAN CHARTLIB_bPatternsInstalled();
