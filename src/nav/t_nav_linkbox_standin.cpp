// STAND-IN link-box posts; see the header.
#include "nav/t_nav_linkbox_standin.h"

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
