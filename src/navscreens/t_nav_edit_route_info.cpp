// The route's leg list: set-up (the legs worked out once, from a copy of the
// route) and drawing; its keys are the frame's. Only the Current Position
// row's leg follows the boat, read again for each frame.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_edit_phrases.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_cursor.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_edit_draw.h"
#include "navscreens/t_nav_edit_route.h"
#include "navscreens/t_nav_group_rinfo.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/language.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/t_info.h"

namespace {

constexpr U32 BLACK = 131;
constexpr S32 BOX_X = 289, BOX_Y = 109, BOX_W = 382, BOX_H = 263;
constexpr S32 TEXT_X = 296, FIRST_BASELINE = 340, ROW_PITCH = 32, LEG_DROP = 16;
constexpr S32 DISTANCE_RIGHT = 595, BEARING_RIGHT = 665;
constexpr size_t LINE_TEXT = 41;  // a line of the list or footer: 40 characters
constexpr size_t TITLE_TEXT = 64;

const FONT_DEF* pFont() { return std_16x17_font_def_ptr.load(); }
S32 s32Width(const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pFont(), pc)); }

void vText(BITMAP* p, S32 x, S32 y, const char* pc) {
  char ac[LINE_TEXT];
  std::snprintf(ac, sizeof ac, "%s", pc);
  POINT a{x, y};
  G_STRING_vPut(p, COLOR_colEntry(BLACK), &a, pFont(), ac);
}
void vTextRight(BITMAP* p, S32 xRight, S32 y, const char* pc) {
  char ac[LINE_TEXT];
  std::snprintf(ac, sizeof ac, "%s", pc);
  vText(p, xRight - s32Width(ac), y, ac);
}

// The leg's distance and bearing under a row.
void vLeg(BITMAP* p, const NAV_RTE_INFO& r, S32 y, double dDistance, double dBearing) {
  const U32 nLang = LANGUAGE_u32Index(r.nLang);
  UNIT_TYPE eUnits = r.unitsDTG;
  char acValue[T_INFO_MAX_TEXT + 1] = "", ac[LINE_TEXT];
  T_INFO_vFormatDistance(dDistance, &eUnits, acValue);
  std::snprintf(ac, sizeof ac, "%s %s", acValue, H_DATABASE_pcUnitsString(eUnits, nLang));
  vTextRight(p, DISTANCE_RIGHT, y, ac);
  std::snprintf(ac, sizeof ac, "%03.0f%s", dBearing, H_DATABASE_pcUnitsString(r.unitsBRG, nLang));
  vTextRight(p, BEARING_RIGHT, y, ac);
}

// The boat's position in Mercator metres when it and its degrees are all known.
bool bBoat(POINT* pPt) {
  BOOLEAN bLat = FALSE, bLon = FALSE, bLatDeg = FALSE, bLonDeg = FALSE;
  S32 s32Y = 0, s32X = 0;
  float f = 0.0f;
  if (!H_KEY_bFetch(KEY_ILAT, &s32Y, &bLat) || !bLat || !H_KEY_bFetch(KEY_ILON, &s32X, &bLon) || !bLon ||
      !H_KEY_bFetch(KEY_ILTD, &f, &bLatDeg) || !bLatDeg || !H_KEY_bFetch(KEY_ILND, &f, &bLonDeg) || !bLonDeg) {
    return false;
  }
  *pPt = POINT{s32X, s32Y};
  return true;
}

}  // namespace

void T_NAV_EDIT_vRouteInfoSetup(U32 nIndex, const PHRASE* pTitle) {
  const NAV_EDIT_LOCK lock;  // RES_NAV_DATA too, for the waypoints
  NAV_RTE_INFO& r = T_NAV_EDIT_rRteInfo();
  r = NAV_RTE_INFO{};
  r.nRteTop = -1;
  r.nLang = nCurrentLanguage();
  r.u16Route = static_cast<U16>(std::min<U32>(nIndex, NAV_ROUTES));
  if (nIndex < NAV_ROUTES) T_NAV_vCopyRoute(static_cast<U16>(nIndex), &r.Route);
  r.Route.nCount = T_NAV_TWR_u32RoutePoints(&r.Route);
  r.unitsBRG = H_DATABASE_CurrentUnits(D_HEADING);
  r.unitsDTG = H_DATABASE_CurrentUnits(D_DISTANCE);
  const U32 n = r.Route.nCount;
  for (U32 i = 0; i + 1 < n; ++i) {
    const WAYPOINT* pA = T_NAV_pGetWaypoint(r.Route.anWaypoint[i]);
    const WAYPOINT* pB = T_NAV_pGetWaypoint(r.Route.anWaypoint[i + 1]);
    if (pA == nullptr || pB == nullptr) continue;  // the leg reads 0
    r.fBRG[i] = T_NAV_GROUP_dBearingInHeadingUnits(T_NAV_dCourseBetweenPoints(&pA->pt, &pB->pt));
    r.fDTG[i] = T_NAV_fDistanceBetweenPoints(&pA->pt, &pB->pt);
  }
  T_NAV_EDIT_vOpen(NAV_EDIT_ROUTE_INFO, pTitle);
}

