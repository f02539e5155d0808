// Proximity flags: the waypoints collected while the waypoints were drawn,
// measured from the boat (or from the cursor while it is active), sorted,
// the ten nearest drawn as flags with their distance, the nearest on top.
// The records are the only allocation of an overlay pass; when none can be
// had the flags are left out of that frame and everything else is drawn.
#include <cstdio>
#include <cstdlib>

#include "chartlib/nv_calc.h"
#include "chartlib/nv_conv.h"
#include "chartlib/nv_distn.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_overlay_int.h"
#include "navdb/t_nav_twr.h"
#include "runtime/h_memory.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "ui/u_convert.h"

using namespace nav_ovl;

namespace {

constexpr U32 MAX_FLAGS = 10;
constexpr S32 CURSOR_TOP_LIMIT = 431;  // room above for the cursor's information
constexpr S32 TEXT_OVERLAP = 15;       // text pixels over the pole and end pieces
constexpr S32 TEXT_INTO_POLE = 7;

S16 s_ProxTable[NAV_PROX_TABLE_SIZE];
U32 s_u32WPPCount = 0;
void* (*s_pfAllocate)(U32) = H_MEMORY_pvMallocNoWait;

struct PROXIMITY_RECORD {
  float fBoatDistance;    // metres
  float fCenterDistance;  // metres
  POINT pt;
};
static_assert(sizeof(PROXIMITY_RECORD) == 16);

// Rhumb-line distance in metres.
float fDistance(const POINT& a, const POINT& b) {
  double dCourse = 0.0, dNM = 0.0;
  POSITION pa{}, pb{};
  (void)nv_RouteAngle(&a, &b, &dCourse);
  if (NV_bIsError(nv_MeterToDegr(&a, &pa)) || NV_bIsError(nv_MeterToDegr(&b, &pb))) return 0.0f;
  (void)nv_CalcDistance(&pa, &pb, dCourse, &dNM);
  return static_cast<float>(dConvertToInternal(dNM, D_DISTANCE, U_NAUT_MILES));
}

int T_NAV_iProximitySortBoat(const void* a, const void* b) {
  const float fa = static_cast<const PROXIMITY_RECORD*>(a)->fBoatDistance;
  const float fb = static_cast<const PROXIMITY_RECORD*>(b)->fBoatDistance;
  return fa < fb ? -1 : (fa > fb ? 1 : 0);
}

int T_NAV_iProximitySortCenter(const void* a, const void* b) {
  const float fa = static_cast<const PROXIMITY_RECORD*>(a)->fCenterDistance;
  const float fb = static_cast<const PROXIMITY_RECORD*>(b)->fCenterDistance;
  return fa < fb ? -1 : (fa > fb ? 1 : 0);
}

}  // namespace

void T_NAV_vFormatProximityDistance(double dMetres, char* ac, size_t n) {
  const U32 u32Units = H_KEY_tGet(KEY_SUDS, 0xFFFFFFFF);
  switch (u32Units) {
    case U_STAT_MILES:
      if (dMetres * 3.2808333290409095 < 1000.0) {
        (void)snprintf(ac, n, "%3.0fft", dConvertFromInternal(dMetres, D_DISTANCE, U_FEET));
      } else {
        (void)snprintf(ac, n, "%.2fsm", dConvertFromInternal(dMetres, D_DISTANCE, U_STAT_MILES));
      }
      return;
    case U_KM:
      if (dMetres < 1000.0) {
        (void)snprintf(ac, n, "%3.0fm", dMetres);
      } else {
        (void)snprintf(ac, n, "%.2fkm", dConvertFromInternal(dMetres, D_DISTANCE, U_KM));
      }
      return;
    case U_NAUT_MILES_M:
      if (dMetres < 1000.0) {
        (void)snprintf(ac, n, "%3.0fm", dMetres);
      } else {
        (void)snprintf(ac, n, "%.2fnm", dConvertFromInternal(dMetres, D_DISTANCE, U_NAUT_MILES));
      }
      return;
    case U_NAUT_MILES_FT:
      if (dMetres * 3.775515267229085 < 1000.0) {
        (void)snprintf(ac, n, "%3.0fft", dConvertFromInternal(dMetres, D_DISTANCE, U_FEET));
      } else {
        (void)snprintf(ac, n, "%.2fnm", dConvertFromInternal(dMetres, D_DISTANCE, U_NAUT_MILES));
      }
      return;
    default: (void)snprintf(ac, n, "%.2fkm", dConvertFromInternal(dMetres, D_DISTANCE, U_KM)); return;
  }
}

namespace {

struct RECT {
  S32 x0, y0, x1, y1;  // inclusive
};

// A local rectangle of the flag (x right, y up from the waypoint) on the
// screen, mirrored left and down as the flag is flipped.
RECT sPlace(POINT P, S32 sx, S32 sy, S32 x0, S32 y0, S32 w, S32 h) {
  const S32 ax = sx > 0 ? P.x + x0 : P.x - x0 - w + 1;
  const S32 ay = sy > 0 ? P.y + y0 : P.y - y0 - h + 1;
  return RECT{ax, ay, ax + w - 1, ay + h - 1};
}

// A piece upright, or turned half round for a flag that hangs down.
void vPiece(BITMAP* pBitmap, const ICON* pIcon, const RECT& r, bool bTurned) {
  if (bTurned) {
    const POINT anchor{r.x1, r.y1};
    G_ICON_vPutRotated(pBitmap, pIcon, &anchor, G_ICON_ROTATE_180);
  } else {
    const POINT anchor{r.x0, r.y0};
    G_ICON_vPut(pBitmap, pIcon, &anchor);
  }
}

}  // namespace

