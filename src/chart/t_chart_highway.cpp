// The highway view of the view task. A frame is the saved frame plus the
// navigation overlay while scale, centre and heading stay exactly the same;
// any change renders the chart again: the map two scale levels finer than
// the pane, its land areas clipped to the ground in front of the eye and
// filled in perspective through an area fill of this view's own, then the
// grid, the shore lines and navigation aids, and the sky over the horizon
// curve. The chart library admits one task at a time: the view task enters
// it only when no render of the chart task is inside it (or at the render's
// next checkpoint); when it stays busy the frame shows the grid alone and is
// not kept, so the next frame tries again.
#include "chart/t_chart_highway.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "chart/t_chart_3d.h"
#include "chart/t_chart_pane.h"
#include "chart/t_chart_render.h"
#include "chart/t_chart_task.h"
#include "chart/t_chart_view.h"
#include "chart/u_chart_3d_limits.h"
#include "chart/u_chart_3d_view.h"
#include "chart/u_chart_cache.h"
#include "chart/u_poly.h"
#include "chartlib/ch2_featu.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_vector.h"
#include "chartlib/gf_bitmap.h"
#include "chartlib/gf_line.h"
#include "chartlib/gl_polyf.h"
#include "chartlib/nv_conv.h"
#include "chartlib/pl_light.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_highway.h"
#include "nav/t_nav_view.h"
#include "nav/u_datum.h"
#include "nav/u_nav.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_testreset.h"
#include "ui/g_box.h"
#include "ui/t_view.h"

namespace {

constexpr U32 GROUND_ENTRY = 96;
constexpr U32 SKY_ENTRY = 97;
constexpr U32 BACKGROUND_ENTRY = 100;
constexpr U32 CUSTOM_ENTRY = 179;
constexpr S32 READOUT_COLUMN = 160;
constexpr S32 CENTER_X_BIRDS_EYE = 513;
constexpr S32 CENTER_X_BIRDS_EYE_NAVIGATING = 626;
constexpr U32 PUBLISH_PRIORITY = 2;
constexpr S32 MAP_WIDTH = 2048;
constexpr S32 MAP_HEIGHT = 1536;
constexpr S32 OVERZOOM_LEVELS = 8;
constexpr S32 FINER_LEVELS = 2;
constexpr S32 FIRST_CHART_SCALE = 8;
constexpr S32 FRAME_W = 800;
constexpr S32 FRAME_H = 480;
constexpr S32 LAST_ROW = 479;
// How long the view task waits for a running render's next checkpoint.
constexpr U32 LIBRARY_WAIT_MS = 100;
// Above this scale the area coordinates go in sixteenths of a metre.
constexpr S32 FINE_PIXELS_PER_MMM = 0x40000;
constexpr S32 FINE = 16;

constexpr std::array<SINT, 3> LAND_LAYERS = {62, 60, 58};
constexpr std::array<SINT, 3> LINE_LAYERS = {61, 60, 58};
constexpr SINT SHALLOW_LAND_LAYER = 58;
constexpr SINT NAVAIDS_LAYER = 88;
constexpr SINT LAND_COLOUR = 26;
constexpr SINT SHALLOW_LAND_COLOUR = 25;
constexpr SINT LINE_COLOUR = 27;

// The horizon curve: half-widths of the sky's lower edge row by row.
constexpr std::array<S32, 10> SKY_STEPS_BIRDS_EYE = {328, 308, 288, 269, 245, 218, 188, 154, 117, 36};
constexpr S32 SKY_ROW_BIRDS_EYE = 375;
constexpr std::array<S32, 25> SKY_STEPS_RODUVADE = {315, 312, 307, 298, 290, 281, 278, 273, 265, 256, 248, 240, 232,
                                                    215, 207, 199, 191, 176, 168, 152, 137, 121, 106, 83,  45};
constexpr S32 SKY_ROW_RODUVADE = 360;

// Colours of the 3-D view's items by palette: blue and black backgrounds,
// and white.
constexpr std::array<COLOR, 8> CUSTOM_PALETTE_DARK = {0xDEBA, 0xDEBA, 0xDEBA, 0xFFFF, 0xFFF5, 0xFFAB, 0x0000, 0xFFFF};
constexpr std::array<COLOR, 8> CUSTOM_PALETTE_WHITE = {0x0000, 0x0000, 0x0000, 0xE000, 0xC5F7, 0xFFAB, 0xFFFF, 0x0000};
constexpr U32 PALETTE_BLUE = 2, PALETTE_BLACK = 3;

// The view's state (view task only): the view info of the saved frame, the
// centre column it was drawn for, whether it holds a whole frame.
NAV_VIEW_INFO s_NVI;
S32 s_nCenterOffsetX = -1;
bool s_bSaved = false;
std::atomic<U32> s_u32Rendered{0};
std::atomic<U32> s_u32Reused{0};
std::atomic<U32> s_u32LibraryBusy{0};

// The view's own map context and area fill over the whole frame.
MAPCONTEXT2 s_MapContext;
GL_POLYFILL s_PolyFill_BirdsEye;
S32 s_VSMem_BirdsEye[GL_nPolyFillWords(FRAME_W, FRAME_H)];
static_assert(sizeof s_VSMem_BirdsEye / sizeof(S32) == 12000);

void vTestReset() { T_CHART_vResetHighwayView(); }
TEST_RESET(TEST_RESET_UI, vTestReset);

bool bReadU(FOURCHARID id, U32* pu) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(id, pu, &bValid) && bValid;
}

