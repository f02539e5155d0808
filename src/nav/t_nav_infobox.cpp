// The navigation readouts; see the header. The composite boxes draw on the
// readout framework's bars and boxes; the big-digit column adds its own
// separators so that the boxes read as one panel down the screen's left.
#include "nav/t_nav_infobox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "autopilot/u_pivora_standin.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_phrases.h"
#include "nav/t_nav_route.h"
#include "nav/u_nav.h"
#include "navdb/t_nav_twr.h"
#include "radar/t_radar_view.h"
#include "runtime/color.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"

const FOURCHARID fcidSelectionColumn1[4] = {KEY_BDEP, KEY_BHDG, KEY_BPOS,
                                            KEY_BSPD};
const FOURCHARID fcidSelectionColumn1Nav[4] = {KEY_BDEP, KEY_BTTG, KEY_BPOS,
                                               KEY_BSPD};
const FOURCHARID fcidSelectionColumn2Nav[4] = {KEY_BXTE, KEY_BHDG, KEY_BBRG,
                                               KEY_BDTG};

namespace {

constexpr U32 CONTOUR_MODE = 9;
constexpr U32 NO_WAYPOINT = 0xFFFF;

// Composite boxes.
constexpr S32 BOX_W = 156, BOX_H = 94;
// Big-digit boxes: four down a column, 120 apart, the top one at row 361.
constexpr S32 BIG_W = 193, BIG_H = 118, BIG_STEP = 120, BIG_TOP_Y = 361, BIG_BOXES = 4;
constexpr S32 COLUMN_2_X = 196, INDICATOR_X = 392, SCREEN_TOP_ROW = 479;

constexpr U32 ENTRY_BACKGROUND = 128, ENTRY_SEPARATOR = 129, ENTRY_TEXT = 131, ENTRY_RADAR_TEXT = 35;

// Keys shown with their tenths in a font of their own.
constexpr FOURCHARID s_aDigitKeys[] = {KEY_ISPD, KEY_ISOG, KEY_IDTG, KEY_IDEP,
                                       KEY_ITMP, KEY_ITMS, KEY_IVLT};

COLOR colEntry(U32 u32Index) { return COLOR_colEntry(u32Index); }

bool bRadarView() { return T_RADAR_bIsMyRadarInfoView(UNKNOWN_VIEW) != FALSE; }

U32 u32Mode() {
  U32 u32 = 0;
  return nav_db::bU32(KEY_KVMD, &u32) ? u32 : 0;
}

void vFill(BITMAP* pBitmap, U32 u32Entry, S32 x, S32 y, S32 w, S32 h) {
  const POINT pt{x, y};
  G_BOX_vDrawFilled(pBitmap, colEntry(u32Entry), &pt, static_cast<U32>(w), static_cast<U32>(h));
}

S32 s32Width(const FONT_DEF* pFont, const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pFont, pc)); }

void vText(BITMAP* pBitmap, COLOR c, S32 x, S32 y, const FONT_DEF* pFont, const char* pc) {
  POINT pt{x, y};
  G_STRING_vPut(pBitmap, c, &pt, pFont, pc);
}

// The baseline that puts the font's top row on nTop.
S32 s32BaselineForTop(const FONT_DEF* pFont, S32 nTop) {
  return nTop + 1 - static_cast<S32>(G_FONTS_u32GetHeight(pFont)) + static_cast<S32>(G_FONTS_u32GetDescenderHeight(pFont));
}

// The bar of a composite box and its text colour for the view.
COLOR colCompositeBar(BITMAP* pBitmap, const POINT& pt) {
  const bool bRadar = bRadarView();
  T_INFO_vDrawInfoBar(pBitmap, BOX_W, BOX_H, pt.x, pt.y, bRadar ? IBS_ALWAYS_BLACK_BAR : IBS_SEMITRANSPARENT_WHITE_BAR);
  return colEntry(bRadar ? ENTRY_RADAR_TEXT : ENTRY_TEXT);
}

// The position texts; FALSE when no fix was ever had. An invalid value is
// written in the blink's on phase only, and the longitude never without the
// latitude.
struct POSITION_TEXT {
  char acLat[NAV_POSITION_TEXT_SIZE];
  char acLon[NAV_POSITION_TEXT_SIZE];
  bool bLat;
  bool bLon;
};
bool bPositionText(U32 nLang, POSITION_TEXT* p) {
  float fLat = 0.0f, fLon = 0.0f;
  BOOLEAN bLatValid = FALSE, bLonValid = FALSE;
  if (!H_DATABASE_bFetchFloat(KEY_ILTD, &fLat, &bLatValid)) return false;
  const bool bLon = H_DATABASE_bFetchFloat(KEY_ILND, &fLon, &bLonValid) != FALSE;
  const bool bBlink = T_INFO_bBlinkState() != FALSE;
  U32 u32Format = F_DD_MM_MMM;
  (void)nav_db::bU32(KEY_SIPF, &u32Format);
  const auto eFormat = static_cast<NAV_FORMAT_ENUM>(u32Format);
  p->bLat = (bLatValid && std::isfinite(fLat)) || bBlink;
  p->bLon = p->bLat && bLon && ((bLonValid && std::isfinite(fLon)) || bBlink);
  U_NAV_vFormatPosition(D_POSITION_LAT, std::isfinite(fLat) ? fLat : 0.0, p->acLat, eFormat, nLang, IPS_SPACE);
  U_NAV_vFormatPosition(D_POSITION_LON, std::isfinite(fLon) ? fLon : 0.0, p->acLon, eFormat, nLang, IPS_SPACE);
  return true;
}

