// The cursor readout strip and the navigation bar. While a cursor is active
// in a sonar, chart or radar view, a strip across the top of the screen shows
// what lies under it (bearing, distance, depth, position, the sonar zoom) and
// the cursor icon; while navigating, a bar at the bottom shows the
// destination or the autopilot's task. Drawn by the readout layers in the
// view task from settings the owning views write (keys beginning with IC).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "autopilot/u_pivora_standin.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_icons.h"
#include "nav/u_nav.h"
#include "nav/t_nav_view.h"
#include "navdb/t_nav_twr.h"
#include "radar/t_radar_view.h"
#include "sonar_view/t_n_history_cursor.h"
#include "sonar_view/t_n_history_pkzoom.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "runtime/language.h"
#include "ui/t_info_int.h"

namespace {

constexpr U32 NO_WAYPOINT = 0xFFFF;
constexpr S32 DIVIDER_Y = 431;
constexpr S32 DIVIDER_WIDTH = 3;
constexpr S32 DIVIDER_HEIGHT = 49;
constexpr S32 STRIP_Y = 434;
constexpr S32 STRIP_HEIGHT = 46;
constexpr S32 TOP_LINE = 3;
constexpr S32 CELL_HEIGHT = STRIP_HEIGHT - TOP_LINE;
constexpr S32 VALUE_BASELINE = STRIP_Y + 4;
constexpr S32 LATITUDE_RISE = 21;
constexpr S32 SONAR_STRIP_RIGHT = 780;
constexpr S32 CHART_STRIP_RIGHT = 786;
constexpr S32 STRIP_END_PAD = 14;
constexpr S32 CELL_LINE = 2;
constexpr S32 BAR_RAISE = 26;
constexpr S32 BAR_FRAME = 3;
constexpr U32 MODE_WAKELINE_START = 1;
constexpr U32 MODE_WAKELINE_END = 2;
constexpr U32 MODE_RECORD = 4;

S32 s32IconWidth(const ICON* p) { return static_cast<S32>(G_ICON_u32GetWidth(p)); }
S32 s32IconHeight(const ICON* p) { return static_cast<S32>(G_ICON_u32GetHeight(p)); }

// An icon centred on the cursor's pixel; nothing without one.
void vPutAtCursor(BITMAP* pBitmap, const ICON* pIcon) {
  S32 x = 0, y = 0;
  if (!H_DATABASE_bFetchS32(KEY_ICPX, &x) || !H_DATABASE_bFetchS32(KEY_ICPY, &y)) return;
  const POINT pt{x - s32IconWidth(pIcon) / 2 + 1, y - s32IconHeight(pIcon) / 2};
  G_ICON_vPut(pBitmap, pIcon, &pt);
}

bool bCursorOnWaypoint() { return H_KEY_tStored(KEY_ICIT, NO_WAYPOINT) != NO_WAYPOINT; }

// One cell: its title small at the top left, the value (or the zoom factor)
// with its units at the bottom right, so that both fit a narrow cell; the
// cells of a strip are divided by 2-pixel lines.
struct CELL {
  const char* const* ppcTitle;
  FOURCHARID fcid;  // 0: the zoom factor below instead
  S32 s32Zoom;
};

void vDrawCell(BITMAP* pBitmap, const CELL& c, S32 x, S32 w, U32 nLang) {
  // A value the view has not written leaves its cell empty.
  if (c.fcid != 0 && !H_DATABASE_bFetch(c.fcid, nullptr, nullptr, nullptr)) return;
  const FONT_DEF* pSmall = std_11x14_font_def_ptr;
  const FONT_DEF* pValue = &f18x32_font_def;
  const S32 yTitle = STRIP_Y + CELL_HEIGHT - static_cast<S32>(G_FONTS_u32GetCoreHeight(pSmall)) - 2;
  T_INFO_vDrawInfoTitleText(pBitmap, x + 3, yTitle, c.ppcTitle, pSmall, nLang);
  if (c.fcid == 0) {
    char ac[16];
    std::snprintf(ac, sizeof ac, "%d", static_cast<int>(c.s32Zoom));
    const COLOR colorText = T_INFO_colour(T_INFO_COLOR_TEXT);
    POINT pt{x + w - 4 - T_INFO_s32Width(pSmall, "x") - 2 - T_INFO_s32Width(pValue, ac), VALUE_BASELINE};
    G_STRING_vPut(pBitmap, colorText, &pt, pValue, ac);
    pt.x += 2;
    pt.y += 2;
    G_STRING_vPut(pBitmap, colorText, &pt, pSmall, "x");
    return;
  }
  // The value's box starts where value, gap and units end 4 pixels short of
  // the cell's right edge (the box puts its value 4 pixels in).
  S32 nValue = 0, nUnits = 0;
  char acValue[T_INFO_MAX_TEXT + 1], acUnits[T_INFO_MAX_TEXT + 1];
  (void)T_INFO_nInfoStrings(acValue, acUnits, nullptr, 0, c.fcid, pValue, pSmall, pValue,
                            T_INFO_eDigitsFormat(DONT_FORCE), nLang, sizeof acValue, &nValue, &nUnits);
  const S32 xBox = std::max(x, x + w - 4 - nValue - (nUnits > 0 ? nUnits + 2 : 0) - 4);
  (void)T_INFO_nDrawInfoBox(pBitmap, 0, CELL_HEIGHT, xBox, STRIP_Y, c.fcid, pValue, pSmall, IBS_NONE, JUSTIFY_LEFT,
                            nLang);
}

void vDrawCellLine(BITMAP* pBitmap, S32 x) {
  T_INFO_vFill(pBitmap, T_INFO_colour(T_INFO_COLOR_LIGHT), x, STRIP_Y, CELL_LINE, CELL_HEIGHT);
}

// The strip's bar and the line along its top.
void vDrawStripBar(BITMAP* pBitmap, S32 left, S32 w, INFO_BOX_STYLE eStyle, COLOR colorLine) {
  T_INFO_vDrawInfoBar(pBitmap, w, CELL_HEIGHT, left, STRIP_Y, eStyle);
  T_INFO_vFill(pBitmap, colorLine, left, STRIP_Y + CELL_HEIGHT, w, TOP_LINE);
}

void vDrawSonarStrip(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec, S32 left, U32 nLang) {
  S32 s32Zoom = 0;
  const BOOLEAN bZoomWindow = T_N_HISTORY_bDrawPkZoomWindow(pBitmap, psWindowSpec, &s32Zoom, nullptr);
  const S32 wIcon = s32IconWidth(&Cursor_icon);
  const S32 cw = std::max((SONAR_STRIP_RIGHT - left - wIcon) / 4, S32{0});
  CELL aCells[4];
  U32 n = 0;
  if (T_INFO_bOn(KEY_ICLV)) {
    aCells[n++] = CELL{T_INFO_PHRASE::BRG, KEY_ICBH, 0};
    aCells[n++] = CELL{T_INFO_PHRASE::Zoom, 0, s32Zoom};
    aCells[n++] = CELL{T_INFO_PHRASE::Distance, KEY_ICBD, 0};
  }
  aCells[n++] = CELL{T_INFO_PHRASE::Depth, KEY_ICDP, 0};
  const S32 xRight = left + wIcon + 10 + 4 * cw;
  vDrawStripBar(pBitmap, left, xRight - left + 4, IBS_WHITE_BAR, T_INFO_colour(T_INFO_COLOR_TEXT));
  for (U32 i = 0; i < n; ++i) {
    const S32 x = xRight - static_cast<S32>(i + 1) * cw;
    vDrawCell(pBitmap, aCells[i], x, cw, nLang);
    vDrawCellLine(pBitmap, x - CELL_LINE);
  }
  const POINT ptIcon{left + 4, STRIP_Y + (CELL_HEIGHT - s32IconHeight(&Cursor_icon)) / 2};
  G_ICON_vPut(pBitmap, &Cursor_icon, &ptIcon);
  if (!bZoomWindow) T_INFO_vDrawCursor(pBitmap, nLang, FALSE);
}

// A latitude or longitude centred in the cell; nothing when it is unknown.
void vDrawPositionLine(BITMAP* pBitmap, FOURCHARID fcid, DATA_TYPE eType, S32 x, S32 w, S32 y, COLOR c, U32 nLang) {
  float f = 0;
  if (!H_DATABASE_bFetchFloat(fcid, &f)) return;
  char ac[32] = {};
  U_NAV_vFormatPosition(eType, f, ac, static_cast<NAV_FORMAT_ENUM>(H_KEY_tStored(KEY_SIPF, F_DD_MM_MMM)), nLang,
                        IPS_SPACE);
  const FONT_DEF* pFont = std_16x17_font_def_ptr;
  POINT pt{x + (w - T_INFO_s32Width(pFont, ac)) / 2, y};
  G_STRING_vPut(pBitmap, c, &pt, pFont, ac);
}

void vDrawChartStrip(BITMAP* pBitmap, S32 left, bool bRadar, U32 nLang) {
  const ICON* pIcon = bRadar ? &RadarCursor_icon : &Cursor_icon;
  const S32 wIcon = s32IconWidth(pIcon);
  const S32 s32Room = std::max(CHART_STRIP_RIGHT - left - wIcon, S32{0});
  const S32 cw = s32Room / 3, rem = s32Room % 3;
  const S32 wBar = wIcon + 3 * cw + STRIP_END_PAD + rem;
  const COLOR colorText = T_INFO_colour(bRadar ? T_INFO_COLOR_RADAR_TEXT : T_INFO_COLOR_TEXT);
  vDrawStripBar(pBitmap, left, wBar, bRadar ? IBS_ALWAYS_BLACK_BAR : IBS_WHITE_BAR, colorText);
  const S32 xCells = left + wIcon + 10 + rem;
  vDrawCell(pBitmap, CELL{T_INFO_PHRASE::Bearing, KEY_ICBH, 0}, xCells + 2 * cw, cw, nLang);
  vDrawCellLine(pBitmap, xCells + 2 * cw - CELL_LINE);
  vDrawCell(pBitmap, CELL{T_INFO_PHRASE::Distance, KEY_ICBD, 0}, xCells + cw, cw, nLang);
  vDrawCellLine(pBitmap, xCells + cw - CELL_LINE);
  vDrawPositionLine(pBitmap, KEY_ICND, D_POSITION_LON, xCells, cw, VALUE_BASELINE, colorText, nLang);
  vDrawPositionLine(pBitmap, KEY_ICTD, D_POSITION_LAT, xCells, cw, VALUE_BASELINE + LATITUDE_RISE, colorText, nLang);
  vDrawCellLine(pBitmap, xCells - CELL_LINE);
  const POINT ptIcon{left + 4, STRIP_Y + (CELL_HEIGHT - s32IconHeight(pIcon)) / 2};
  G_ICON_vPut(pBitmap, pIcon, &ptIcon);
  if (bRadar) {
    vPutAtCursor(pBitmap, bCursorOnWaypoint() ? &Waypointcursor_icon : &RadarCursor_icon);
  } else {
    T_INFO_vDrawCursor(pBitmap, nLang, TRUE);
  }
}

// The destination (or position-hold point) of the bar: its name and icon.
const ICON* pWaypointItem(U32 u32Index, char* pcName) {
  if (u32Index == NO_WAYPOINT) return nullptr;
  const U16 id = T_NAV_TWR_u16IdFromU32(u32Index);
  T_NAV_vCopyWaypointName(id, pcName, 13);
  WAYPOINT w{};
  T_NAV_vCopyWaypoint(id, &w);
  return g_NAV_Icons_Large[w.u8Icon < NAV_ICON_COUNT ? w.u8Icon : 0];
}

}  // namespace