// SCSN: navigation aids on the perspective views.
bool bNavaidsOn() {
  U32 u = 0;
  return bReadU(KEY_SCSN, &u) && u != 0;
}

S64 s64WrapX(S64 x) {
  while (x > NV_MAX_X) x -= NV_WORLD_X;
  while (x < -NV_MAX_X) x += NV_WORLD_X;
  return x;
}

// View pixels of the map context to metres relative to a centre, as one
// affine step per axis (the library's own conversion rounds to whole
// metres, too coarse at the close scales).
struct PIXEL_TO_MM {
  double dX0, dKx, dY0, dKy;
  [[nodiscard]] POINT ptAt(SINT x, SINT y, double dUnit) const {
    return POINT{static_cast<S32>(std::lround((dX0 + dKx * x) * dUnit)),
                 static_cast<S32>(std::lround((dY0 + dKy * y) * dUnit))};
  }
};
PIXEL_TO_MM sPixelToMM(const MAPCONTEXT2& m, POINT ptCenterMM) {
  const MAPHEADER2& h = m.sMapHeader;
  S64 W = S64{h.slRightInMercatorMeters} - h.slLeftInMercatorMeters;
  if (W < 0) W += NV_WORLD_X;
  const S64 H = S64{h.slTopInMercatorMeters} - h.slBottomInMercatorMeters;
  const double dStep = std::ldexp(1.0, m.sMapZoom.iScaling);
  const double dMx = h.slResolutionX != 0 ? static_cast<double>(W) / h.slResolutionX : 0.0;
  const double dMy = h.slResolutionY != 0 ? static_cast<double>(H) / h.slResolutionY : 0.0;
  const POINT org = m.sMapView.sPointScreenOrg;
  PIXEL_TO_MM t{};
  t.dX0 = static_cast<double>(
              s64WrapX(S64{h.slLeftInMercatorMeters} + std::llround(org.x * dMx) - ptCenterMM.x)) +
          (org.x * dMx - std::llround(org.x * dMx));
  t.dKx = dStep * dMx;
  t.dY0 = static_cast<double>(h.slBottomInMercatorMeters) + org.y * dMy - ptCenterMM.y;
  t.dKy = dStep * dMy;
  return t;
}

// The four tests of the visible ground on a point of the rotated frame.
enum : U32 { FAIL_RIGHT = 1, FAIL_LEFT = 2, FAIL_BACK = 4, FAIL_HORIZON = 8 };
U32 u32GroundFails(POINT r, S32 E) {
  const S64 X = r.x, Y = r.y, e = E;
  U32 u = 0;
  if (2 * X - Y > e) u |= FAIL_RIGHT;
  if (2 * X + Y < -e) u |= FAIL_LEFT;
  if (2 * Y < -e) u |= FAIL_BACK;
  if (!U_NAV_bDistanceLessThanOrEqual(r, 4 * E)) u |= FAIL_HORIZON;
  return u;
}

// Visible: the wedge of the highway view, or the 3-D view's frustum.
bool bVisible(const NAV_VIEW_INFO& nvi, POINT ptOffset) {
  if (nvi.bRoduvadeRender) return T_CHART_3D_bIn3DView(&ptOffset, 0x7F, &nvi) != FALSE;
  POINT r = ptOffset;
  U_NAV_vRotatePoint(&r, &nvi.RotContext);
  return u32GroundFails(r, nvi.nEyeOffsetMM) == 0;
}

POINT ptProject(const NAV_VIEW_INFO& nvi, POINT ptOffset) {
  if (nvi.bRoduvadeRender) {
    T_CHART_3D_vProjectPoint(&ptOffset, 0, &nvi.ptOffsetCenterMM, &nvi.ptDataOrigin, nullptr);
  } else {
    U_NAV_vConvertMMToHighwayViewPixel(&ptOffset, 0, &nvi.RotContext, &nvi.CenterOffset, nvi.nPixelsPerMMM,
                                       nvi.nEyeOffsetMM);
  }
  return ptOffset;
}

bool bClip(const NAV_VIEW_INFO& nvi, POINT* p0, POINT* p1) {
  if (nvi.bRoduvadeRender) return T_CHART_3D_bClipLineTo3DView(p0, p1, &nvi.RotContext, &nvi) != FALSE;
  return U_NAV_bClipLineToHighwayView(p0, p1, &nvi.RotContext, nvi.nEyeOffsetMM) != FALSE;
}

void vLine(NAV_VIEW_INFO& nvi, POINT a, POINT b) {
  const POINT pa = ptProject(nvi, a), pb = ptProject(nvi, b);
  (void)gr_SetAbsPenPos(&nvi.GrContext, pa.x, pa.y);
  (void)gr_DrawAbsLine(&nvi.GrContext, pb.x, pb.y);
}

// The feature filter: the view box alone while the map is shown finer than
// its own resolution, with the zoom ranges otherwise.
SINT nFilter(const MAPCONTEXT2& m) {
  return m.sMapZoom.iScaling < m.sMapHeader.sEnvLim.iMaxOvz ? CH2_FILTER_VIEW : CH2_FILTER_VIEW | CH2_FILTER_ZOOM;
}

// Whether a vector call ended the feature's last ring.
bool bRecordDone(ERRORCODE e, const LAYERCONTEXT2& layer) {
  return e == NV_OK ? layer.usCurrentState == LAYERSTATE_ENDOF_RECORD2
                    : (e != CH2_WARN_BUFFER_FULL && e != CH2_WARN_MORE_BLOCKS);
}

// ---- land ----
constexpr SINT RUN_CAPACITY = 4 * CH2_VECTOR_VALUES + 16;  // vertices of one clipped run

