// STAND-IN for the info-box helper that picks a palette's alpha out of a
// packed vector; the info task is not built yet. Replaced by its module.
#pragma once

#include "runtime/l_types.h"

// The alpha byte of the current palette: palette 2 bits 8 to 15, palette 3
// bits 16 to 23, every other palette bits 0 to 7.
[[nodiscard]] U8 T_INFO_u8ConvertAlphaVector(U32 u32AlphaVector);
// Which palette the stand-in takes as current (the palette selection is not
// built yet); 0 until set.
void T_INFO_vSetPaletteStandin(U32 u32Palette);

// Tests only: the first palette.
void T_INFO_vTestResetStandin();
