// Route and Wakeline information windows.
#include "navscreens/t_nav_group_rinfo.h"
#include "navscreens/t_nav_group_colours.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "chartlib/nv_conv.h"
#include "g_font_defs.h"
#include "g_icons.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/u_nav.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_draw.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_route.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "ui/t_info.h"
#include "ui/u_convert.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;

constexpr S32 MARGIN = 3;
constexpr S32 SCROLL_WIDTH = 21;
constexpr S32 VALUE_PITCH = 24;  // lines of the Wakeline window's values
constexpr size_t TEXT = 96;

const FONT_DEF* pFont() {
  const FONT_DEF* p = std_11x14_font_def_ptr.load();
  return p != nullptr ? p : &tolvex_11x14_font_def;
}
COLOR col(U32 u32Entry) { return COLOR_colEntry(u32Entry); }
S32 s32Width(const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pFont(), pc)); }
U32 u32Pos(S32 n) { return n > 0 ? static_cast<U32>(n) : 0; }

void vText(BITMAP* pBitmap, S32 x, S32 y, const char* pc) {
  POINT at{x, y};
  G_STRING_vPut(pBitmap, col(NAV_GROUP_COLOR_TEXT), &at, pFont(), pc);
}
// Ending at xRight.
void vTextRight(BITMAP* pBitmap, S32 xRight, S32 y, const char* pc) { vText(pBitmap, xRight - s32Width(pc), y, pc); }

void vOutline(BITMAP* pBitmap, U32 u32Color, S32 x, S32 y, S32 w, S32 h) {
  if (w <= 0 || h <= 0) return;
  const POINT at{x, y};
  G_BOX_vDrawRounded(pBitmap, col(u32Color), &at, u32Pos(w), u32Pos(h), 2);
}
void vFill(BITMAP* pBitmap, U32 u32Color, S32 x, S32 y, S32 w, S32 h) {
  if (w <= 0 || h <= 0) return;
  const POINT at{x, y};
  G_BOX_vDrawFilled(pBitmap, col(u32Color), &at, u32Pos(w), u32Pos(h));
}
void vDoubleOutline(BITMAP* pBitmap, S32 x, S32 y, S32 w, S32 h) {
  vOutline(pBitmap, NAV_GROUP_COLOR_FRAME, x, y, w, h);
  vOutline(pBitmap, NAV_GROUP_COLOR_FRAME, x + 1, y + 1, w - 2, h - 2);
}

// The window's box, and its layout from the bottom: a box of two text lines,
// the main box, the title band.
struct LAYOUT {
  S32 x, y, w, h;      // the window
  S32 fh;              // font height
  S32 yBottom, hBottom;
  S32 yMain, hMain;
  S32 yTitle, hTitle;
};

LAYOUT sLayout(const POPUP_WINDOW& win) {
  LAYOUT l{};
  l.x = win.ptAnchor.x;
  l.y = win.ptAnchor.y;
  l.w = win.nWidth;
  l.h = win.nHeight;
  l.fh = T_NAV_GROUP_s32SmallFontHeight();
  l.hTitle = l.fh + 7;
  l.yTitle = l.y + l.h - MARGIN - l.hTitle;
  l.yBottom = l.y + MARGIN;
  l.hBottom = 2 * l.fh + 12;
  l.yMain = l.yBottom + l.hBottom + MARGIN;
  l.hMain = l.yTitle - MARGIN - l.yMain;
  return l;
}

// The window, its title band ("<title>: <name>" centred) and the outlines of
// the bottom box.
void vFrame(BITMAP* pBitmap, const LAYOUT& l, const PHRASE& title, const char* pcName) {
  vOutline(pBitmap, NAV_GROUP_COLOR_FRAME, l.x, l.y, l.w, l.h);
  vFill(pBitmap, NAV_GROUP_COLOR_BACKGROUND, l.x + 1, l.y + 1, l.w - 2, l.h - 2);
  vDoubleOutline(pBitmap, l.x + MARGIN, l.yTitle, l.w - 2 * MARGIN, l.hTitle);
  vFill(pBitmap, NAV_GROUP_COLOR_LIT_FILL, l.x + MARGIN + 2, l.yTitle + 2, l.w - 2 * MARGIN - 4, l.hTitle - 4);
  char ac[TEXT];
  snprintf(ac, sizeof ac, "%s: %s", LANGUAGE_pcText(title), pcName);
  vText(pBitmap, l.x + (l.w - s32Width(ac)) / 2, l.yTitle + 7, ac);
  vDoubleOutline(pBitmap, l.x + MARGIN, l.yBottom, l.w - 2 * MARGIN, l.hBottom);
}