struct LAND_CALL {
  MAPCONTEXT2* pMap;
  NAV_VIEW_INFO* pNVI;
  ERRORCODE e;
};

// One run of an area's outline into the fill: clipped to the square of 5E
// about the centre, turned, clipped to the box in front of the eye,
// projected.
void vAddRun(const NAV_VIEW_INFO& nvi, const PIXEL_TO_MM& t, double dUnit, S32 E, S32 P, const MAPDATA2& v) {
  static SINT s_anIn[2 * RUN_CAPACITY];
  static SINT s_anOut[2 * RUN_CAPACITY];
  const SINT n = v.iCount / 2;
  if (n < 2) return;
  for (SINT i = 0; i < n; ++i) {
    const POINT p = t.ptAt(v.iBuf[2 * i], v.iBuf[2 * i + 1], dUnit);
    s_anIn[2 * i] = p.x;
    s_anIn[2 * i + 1] = p.y;
  }
  const S64 L = S64{5} * E;
  if (L > 0x3FFFFFFF) return;
  SINT m = U_POLY_nClip(static_cast<SINT>(-L), static_cast<SINT>(L), static_cast<SINT>(L), static_cast<SINT>(-L),
                        s_anIn, n, s_anOut, RUN_CAPACITY);
  if (m < 2) return;
  for (SINT i = 0; i < m; ++i) {
    POINT p{s_anOut[2 * i], s_anOut[2 * i + 1]};
    U_NAV_vRotatePoint(&p, &nvi.RotContext);
    s_anOut[2 * i] = p.x;
    s_anOut[2 * i + 1] = p.y;
  }
  m = U_POLY_nClip(-2 * E, 2 * E, 5 * E, -E / 2, s_anOut, m, s_anIn, RUN_CAPACITY);
  if (m < 2) return;
  for (SINT i = 0; i < m; ++i) {
    POINT p{s_anIn[2 * i], s_anIn[2 * i + 1]};
    U_NAV_vConvertMMToHighwayViewPixel(&p, 0, nullptr, &nvi.CenterOffset, P, E);
    s_anIn[2 * i] = p.x;
    s_anIn[2 * i + 1] = p.y;
  }
  (void)U_POLY_eClipSegment(&s_PolyFill_BirdsEye, s_anIn, m);
}

// Walks every feature of the layers switched on; `fn(layer, ucCode, nType,
// feat)` returns false to end the walk early. Returns the library error that
// ended the walk, else NV_OK.
template <typename FN>
ERRORCODE eEachFeature(MAPCONTEXT2* pMap, SINT nFlags, FN&& fn) {
  LAYERCONTEXT2 layer{};
  for (SINT first = 1;; first = 0) {
    ERRORCODE e = ch2_GetLayer(pMap, &layer, first);
    if (e != NV_OK) return NV_bIsError(e) ? e : NV_OK;
    const UCHAR ucCode = layer.sLayerInformation.ucLayerCode;
    if (!ch2_IsLayerOn(pMap, ucCode)) continue;
    const SINT nType = ch2_GetLayerTypeFromLayerCode(ucCode);
    FEATURECONTEXT2 feat{};
    for (;;) {
      e = ch2_GetFeature(pMap, &layer, &feat, nFlags);
      if (e != NV_OK) {
        if (NV_bIsError(e)) return e;
        break;
      }
      if (!fn(layer, ucCode, nType, feat)) return NV_OK;
    }
  }
}

// A point feature's place from the view centre, across the date line.
POINT ptFeatureOffset(const NAV_VIEW_INFO& nvi, const FEATURECONTEXT2& feat) {
  const S64 dx = s64WrapX(S64{feat.sFeatureRecordInfo.lLongitudeCoordinates} - nvi.ptOffsetCenterMM.x);
  return POINT{static_cast<S32>(dx),
               static_cast<S32>(S64{feat.sFeatureRecordInfo.lLatitudeCoordinates} - nvi.ptOffsetCenterMM.y)};
}

// A point feature as one pixel, when visible.
void vPointFeature(NAV_VIEW_INFO& nvi, POINT off) {
  if (!bVisible(nvi, off)) return;
  const POINT px = ptProject(nvi, off);
  (void)gr_SetAbsPenPos(&nvi.GrContext, px.x, px.y);
  (void)gr_DrawAbsLine(&nvi.GrContext, px.x, px.y);
}

// Reads every vector record of a feature, handing each to `fn(vec, v)`.
// Returns the library error that stopped the read, else NV_OK.
template <typename FN>
ERRORCODE eEachVector(MAPCONTEXT2* pMap, LAYERCONTEXT2& layer, FEATURECONTEXT2& feat, FN&& fn) {
  VECTORCONTEXT2 vec{};
  for (;;) {
    MAPDATA2 v{};
    const ERRORCODE e = ch2_GetVector(pMap, &layer, &feat, &vec, &v);
    if (NV_bIsError(e)) return e;
    fn(vec, v);
    if (bRecordDone(e, layer)) return NV_OK;
  }
}

