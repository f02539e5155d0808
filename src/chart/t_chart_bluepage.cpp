// Port-services icons on a finished chart image; see the header. The
// symbols sit centred on their sites; the image's drawing context paints
// them, so they land in the image's pixels, rotated with the chart.
#include "chart/t_chart_bluepage.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "chart/t_chart_render.h"
#include "chart/t_chart_setup.h"
#include "chart/u_chart_cache.h"
#include "chartlib/gf_bitmap.h"
#include "chartlib/gr_context.h"
#include "nav/u_nav.h"

namespace {

constexpr S64 MAX_X = 20038300;
constexpr S64 EARTH_X = 40076600;

// How each kind of site is drawn: its icon slot, the offset from the site to
// the icon's lower-left corner, and the coarsest scale that shows it.
struct SITE_ICON {
  SITE_QUALIFIER eQualifier;
  SINT nSlot;
  S32 s32Offset;
  S32 s32MaxScale;
};
constexpr std::array<SITE_ICON, 3> s_aSiteIcons{{
    {TIDE_STATION, T_CHART_ICON_TIDE_STATION, 10, T_CHART_BLUEPAGE_MAX_SCALE},
    {CURRENT_STATION, T_CHART_ICON_CURRENT_STATION, 10, T_CHART_BLUEPAGE_MAX_SCALE},
    {PORT, T_CHART_ICON_PORT, 13, T_CHART_PORT_MAX_SCALE},
}};

// Placeholder art: a framed square in the symbol's own colour with a mark
// across its middle, 4 bits a pixel, rows padded to 4 bytes, bottom row first.
constexpr SINT PORT_SIZE = 26, STATION_SIZE = 20;
constexpr SINT nRowBytes(SINT n) { return ((n + 1) / 2 + 3) / 4 * 4; }
template <SINT N>
constexpr std::array<UCHAR, nRowBytes(N) * N> aIcon(UCHAR u8Fill) {
  std::array<UCHAR, nRowBytes(N) * N> a{};
  for (SINT r = 0; r < N; ++r) {
    for (SINT c = 0; c < N; ++c) {
      const bool bFrame = r == 0 || c == 0 || r == N - 1 || c == N - 1;
      const bool bMark = r == N / 2 || c == N / 2;
      const UCHAR v = bFrame || bMark ? 1 : u8Fill;
      UCHAR& b = a[static_cast<size_t>(r * nRowBytes(N) + c / 2)];
      b = static_cast<UCHAR>(c % 2 == 0 ? (b & 0x0F) | (v << 4) : (b & 0xF0) | v);
    }
  }
  return a;
}
constexpr auto s_aPortIcon = aIcon<PORT_SIZE>(5);
constexpr auto s_aTideIcon = aIcon<STATION_SIZE>(3);
constexpr auto s_aCurrentIcon = aIcon<STATION_SIZE>(4);

std::once_flag s_Installed;

const SITE_ICON* pIconOf(SITE_QUALIFIER e) {
  for (const SITE_ICON& i : s_aSiteIcons) {
    if (i.eQualifier == e) return &i;
  }
  return nullptr;
}

// The site's offset from the view's centre, x across the date line the
// short way.
POINT ptOffset(POINT ptSite, POINT ptCentre) {
  S64 dx = S64{ptSite.x} - ptCentre.x;
  if (dx > MAX_X) dx -= EARTH_X;
  if (dx < -MAX_X) dx += EARTH_X;
  return POINT{static_cast<S32>(dx), static_cast<S32>(S64{ptSite.y} - ptCentre.y)};
}

bool bStrictlyInside(S64 v, S64 limit) { return v > -limit && v < limit; }

struct ICON_CALL {
  NAV_VIEW_INFO* pNVI;
  std::span<BPTABLE* const> apTables;
};

void vDrawTable(NAV_VIEW_INFO* pNVI, BPTABLE* pTable) {
  if (bp_SetSiteFilters(pTable, GENERIC_SITE, ALL_SITES, nullptr) != NV_OK) return;
  // The ground distance of 1,024 pixels: sites beyond it are off the image.
  const S64 s64Clip = (S64{1} << 30) / pNVI->nPixelsPerMMM;
  for (U32 u32Code = 1; u32Code <= pTable->SiteDataTab.nrecords; ++u32Code) {
    const S32 nCode = static_cast<S32>(u32Code);
    SITE_QUALIFIER e = VOID_QUALIFIER;
    if (bp_GetSiteQualifier(pTable, nCode, &e) != NV_OK) continue;
    const SITE_ICON* pIcon = pIconOf(e);
    if (pIcon == nullptr || pNVI->nChartScale > pIcon->s32MaxScale) continue;
    POINT pt{};
    if (bp_GetPortCoord(pTable, nCode, &pt) != NV_OK) continue;
    POINT off = ptOffset(pt, pNVI->ptOffsetCenterMM);
    if (!bStrictlyInside(off.x, s64Clip) || !bStrictlyInside(off.y, s64Clip)) continue;
    U_NAV_vConvertMMToPixel(&off, &pNVI->RotContext, &pNVI->CenterOffset, pNVI->nPixelsPerMMM);
    (void)gr_SetAbsPenPos(&pNVI->GrContext, off.x - pIcon->s32Offset, off.y - pIcon->s32Offset);
    (void)gr_PrintBitmapWithType(&pNVI->GrContext, pIcon->nSlot, 0);
  }
}

void vIconsBody(void* pv) {
  auto* pCall = static_cast<ICON_CALL*>(pv);
  for (BPTABLE* pTable : pCall->apTables) {
    if (pTable != nullptr) vDrawTable(pCall->pNVI, pTable);
  }
}

}  // namespace

