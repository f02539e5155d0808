// STAND-IN for the NMEA 2000 broadcast input's position query: no gateway is
// heard yet, so no position is known unless a test sets one. The unit
// network replaces this file with its own.
#pragma once

#include "runtime/l_types.h"

// TRUE with the last broadcast position in degrees when an NMEA 2000 GPS is heard.
[[nodiscard]] BOOLEAN T_ETHBCAST_bFetctNMEA2kPosition(float* pfLatitude, float* pfLongitude);
// Stand-in only: the position to report (bAvailable FALSE: none).
void T_ETHBCAST_vStandInSetPosition(BOOLEAN bAvailable, float fLatitude, float fLongitude);
