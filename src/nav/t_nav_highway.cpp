// The highway overlay's composition and its shared drawing: the order of
// the items under RES_NAV_DATA (the Wakeline step takes it once more), the
// AIS walk under
// RES_AIS_DATA inside it, the boat after the lock; the perspective pen, the
// arcs and segments of the items, and the 3-D variant's pushed views.
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "instruments/ais/t_nmea_ais.h"
#include "nav/t_nav_ais_view.h"
#include "nav/t_nav_highway_int.h"
#include "nav/t_nav_track.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_track.h"
#include "runtime/l_mutex.h"

using namespace nav_hwy;

namespace nav_hwy {

void PATH::vMove(POINT off, S32 nAltitude) {
  m_bHave = true;
  m_prev = off;
  m_nPrevAltitude = nAltitude;
  m_t = sTests(m_v, off);
  if (m_t.bIn()) vMoveTo(m_v.pNVI, ptProject(m_v, off, nAltitude));
}

void PATH::vLine(POINT off, S32 nAltitude) {
  if (!m_bHave) {
    vMove(off, nAltitude);
    return;
  }
  const TESTS p = m_t, t = sTests(m_v, off);
  const POINT prev = m_prev;
  const S32 nPrevAltitude = m_nPrevAltitude;
  m_prev = off;
  m_nPrevAltitude = nAltitude;
  m_t = t;
  if (p.bIn() && t.bIn()) {
    vLineTo(m_v.pNVI, ptProject(m_v, off, nAltitude));
    return;
  }
  // A segment that leaves the view is always clipped.
  if (!p.bIn()) {
    const bool bSameSide = (!p.bRight && !t.bRight) || (!p.bLeft && !t.bLeft) || (!p.bNear && !t.bNear);
    const bool bBothFar = p.bRight && t.bRight && p.bLeft && t.bLeft && !p.bDistance && !t.bDistance;
    if (bSameSide || bBothFar) return;
  }
  POINT c = off, q = prev;
  if (bClip(m_v, &c, &q)) {
    vMoveTo(m_v.pNVI, ptProject(m_v, q, nPrevAltitude));
    vLineTo(m_v.pNVI, ptProject(m_v, c, nAltitude));
  } else if (t.bIn()) {
    vMoveTo(m_v.pNVI, ptProject(m_v, off, nAltitude));
  }
}

void vCircle(const VIEW& v, POINT ptCentre, S64 nRadius, S32 nStart, S32 nEnd) {
  bool bPrevious = false;
  for (S32 a = nStart; a <= nEnd; a += 5) {
    const POINT p{s32Saturate(ptCentre.x + ((nRadius * U_NAV_nIntSin(a)) >> 16)),
                  s32Saturate(ptCentre.y + ((nRadius * U_NAV_nIntCos(a)) >> 16))};
    if (!bInView(v, p)) {
      bPrevious = false;
      continue;
    }
    const POINT px = ptProject(v, p);
    if (bPrevious) {
      vLineTo(v.pNVI, px);
    } else {
      vMoveTo(v.pNVI, px);
    }
    bPrevious = true;
  }
}

void vSegment(const VIEW& v, POINT a, POINT b) {
  if (!bClip(v, &a, &b)) return;
  vMoveTo(v.pNVI, ptProject(v, a));
  vLineTo(v.pNVI, ptProject(v, b));
}

VIEW_3D_SCOPE::VIEW_3D_SCOPE(VIEW* pView, S32 nEyeOffsetMM) {
  if (!pView->b3D) return;
  NAV_VIEW_INFO* p = T_CHART_3D_pPush3DView();
  p->nEyeOffsetMM = nEyeOffsetMM;
  T_CHART_3D_vUpdate3DView(p);
  pView->p3D = p;
  m_bPushed = true;
}

VIEW_3D_SCOPE::~VIEW_3D_SCOPE() {
  if (m_bPushed) (void)T_CHART_3D_pPop3DView();
}

}  // namespace nav_hwy

namespace {

void vSavedTracks(NAV_VIEW_INFO* pNVI) {
  const S32 nClip = pNVI->bRoduvadeRender ? pNVI->nHorizonMM : s32Far(pNVI->nEyeOffsetMM);
  S32 n = -1;
  TRACK_HEADER* pHeader = nullptr;
  while (T_NAV_bScanVisibleTracks(&pNVI->ptCenterMM, nClip, &n, &pHeader)) vRenderSavedTrack(static_cast<U16>(n), pNVI);
}

void vAisTargets(NAV_VIEW_INFO* pNVI) {
  const L_MUTEX_GUARD lock(RES_AIS_DATA);
  ais_DeviceInfo* pTarget = nullptr;
  for (S32 i = 0; T_NMEA_bScanAisPoints(i, &pTarget); ++i) T_NAV_vRenderPerspectiveAis(pTarget, pNVI);
}

}  // namespace

void T_NAV_vTransformPoint(const NAV_VIEW_INFO* pNVI, const POINT* pptPosition, POINT* pptOffset) {
  *pptOffset = ptOffset(pNVI, *pptPosition);
}

void T_NAV_vRenderPerspectivePolyLineMM(const POINT* pptBuffer, S32 nPointCount, NAV_VIEW_INFO* pNVI) {
  if (pptBuffer == nullptr || nPointCount < 2) return;
  PATH path(sView(pNVI));
  path.vMove(pptBuffer[0]);
  vThick(pNVI);
  for (S32 i = 1; i < nPointCount; ++i) path.vLine(pptBuffer[i]);
  vRestorePen(pNVI);
}

void T_NAV_vDrawHighwayOverlay(NAV_VIEW_INFO* pNVI) {
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    T_NAV_vRenderPerspectiveWaypointTarget(pNVI);
    T_NAV_vRenderPerspectiveWaypointGrid(pNVI);
    T_NAV_vRenderPerspectiveAlarmLimits(pNVI);
    T_NAV_vRenderPerspectiveRoute(pNVI);
    vSavedTracks(pNVI);
    T_NAV_vRenderPerspectiveTrack(T_NAV_pGetCurrentTrackPtr(), pNVI, TRUE, H_KEY_tGet(KEY_SNCP, TRACK_STYLE_WIDE_LINE),
                                  H_KEY_tGet(KEY_SNCC, 0));
    T_NAV_vRenderPerspectiveWaypoint(pNVI);
    if (bTrue(KEY_SAIS)) vAisTargets(pNVI);
    T_NAV_PIVORA_vRenderNavWakelinePerspective(pNVI);
  }
  T_NAV_vRenderPerspectiveBoat(pNVI);
}