void vLandBody(void* pv) {
  LAND_CALL& c = *static_cast<LAND_CALL*>(pv);
  MAPCONTEXT2* pMap = c.pMap;
  NAV_VIEW_INFO& nvi = *c.pNVI;
  const SINT nFlags = nFilter(*pMap);
  ERRORCODE e = gr_PolyFillInit(&s_PolyFill_BirdsEye, FRAME_W, FRAME_H,
                                reinterpret_cast<VSCREENPTR>(s_VSMem_BirdsEye));
  if (NV_bIsError(e)) {
    c.e = e;
    return;
  }
  s_PolyFill_BirdsEye.inversefillmask = nullptr;
  for (SINT code : LAND_LAYERS) (void)ch2_SetLayerOn(pMap, code);
  (void)gr_SetColor(&nvi.GrContext, LAND_COLOUR);

  S32 P = nvi.nPixelsPerMMM, E = nvi.nEyeOffsetMM;
  double dUnit = 1.0;
  if (P > FINE_PIXELS_PER_MMM) {
    P /= FINE;
    E *= FINE;
    dUnit = FINE;
  }
  const PIXEL_TO_MM t = sPixelToMM(*pMap, nvi.ptOffsetCenterMM);

  e = eEachFeature(pMap, nFlags, [&](LAYERCONTEXT2& layer, UCHAR ucCode, SINT nType, FEATURECONTEXT2& feat) {
    if (nType == 0) {
      vPointFeature(nvi, ptFeatureOffset(nvi, feat));
      return true;
    }
    if (nType != 2) return true;
    (void)gr_PolyFillStart(&s_PolyFill_BirdsEye, nullptr, 1);
    const ERRORCODE eRead = eEachVector(pMap, layer, feat, [&](const VECTORCONTEXT2&, const MAPDATA2& v) {
      vAddRun(nvi, t, dUnit, E, P, v);
    });
    if (eRead != NV_OK) {
      c.e = eRead;
      return false;
    }
    const auto cancel = []() -> BOOLEAN { return T_VIEW_bViewUpdateCancelled(); };
    if (gr_PolyFillProcess(&s_PolyFill_BirdsEye, cancel) == GL_ERR_CANCELLED) return false;
    const SINT nColour = ucCode == SHALLOW_LAND_LAYER ? SHALLOW_LAND_COLOUR : LAND_COLOUR;
    return gr_PolyFillDraw(&s_PolyFill_BirdsEye, &nvi.GrContext, nColour, cancel) != GL_ERR_CANCELLED;
  });
  if (e != NV_OK) c.e = e;
}

// ---- lines and navigation aids ----
struct LINE_CALL {
  MAPCONTEXT2* pMap;
  NAV_VIEW_INFO* pNVI;
  BOOLEAN bLandLine;
  BOOLEAN bNavaids;
  NAVAID_GROUPDATA* pNavaids;
  LIGHT_GROUPDATA* pLights;
  ERRORCODE e;
};

// A segment of a line feature: drawn whole when both ends are visible,
// else the part inside the visible ground.
void vLineSegment(NAV_VIEW_INFO& nvi, POINT a, U32 uA, POINT b, U32 uB) {
  if (uA == 0 && uB == 0) {
    vLine(nvi, a, b);
    return;
  }
  if (uA != 0 && uB != 0) {
    const U32 uSides = FAIL_RIGHT | FAIL_LEFT | FAIL_BACK;
    if ((uA & uB & uSides) != 0) return;
    if ((uA & (FAIL_RIGHT | FAIL_LEFT)) == 0 && (uB & (FAIL_RIGHT | FAIL_LEFT)) == 0 &&
        (uA & uB & FAIL_HORIZON) != 0)
      return;
  }
  if (bClip(nvi, &a, &b)) vLine(nvi, a, b);
}

U32 u32Fails(const NAV_VIEW_INFO& nvi, POINT off) {
  if (nvi.bRoduvadeRender) return T_CHART_3D_bIn3DView(&off, 0x7F, &nvi) ? 0u : FAIL_HORIZON;
  U_NAV_vRotatePoint(&off, &nvi.RotContext);
  return u32GroundFails(off, nvi.nEyeOffsetMM);
}

void vNavaid(LINE_CALL& c, FEATURECONTEXT2* pFeat, POINT off) {
  NAV_VIEW_INFO& nvi = *c.pNVI;
  const bool bIn = bVisible(nvi, off);
  const POINT px = bIn ? ptProject(nvi, off) : POINT{0, 0};
  PL_ICON_HEAD head{PL_NO_ICON, PL_NO_ICON, 1, 1};
  PL_PIVOT pivot{0, 0};
  // Every member goes through the group records, so a group's icons and
  // lights stay whole even when some members lie outside the view.
  const ERRORCODE e = pl_DrawNavaids(c.pMap, pFeat, bIn ? &nvi.GrContext : nullptr, &head, &pivot, px.x, px.y,
                                     nvi.RotContext.AngleRad, nullptr, PL_TOGGLE_OFF, PL_TOGGLE_US, c.pNavaids,
                                     c.pLights, 0);
  if (NV_bIsError(e) || !bIn || head.table == PL_NO_ICON || head.icon == PL_NO_ICON) return;
  GR_CONTEXT* gc = &nvi.GrContext;
  (void)gr_SetBitmapZoom(gc, head.zx, head.zy);
  (void)gr_SetBitmapDirection(gc, 0);
  (void)gr_SetTranspAttr(gc, 1, 7);
  (void)gr_SetAbsPenPos(gc, px.x - pivot.x, px.y - pivot.y);
  (void)gr_PrintBitmapWithType(gc, head.table, head.icon);
  (void)gr_SetTranspAttr(gc, 0, 15);
}

