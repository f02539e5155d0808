// The highway view's compass, target rings, grid and boat: posts every 5
// degrees along the far edge with labels every 15, the three rings around
// the target waypoint (refined to 1-degree steps where they cross the edge
// of the view, so that the arcs end on it), the grid of seven lines each way
// around the grid waypoint, and the boat as a wire model that keeps its
// size at every chart scale. Rings, grid and boat run under the overlay's
// RES_NAV_DATA; the compass reads settings only.
#include <cstdio>

#include "generated/g_language.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "nav/t_nav_highway_int.h"
#include "navdb/t_nav_twr.h"
#include "runtime/language.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/u_convert.h"

using namespace nav_hwy;

namespace {

constexpr U32 ENTRY_COMPASS_LABEL = 32;
constexpr SINT COLOUR_RINGS = 23;
constexpr SINT COLOUR_BOAT = 22;
constexpr SINT COLOUR_BOAT_3D = 31;
constexpr U32 CUSTOM_COLOUR_BOAT_3D = 3;
constexpr S32 BOAT_SCALE = 18;
constexpr S32 POSTS = 17;

// The boat model: x to starboard, y forward, z up, in 8 Mercator metres at
// chart scale 18; M moves the pen, D draws from the entry before.
enum PEN : U8 { M, D };
struct MODEL_POINT {
  S8 x, y, z;
  PEN ePen;
};
constexpr MODEL_POINT s_aBoat[] = {
    {0, 48, 4, M},    {8, 40, 4, D},    {12, 32, 4, D},   {14, 24, 4, D},   {16, 8, 4, D},    {14, -48, 4, D},
    {14, -46, 0, D},  {14, -48, 4, M},  {8, -48, 4, D},   {4, -44, 4, D},   {-4, -44, 4, D},  {-8, -48, 4, D},
    {-14, -48, 4, D}, {-14, -46, 0, D}, {-14, -48, 4, M}, {-16, 8, 4, D},   {-14, 24, 4, D},  {-12, 32, 4, D},
    {-8, 40, 4, D},   {0, 48, 4, D},    {0, 44, 0, D},    {8, 38, 0, D},    {12, 30, 0, D},   {14, 24, 0, D},
    {16, 8, 0, D},    {14, -46, 0, D},  {8, -46, 0, D},   {4, -44, 0, D},   {-4, -44, 0, D},  {-8, -46, 0, D},
    {-14, -46, 0, D}, {-16, 8, 0, D},   {-14, 24, 0, D},  {-12, 30, 0, D},  {-8, 38, 0, D},   {0, 44, 0, D},
    {14, 6, 4, M},    {12, -36, 4, D},  {-12, -36, 4, D}, {-14, 6, 4, D},   {-13, 9, 4, D},   {-12, 11, 4, D},
    {-11, 12, 4, D},  {-10, 13, 4, D},  {-6, 14, 4, D},   {6, 14, 4, D},    {10, 13, 4, D},   {11, 12, 4, D},
    {12, 11, 4, D},   {13, 9, 4, D},    {14, 6, 4, D},    {12, 7, 7, D},    {8, 8, 8, D},     {-8, 8, 8, D},
    {-12, 7, 7, D},   {-14, 6, 4, D},   {-2, -49, 0, M},  {-2, -50, 6, D},  {2, -50, 6, D},   {3, -46, 6, D},
    {-3, -46, 6, D},  {-2, -50, 6, D},  {2, -50, 6, M},   {2, -49, 0, D},   {-2, -49, 0, D},  {-3, -46, 0, D},
    {3, -46, 0, D},   {2, -49, 0, D},   {3, -46, 6, M},   {3, -46, 0, D},   {-3, -46, 6, M},  {-3, -46, 0, D},
    {0, 0, 0, M},     {0, 0, 0, D},
};
static_assert(std::size(s_aBoat) == 74);

S32 s32Round(float f) { return std::isfinite(f) ? static_cast<S32>(std::lround(std::clamp(f, -1.0e6f, 1.0e6f))) : 0; }
S32 s32Mod360(S32 a) { return ((a % 360) + 360) % 360; }

// Metres of a scale bar row as Mercator metres at the view centre.
bool bSpacing(const NAV_VIEW_INFO* pNVI, S32 nScale, U32* pu32MM) {
  const SCALE_BAR_LENGTHS* pRow = T_NAV_pGetScaleBarLengths(nScale);
  if (pRow == nullptr) return false;
  *pu32MM = static_cast<U32>((U64{pRow->nMeters} * U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y)) >> 10);
  return *pu32MM != 0;
}