// "Created: <time> <date>" on the bottom box's lower line.
void vCreatedLine(BITMAP* pBitmap, const LAYOUT& l, U32 u32DateTime) {
  char acTime[T_INFO_MAX_TEXT + 1] = "", acDate[T_INFO_MAX_TEXT + 1] = "";
  T_INFO_vFormatTime(static_cast<time_t>(u32DateTime), TRUE, TRUE, acTime, acDate, nullptr);
  char ac[TEXT];
  snprintf(ac, sizeof ac, "%s: %s", LANGUAGE_pcText(P::Created), acTime);
  const S32 x = l.x + MARGIN + 6, y = l.yBottom + 6;
  vText(pBitmap, x, y, ac);
  vText(pBitmap, x + s32Width(ac) + 3, y, acDate);
}

// A distance in internal units with the units text of the settings.
void vDistance(char* pcOut, size_t nOut, double dInternal) {
  UNIT_TYPE eUnits = H_DATABASE_CurrentUnits(D_DISTANCE);
  char ac[T_INFO_MAX_TEXT + 1] = "";
  T_INFO_vFormatDistance(dInternal, &eUnits, ac);
  snprintf(pcOut, nOut, "%s %s", ac, H_DATABASE_pcUnitsString(eUnits, nCurrentLanguage()));
}

// A bearing, already in the user's heading unit, "%03.0f" and that unit.
void vBearing(char* pcOut, size_t nOut, double dBearing) {
  snprintf(pcOut, nOut, "%03.0f%s", dBearing,
           H_DATABASE_pcUnitsString(H_DATABASE_CurrentUnits(D_HEADING), nCurrentLanguage()));
}

// The boat's position and its degrees are all known.
BOOLEAN bPositionValid() {
  BOOLEAN bLat = FALSE, bLon = FALSE, bLatDeg = FALSE, bLonDeg = FALSE;
  S32 s32 = 0;
  float f = 0.0f;
  return H_KEY_bFetch(KEY_ILAT, &s32, &bLat) && bLat && H_KEY_bFetch(KEY_ILON, &s32, &bLon) && bLon &&
                 H_KEY_bFetch(KEY_ILTD, &f, &bLatDeg) && bLatDeg && H_KEY_bFetch(KEY_ILND, &f, &bLonDeg) && bLonDeg
             ? TRUE
             : FALSE;
}

// The scroll bar at the main box's left: arrows at both ends, the track
// between and, with two entries or more, the thumb.
void vScrollBar(BITMAP* pBitmap, const LAYOUT& l, S32 s32Entries, S32 s32First, S32 s32Shown) {
  const S32 x = l.x + MARGIN + 3;
  const S32 yDown = l.yMain + 2, yUp = l.yMain + l.hMain - 2 - scroll_up_arrow_icon.nHeight;
  const POINT down{x, yDown}, up{x, yUp};
  G_ICON_vPut(pBitmap, &scroll_down_arrow_icon, &down);
  G_ICON_vPut(pBitmap, &scroll_up_arrow_icon, &up);
  const S32 yTrack = yDown + scroll_down_arrow_icon.nHeight + 2;
  const S32 T = yUp - 2 - yTrack;
  vFill(pBitmap, NAV_GROUP_COLOR_FRAME, x, yTrack, SCROLL_WIDTH, T);
  // The thumb divides by the entries less one: none below two.
  const S32 d = s32Entries - 1;
  if (T <= 0 || d < 1) return;
  const S32 s32Below = std::max(0, d - s32First - s32Shown);
  const S32 y = yTrack + s32Below * T / d;
  const S32 hThumb = std::min(T, s32Shown * T / d);
  if (hThumb <= 0) return;
  const POINT at{x + 1, y};
  G_BOX_vDrawRoundedFilled(pBitmap, col(NAV_GROUP_COLOR_THUMB), &at, SCROLL_WIDTH - 2, u32Pos(hThumb), 2);
  G_BOX_vDrawRounded(pBitmap, col(NAV_GROUP_COLOR_LIT_FILL), &at, SCROLL_WIDTH - 2, u32Pos(hThumb), 2);
}

