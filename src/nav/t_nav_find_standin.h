// STAND-IN for the navigation database's nearby searches that the cursor
// keys snap with, and its closest-point record of a Wakeline; the
// database's sorted lists and searches are not built yet. A search looks in
// a box that starts at (x, y) and reaches nLengthMM metres in direction
// nDirection (whole degrees, 0 north, 90 east) and nWidthMM metres to each
// side; the candidate with the smallest |dx| + |dy| wins, the cursor's own
// point never. Takes RES_NAV_DATA. Replaced by the database's own module.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "ui/g_types.h"

[[nodiscard]] U16 T_NAV_nFindNearbyWaypoint(S32 x, S32 y, S32 nWidthMM, S32 nLengthMM, U16 nDirection);
// The start or end of a shown Wakeline; its point goes to ptNear when given.
[[nodiscard]] U16 T_NAV_nFindNearbyWakelineStartEnd(S32 x, S32 y, S32 nWidthMM, S32 nLengthMM, U16 nDirection,
                                                    POINT* ptNear);
// Records in Wakeline n's header the point nearest the boat (ILAT, ILON),
// with its distance (metres) and bearing (degrees); nothing without a fix.
void T_NAV_vSetWakelineClosest(U32 n);