// A post's offset at the far edge of the view, bearing a.
POINT ptPost(const NAV_VIEW_INFO* pNVI, S32 a) {
  const S64 s = U_NAV_nIntSin(a), c = U_NAV_nIntCos(a);
  if (pNVI->bRoduvadeRender) return POINT{s32Saturate((pNVI->nHorizonMM * s) >> 16), s32Saturate((pNVI->nHorizonMM * c) >> 16)};
  const S32 n = std::clamp<S32>(pNVI->nChartScale - 22, -40, 20);
  if (n >= 0) return POINT{s32Saturate((4 * s) << n), s32Saturate((4 * c) << n)};
  return POINT{s32Saturate((4 * s) >> -n), s32Saturate((4 * c) >> -n)};
}

void vPostLabel(NAV_VIEW_INFO* pNVI, S32 a, POINT px, S32 nIconHeight) {
  char acText[8];
  const U32 nLang = nCurrentLanguage();
  switch (a) {
    case 0: std::snprintf(acText, sizeof acText, "%s", Direction_N[nLang]); break;
    case 90: std::snprintf(acText, sizeof acText, "%s", Direction_E[nLang]); break;
    case 180: std::snprintf(acText, sizeof acText, "%s", Direction_S[nLang]); break;
    case 270: std::snprintf(acText, sizeof acText, "%s", Direction_W[nLang]); break;
    default: std::snprintf(acText, sizeof acText, "%03d", static_cast<int>(a)); break;
  }
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  POINT anchor{px.x + 1 - static_cast<S32>(G_STRING_u32GetWidth(pFont, acText)) / 2, px.y + 1 + nIconHeight};
  G_STRING_vPut(pNVI->pBitmap, colEntry(ENTRY_COMPASS_LABEL), &anchor, pFont, acText);
}

// A point of a ring of radius R about the centre at whole degree a, with
// products that keep 32 bits: radii of 2^15 and more lose their low bits.
POINT ptRing(POINT centre, S64 R, S32 a) {
  S64 m = R;
  S32 t = 16;
  if (R >= 32768) {
    const S32 L = U_NAV_nIntLog2(static_cast<S32>(std::min<S64>(R, 0x7FFFFFFF)));
    m = R >> (L - 14);
    t = 16 - (L - 14);
  }
  return POINT{s32Saturate(centre.x + ((m * U_NAV_nIntSin(a)) >> t)),
               s32Saturate(centre.y + ((m * U_NAV_nIntCos(a)) >> t))};
}

// A ring in 5-degree chords, its ends at the view's edge found in 1-degree steps.
void vRing(const VIEW& v, POINT centre, S64 R) {
  NAV_VIEW_INFO* pNVI = v.pNVI;
  bool bPrevious = false;
  for (S32 a = 0; a <= 360; a += 5) {
    const POINT p = ptRing(centre, R, a);
    const bool bIn = bInView(v, p);
    if (bIn && bPrevious) {
      vLineTo(pNVI, ptProject(v, p));
    } else if (bIn) {
      // Entering: from the first of the four degrees before that is in view.
      bool bPen = false;
      for (S32 b = (a == 0 ? 356 : a - 4); b <= (a == 0 ? 360 : a); ++b) {
        const POINT q = ptRing(centre, R, b);
        if (!bInView(v, q)) continue;
        const POINT px = ptProject(v, q);
        if (bPen) {
          vLineTo(pNVI, px);
        } else {
          vMoveTo(pNVI, px);
        }
        bPen = true;
      }
    } else if (bPrevious) {
      // Leaving: on through the four degrees after the last point in view.
      for (S32 b = a - 4; b < a; ++b) {
        const POINT q = ptRing(centre, R, b);
        if (bInView(v, q)) vLineTo(pNVI, ptProject(v, q));
      }
    }
    bPrevious = bIn;
  }
}

}  // namespace

void T_NAV_vDrawHighwayCompass(NAV_VIEW_INFO* pNVI) {
  S32 v = 0;
  float fVariation = 0.0f;
  if (H_KEY_tGet(KEY_SUHD, 0) == U_DEG_MAGNETIC && bFloat(KEY_IMGV, &fVariation)) v = s32Round(fVariation);
  const S32 h = s32Round(pNVI->fHeading);
  const S32 nFirst = s32Mod360(((h - v) / 5) * 5 + 320);
  const VIEW view = sView(pNVI);
  const S32 nLarge = static_cast<S32>(G_ICON_u32GetHeight(&PostLrg_icon));
  for (S32 i = 0; i < POSTS; ++i) {
    const S32 a = s32Mod360(nFirst + 5 * i);
    const POINT off = ptPost(pNVI, a + v);
    const TESTS t = sTests(view, off);
    if (!t.bRight || !t.bLeft) continue;
    const POINT px = ptProject(view, off);
    if (a % 15 == 0) {
      vPutIcon(pNVI, &PostLrg_icon, POINT{px.x - 1, px.y});
      vPostLabel(pNVI, a, px, nLarge);
    } else {
      vPutIcon(pNVI, &PostSm_icon, POINT{px.x - 1, px.y});
    }
  }
}

