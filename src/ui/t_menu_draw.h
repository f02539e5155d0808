// Menu drawing helpers shared with other screens: the width rule, the numeric
// box width, the selected row and the scroll tab.
#pragma once

#include "ui/t_menu.h"
#include "ui/u_menu.h"

// The menu width for the first numMenuItems rows of the open list; also
// stored as the width the rows are drawn with.
[[nodiscard]] U32 T_MENU_u32FindMinMenuWidths(S32 numMenuItems);
[[nodiscard]] U32 T_MENU_u32FindNumericEntryBoxWidth(const M_NUMERIC_ENTRY_PARAMETERS* pParameters,
                                                     DATA_FORMAT dataFormat);
// The selected row with its live control, at the anchor the last layer drawn
// left for it.
void T_MENU_vDrawMenuActiveItem(BITMAP* pBitmap);
// The tab with the up and down arrows shown when rows are hidden above or
// below: under the seventh row, under the given row of an express menu, or at
// the anchor itself for the network set-up menu.
void T_MENU_vDrawMoreDownTab(BITMAP* pBitmap, const POINT* pAnchor, U32 width, BOOLEAN bUp, BOOLEAN bDown,
                             BOOLEAN bHotMenu, BOOLEAN bNetworkSetup);

// What the last frame drew (tests).
[[nodiscard]] U32 T_MENU_u32DrawnMenuWidth();
[[nodiscard]] POINT T_MENU_sActiveItemAnchor();