void vLinesBody(void* pv) {
  LINE_CALL& c = *static_cast<LINE_CALL*>(pv);
  MAPCONTEXT2* pMap = c.pMap;
  NAV_VIEW_INFO& nvi = *c.pNVI;
  for (SINT code : LINE_LAYERS) (void)(c.bLandLine ? ch2_SetLayerOn(pMap, code) : ch2_SetLayerOff(pMap, code));
  (void)(c.bNavaids ? ch2_SetLayerOn(pMap, NAVAIDS_LAYER) : ch2_SetLayerOff(pMap, NAVAIDS_LAYER));
  (void)gr_SetColor(&nvi.GrContext, LINE_COLOUR);
  const PIXEL_TO_MM t = sPixelToMM(*pMap, nvi.ptOffsetCenterMM);

  const ERRORCODE e =
      eEachFeature(pMap, CH2_FILTER_VIEW, [&](LAYERCONTEXT2& layer, UCHAR ucCode, SINT nType, FEATURECONTEXT2& feat) {
        if (nType == 0) {
          const POINT off = ptFeatureOffset(nvi, feat);
          if (ucCode == NAVAIDS_LAYER) {
            vNavaid(c, &feat, off);
            (void)gr_SetColor(&nvi.GrContext, LINE_COLOUR);
          } else {
            vPointFeature(nvi, off);
          }
          return true;
        }
        if (nType != 1) return true;
        const ERRORCODE eRead =
            eEachVector(pMap, layer, feat, [&](const VECTORCONTEXT2& vec, const MAPDATA2& v) {
              if (vec.bIsHiddenLine != FALSE || v.iCount < 2) return;
              POINT prev = t.ptAt(v.iBuf[0], v.iBuf[1], 1.0);
              U32 uPrev = u32Fails(nvi, prev);
              for (SINT i = 2; i + 1 < v.iCount; i += 2) {
                const POINT p = t.ptAt(v.iBuf[i], v.iBuf[i + 1], 1.0);
                const U32 u = u32Fails(nvi, p);
                vLineSegment(nvi, prev, uPrev, p, u);
                prev = p;
                uPrev = u;
              }
            });
        if (eRead != NV_OK) {
          c.e = eRead;
          return false;
        }
        return true;
      });
  if (e != NV_OK) c.e = e;
}

// ---- sky ----
template <size_t N>
void vSky(NAV_VIEW_INFO& nvi, const std::array<S32, N>& aSteps, S32 nRow0) {
  BITMAP* pb = nvi.pBitmap;
  const COLOR c = COLOR_colEntry(SKY_ENTRY);
  const S32 nLeft = pb->s32ClipLeft, nRight = pb->s32ClipRight, cx = nvi.CenterOffset.x;
  for (size_t i = 0; i < N; ++i) {
    const S32 w = aSteps[i], nRow = nRow0 + static_cast<S32>(i);
    if (cx - w >= READOUT_COLUMN && cx - w >= nLeft) {
      const POINT at{nLeft, nRow};
      G_BOX_vDrawFilled(pb, c, &at, static_cast<U32>(cx - w - nLeft + 1), 1);
    }
    const S32 x = std::max(cx + w - 1, nLeft);
    if (x <= nRight) {
      const POINT at{x, nRow};
      G_BOX_vDrawFilled(pb, c, &at, static_cast<U32>(nRight - x + 1), 1);
    }
  }
  const S32 nTop = std::min(LAST_ROW, pb->s32ClipTop);
  const S32 nBox = nRow0 + static_cast<S32>(N);
  if (nTop >= nBox && nRight >= nLeft) {
    const POINT at{nLeft, nBox};
    G_BOX_vDrawFilled(pb, c, &at, static_cast<U32>(nRight - nLeft + 1), static_cast<U32>(nTop - nBox + 1));
  }
}

// ---- the 3-D dataset's tiles ----
constexpr SINT OUTLINE_COLOUR = 31;  // the library colour of entry 179
constexpr size_t OUTLINE_PALETTE_INDEX = 4;

// The tile bounds of the open 3-D dataset, when the map borders are on. The
// table is read under its lock: the 3-D task rewrites it with the dataset.
void vOutline3DTiles(NAV_VIEW_INFO& nvi) {
  U32 u32Borders = 0;
  if (!bReadU(KEY_SCMB, &u32Borders) || u32Borders == 0) return;
  L_MUTEX_GUARD lock(RES_DAMTILES);
  BOX_BOUNDS* pBounds = nullptr;
  S32 nTiles = 0;
  T_CHART_3D_vGetTilesInCurrentDataset(&pBounds, &nTiles);
  if (nTiles <= 0 || pBounds == nullptr) return;
  const U32 u32Palette = H_KEY_tStored(KEY_SPAL, 1);
  const bool bDark = u32Palette == PALETTE_BLUE || u32Palette == PALETTE_BLACK;
  const COLOR c = (bDark ? CUSTOM_PALETTE_DARK : CUSTOM_PALETTE_WHITE)[OUTLINE_PALETTE_INDEX];
  COLOR_vSetColorTableSection(CUSTOM_ENTRY, 1, &c);
  (void)gr_SetColor(&nvi.GrContext, OUTLINE_COLOUR);
  const auto off = [&nvi](S32 x, S32 y) {
    return POINT{static_cast<S32>(s64WrapX(S64{x} - nvi.ptOffsetCenterMM.x)),
                 static_cast<S32>(std::clamp<S64>(S64{y} - nvi.ptOffsetCenterMM.y, -0x3FFFFFFF, 0x3FFFFFFF))};
  };
  for (S32 i = 0; i < nTiles; ++i) {
    const BOX_BOUNDS& b = pBounds[i];
    const POINT apt[5] = {off(b.s32West, b.s32South), off(b.s32East, b.s32South), off(b.s32East, b.s32North),
                          off(b.s32West, b.s32North), off(b.s32West, b.s32South)};
    for (S32 k = 0; k < 4; ++k) vLineSegment(nvi, apt[k], u32Fails(nvi, apt[k]), apt[k + 1], u32Fails(nvi, apt[k + 1]));
  }
}