bool bIsDigitKey(FOURCHARID fcid) { return std::find(std::begin(s_aDigitKeys), std::end(s_aDigitKeys), fcid) != std::end(s_aDigitKeys); }

// The big position box: latitude over longitude centred on the bar, in the
// large font when both fit the box and in the standard font otherwise, so
// that a wide text (a longitude has three digits) is never cut at its ends.
void vBigPosition(BITMAP* pBitmap, POINT pt, U32 nLang) {
  POSITION_TEXT t{};
  if (!bPositionText(nLang, &t)) return;
  T_INFO_vDrawInfoBar(pBitmap, BIG_W, BIG_H, pt.x, pt.y, IBS_WHITE_BAR);
  constexpr S32 ROOM = BIG_W - 4;
  const FONT_DEF* pFont = f15x21_font_def_ptr;
  if (s32Width(pFont, t.acLat) > ROOM || s32Width(pFont, t.acLon) > ROOM) pFont = std_16x17_font_def_ptr.load();
  const COLOR c = colEntry(ENTRY_TEXT);
  if (t.bLat) vText(pBitmap, c, pt.x + 1 + (BIG_W - s32Width(pFont, t.acLat)) / 2, pt.y + 63, pFont, t.acLat);
  if (t.bLon) vText(pBitmap, c, pt.x + 1 + (BIG_W - s32Width(pFont, t.acLon)) / 2, pt.y + 34, pFont, t.acLon);
}

// The value font of a big box: its own, or a smaller readout font when the
// value would make the box wider than the column (an hours-and-minutes time
// to go), so that no digit runs past the box's edges.
const FONT_DEF* pBigValueFont(FOURCHARID fcid, const FONT_DEF* pOwn, const FONT_DEF* pTenths, U32 nLang) {
  for (const FONT_DEF* pFont : {pOwn, f34x62_font_def_ptr, f18x32_font_def_ptr}) {
    if (T_INFO_nMeasureDigitsInfoBox(BIG_W, fcid, pFont, std_16x17_font_def_ptr, pTenths != nullptr ? pTenths : pFont,
                                     DONT_FORCE, IBS_WHITE_BAR, nLang) <= BIG_W) {
      return pFont;
    }
  }
  return f18x32_font_def_ptr;
}

// One big box of a readout key.
void vBigBox(BITMAP* pBitmap, POINT* pt, FOURCHARID fcidBox, U32 nLang) {
  DB_DATA_TYPE d{};
  DB_ATTRIBUTES attr{};
  if (!H_DATABASE_bFetch(fcidBox, &d, nullptr, &attr) || d.u32Val == 0) return;
  if (attr.DataType == D_FCID) {
    const FOURCHARID fcid = d.u32Val;
    if (fcid == KEY_IDEP && !nav_db::bTrue(KEY_ISEN)) {
      vFill(pBitmap, ENTRY_BACKGROUND, pt->x, pt->y, BIG_W, BIG_H);
    } else if (bIsDigitKey(fcid)) {
      const FONT_DEF* pTenths = f21x38_font_def_ptr;
      (void)T_INFO_nDrawDigitsInfoBox(pBitmap, BIG_W, BIG_H, pt->x, pt->y, fcid,
                                      pBigValueFont(fcid, f44x76_font_def_ptr, pTenths, nLang),
                                      std_16x17_font_def_ptr, pTenths, DONT_FORCE, IBS_WHITE_BAR,
                                      INSTRUMENTATION_JUSTIFY_RIGHT, nLang);
    } else {
      const FONT_DEF* pOwn = fcidBox == KEY_BTTG ? f40x71_font_def_ptr : f44x76_font_def_ptr;
      (void)T_INFO_nDrawInfoBox(pBitmap, BIG_W, BIG_H, pt->x, pt->y, fcid, pBigValueFont(fcid, pOwn, nullptr, nLang),
                                std_16x17_font_def_ptr, IBS_WHITE_BAR, INSTRUMENTATION_JUSTIFY_RIGHT, nLang);
    }
  } else if (attr.DataType == D_POINTER) {
    if (fcidBox == KEY_BPOS) {
      vBigPosition(pBitmap, *pt, nLang);
    } else {
      POINT at = *pt;
      reinterpret_cast<INFO_BOX_RENDER_FUNCTION>(d.vpPointer)(pBitmap, &at, VIBD_DOWN, nLang);
    }
  }
}