void T_NAV_vResetProximityTable() {
  std::fill(std::begin(s_ProxTable), std::end(s_ProxTable), static_cast<S16>(-1));
  s_u32WPPCount = 0;
}

void T_NAV_vAddtoProximityTable(S32 nIndex) {
  if (s_u32WPPCount < NAV_PROX_TABLE_SIZE) s_ProxTable[s_u32WPPCount++] = static_cast<S16>(nIndex);
}

U32 T_NAV_u32ProximityCount() { return s_u32WPPCount; }

void T_NAV_vSetProximityAllocator(void* (*pfAllocate)(U32)) {
  s_pfAllocate = pfAllocate != nullptr ? pfAllocate : H_MEMORY_pvMallocNoWait;
}

void T_NAV_vRenderProximityFlags(NAV_VIEW_INFO* pNVI) {
  if (s_u32WPPCount == 0) return;
  auto* pRecords = static_cast<PROXIMITY_RECORD*>(s_pfAllocate(s_u32WPPCount * sizeof(PROXIMITY_RECORD)));
  if (pRecords == nullptr) return;
  U32 n = 0;
  for (U32 i = 0; i < s_u32WPPCount; ++i) {
    const WAYPOINT* p = T_NAV_pGetWaypoint(static_cast<U16>(s_ProxTable[i]));
    if (p == nullptr) continue;
    pRecords[n++] = PROXIMITY_RECORD{fDistance(pNVI->ptBoatMM, p->pt), fDistance(pNVI->ptCenterMM, p->pt), p->pt};
  }
  const bool bCursor = pNVI->bCursorActive != FALSE;
  std::qsort(pRecords, n, sizeof(PROXIMITY_RECORD), bCursor ? T_NAV_iProximitySortCenter : T_NAV_iProximitySortBoat);
  s_u32WPPCount = std::min(n, MAX_FLAGS);
  const S32 L = s32PointLimit(pNVI, FALSE);
  for (U32 i = s_u32WPPCount; i-- > 0;) {
    const POINT off = ptOffset(pNVI, pRecords[i].pt);
    if (!bStrictlyInside(off, L)) continue;
    const POINT px = ptPixel(pNVI, off, FALSE);
    T_NAV_vDrawProximityFlag(pNVI, &px, bCursor ? pRecords[i].fCenterDistance : pRecords[i].fBoatDistance);
  }
  H_MEMORY_vFree(pRecords);
}

void T_NAV_vDrawProximityFlag(NAV_VIEW_INFO* pNVI, const POINT* pt, float WP_Dist) {
  char acText[32];
  T_NAV_vFormatProximityDistance(WP_Dist, acText, sizeof acText);
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  const S32 tw = static_cast<S32>(G_STRING_u32GetWidth(pFont, acText));
  const S32 pw = static_cast<S32>(G_ICON_u32GetWidth(&PBox_R)), ph = static_cast<S32>(G_ICON_u32GetHeight(&PBox_R));
  const S32 ew = static_cast<S32>(G_ICON_u32GetWidth(&PBox_End_R));
  const S32 mw = std::max<S32>(1, static_cast<S32>(G_ICON_u32GetWidth(&PBox_Middle)));
  const S32 bh = static_cast<S32>(G_ICON_u32GetHeight(&PBox_Middle));
  const S32 nMiddles = std::max<S32>(0, (tw - TEXT_OVERLAP + mw - 1) / mw);
  const S32 W = std::max(pw + ew + tw - TEXT_OVERLAP, pw + ew);
  const BITMAP* pb = pNVI->pBitmap;
  const S32 nTop = pNVI->bCursorActive ? std::min(CURSOR_TOP_LIMIT, pb->s32ClipTop) : pb->s32ClipTop;
  // Rises to the right; mirrored left at the right edge, hung down at the top.
  const S32 sx = pt->x + W - 1 > pb->s32ClipRight ? -1 : 1;
  const S32 sy = pt->y + ph - 1 > nTop ? -1 : 1;
  const RECT whole = sPlace(*pt, sx, sy, 0, 0, W, ph);
  if (whole.x0 < pb->s32ClipLeft || whole.x1 > pb->s32ClipRight || whole.y0 < pb->s32ClipBottom || whole.y1 > nTop) {
    return;
  }
  const bool bTurned = sy < 0;
  // A piece pointing right is the R piece upright or the L piece turned.
  const bool bRightPieces = (sx > 0) != bTurned;
  const ICON* pPole = bRightPieces ? &PBox_R : &PBox_L;
  const ICON* pEnd = bRightPieces ? &PBox_End_R : &PBox_End_L;
  vPiece(pNVI->pBitmap, pPole, sPlace(*pt, sx, sy, 0, 0, pw, ph), bTurned);
  for (S32 i = 0; i < nMiddles; ++i) {
    vPiece(pNVI->pBitmap, &PBox_Middle, sPlace(*pt, sx, sy, pw + i * mw, ph - bh, mw, bh), bTurned);
  }
  vPiece(pNVI->pBitmap, pEnd, sPlace(*pt, sx, sy, W - ew, ph - bh, ew, bh), bTurned);
  const RECT text = sPlace(*pt, sx, sy, pw - TEXT_INTO_POLE, ph - bh, tw, bh);
  POINT anchor{text.x0, text.y0 + 1};
  const COLOR colour = colEntry(H_KEY_tGet(KEY_SPAL, 0) == 2 ? 40 : 32);
  G_STRING_vPut(pNVI->pBitmap, colour, &anchor, pFont, acText);
}