// ---- the chart under the view ----
// The view two scale levels finer than the pane, chosen into the view's map
// context; FALSE when none serves (or a chart read failed).
bool bChooseView(NAV_VIEW_INFO& nvi, bool bAllLayersOff) {
  struct CHOICE {
    NAV_VIEW_INFO* pNVI;
    ERRORCODE e;
  } choice{&nvi, T_CHART_NO_VIEW};
  T_CHART_vInitializeMapContext(&s_MapContext, MAP_WIDTH, MAP_HEIGHT);
  const BOOLEAN bRead = U_CHART_CACHE_bGuarded(
      [](void* pv) {
        auto* p = static_cast<CHOICE*>(pv);
        p->e = T_CHART_eChooseView(CHART_FILETYPE_NV2, p->pNVI->nChartScale - FINER_LEVELS, &p->pNVI->ptOffsetCenterMM,
                                   &s_MapContext, &p->pNVI->ptCenterRel, OVERZOOM_LEVELS, nullptr, nullptr, TRUE);
      },
      &choice);
  if (!bRead || choice.e != NV_OK) return false;
  if (bAllLayersOff) (void)ch2_SetAllLayersOff(&s_MapContext);
  const MAPHEADER2& h = s_MapContext.sMapHeader;
  return h.slResolutionX != 0 && h.slResolutionY != 0;
}

// Land, grid, then lines and aids, inside the chart library. FALSE when the
// library stayed busy: the grid alone was drawn.
bool bRenderChart(NAV_VIEW_INFO& nvi, bool bExpedited) {
  if (!T_CHART_bChartsAvailable() || nvi.nChartScale < FIRST_CHART_SCALE || bExpedited) {
    T_CHART_vRenderPerspectiveLatLonLines(&nvi);
    return true;
  }
  if (!T_CHART_bEnterLibraryFromRender(LIBRARY_WAIT_MS)) {
    ++s_u32LibraryBusy;
    T_CHART_vRenderPerspectiveLatLonLines(&nvi);
    return false;
  }
  if (bChooseView(nvi, false)) {
    (void)T_CHART_eRenderPerspectiveLand(&s_MapContext, &nvi);
    T_CHART_vRenderPerspectiveLatLonLines(&nvi);
    if (bNavaidsOn()) (void)T_CHART_eRenderPerspectiveLandLineAndNavaids(&s_MapContext, &nvi, TRUE, TRUE);
  } else {
    T_CHART_vRenderPerspectiveLatLonLines(&nvi);
  }
  T_CHART_vLeaveLibrary();
  return true;
}

// The saved frame still shows this view: same centre column, scale, centre
// and heading, nothing invalidated it.
bool bSavedFrameServes(const NAV_VIEW_INFO& nvi) {
  return s_bSaved && s_nCenterOffsetX == nvi.CenterOffset.x && s_NVI.nChartScale == nvi.nChartScale &&
         s_NVI.ptCenterMM.x == nvi.ptCenterMM.x && s_NVI.ptCenterMM.y == nvi.ptCenterMM.y &&
         s_NVI.fHeading == nvi.fHeading;
}

void vFillPane(BITMAP* pPane, U32 u32Entry) {
  const POINT at{pPane->s32ClipLeft, pPane->s32ClipBottom};
  if (pPane->s32ClipRight < pPane->s32ClipLeft || pPane->s32ClipTop < pPane->s32ClipBottom) return;
  G_BOX_vDrawFilled(pPane, COLOR_colEntry(u32Entry), &at,
                    static_cast<U32>(pPane->s32ClipRight - pPane->s32ClipLeft + 1),
                    static_cast<U32>(pPane->s32ClipTop - pPane->s32ClipBottom + 1));
}

}  // namespace

// ---- scale formulas ----

S32 T_CHART_nCalculateHighwayEyeOffsetMM(S32 nChartScale) {
  const S32 n = nChartScale - 6;
  return (n >= 0 && n <= 30) ? (S32{1} << n) : 0;
}

S32 T_CHART_nCalculateHighwayPixelsPerMMM(S32 nChartScale) {
  const S32 n = 32 - nChartScale;
  if (n < 0 || n > 31) return 0;
  const S64 v = S64{11} << n;
  return v <= 0x7FFFFFFF ? static_cast<S32>(v) : 0;
}

void T_CHART_vCalculateHighwayParameters(NAV_VIEW_INFO* pNVI, S32 s32ClipLeft, S32 s32ClipRight, LAYER_ID eView) {
  if (eView == BIRDS_EYE_VIEW_PRIORITY) {
    U32 u32Navigating = 0;
    pNVI->CenterOffset.x = H_KEY_bFetch(KEY_INIP, &u32Navigating) && u32Navigating != 0
                               ? CENTER_X_BIRDS_EYE_NAVIGATING
                               : CENTER_X_BIRDS_EYE;
  } else {
    const S32 c = std::max(s32ClipLeft, READOUT_COLUMN);
    pNVI->CenterOffset.x = c + (s32ClipRight - c) / 2;
  }
  pNVI->CenterOffset.y = T_CHART_HIGHWAY_CENTER_Y;
  pNVI->nEyeOffsetMM = T_CHART_nCalculateHighwayEyeOffsetMM(pNVI->nChartScale);
  pNVI->nPixelsPerMMM = T_CHART_nCalculateHighwayPixelsPerMMM(pNVI->nChartScale);
  pNVI->nHorizonMM = 4 * pNVI->nEyeOffsetMM;
  const auto publish = [](FOURCHARID id, S32 v) {
    (void)H_DATABASE_bUpdateEverythingS32(id, v, PUBLISH_PRIORITY, D_UNKNOWN, nullptr, 0);
  };
  publish(KEY_IBCX.id, pNVI->CenterOffset.x);
  publish(KEY_IBCY.id, pNVI->CenterOffset.y);
  publish(KEY_IBEO.id, pNVI->nEyeOffsetMM);
  publish(KEY_IBPM.id, pNVI->nPixelsPerMMM);
  publish(KEY_IBCR.id, s32ClipRight);
}

