// Position helpers shared by the stores, the finds and the lists: the boat's
// position, the rhumb-line distance of the chart library, the wrap of east
// offsets at the antimeridian. Pure functions of their inputs and settings.
#include "chartlib/nv_calc.h"
#include "chartlib/nv_conv.h"
#include "chartlib/nv_distn.h"
#include "generated/keys/g_keys_nav.h"
#include "navdb/t_nav_twr_int.h"

POINT T_NAV_TWR_ptBoat() {
  S32 x = 0, y = 0;
  if (!H_KEY_bRead(KEY_ILON, &x) || !H_KEY_bRead(KEY_ILAT, &y)) x = y = 0;
  return POINT{x, y};
}

BOOLEAN T_NAV_TWR_bDistanceNM(const POINT& from, const POINT& to, double* pdNM, double* pdCourse) {
  POSITION a{}, b{};
  if (nv_MeterToDegr(&from, &a) != NV_OK || nv_MeterToDegr(&to, &b) != NV_OK) return FALSE;
  double dCourse = 0.0, dNM = 0.0;
  (void)nv_RouteAngle(&from, &to, &dCourse);
  if (NV_bIsError(nv_CalcDistance(&a, &b, dCourse, &dNM))) return FALSE;
  if (pdNM != nullptr) *pdNM = dNM;
  if (pdCourse != nullptr) *pdCourse = dCourse;
  return TRUE;
}

S64 T_NAV_TWR_s64WrapDx(S32 ax, S32 bx) {
  S64 dx = static_cast<S64>(bx) - ax;
  if (dx > NAV_MERCATOR_HALF) dx -= NAV_MERCATOR_CIRCUMFERENCE;
  else if (dx < -NAV_MERCATOR_HALF) dx += NAV_MERCATOR_CIRCUMFERENCE;
  return dx;
}