void T_INFO_vDrawInfoLayer_ActiveCursor(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec, POINT pt) {
  if (pBitmap == nullptr || !T_INFO_bOn(KEY_ICAC)) return;
  const U32 nLang = nCurrentLanguage();
  const bool bRadar = T_INFO_bRadarInfoView();
  const bool bSonar = T_N_HISTORY_bIsMyCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT);
  if (!bSonar && !bRadar && !T_NAV_bIsMyChartCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) return;
  T_INFO_vFill(pBitmap, T_INFO_colour(bRadar ? T_INFO_COLOR_RADAR_TEXT : T_INFO_COLOR_TEXT), pt.x + 156, DIVIDER_Y, DIVIDER_WIDTH,
        DIVIDER_HEIGHT);
  const S32 left = pt.x + 156 + DIVIDER_WIDTH;
  if (bSonar) {
    vDrawSonarStrip(pBitmap, psWindowSpec, left, nLang);
  } else {
    vDrawChartStrip(pBitmap, left, bRadar, nLang);
  }
}

void T_INFO_vDrawCursor(BITMAP* pBitmap, U32, BOOLEAN bWaypointCursorEnabled) {
  if (pBitmap == nullptr) return;
  vPutAtCursor(pBitmap, (bWaypointCursorEnabled && bCursorOnWaypoint()) ? &Waypointcursor_icon : &Cursor_icon);
}