void T_CHART_vSetRoduvadeHighwayViewCustomColor(U32 u32ColorIndex) {
  if (u32ColorIndex >= CUSTOM_PALETTE_WHITE.size()) return;
  const U32 u32Palette = H_KEY_tStored(KEY_SPAL, 1);
  const bool bDark = u32Palette == PALETTE_BLUE || u32Palette == PALETTE_BLACK;
  const COLOR c = (bDark ? CUSTOM_PALETTE_DARK : CUSTOM_PALETTE_WHITE)[u32ColorIndex];
  COLOR_vSetColorTableSection(CUSTOM_ENTRY, 1, &c);
}

// ---- perspective rendering ----

ERRORCODE T_CHART_eRenderPerspectiveLand(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI) {
  LAND_CALL call{pMapContext, pNVI, NV_OK};
  // A chart read error ends the pass with what was drawn.
  if (!U_CHART_CACHE_bGuarded(vLandBody, &call)) return NV_OK;
  return call.e;
}

ERRORCODE T_CHART_eRenderPerspectiveLandLineAndNavaids(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI,
                                                       BOOLEAN bLandLine, BOOLEAN bNavaids) {
  LINE_CALL call{pMapContext, pNVI, bLandLine, bNavaids, nullptr, nullptr, NV_OK};
  void* pvWork = nullptr;
  if (bNavaids) {
    // The library's group records of one aid: navaids, then lights.
    pvWork = H_MEMORY_pvMalloc(sizeof(NAVAID_GROUPDATA) + sizeof(LIGHT_GROUPDATA));
    if (pvWork == nullptr) return NV_OK;
    call.pNavaids = static_cast<NAVAID_GROUPDATA*>(pvWork);
    call.pLights = reinterpret_cast<LIGHT_GROUPDATA*>(static_cast<U8*>(pvWork) + sizeof(NAVAID_GROUPDATA));
    pl_ClearNavaidGroupData(call.pNavaids);
    pl_ClearLightGroupData(call.pLights);
  }
  const BOOLEAN bRead = U_CHART_CACHE_bGuarded(vLinesBody, &call);
  if (pvWork != nullptr) H_MEMORY_vFree(pvWork);
  return bRead ? call.e : NV_OK;
}

void T_CHART_vRenderPerspectiveLatLonLines(NAV_VIEW_INFO* pNVI) {
  if (pNVI->bRoduvadeRender) return;
  const double dSpacing = T_CHART_dLatLonLineSpacing(pNVI->nChartScale, FALSE);
  if (dSpacing <= 0.0 || pNVI->nEyeOffsetMM <= 0) return;
  POSITION c{};
  DATUM_PLANE eDatum = DATUM_WGS_84;
  if (!T_CHART_bCenterInDisplayDatum(pNVI, &c, &eDatum)) return;
  const double lat0 = c.lat - std::fmod(c.lat, dSpacing) - 8 * dSpacing;
  const double lon0 = c.lon - std::fmod(c.lon, dSpacing) - 8 * dSpacing;
  for (S32 i = 0; i < 17; ++i) {
    double lon = lon0 + i * dSpacing;
    if (lon > 180.0) lon -= 360.0;
    if (lon < -180.0) lon += 360.0;
    const double lat = lat0 + i * dSpacing;
    POSITION wgs{};
    Datum_2_WGS84(eDatum, lat, lon, &wgs.lat, &wgs.lon);
    POINT m{};
    if (nv_DegrToMeter(&wgs, &m) != NV_OK) continue;
    S32 nMin = 0, nMax = 0;
    const S64 dy = S64{m.y} - pNVI->ptCenterMM.y;
    if (std::llabs(dy) <= 0x3FFFFFFF &&
        T_CHART_bPerspectiveLimitsX(static_cast<S32>(dy), &nMin, &nMax, &pNVI->RotContext, pNVI->nEyeOffsetMM)) {
      (void)gr_SetColor(&pNVI->GrContext, T_CHART_nLatLonLineColour(lat));
      vLine(*pNVI, POINT{nMin, static_cast<S32>(dy)}, POINT{nMax, static_cast<S32>(dy)});
    }
    const S32 dx = static_cast<S32>(s64WrapX(S64{m.x} - pNVI->ptCenterMM.x));
    if (T_CHART_bPerspectiveLimitsY(dx, &nMin, &nMax, &pNVI->RotContext, pNVI->nEyeOffsetMM)) {
      (void)gr_SetColor(&pNVI->GrContext, T_CHART_nLatLonLineColour(lon));
      vLine(*pNVI, POINT{dx, nMin}, POINT{dx, nMax});
    }
  }
}

void T_CHART_vRenderPerspectiveSky(NAV_VIEW_INFO* pNVI) {
  if (pNVI->bRoduvadeRender) {
    vSky(*pNVI, SKY_STEPS_RODUVADE, SKY_ROW_RODUVADE);
  } else {
    vSky(*pNVI, SKY_STEPS_BIRDS_EYE, SKY_ROW_BIRDS_EYE);
  }
}

