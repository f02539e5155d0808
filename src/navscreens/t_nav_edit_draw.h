// Page furniture of the older list and edit screens, also drawn by other
// pages (the chart's information screen, the link box's status screen, the
// weather diagnostics): the title box across the top, the scroll tab under a
// list and the smaller more tab of the AIS target list; and the one place
// through which the chart overlays draw and measure a waypoint, route or
// track name. Pure drawing into the caller's bitmap, callable from any task;
// coordinates are logical, y upwards from the bottom edge.
#pragma once

#include "generated/g_language.h"
#include "runtime/l_types.h"
#include "ui/g_font_types.h"
#include "ui/g_types.h"

// The title box with the text sTitle, centred right of x = 160; a title too
// wide for the large font is drawn in the small one.
void T_NAV_vDrawTitleBoxString(BITMAP* pBitmap, const char* sTitle);
// The same with the text of a phrase in language nLang (null: nothing).
void T_NAV_vDrawTitleBox(BITMAP* pBitmap, const PHRASE* pTitle, U32 nLang);
// The tab hanging below a list's panel edge at pAnchor (its right end), with
// an up arrow when bUp and a down arrow when bDown; nothing when neither.
void T_NAV_vDrawScrollTab(BITMAP* pBitmap, const POINT* pAnchor, BOOLEAN bUp, BOOLEAN bDown);
// The AIS list's more tab at pAnchor (bottom-left); drawn even without arrows.
void T_NAV_vDrawMoreDownTab(BITMAP* pBitmap, const POINT* pAnchor, BOOLEAN bUp, BOOLEAN bDown);

// A rounded box of colour entry u32Entry with its bottom-left corner at
// (x, y), corner radius r, filled or outlined; nothing when w or h is not
// positive.
void T_NAV_EDIT_vDrawRounded(BITMAP* pBitmap, U32 u32Entry, S32 x, S32 y, S32 w, S32 h, U32 r, bool bFilled);
// The panel of a list: four rounded layers (white outline, two black ones,
// the light-grey face) with the bottom-left corner at (x, y).
void T_NAV_EDIT_vDrawListBox(BITMAP* pBitmap, S32 x, S32 y, S32 w, S32 h);
// The footer box under the pickers' lists, at (289, 7), 382 x 78.
void T_NAV_EDIT_vDrawFooterBox(BITMAP* pBitmap);
// A footer line at (x, y), cut to the 40 characters the box holds.
void T_NAV_EDIT_vDrawFooterText(BITMAP* pBitmap, S32 x, S32 y, const char* pc);
// "Created: <time>" at (x, y) with the date right-aligned to x = 654; the
// time loses its seconds when both would be wider than 348 pixels. A list's
// footer has it at (NAV_EDIT_FOOTER_X, NAV_EDIT_CREATED_LINE_Y).
constexpr S32 NAV_EDIT_FOOTER_X = 306;
constexpr S32 NAV_EDIT_CREATED_LINE_Y = 22;
void T_NAV_EDIT_vDrawCreatedLine(BITMAP* pBitmap, S32 x, S32 y, U32 u32DateTime, U32 nLang);

// A name or position being edited, black in the large font from (x, y),
// character by character with the one under the cursor nCursor framed (at
// the end of the text, a framed blank).
void T_NAV_EDIT_vDrawEditedText(BITMAP* pBitmap, S32 x, S32 y, const char* pc, S32 nCursor);

// A waypoint, route or track name drawn at the anchor, which advances by its
// width; and that width.
void T_NAV_EDIT_vRenderWyptRteTrkName(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont,
                                      const char* pString);
[[nodiscard]] U32 T_NAV_EDIT_u32GetWidthWaypointName(const FONT_DEF* pFont, const char* pString);

// Compares two names with A to Z folded to lower case, byte by byte as
// unsigned values: -1, 0 or 1 (a name that is the start of the other first).
[[nodiscard]] int T_NAV_EDIT_nStrcmpIgnoreCase(const char* pc1, const char* pc2);
