// STAND-IN for the navigation core's services that the navigation database
// uses and that the core does not offer yet: the route being navigated, the
// track being recorded, and the two menus the route store takes down. The
// route and the track are what a test puts in (none until then); the menu
// calls end the navigation of a deleted route and are recorded.
#pragma once

#include "navdb/t_nav_twr_records.h"

// The route being navigated: point 0 the origin, then up to 49 waypoint ids;
// null while none is.
[[nodiscard]] ROUTE* T_NAV_pGetCurrentRoute();
// The track being recorded (null while none is).
[[nodiscard]] TRACK* T_NAV_pGetCurrentTrackPtr();
// Ends navigation when the route is the one being navigated.
void T_NAV_vDeleteRouteMenuInExpressMenu(const ROUTE* pRoute);
// Removes the last-saved-route menu items.
void T_NAV_vUnregister_Last_Saved_Route_Menu();

// Stand-in only: the route and track the calls above give (the pointers are
// kept, not copied; null for none), the calls so far and the reset.
void T_NAV_vStandInSetCurrentRoute(ROUTE* pRoute);
void T_NAV_vStandInSetCurrentTrack(TRACK* pTrack);
struct T_NAV_CORE_CALLS {
  U32 u32RouteMenuDeletes;    // calls of T_NAV_vDeleteRouteMenuInExpressMenu
  U32 u32NavigationEnded;     // of them, the ones that named the navigated route
  U32 u32LastSavedRouteMenus;
};
[[nodiscard]] T_NAV_CORE_CALLS T_NAV_sStandInCoreCalls();
void T_NAV_vStandInResetCore();
