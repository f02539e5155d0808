// STAND-IN for the link box's navigation posts that the navigation core
// makes (the remaining route, a skip, a stop); the unit link box is not
// built yet. Each is noted (nav/t_nav_standin_log.h) and returns 0.
// Replaced by the link box's own module.
#pragma once

#include "navdb/t_nav_twr_records.h"

U16 U_VELLICOR_u16SendCurrentRoute(const ROUTE* pRoute, BOOLEAN bReverse);
U16 U_VELLICOR_u16SendSkipWaypoint();
U16 U_VELLICOR_u16SendStopNavigation();