void T_NAV_vRenderPerspectiveWaypointTarget(NAV_VIEW_INFO* pNVI) {
  POINT ptTarget{};
  U32 u32Spacing = 0;
  if (!bWaypointOfSetting(KEY_ITWP, &ptTarget) || !bSpacing(pNVI, pNVI->nChartScale - 2, &u32Spacing)) return;
  S64 r = pNVI->bRoduvadeRender ? u32Spacing / 2 : u32Spacing;
  const S32 s = pNVI->nPixelsPerMMM > 0xFFFF ? U_NAV_nIntLog2(pNVI->nPixelsPerMMM) - 15 : 0;
  VIEW v = sShiftedView(sView(pNVI), s);
  r <<= s;
  const POINT centre = ptShifted(pNVI, ptTarget, s);
  const VIEW_3D_SCOPE scope(&v, v.E);
  vPen(pNVI, COLOUR_RINGS, BRUSH, 2);
  for (S64 k = 1; k <= 3; ++k) vRing(v, centre, std::min<S64>(k * r, 0x7FFFFFFF));
  vRestorePen(pNVI);
}

void T_NAV_vRenderPerspectiveWaypointGrid(NAV_VIEW_INFO* pNVI) {
  POINT ptGrid{};
  float fAngle = 0.0f;
  U32 u32Spacing = 0;
  if (!bWaypointOfSetting(KEY_IGWP, &ptGrid) || !bFloat(KEY_SNGA, &fAngle) ||
      !bSpacing(pNVI, pNVI->nChartScale, &u32Spacing)) {
    return;
  }
  GP_ROTCONTEXT rc{};
  (void)gr_SetRotationAngle(&rc, fAngle);
  const POINT C = ptOffset(pNVI, ptGrid);
  const S64 g = u32Spacing, far = 3 * g;
  const auto place = [&](S64 x, S64 y) {
    const POINT p = u_nav_detail::ptRotate(&rc, POINT{s32Saturate(x), s32Saturate(y)});
    return POINT{s32Saturate(S64{p.x} + C.x), s32Saturate(S64{p.y} + C.y)};
  };
  const VIEW v = sView(pNVI);
  vPen(pNVI, COLOUR_RINGS, BRUSH, 2);
  for (S64 k = 3; k >= -3; --k) {
    const S64 o = k * g;
    vSegment(v, place(-far, o), place(far, o));
    vSegment(v, place(o, -far), place(o, far));
  }
  vRestorePen(pNVI);
}

void T_NAV_vRenderPerspectiveBoat(NAV_VIEW_INFO* pNVI) {
  VIEW v = sView(pNVI);
  POINT off = ptOffset(pNVI, pNVI->ptBoatMM);
  const bool bNear = v.b3D ? T_CHART_3D_bIn3DView(&off, 0, pNVI) != FALSE
                           : v.E > 0 && U_NAV_bDistanceLessThanOrEqual(off, s32Far(v.E)) != FALSE;
  if (!bNear) return;
  // Drawn as at chart scale 18, so that it keeps its size on the screen.
  v.E = T_CHART_nCalculateHighwayEyeOffsetMM(BOAT_SCALE);
  v.nPixelsPerMMM = T_CHART_nCalculateHighwayPixelsPerMMM(BOAT_SCALE);
  const S32 n = std::clamp<S32>(BOAT_SCALE - pNVI->nChartScale, -31, 31);
  off = n >= 0 ? POINT{s32Saturate(S64{off.x} << n), s32Saturate(S64{off.y} << n)} : POINT{off.x >> -n, off.y >> -n};
  const VIEW_3D_SCOPE scope(&v, v.E);
  if (v.b3D) {
    T_CHART_vSetRoduvadeHighwayViewCustomColor(CUSTOM_COLOUR_BOAT_3D);
    vPen(pNVI, COLOUR_BOAT_3D, BRUSH, 1);
  } else {
    vPen(pNVI, COLOUR_BOAT, STD_PEN, 1);
  }
  const S32 h = s32Round(pNVI->fBoatHeading);
  const S64 S = S64{8} * U_NAV_nIntSin(h), C = S64{8} * U_NAV_nIntCos(h);
  PATH path(v);
  for (const MODEL_POINT& m : s_aBoat) {
    const POINT p{s32Saturate(off.x + ((m.y * S + m.x * C + 32768) >> 16)),
                  s32Saturate(off.y + ((m.y * C - m.x * S + 32768) >> 16))};
    if (m.ePen == M) {
      path.vMove(p, 8 * m.z);
    } else {
      path.vLine(p, 8 * m.z);
    }
  }
  vRestorePen(pNVI);
}
