// STAND-IN for the AIS target list's move of the cursor to an AIS target,
// recorded for tests.
// Replaced by the AIS target list.
#pragma once

#include "generated/g_language.h"
#include "instruments/ais/ais_types.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// Moves the cursor to the AIS target and opens its information (recorded).
void T_NAV_vCursorToAisPoint(const ais_DeviceInfo* pTarget);

// The MMSI of the last target the cursor was moved to and the count (tests).
struct T_NAV_DRAW_STANDIN_AIS {
  U32 u32Count;
  ULONG ulLastMmsi;
};
[[nodiscard]] T_NAV_DRAW_STANDIN_AIS T_NAV_sStandInCursorToAis();
void T_NAV_vStandInResetCursorToAis();
