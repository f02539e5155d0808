// STAND-IN for the two dialog drawings that the shutdown countdown and the
// soft-key hint use, until the dialog module is built: a centred text box and
// a text block along the bottom edge. Replaced by U_DIALOG_vDrawDialog and
// U_DIALOG_u32DrawMessageBlock when they land.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_font_types.h"
#include "ui/g_types.h"

// A filled box of the given width in the middle of the bitmap, outlined, with
// the text centred in it.
void U_DIALOG_STANDIN_vDrawBox(BITMAP* pBitmap, const char* pcText, const FONT_DEF* pFont, U32 u32BoxWidth,
                               COLOR colorBackground, COLOR colorText);
// A block as wide as the bitmap at its bottom edge with the text centred.
void U_DIALOG_STANDIN_vDrawBottomBlock(BITMAP* pBitmap, const char* pcText, const FONT_DEF* pFont,
                                       COLOR colorBackground, COLOR colorText);