void T_CHART_vInstallPortIcons() {
  std::call_once(s_Installed, [] {
    GR_CONTEXT gc{};  // registering also selects the table on a context
    (void)gr_InitBitmap(&gc, s_aPortIcon.data(), T_CHART_ICON_PORT, PORT_SIZE, PORT_SIZE, s_aPortIcon.size());
    (void)gr_InitBitmap(&gc, s_aTideIcon.data(), T_CHART_ICON_TIDE_STATION, STATION_SIZE, STATION_SIZE,
                        s_aTideIcon.size());
    (void)gr_InitBitmap(&gc, s_aCurrentIcon.data(), T_CHART_ICON_CURRENT_STATION, STATION_SIZE, STATION_SIZE,
                        s_aCurrentIcon.size());
  });
}

SINT T_CHART_nPortIconSize(SINT nSlot) { return nSlot == T_CHART_ICON_PORT ? PORT_SIZE : STATION_SIZE; }

ERRORCODE T_CHART_eRenderPortIcons(NAV_VIEW_INFO* pNVI, std::span<BPTABLE* const> apTables) {
  if (pNVI->nChartScale > T_CHART_BLUEPAGE_MAX_SCALE || pNVI->nPixelsPerMMM <= 0) return T_CHART_RENDER_DONE;
  T_CHART_vInstallPortIcons();
  ICON_CALL call{pNVI, apTables};
  return U_CHART_CACHE_bGuarded(vIconsBody, &call) ? T_CHART_RENDER_DONE : T_CHART_RENDER_STOPPED;
}

ERRORCODE T_CHART_eRenderBluePageInfo(NAV_VIEW_INFO* pNVI) {
  const T_CHART_SETUP_TABLES& t = T_CHART_SETUP_sTables();
  const size_t nCharts = static_cast<size_t>(std::clamp<S32>(t.nNumCharts, 0, T_CHART_READB_LIST_SIZE));
  return T_CHART_eRenderPortIcons(pNVI, std::span<BPTABLE* const>(t.apBluePagesTable, nCharts));
}