// The separators of box i of a column: the bar on its right, the line on
// its top edge (boxes 2 to 4), and the lines at the screen's top and bottom.
void vSeparators(BITMAP* pBitmap, POINT pt, S32 i) {
  vFill(pBitmap, ENTRY_TEXT, pt.x + BIG_W, pt.y - 1, 3, BIG_STEP);
  vFill(pBitmap, ENTRY_BACKGROUND, pt.x + BIG_W + 3, pt.y - 1, 1, BIG_STEP);
  if (i > 0) {
    const S32 y = pt.y + BIG_H;
    vFill(pBitmap, ENTRY_BACKGROUND, pt.x, y, 4, 2);
    vFill(pBitmap, ENTRY_SEPARATOR, pt.x + 4, y, BIG_W - 8, 2);
    vFill(pBitmap, ENTRY_BACKGROUND, pt.x + BIG_W - 4, y, 4, 2);
  }
  if (i == 0) vFill(pBitmap, ENTRY_BACKGROUND, pt.x, SCREEN_TOP_ROW, BIG_W, 1);
  if (i == BIG_BOXES - 1) vFill(pBitmap, ENTRY_BACKGROUND, pt.x, 0, BIG_W, 1);
}

}  // namespace

void vRenderDualInfoBox2(BITMAP* pBitmap, POINT* ppt, U32 nLang, FOURCHARID fcidUpper, FOURCHARID fcidLower) {
  if (pBitmap == nullptr || ppt == nullptr) return;
  if (!T_INFO_bFCIDNonZero(KEY_INIP) && !nav_db::bTrue(KEY_KVNO)) return;
  const POINT pt = *ppt;
  (void)colCompositeBar(pBitmap, pt);
  vFill(pBitmap, ENTRY_SEPARATOR, pt.x + 4, pt.y + 46, BOX_W - 8, 2);
  const FONT_DEF* pValue = f18x32_font_def_ptr;
  const FONT_DEF* pUnits = std_11x14_font_def_ptr.load();
  (void)T_INFO_nDrawInfoBox(pBitmap, BOX_W, 46, pt.x, pt.y + 48, fcidUpper, pValue, pUnits, IBS_NONE, JUSTIFY_LEFT,
                            nLang);
  (void)T_INFO_nDrawInfoBox(pBitmap, BOX_W, 46, pt.x, pt.y, fcidLower, pValue, pUnits, IBS_NONE, JUSTIFY_LEFT, nLang);
}

void IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION, U32 nLang) {
  const bool bContour = u32Mode() == CONTOUR_MODE;
  vRenderDualInfoBox2(pBitmap, ppt, nLang, KEY_IXTE, bContour ? KEY_IDST : KEY_IDTG);
}

void IBRF_vRenderTimeToGoOverSpeedInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION, U32 nLang) {
  const bool bContour = u32Mode() == CONTOUR_MODE;
  vRenderDualInfoBox2(pBitmap, ppt, nLang, bContour ? KEY_IETM : KEY_ITTG, KEY_ISPD);
}

void IBRF_vRenderTimeDateInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION, U32) {
  U32 u32Time = 0;
  if (pBitmap == nullptr || ppt == nullptr || !nav_db::bU32(KEY_IDTM, &u32Time)) return;
  char acTime[T_INFO_MAX_TEXT + 1] = {}, acDate[T_INFO_MAX_TEXT + 1] = {};
  T_INFO_vFormatTime(static_cast<time_t>(u32Time), TRUE, TRUE, acTime, acDate, nullptr);
  const POINT pt = *ppt;
  const COLOR c = colCompositeBar(pBitmap, pt);
  vFill(pBitmap, ENTRY_SEPARATOR, pt.x + 18, pt.y + 46, 120, 2);
  const FONT_DEF* pFont = std_16x17_font_def_ptr.load();
  vText(pBitmap, c, pt.x + (BOX_W - s32Width(pFont, acTime)) / 2, pt.y + 63, pFont, acTime);
  vText(pBitmap, c, pt.x + (BOX_W - s32Width(pFont, acDate)) / 2, pt.y + 15, pFont, acDate);
}