void T_NAV_vRouteInfoRender(BITMAP* pBitmap) {
  const NAV_RTE_INFO& r = T_NAV_EDIT_rRteInfo();
  const U32 nLang = LANGUAGE_u32Index(r.nLang);
  const S32 nPoints = static_cast<S32>(T_NAV_TWR_u32RoutePoints(&r.Route));
  char acName[sizeof r.Route.sName];
  std::snprintf(acName, sizeof acName, "%.*s", static_cast<int>(strnlen(r.Route.sName, sizeof r.Route.sName - 1)),
                r.Route.sName);
  char acTitle[TITLE_TEXT];
  const PHRASE* pTitle = T_NAV_EDIT_pTitle();
  std::snprintf(acTitle, sizeof acTitle, "%s: %s", pTitle != nullptr ? (*pTitle)[nLang] : "", acName);
  T_NAV_vDrawTitleBoxString(pBitmap, acTitle);
  T_NAV_EDIT_vDrawListBox(pBitmap, BOX_X, BOX_Y, BOX_W, BOX_H);
  const POINT tab{669, 110};
  T_NAV_vDrawScrollTab(pBitmap, &tab, r.nRteTop != -1 ? TRUE : FALSE,
                       r.nRteTop + NAV_RTE_LIST_ROWS < nPoints ? TRUE : FALSE);
  for (S32 i = 0; i < NAV_RTE_LIST_ROWS; ++i) {
    const S32 n = r.nRteTop + i;
    if (n >= nPoints) break;
    const S32 y = FIRST_BASELINE - ROW_PITCH * i;
    const bool bLeg = i + 1 < NAV_RTE_LIST_ROWS && n + 1 < nPoints;
    if (n < 0) {
      vText(pBitmap, TEXT_X, y, T_NAV_GROUP_PHRASES::Current_Position[nLang]);
      POINT boat{};
      const WAYPOINT* pFirst = T_NAV_pGetWaypoint(r.Route.anWaypoint[0]);
      if (bLeg && pFirst != nullptr && bBoat(&boat)) {
        vLeg(pBitmap, r, y - LEG_DROP, T_NAV_fDistanceBetweenPoints(&boat, &pFirst->pt),
             T_NAV_GROUP_dBearingInHeadingUnits(T_NAV_dCourseBetweenPoints(&boat, &pFirst->pt)));
      }
      continue;
    }
    const WAYPOINT* pW = T_NAV_pGetWaypoint(r.Route.anWaypoint[n]);
    char ac[LINE_TEXT] = "";
    if (pW != nullptr) {
      std::snprintf(ac, sizeof ac, "%.*s", static_cast<int>(strnlen(pW->sName, sizeof pW->sName)), pW->sName);
    }
    POINT a{TEXT_X, y};
    T_NAV_EDIT_vRenderWyptRteTrkName(pBitmap, COLOR_colEntry(BLACK), &a, pFont(), ac);
    if (bLeg) vLeg(pBitmap, r, y - LEG_DROP, r.fDTG[n], r.fBRG[n]);
  }

  // Footer: creation time with the date centred in the rest of the line, and
  // the number of points.
  T_NAV_EDIT_vDrawFooterBox(pBitmap);
  char acTime[T_INFO_MAX_TEXT + 1] = "", acDate[T_INFO_MAX_TEXT + 1] = "", ac[LINE_TEXT];
  T_INFO_vFormatTime(static_cast<time_t>(r.Route.u32DateTime), TRUE, TRUE, acTime, acDate, nullptr);
  std::snprintf(ac, sizeof ac, "%s: %s", T_NAV_EDIT_PHRASES::Created[nLang], acTime);
  T_NAV_EDIT_vDrawFooterText(pBitmap, 310, 22, ac);
  const S32 xEnd = 310 + s32Width(ac);
  T_NAV_EDIT_vDrawFooterText(pBitmap, xEnd + (670 - xEnd - s32Width(acDate)) / 2, 22, acDate);
  std::snprintf(ac, sizeof ac, "%d %s", nPoints, NAV_TEXT::Waypoints[nLang]);
  T_NAV_EDIT_vDrawFooterText(pBitmap, 310, 52, ac);
}