// The name of waypoint id, within its field.
void vWaypointName(char* pcOut, size_t nOut, U16 id) {
  const WAYPOINT* p = T_NAV_GROUP_pWaypoint(id);
  if (p == nullptr) {
    pcOut[0] = '\0';
    return;
  }
  snprintf(pcOut, nOut, "%.*s", static_cast<int>(strnlen(p->sName, sizeof p->sName)), p->sName);
}

// Latitude, and one line lower the longitude, of a point at (x, y).
void vPosition(BITMAP* pBitmap, S32 x, S32 y, const POINT& pt) {
  POSITION deg{};
  if (nv_MeterToDegr(&pt, &deg) != NV_OK) return;
  const auto eFormat = static_cast<NAV_FORMAT_ENUM>(H_KEY_u32Get(KEY_SIPF));
  char ac[NAV_POSITION_TEXT_SIZE];
  U_NAV_vFormatPosition(D_POSITION_LAT, deg.lat, ac, eFormat, nCurrentLanguage(), IPS_SPACE);
  vText(pBitmap, x, y, ac);
  U_NAV_vFormatPosition(D_POSITION_LON, deg.lon, ac, eFormat, nCurrentLanguage(), IPS_SPACE);
  vText(pBitmap, x, y - VALUE_PITCH, ac);
}

}  // namespace

double T_NAV_GROUP_dBearingInHeadingUnits(double dTrue) {
  float fVariation = 0.0f;
  if (H_DATABASE_CurrentUnits(D_HEADING) != U_DEG_MAGNETIC || !H_KEY_bFetch(KEY_IMGV, &fVariation)) return dTrue;
  return std::fmod(360.0 + dTrue - fVariation, 360.0);
}