void IBRF_vRenderTimeOnlyInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION, U32 nLang) {
  U32 u32Time = 0;
  if (pBitmap == nullptr || ppt == nullptr || !nav_db::bU32(KEY_IDTM, &u32Time)) return;
  char acTime[T_INFO_MAX_TEXT + 1] = {};
  T_INFO_vFormatTime(static_cast<time_t>(u32Time), FALSE, FALSE, acTime, nullptr, nullptr);
  const POINT pt = *ppt;
  const COLOR c = colCompositeBar(pBitmap, pt);
  const FONT_DEF* pLarge = f31x57_font_def_ptr;
  vText(pBitmap, c, pt.x + BOX_W - s32Width(pLarge, acTime), pt.y + 4, pLarge, acTime);
  const FONT_DEF* pFont = std_16x17_font_def_ptr.load();
  vText(pBitmap, c, pt.x + 2, s32BaselineForTop(pFont, pt.y + 92), pFont, NAV_TEXT::Time[LANGUAGE_u32Index(nLang)]);
}

void IBRF_vRenderPositionInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION, U32 nLang) {
  POSITION_TEXT t{};
  if (pBitmap == nullptr || ppt == nullptr || !bPositionText(nLang, &t)) return;
  const POINT pt = *ppt;
  const COLOR c = colCompositeBar(pBitmap, pt);
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  if (t.bLat) vText(pBitmap, c, pt.x + (BOX_W - s32Width(pFont, t.acLat)) / 2, pt.y + 51, pFont, t.acLat);
  if (t.bLon) {
    vText(pBitmap, c, pt.x + (BOX_W - s32Width(pFont, t.acLon)) / 2, s32BaselineForTop(pFont, pt.y + 43), pFont,
          t.acLon);
  }
}

void T_NAV_INFOBOX_vDrawInfoLayerDown(BITMAP* pBitmap, POINT* pt, const FOURCHARID* fcidSelection) {
  if (pBitmap == nullptr || pt == nullptr || fcidSelection == nullptr) return;
  const U32 nLang = nCurrentLanguage();
  for (S32 i = 0; i < BIG_BOXES; ++i) {
    if (fcidSelection[i] != 0) vBigBox(pBitmap, pt, fcidSelection[i], nLang);
    vSeparators(pBitmap, *pt, i);
    pt->y -= BIG_STEP;
  }
}

void T_NAV_INFOBOX_vDrawInfoLayer_Instrumentation_BigDigitsViews(BITMAP* pBitmap,
                                                                 WINDOW_SPECIFICATION_POINTER psWindowSpec) {
  (void)psWindowSpec;
  if (pBitmap == nullptr) return;
  POINT pt{0, BIG_TOP_Y};
  if (T_INFO_bFCIDNonZero(KEY_INIP) || T_PIVORA_bIsHoldfastActive()) {
    T_NAV_INFOBOX_vDrawInfoLayerDown(pBitmap, &pt, fcidSelectionColumn1Nav);
    pt = POINT{COLUMN_2_X, BIG_TOP_Y};
    T_NAV_INFOBOX_vDrawInfoLayerDown(pBitmap, &pt, fcidSelectionColumn2Nav);
    POINT ptBar{INDICATOR_X, 0};
    T_INFO_vDrawInfoLayer_WaypointIndicatorBar(pBitmap, &ptBar);
  } else {
    T_NAV_INFOBOX_vDrawInfoLayerDown(pBitmap, &pt, fcidSelectionColumn1);
  }
}

void T_NAV_INFOBOX_vGetPivoraActiveStr(char* pacStr, U8* pu8WayPtIcon, BOOLEAN bFinal) {
  if (pacStr == nullptr) return;
  pacStr[0] = '\0';
  U32 u32Waypoint = NO_WAYPOINT;
  if (T_INFO_bFCIDNonZero(KEY_INIP)) {
    if (bFinal) {
      const L_MUTEX_GUARD lock(RES_NAV_DATA);
      const ROUTE* pRoute = T_NAV_pGetCurrentRoute();
      const U32 n = T_NAV_TWR_u32RoutePoints(pRoute);
      if (n > 0) u32Waypoint = pRoute->anWaypoint[n - 1];
    } else if (!nav_db::bU32(KEY_IDWP, &u32Waypoint)) {
      u32Waypoint = NO_WAYPOINT;
    }
  } else {
    switch (u32Mode()) {
      case 1:
      case 2:
      case CONTOUR_MODE: {
        // The autopilot's name fills 12 characters without a terminator.
        char ac[13] = {};
        T_PIVORA_vGetActiveStr(ac);
        ac[11] = '\0';
        std::memcpy(pacStr, ac, 12);
        break;
      }
      case 3: u32Waypoint = T_PIVORA_u16GetHoldfastIndex(); break;
      default: break;
    }
  }
  if (u32Waypoint == NO_WAYPOINT) return;
  const U16 id = T_NAV_TWR_u16IdFromU32(u32Waypoint);
  T_NAV_vCopyWaypointName(id, pacStr, 12);
  if (pu8WayPtIcon != nullptr) *pu8WayPtIcon = T_NAV_u8GetWaypointIcon(id);
}