void T_INFO_vDrawInfoLayer_WaypointIndicatorBar(BITMAP* pBitmap, POINT* ppt) {
  if (pBitmap == nullptr || ppt == nullptr) return;
  const bool bHold = T_PIVORA_bIsHoldfastActive();
  const bool bEngaged = bHold || T_INFO_bOn(KEY_KVNO);
  const U32 u32Mode = H_KEY_tStored(KEY_KVMD, 0);
  const bool bHeading = H_KEY_tStored(KEY_KVAH, 0) != 0;
  const LAYER_ID eView = U_VIEW_eCurrentView();
  const bool bWeatherView = eView == XMWEATHER_VIEW_PRIORITY || eView == CHART_PLUS_XMWEATHER_VIEW_PRIORITY;
  const S32 s32Raise = (bWeatherView && !T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) ? BAR_RAISE : 0;

  const ICON* pAutopilot = nullptr;
  if (u32Mode == MODE_RECORD && bHeading) {
    pAutopilot = &Pivora_Autopilot_icon;
  } else if ((bEngaged && u32Mode != MODE_RECORD) || bHold) {
    pAutopilot = T_PIVORA_bIsNavigationPaused() ? &PivoraNavPaused_icon : &PivoraNav_icon;
  }
  const S32 s32Left = pAutopilot != nullptr ? s32IconWidth(pAutopilot) + 4 : 0;

  char acName[13] = {};
  const ICON* pItem = nullptr;
  if (T_INFO_bNavigating()) {
    pItem = pWaypointItem(H_KEY_tStored(KEY_IDWP, NO_WAYPOINT), acName);
  } else if (bHold) {
    pItem = pWaypointItem(T_PIVORA_u16GetHoldfastIndex(), acName);
  } else if (u32Mode != 0) {
    T_PIVORA_vGetActiveStr(acName);
    acName[12] = '\0';
    pItem = u32Mode == MODE_WAKELINE_START ? &wakelineStart_icon
            : u32Mode == MODE_WAKELINE_END ? &wakelineEnd_icon
            : u32Mode == MODE_RECORD       ? &rec_active_icon
                                           : nullptr;
  }

  const FONT_DEF* pFont = std_16x17_font_def_ptr;
  // Without an item icon the bar keeps the height of one line of text.
  const S32 hIcon = pItem != nullptr ? s32IconHeight(pItem) : static_cast<S32>(G_FONTS_u32GetCoreHeight(pFont));
  const S32 wIcon = pItem != nullptr ? s32IconWidth(pItem) : 0;
  const S32 wText = T_INFO_s32Width(pFont, acName);
  const S32 h = hIcon + 8 + s32Raise;
  const S32 w = s32Left + wIcon + wText + 16;
  const S32 x = ppt->x, y = ppt->y;
  const COLOR colorText = T_INFO_colour(T_INFO_COLOR_TEXT);

  T_INFO_vDrawInfoBar(pBitmap, w, h, x, y, IBS_SEMITRANSPARENT_WHITE_BAR);
  T_INFO_vFill(pBitmap, colorText, x, y + h - BAR_FRAME, w, BAR_FRAME);                     // top, inside
  T_INFO_vFill(pBitmap, colorText, x + w, y, BAR_FRAME, h + BAR_FRAME);                     // right, outside
  T_INFO_vFill(pBitmap, colorText, x - BAR_FRAME, y - BAR_FRAME, BAR_FRAME, h + BAR_FRAME);  // left, outside
  T_INFO_vFill(pBitmap, colorText, x - BAR_FRAME, y - BAR_FRAME, w + 2 * BAR_FRAME, BAR_FRAME);  // bottom, outside
  // Centred in the rows under the top line, whatever the font's height.
  POINT ptText{x + w - 4 - wText, y + (h - BAR_FRAME - static_cast<S32>(G_FONTS_u32GetCoreHeight(pFont))) / 2};
  G_STRING_vPut(pBitmap, colorText, &ptText, pFont, acName);
  if (pItem != nullptr) {
    const POINT pt{x + s32Left + 4, y + 4};
    G_ICON_vPut(pBitmap, pItem, &pt);
  }
  if (pAutopilot != nullptr) {
    const POINT pt{x + 4, y + 4};
    G_ICON_vPut(pBitmap, pAutopilot, &pt);
  }
}
