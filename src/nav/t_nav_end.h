// Moving a navigation on and ending it: the advance at each arrival, the skip
// of a destination, the reset of the cross-track error, the cancel and stop
// requests, the question whether to save a route the user built, and the one
// routine that takes the navigation back to idle. The navigation task runs
// them for its alarms, keys and menu actions; the link-box and autopilot
// tasks call the stop, skip, arrival and end directly. Route changes are made
// under RES_NAV_DATA.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"

// A completion the next end of navigation runs (null: none).
typedef void (*NAV_END_COMPLETE)();

// Arrival at the current destination (the alarm service's arrival handler).
void T_NAV_vOnArrival(NAV_END_COMPLETE pComplete);
void T_NAV_vStopNavigating(BOOLEAN bStopNavConfirm, NAV_END_COMPLETE pComplete);
void T_NAV_vSaveChangedRouteAndEndNav(BOOLEAN bConfirm, NAV_END_COMPLETE pComplete, U16 u16SaveIndex,
                                      BOOLEAN bTempRoute);
void T_NAV_vCancelNavigation();
// The two answers of the save question.
void T_NAV_vEndNavigationOnly();
void T_NAV_vSaveRouteAndEndNavigation();
void T_NAV_vEndNavigationNow();
void T_NAV_vSkipNextWaypoint();
void T_NAV_vSkipCurrentRouteWaypoint();
void T_NAV_vResetXTE();
void T_NAV_vSaveCurrentRoute();
void T_NAV_vDeleteLastSavedRoute();
// A stored route is being deleted: when it is the one navigated, end now.
void T_NAV_vDeleteRouteMenuInExpressMenu(ROUTE* pRoute);
// The completion the next end runs; a reset to defaults clears it.
void T_NAV_vSetEndNavigationComplete(NAV_END_COMPLETE pComplete);
// The statement of the save question ("Save Current Route"), as queued.
[[nodiscard]] const char* T_NAV_pcSaveRouteStatement();
