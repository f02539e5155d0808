// STAND-IN link-box posts; see the header.
#include "linkbox/t_nav_linkbox_standin.h"

#include <atomic>
#include <cstdio>

#include "nav/t_nav_standin_log.h"

U16 U_VELLICOR_u16SendCurrentRoute(const ROUTE* pRoute, BOOLEAN bReverse) {
  char ac[64];
  int n = std::snprintf(ac, sizeof ac, "%u %d:", static_cast<unsigned>(pRoute->nCount), bReverse);
  for (U32 i = 0; i < pRoute->nCount && i < NAV_ROUTE_POINTS && n > 0 && n < static_cast<int>(sizeof ac); ++i) {
    n += std::snprintf(ac + n, sizeof ac - static_cast<size_t>(n), " %u", pRoute->anWaypoint[i]);
  }
  T_NAV_STANDIN_vNote("U_VELLICOR_u16SendCurrentRoute", ac);
  return 0;
}
U16 U_VELLICOR_u16SendSkipWaypoint() {
  T_NAV_STANDIN_vNote("U_VELLICOR_u16SendSkipWaypoint");
  return 0;
}
U16 U_VELLICOR_u16SendStopNavigation() {
  T_NAV_STANDIN_vNote("U_VELLICOR_u16SendStopNavigation");
  return 0;
}
U16 U_VELLICOR_u16SendTravelRoute(U32 u32Route, BOOLEAN bReverse) {
  T_NAV_STANDIN_vNotef("U_VELLICOR_u16SendTravelRoute", "%u %d", u32Route, bReverse);
  return 0;
}
U16 U_VELLICOR_u16SendAddToTravelRoute(U32 u32Waypoint) {
  T_NAV_STANDIN_vNotef("U_VELLICOR_u16SendAddToTravelRoute", "%u", u32Waypoint);
  return 0;
}
U16 U_VELLICOR_u16SendMOBStart(U16 u16Waypoint) {
  T_NAV_STANDIN_vNotef("U_VELLICOR_u16SendMOBStart", "%u", u16Waypoint);
  return 0;
}
U16 U_VELLICOR_u16SendMOBCancel() {
  T_NAV_STANDIN_vNote("U_VELLICOR_u16SendMOBCancel");
  return 0;
}
U16 U_VELLICOR_u16SendTargetWaypoint(U16 u16Waypoint) {
  T_NAV_STANDIN_vNotef("U_VELLICOR_u16SendTargetWaypoint", "%u", u16Waypoint);
  return 0;
}
U16 U_VELLICOR_u16SendGridWaypoint(U16 u16Waypoint) {
  T_NAV_STANDIN_vNotef("U_VELLICOR_u16SendGridWaypoint", "%u", u16Waypoint);
  return 0;
}
U16 U_VELLICOR_u16SendTargetCancel() {
  T_NAV_STANDIN_vNote("U_VELLICOR_u16SendTargetCancel");
  return 0;
}
U16 U_VELLICOR_u16SendGridCancel() {
  T_NAV_STANDIN_vNote("U_VELLICOR_u16SendGridCancel");
  return 0;
}

namespace {
std::atomic<BOOLEAN> s_bParticipating{FALSE};
}
BOOLEAN T_GATEWAY_NAV_bIsParticipating() { return s_bParticipating; }
void T_GATEWAY_NAV_vStandInSetParticipating(BOOLEAN bParticipating) { s_bParticipating = bParticipating; }