void T_NAV_GROUP_vRouteInfoWindowDraw(POPUP_WINDOW* pWin, BITMAP* pBitmap) {
  if (pWin == nullptr || pBitmap == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const NAV_GROUP_ROUTE_INFO& info = T_NAV_GROUP_rRouteInfo();
  const ROUTE* pRoute = T_NAV_GROUP_pRoute(info.u16Route);
  if (pRoute == nullptr || !T_NAV_TWR_bIsRouteUsed(pRoute)) return;
  const LAYOUT l = sLayout(*pWin);
  const S32 h = l.fh;
  char acName[NAV_GROUP_ROUTE_NAME];
  snprintf(acName, sizeof acName, "%.*s", static_cast<int>(strnlen(pRoute->sName, sizeof pRoute->sName)),
           pRoute->sName);
  vFrame(pBitmap, l, P::Route_Info, acName);

  // Rows of the list: the current position, then one per leg shown.
  const S32 s32Rows = std::max<S32>(1, (l.h - 5 * h - 30) / (h + 6));
  T_NAV_GROUP_vRouteInfoRows(static_cast<U16>(std::min<S32>(s32Rows - 1, NAV_ROUTE_POINTS)));
  vFill(pBitmap, NAV_GROUP_COLOR_LIST, l.x + MARGIN, l.yMain, l.w - 2 * MARGIN, l.hMain);
  vScrollBar(pBitmap, l, info.u16Count, info.u16First, info.u16Shown);

  // The legs are worked out again while the first row is drawn, with a fix
  // and a leg to work out; otherwise they keep their last values.
  if (bPositionValid() && info.u16Count > 1) T_NAV_GROUP_vRouteInfoLegs();
  const S32 xName = l.x + MARGIN + 3 + SCROLL_WIDTH + 6;
  const S32 xRight = l.x + l.w;
  const S32 yTop = l.yMain + l.hMain - 2 - (h + 6);
  vText(pBitmap, xName, yTop + 5, LANGUAGE_pcText(P::Current_Position));
  for (S32 i = 0; i < info.u16Shown && i < s32Rows - 1; ++i) {
    const U32 k = static_cast<U32>(info.u16First + i);
    if (k + 1 >= info.u16Count) break;
    const S32 y = yTop - (i + 1) * (h + 6);
    char ac[TEXT];
    vWaypointName(ac, sizeof ac, info.au16Points[k]);
    if (i == info.u16Highlight) {
      const S32 w = xRight - 8 - (xName - 4);
      vOutline(pBitmap, NAV_GROUP_COLOR_TEXT, xName - 4, y, w, h + 6);
      vFill(pBitmap, NAV_GROUP_COLOR_LIT_FILL, xName - 3, y + 1, w - 2, h + 4);
    }
    vText(pBitmap, xName, y + 5, ac);
    vDistance(ac, sizeof ac, info.adDistance[k]);
    vTextRight(pBitmap, xRight - 82, y + 5, ac);
    vBearing(ac, sizeof ac, info.adBearing[k]);
    vTextRight(pBitmap, xRight - 12, y + 5, ac);
  }

  vCreatedLine(pBitmap, l, pRoute->u32DateTime);
  char ac[TEXT];
  snprintf(ac, sizeof ac, "%d %s", static_cast<int>(T_NAV_TWR_u32RoutePoints(pRoute)),
           LANGUAGE_pcText(NAV_TEXT::Waypoints));
  vText(pBitmap, l.x + MARGIN + 6, l.yBottom + h + 9, ac);
}

void T_NAV_GROUP_vWakelineInfoWindowDraw(POPUP_WINDOW* pWin, BITMAP* pBitmap) {
  if (pWin == nullptr || pBitmap == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const auto* pEdit = reinterpret_cast<const POPUP_EDIT_WINDOW*>(pWin);
  if (pEdit->u32Index >= NAV_WAKELINES) return;
  const WAKELINE* pWakeline = T_NAV_pGetWakeline(pEdit->u32Index);
  if (pWakeline == nullptr) return;
  const WAKELINE_HEADER& hd = pWakeline->tHeader;
  const LAYOUT l = sLayout(*pWin);
  const S32 h = l.fh;
  char acName[NAV_GROUP_SHORT_NAME + 1];
  snprintf(acName, sizeof acName, "%.*s", static_cast<int>(strnlen(hd.sName, sizeof hd.sName)), hd.sName);
  vFrame(pBitmap, l, P::Wakeline_Info, acName);
  vFill(pBitmap, NAV_GROUP_COLOR_LIST, l.x + MARGIN, l.yMain, l.w - 2 * MARGIN, l.hMain);

  // The labels in a column, the values 8 pixels right of the longest.
  const PHRASE* const apLabel[] = {&P::First_Point, &P::Closest_Point_Position, &P::Closest_Point_BRG,
                                   &P::Closest_Point_DIST};
  const S32 aLine[] = {0, 2, 4, 5};  // value lines each label starts at
  const S32 xLabel = l.x + MARGIN + 6;
  const S32 yFirst = l.yMain + l.hMain - VALUE_PITCH;
  S32 wLabel = 0;
  char ac[TEXT];
  for (size_t i = 0; i < std::size(apLabel); ++i) {
    snprintf(ac, sizeof ac, "%s: ", LANGUAGE_pcText(*apLabel[i]));
    wLabel = std::max(wLabel, s32Width(ac));
    vText(pBitmap, xLabel, yFirst - aLine[i] * VALUE_PITCH, ac);
  }
  const S32 xValue = xLabel + wLabel + 8;
  const U32 u32Points = T_NAV_TWR_u32WakelinePoints(&hd);
  if (u32Points > 0) vPosition(pBitmap, xValue, yFirst, pWakeline->aTrackPoints[0]);
  // The closest point only when it names one of the points.
  if (hd.u32ClosestTP < u32Points) vPosition(pBitmap, xValue, yFirst - 2 * VALUE_PITCH, pWakeline->aTrackPoints[hd.u32ClosestTP]);
  vBearing(ac, sizeof ac, T_NAV_GROUP_dBearingInHeadingUnits(static_cast<double>(hd.u32ClosestBRG)));
  vText(pBitmap, xValue, yFirst - 4 * VALUE_PITCH, ac);
  vDistance(ac, sizeof ac, static_cast<double>(hd.u32ClosestDTG));
  vText(pBitmap, xValue, yFirst - 5 * VALUE_PITCH, ac);

  vCreatedLine(pBitmap, l, hd.u32DateTime);
  const S32 yUpper = l.yBottom + h + 9;
  snprintf(ac, sizeof ac, "%u %s", static_cast<unsigned>(hd.nCount), LANGUAGE_pcText(P::Wakeline_Points));
  vText(pBitmap, xLabel, yUpper, ac);
  char acLength[TEXT];
  vDistance(acLength, sizeof acLength, dConvertToInternal(hd.u32TotalLengthFt, D_DISTANCE, U_FEET));
  char acLine[2 * TEXT];
  snprintf(acLine, sizeof acLine, "%s %s", LANGUAGE_pcText(P::Wakeline_Length), acLength);
  vTextRight(pBitmap, l.x + l.w - MARGIN - 10, yUpper, acLine);
}
