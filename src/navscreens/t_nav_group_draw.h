// The manager's main screen, drawn by the view task as layer 276 on every
// frame: the window with its title, the sort and options bars, the item list
// with the path of the directory shown and its scroll bar, the chart preview
// and details of the lit item, the instruction line, and the note and popup
// over them.
//
// The frame holds RES_NAV_DATA throughout, so the navigation records and the
// manager's state stay steady while it is drawn.
#pragma once

#include "runtime/l_types.h"
#include "ui/u_view.h"

// The draw function of layer 276; nothing while the manager is closed. A
// directory that vanished is replaced by the default group (the root, made
// the default, when that is gone too) before drawing.
void T_NAV_GROUP_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// The small interface font's height and the list rows it leaves room for:
// (429 - 5h) / (h + 9).
[[nodiscard]] S32 T_NAV_GROUP_s32SmallFontHeight();
[[nodiscard]] U32 T_NAV_GROUP_u32RowsThatFit();
