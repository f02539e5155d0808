// STAND-IN for the chart library's set-up: it records what the boot hands
// over (palette, three fonts, patterns) so that the boot order can be checked.
#include "chartlib_standin.h"

namespace {
const COLOR* s_pcolPalette = nullptr;
CHARTLIB_FONT s_aFonts[3] = {};
BOOLEAN s_bPatterns = FALSE;
}  // namespace

void gr_SetColorPalette(const COLOR* pcolorTable) { s_pcolPalette = pcolorTable; }
void fnt_INIT_Vuvedadis06x09(CHARTLIB_FONT* pFont) { *pFont = {"Vuvedadis06x09", 6, 9}; }
void fnt_INIT_Vuvedadis06x11(CHARTLIB_FONT* pFont) { *pFont = {"Vuvedadis06x11", 6, 11}; }
void fnt_INIT_Vuvedadis09x15(CHARTLIB_FONT* pFont) { *pFont = {"Vuvedadis09x15", 9, 15}; }

BOOLEAN gr_AddFont(const CHARTLIB_FONT* pFont, S32 s32Slot) {
  if (pFont == nullptr || s32Slot < 0 || s32Slot > 2) return FALSE;
  s_aFonts[s32Slot] = *pFont;
  return TRUE;
}

void plt_InstallPatternsAndBitmaps() { s_bPatterns = TRUE; }
const COLOR* CHARTLIB_pcolPalette() { return s_pcolPalette; }
const CHARTLIB_FONT* CHARTLIB_pFont(S32 s32Slot) {
  return s32Slot >= 0 && s32Slot <= 2 && s_aFonts[s32Slot].pcName != nullptr ? &s_aFonts[s32Slot] : nullptr;
}
BOOLEAN CHARTLIB_bPatternsInstalled() { return s_bPatterns; }