// ---- the pane ----

void T_CHART_vDrawHighwayView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  CHART_PANE_FRAME f{};
  T_CHART_PANE_vSurface(&f, pBitmap, psWindowSpec);
  BITMAP& bm = f.bm;
  NAV_VIEW_INFO& nvi = f.nvi;
  const LAYER_ID eLayer = psWindowSpec->currentLayer;
  const WINDOW_LOCATION& w = psWindowSpec->drawWindow;
  nvi.bRoduvadeRender = FALSE;

  S32 nScale = 0, nBoatLat = 0, nBoatLon = 0;
  float fBoatHeading = 0.0f;
  if (T_CHART_bHasChartInPopupWindow() || !H_KEY_bRead(KEY_SNBS, &nScale) ||
      !T_CHART_bCheckErrorConditions(&nBoatLat, &nBoatLon, &fBoatHeading)) {
    vFillPane(&bm, BACKGROUND_ENTRY);
    return;
  }
  float fCompass = 0.0f;
  if (H_KEY_bRead(KEY_IHDC, &fCompass)) fBoatHeading = fCompass;
  POINT ptCursor{};
  float fCursorHeading = 0.0f;
  BOOLEAN bActive = FALSE;
  const bool bCursor = T_NAV_bIsMyBirdsEyeCursorView(eLayer, psWindowSpec->activeWindow) &&
                       H_KEY_bRead(KEY_ICAC, &bActive) && bActive && H_KEY_bRead(KEY_ICLT, &ptCursor.y) &&
                       H_KEY_bRead(KEY_ICLN, &ptCursor.x) && H_KEY_bRead(KEY_ICHD, &fCursorHeading);
  T_CHART_PANE_vCentre(&f, POINT{nBoatLon, nBoatLat}, fBoatHeading, nScale, bCursor, ptCursor, fCursorHeading);

  (void)gr_ResetRotationContext(&nvi.RotContext);
  (void)gr_SetRotationAngle(&nvi.RotContext, nvi.fHeading);
  T_NAV_vInitNavViewGraphics(&nvi, &bm);
  (void)gr_SetTranspAttr(&nvi.GrContext, 0, 15);
  nvi.nWindowWidth = w.s32ClipRight + 1 - w.s32ClipLeft;
  nvi.nWindowHeight = bm.pixels_high;
  T_CHART_vCalculateHighwayParameters(&nvi, w.s32ClipLeft, w.s32ClipRight, eLayer);

  if (T_CHART_PANE_bTakeView(eLayer)) s_stateMain.bInvalidateSavedBitmap = TRUE;
  if (s_stateMain.bInvalidateSavedBitmap.exchange(FALSE)) {
    s_stateMain.eSavedBitmapState = SBS_NONE;
    s_bSaved = false;
  }

  if (bSavedFrameServes(nvi)) {
    T_CHART_vCopyBitmap(&bm, T_CHART_PANE_pSavedFrame(), psWindowSpec);
    nvi.ptCenterRel = s_NVI.ptCenterRel;
    ++s_u32Reused;
  } else {
    vFillPane(&bm, GROUND_ENTRY);
    const bool bWhole = bRenderChart(nvi, psWindowSpec->bExpedited != FALSE);
    T_CHART_vRenderPerspectiveSky(&nvi);
    T_CHART_vCopyBitmap(T_CHART_PANE_pSavedFrame(), &bm, psWindowSpec);
    s_NVI = nvi;
    s_nCenterOffsetX = nvi.CenterOffset.x;
    // A frame without its chart is not kept: the next one tries again.
    s_bSaved = bWhole && psWindowSpec->bExpedited == FALSE;
    if (!bWhole) (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
    ++s_u32Rendered;
  }

  T_NAV_vDrawHighwayCompass(&nvi);
  T_NAV_vDrawHighwayOverlay(&nvi);
  vOutline3DTiles(nvi);
}

void T_CHART_vDrawRoduvadeHighwayViewOverlay(NAV_VIEW_INFO* pNVI, LAYER_ID eView) {
  (void)eView;
  T_NAV_vInitNavViewGraphics(pNVI, pNVI->pBitmap);
  (void)gr_SetTranspAttr(&pNVI->GrContext, 0, 15);
  T_CHART_vRenderPerspectiveLatLonLines(pNVI);
  T_CHART_vRenderPerspectiveSky(pNVI);
  T_NAV_vDrawHighwayCompass(pNVI);
  T_NAV_vDrawHighwayOverlay(pNVI);
  if (!bNavaidsOn() || !T_CHART_bChartsAvailable()) return;
  if (!T_CHART_bEnterLibraryFromRender(LIBRARY_WAIT_MS)) return;
  if (bChooseView(*pNVI, true)) (void)T_CHART_eRenderPerspectiveLandLineAndNavaids(&s_MapContext, pNVI, FALSE, TRUE);
  T_CHART_vLeaveLibrary();
}

HIGHWAY_COUNTERS T_CHART_sHighwayCounters() {
  return HIGHWAY_COUNTERS{s_u32Rendered.load(), s_u32Reused.load(), s_u32LibraryBusy.load()};
}

void T_CHART_vResetHighwayView() {
  s_NVI = NAV_VIEW_INFO{};
  s_nCenterOffsetX = -1;
  s_bSaved = false;
  s_u32Rendered = 0;
  s_u32Reused = 0;
  s_u32LibraryBusy = 0;
}
