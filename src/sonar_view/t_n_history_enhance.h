// The Plumbscope enhance dialog: a small dialog over the down-looking imaging
// views with three rows (sensitivity SDSS, contrast SDSN, sharpness SDSL)
// that the user steps without the menus. The "PK Enhance" express action
// opens it (menu task), the view task draws it as PK_ENHANCE_LAYER and the
// history task handles its keys and writes the settings. The open flag and
// the selected row are atomics of the history module's state.
#pragma once

#include "platform/h_keyboard.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

// The express action: opens the dialog, takes the keys, closes the menus.
void T_N_HISTORY_vCreatePkEnhanceDialog();
// The dialog's layer draw function.
void T_N_HISTORY_vRenderPkEnhance(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// A cursor key while the dialog is open: north and south select a row, east
// and west step its setting; each answered with a good or a bad click.
void T_N_HISTORY_vPkEnhanceCursor(CURSOR_POSITION eCursor);
// Closes the dialog (keys released, layer removed); nothing when closed.
// bClick: a good click (EXIT) or none (a reset to defaults).
void T_N_HISTORY_vClosePkEnhanceDialog(BOOLEAN bClick);

// The dialog's lower-left corner and size as the first draw lays it out.
struct PK_ENHANCE_LAYOUT {
  S32 x, y;
  S32 s32Width, s32Height;
  S32 s32ValueWidth;
};
[[nodiscard]] PK_ENHANCE_LAYOUT T_N_HISTORY_sPkEnhanceLayout();
// Tests: the layout is worked out again at the next draw.
void T_N_HISTORY_vPkEnhanceTestReset();
