// STAND-IN navigation core services; see the header. State under one lock.
#include "navdb/t_nav_core_standin.h"

#include <cstring>
#include <mutex>

namespace {
std::mutex s_lock;
ROUTE* s_pRoute = nullptr;
TRACK* s_pTrack = nullptr;
T_NAV_CORE_CALLS s_sCalls{};
}  // namespace

ROUTE* T_NAV_pGetCurrentRoute() {
  const std::lock_guard<std::mutex> guard(s_lock);
  return s_pRoute;
}

TRACK* T_NAV_pGetCurrentTrackPtr() {
  const std::lock_guard<std::mutex> guard(s_lock);
  return s_pTrack;
}

void T_NAV_vDeleteRouteMenuInExpressMenu(const ROUTE* pRoute) {
  const std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32RouteMenuDeletes;
  if (s_pRoute == nullptr || pRoute == nullptr) return;
  // The navigated route carries the origin at point 0 before the route's points.
  const U32 n = pRoute->nCount;
  if (s_pRoute->nCount != n + 1 || n >= NAV_ROUTE_POINTS) return;
  if (std::memcmp(s_pRoute->anWaypoint + 1, pRoute->anWaypoint, n * sizeof(U16)) != 0) return;
  ++s_sCalls.u32NavigationEnded;
  s_pRoute = nullptr;
}

void T_NAV_vUnregister_Last_Saved_Route_Menu() {
  const std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32LastSavedRouteMenus;
}

void T_NAV_vStandInSetCurrentRoute(ROUTE* pRoute) {
  const std::lock_guard<std::mutex> guard(s_lock);
  s_pRoute = pRoute;
}

void T_NAV_vStandInSetCurrentTrack(TRACK* pTrack) {
  const std::lock_guard<std::mutex> guard(s_lock);
  s_pTrack = pTrack;
}

T_NAV_CORE_CALLS T_NAV_sStandInCoreCalls() {
  const std::lock_guard<std::mutex> guard(s_lock);
  return s_sCalls;
}

void T_NAV_vStandInResetCore() {
  const std::lock_guard<std::mutex> guard(s_lock);
  s_pRoute = nullptr;
  s_pTrack = nullptr;
  s_sCalls = T_NAV_CORE_CALLS{};
}
