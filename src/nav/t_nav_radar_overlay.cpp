// The radar overlay; see the header. Unlike the chart, the radar shows every
// waypoint the tables hold (no hidden flag or group test), no saved routes,
// and the Holdfast point only with the Wakelines.
#include "nav/t_nav_radar_overlay.h"

#include "chartlib/nv_calc.h"
#include "chartlib/nv_conv.h"
#include "chartlib/nv_distn.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_overlay_int.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_track.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "runtime/l_mutex.h"
#include "ui/u_convert.h"

using namespace nav_ovl;

namespace {

// Every waypoint but the Holdfast point, with the chart's duplicate rule.
void vRenderWaypoints(NAV_VIEW_INFO* pNVI, const S32* pDeclutter, U32 u32Holdfast) {
  bool bCheckForDuplicates = true;
  S32 nId = NAV_NO_ID;
  WAYPOINT* p = nullptr;
  while (T_NAV_bScanWaypoints(&nId, &p, FALSE)) {
    if (p == nullptr || !T_NAV_TWR_bIsWaypointStatus(p->u8Status)) continue;
    const U16 id = static_cast<U16>(nId);
    if (id == u32Holdfast) continue;
    if (bCheckForDuplicates && nav_ovl::bTwinHiddenByItsGroups(id)) bCheckForDuplicates = false;
    T_NAV_vRenderWaypoint(nId, p, pNVI, pDeclutter[id], TRUE, bCheckForDuplicates ? TRUE : FALSE);
  }
}

}  // namespace

void T_NAV_vDrawRadarOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  T_NAV_vRenderWaypointTarget(pNVI, TRUE);
  T_NAV_vRenderWaypointGrid(pNVI, TRUE);
  T_NAV_vRenderAlarmLimits(pNVI, TRUE);
  T_NAV_vRenderRoute(T_NAV_pGetCurrentRoute(), pNVI, TRUE);
  T_NAV_vRenderTrack(T_NAV_pGetCurrentTrackPtr(), pNVI, TRUE, H_KEY_tGet(KEY_SNCP, TRACK_STYLE_WIDE_LINE),
                     H_KEY_tGet(KEY_SNCC, 7), TRUE);
  const S32* pDeclutter = T_NAV_TWR_pGetDeclutterWaypointTable(bLeftPane);
  const U32 u32Holdfast = H_KEY_tGet(KEY_KVQH, NAV_NO_ID);
  vRenderWaypoints(pNVI, pDeclutter, u32Holdfast);
  if (bTrue(KEY_SIUF)) {
    T_NAV_vRenderWakelineStep(pNVI, TRUE);
    const U16 u16Holdfast = T_NAV_TWR_u16IdFromU32(u32Holdfast);
    const WAYPOINT* pHoldfast = T_NAV_TWR_bIsWaypointId(u16Holdfast) ? T_NAV_pGetWaypoint(u16Holdfast) : nullptr;
    if (pHoldfast != nullptr) {
      T_NAV_vRenderWaypoint(static_cast<S32>(u32Holdfast), pHoldfast, pNVI, pDeclutter[u32Holdfast], TRUE, FALSE);
    }
  }
  if (bRenderCursorWaypoint) {
    T_NAV_vRenderCurosrWakeline(pNVI, TRUE);
    T_NAV_vRenderCursorWaypoint(pNVI, TRUE);
  }
}

float T_NAV_fRadarDistanceBetweenPoints(const POINT* pptA, const POINT* pptB) {
  if (pptA == nullptr || pptB == nullptr) return 0.0f;
  double dAngle = 0.0;
  (void)nv_RouteAngle(pptA, pptB, &dAngle);
  POSITION a{}, b{};
  (void)nv_MeterToDegr(pptA, &a);
  (void)nv_MeterToDegr(pptB, &b);
  double dNm = 0.0;
  (void)nv_CalcDistance(&a, &b, dAngle, &dNm);
  return static_cast<float>(dConvertToInternal(dNm, D_DISTANCE, U_NAUT_MILES));
}
