// STAND-IN for the icon painter and the icons the view task uses; the icon
// module and its art are not built yet. Its icons are placeholder art: plain
// RGB565 pixels, bottom row first, with one colour standing for transparency
// (ICON_TRANSPARENT_COLOR). Replaced by the icon module when it lands.
#pragma once

#include "g_types.h"

// The colour of transparent pixels in the placeholder icons.
constexpr COLOR G_ICON_STANDIN_TRANSPARENT = 0xF81F;

// Draws the icon with its lower-left corner at the anchor, clipped.
void G_ICON_vPut(BITMAP* pDest, const ICON* pIcon, const POINT* pptLowerLeft);
[[nodiscard]] U32 G_ICON_u32GetWidth(const ICON* pIcon);
[[nodiscard]] U32 G_ICON_u32GetHeight(const ICON* pIcon);

// The active side of a split view, left and right, and the express-menu icons
// of its two split controls.
extern const ICON active_side_lt_icon;
extern const ICON active_side_rt_icon;
extern const ICON select_active_side;
extern const ICON adjust_screen_size;
