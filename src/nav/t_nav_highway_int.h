// What the highway overlay's modules share: the projection in use (the
// pane's own, one scaled for precision, or the boat's at chart scale 18),
// the four in-view tests, the projection and the clip of the highway view or
// of the 3-D renderer, and the perspective pen that joins points by the
// polyline rules. Internal to the highway overlay.
#pragma once

#include "chart/t_chart_highway.h"
#include "chart/t_chart_3d.h"
#include "nav/t_nav_highway.h"
#include "nav/t_nav_overlay_int.h"

namespace nav_hwy {

using namespace nav_ovl;

// The thick and the thin pen of every item.
inline void vThick(NAV_VIEW_INFO* pNVI) {
  (void)gr_SetDrawingTool(&pNVI->GrContext, BRUSH);
  (void)gr_SetPixelSize(&pNVI->GrContext, 2);
}

// A projection: the eye offset E and the scale it uses, and the 3-D view
// its tests go to in the 3-D variant (the pane's, or a pushed copy).
struct VIEW {
  NAV_VIEW_INFO* pNVI;
  const NAV_VIEW_INFO* p3D;
  S32 E;
  S32 nPixelsPerMMM;
  bool b3D;
};
[[nodiscard]] inline VIEW sView(NAV_VIEW_INFO* pNVI) {
  return VIEW{pNVI, pNVI, pNVI->nEyeOffsetMM, pNVI->nPixelsPerMMM, pNVI->bRoduvadeRender != FALSE};
}

// The four tests of an offset: right, left and near edge, and the distance
// of 4E from the centre.
struct TESTS {
  bool bRight;
  bool bLeft;
  bool bNear;
  bool bDistance;
  [[nodiscard]] bool bIn() const { return bRight && bLeft && bNear && bDistance; }
};
[[nodiscard]] inline S32 s32Far(S32 E) { return static_cast<S32>(std::min<S64>(S64{4} * E, 0x7FFFFFFF)); }
[[nodiscard]] inline TESTS sTests(const VIEW& v, POINT off) {
  if (v.b3D) {
    return TESTS{T_CHART_3D_bIn3DView(&off, CHART_3D_CLIP_RIGHT, v.p3D) != FALSE,
                 T_CHART_3D_bIn3DView(&off, CHART_3D_CLIP_LEFT, v.p3D) != FALSE,
                 T_CHART_3D_bIn3DView(&off, CHART_3D_CLIP_NEAR, v.p3D) != FALSE,
                 T_CHART_3D_bIn3DView(&off, 0, v.p3D) != FALSE};
  }
  if (v.E <= 0) return TESTS{false, false, false, false};
  const POINT r = u_nav_detail::ptRotate(&v.pNVI->RotContext, off);
  const S64 E = v.E, x2 = S64{2} * r.x, y2 = S64{2} * r.y;
  return TESTS{x2 - r.y <= E, x2 + r.y >= -E, y2 >= -E, U_NAV_bDistanceLessThanOrEqual(off, s32Far(v.E)) != FALSE};
}
// All four at once.
[[nodiscard]] inline bool bInView(const VIEW& v, POINT off) {
  if (v.b3D) return T_CHART_3D_bIn3DView(&off, CHART_3D_CLIP_ALL, v.p3D) != FALSE;
  if (v.E <= 0) return false;
  const POINT r = u_nav_detail::ptRotate(&v.pNVI->RotContext, off);
  const S64 E = v.E, x2 = S64{2} * r.x, y2 = S64{2} * r.y;
  return x2 - r.y <= E && x2 + r.y >= -E && y2 >= -E && U_NAV_bDistanceLessThanOrEqual(off, s32Far(v.E));
}
// The pixel of an offset in view at nAltitude above the water.
[[nodiscard]] inline POINT ptProject(const VIEW& v, POINT off, S32 nAltitude = 0) {
  if (v.b3D) {
    T_CHART_3D_vProjectPoint(&off, nAltitude, &v.p3D->ptOffsetCenterMM, &v.p3D->ptDataOrigin, nullptr);
  } else {
    U_NAV_vConvertMMToHighwayViewPixel(&off, nAltitude, &v.pNVI->RotContext, &v.pNVI->CenterOffset, v.nPixelsPerMMM,
                                       v.E);
  }
  return off;
}
// The visible part of a segment of offsets; FALSE (ends untouched) when none.
[[nodiscard]] inline bool bClip(const VIEW& v, POINT* p0, POINT* p1) {
  if (v.b3D) return T_CHART_3D_bClipLineTo3DView(p0, p1, &v.pNVI->RotContext, v.p3D) != FALSE;
  return v.E > 0 && U_NAV_bClipLineToHighwayView(p0, p1, &v.pNVI->RotContext, v.E) != FALSE;
}

// Joins offsets by the perspective polyline rules: a segment with both ends
// in view is drawn as it is; one whose ends lie beyond the same edge (or
// both beyond the far distance between the side edges) is dropped unless it
// leaves the view; any other is clipped to the view first.
class PATH {
 public:
  explicit PATH(const VIEW& v) : m_v(v) {}
  // A point that starts a line (the first, or one after a gap).
  void vMove(POINT off, S32 nAltitude = 0);
  // A point joined to the one before (a move when there is none).
  void vLine(POINT off, S32 nAltitude = 0);
  // The last point given was in view.
  [[nodiscard]] bool bLastInView() const { return m_bHave && m_t.bIn(); }

 private:
  VIEW m_v;
  bool m_bHave = false;
  POINT m_prev{};
  S32 m_nPrevAltitude = 0;
  TESTS m_t{};
};

// The offset of ptMM from the view centre in a space whose offsets are
// 2^nShift times larger.
[[nodiscard]] inline POINT ptShifted(const NAV_VIEW_INFO* pNVI, POINT ptMM, S32 nShift) {
  const POINT off = ptOffset(pNVI, ptMM);
  return POINT{s32Saturate(S64{off.x} << nShift), s32Saturate(S64{off.y} << nShift)};
}
// Offsets, eye offset and scale in the space of precision shift s (the view
// of an item whose offsets are 2^s times larger).
[[nodiscard]] inline VIEW sShiftedView(const VIEW& v, S32 s) {
  VIEW w = v;
  w.E = s32Saturate(S64{v.E} << s);
  w.nPixelsPerMMM = v.nPixelsPerMMM >> s;
  return w;
}
// An arc about a centre (offsets) from nStart to nEnd degrees in 5-degree
// steps, each point tested and projected on its own: points in view in a
// row are joined, one out of view breaks the line.
void vCircle(const VIEW& v, POINT ptCentre, S64 nRadius, S32 nStart, S32 nEnd);
// A segment of offsets clipped to the view and drawn when any of it shows.
void vSegment(const VIEW& v, POINT a, POINT b);

// Saved track n in its style, from the track cache. The caller holds RES_NAV_DATA.
void vRenderSavedTrack(U16 n, NAV_VIEW_INFO* pNVI);

// The 3-D variant's working view for an item with its own eye offset:
// pushed on construction, popped on destruction, the highway view untouched.
class VIEW_3D_SCOPE {
 public:
  VIEW_3D_SCOPE(VIEW* pView, S32 nEyeOffsetMM);
  ~VIEW_3D_SCOPE();
  VIEW_3D_SCOPE(const VIEW_3D_SCOPE&) = delete;
  VIEW_3D_SCOPE& operator=(const VIEW_3D_SCOPE&) = delete;

 private:
  bool m_bPushed = false;
};

}  // namespace nav_hwy
