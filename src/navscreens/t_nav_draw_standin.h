// STAND-IN for the page furniture of the navigation management screens that
// other pages draw (the title box, the scroll tab) and their move of the
// cursor to an AIS target. The title box is a plain framed box with the
// title, the tab a small box with an up and a down mark; the cursor move is
// recorded for tests. Replaced by the navigation management screens.
#pragma once

#include "generated/g_language.h"
#include "instruments/ais/ais_types.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// The title box of a page, across the top of the screen.
void T_NAV_vDrawTitleBox(BITMAP* pBitmap, const PHRASE* psTitle, U32 nLang);
// The scroll tab beside a list, its lower-left corner at pt; the marks show
// that lines lie above or below.
void T_NAV_vDrawScrollTab(BITMAP* pBitmap, const POINT* pt, BOOLEAN bUpMark, BOOLEAN bDownMark);
// Moves the cursor to the AIS target and opens its information (recorded).
void T_NAV_vCursorToAisPoint(const ais_DeviceInfo* pTarget);

// The MMSI of the last target the cursor was moved to and the count (tests).
struct T_NAV_DRAW_STANDIN_AIS {
  U32 u32Count;
  ULONG ulLastMmsi;
};
[[nodiscard]] T_NAV_DRAW_STANDIN_AIS T_NAV_sStandInCursorToAis();
void T_NAV_vStandInResetCursorToAis();
