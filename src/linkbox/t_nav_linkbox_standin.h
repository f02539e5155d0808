// STAND-IN for the link box's navigation posts that the navigation core
// makes (the remaining route, a travelled route, an added waypoint, a skip,
// a stop, man overboard, target and grid) and whether this unit takes part
// in the sharing; the unit link box is not built yet. Each is noted (nav/t_nav_standin_log.h) and returns 0.
// Replaced by the link box's own module.
#pragma once

#include "navdb/t_nav_twr_records.h"

U16 U_VELLICOR_u16SendCurrentRoute(const ROUTE* pRoute, BOOLEAN bReverse);
U16 U_VELLICOR_u16SendSkipWaypoint();
U16 U_VELLICOR_u16SendStopNavigation();
U16 U_VELLICOR_u16SendTravelRoute(U32 u32Route, BOOLEAN bReverse);
U16 U_VELLICOR_u16SendAddToTravelRoute(U32 u32Waypoint);
U16 U_VELLICOR_u16SendMOBStart(U16 u16Waypoint);
U16 U_VELLICOR_u16SendMOBCancel();
U16 U_VELLICOR_u16SendTargetWaypoint(U16 u16Waypoint);
U16 U_VELLICOR_u16SendGridWaypoint(U16 u16Waypoint);
U16 U_VELLICOR_u16SendTargetCancel();
U16 U_VELLICOR_u16SendGridCancel();
// FALSE until a test says the unit takes part.
[[nodiscard]] BOOLEAN T_GATEWAY_NAV_bIsParticipating();
void T_GATEWAY_NAV_vStandInSetParticipating(BOOLEAN bParticipating);
