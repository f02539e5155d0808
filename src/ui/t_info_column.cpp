// The readout column: up to five boxes at the left edge of the sonar and
// chart views, each showing the readout its selection key names, with their
// border lines, the cursor strip over the view and, while navigating, the
// navigation bar, the man-overboard panel or the radar's readout box beside
// the bottom box. The layer functions run in the view task, one at a time;
// they read settings and set the shared readout alpha before drawing. The
// box-width queries run in the tasks that draw views beside the column.
#include <algorithm>

#include "autopilot/u_pivora_standin.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "radar/t_radar_view.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_line.h"
#include "ui/t_info_int.h"
#include "ui/t_view.h"
#include "nav/t_nav_mob.h"

namespace {

constexpr U32 BOXES = 5;
constexpr S32 BOX_WIDTH = 156;
constexpr S32 BOX_HEIGHT = 94;
constexpr S32 COLUMN_WIDTH = 160;
constexpr S32 BORDER_TEXT_WIDTH = 3;
// Lower edges of the boxes, top first: 96 pixels apart, 2-pixel gaps.
constexpr S32 s_as32BoxY[BOXES] = {385, 289, 193, 97, 1};
constexpr S32 SCREEN_TOP = 479;
constexpr S32 STRIP_Y = 431;
constexpr POINT NAV_EXTRAS = {159, 0};
constexpr U32 MODE_RECORD = 4;
constexpr S32 DEFAULT_SPLIT_PERCENT = 50;

// Rows each box's width query covers (its box and a few rows around it).
struct BAND {
  S32 s32Bottom;
  S32 s32Top;
};
constexpr BAND s_aBands[BOXES] = {{381, 482}, {285, 386}, {189, 290}, {93, 194}, {-2, 98}};

// Values drawn with small tenths in the column.
constexpr FOURCHARID s_afcidSmallTenths[] = {
    KEY_ISOG, KEY_ISPD, KEY_ITMP, KEY_ISTW, KEY_IVLT, KEY_ITMS, KEY_IDEP, KEY_IVMG, KEY_IRTS, KEY_IRTP, KEY_ITMT,
};

// A descriptor the column can draw: a value key that exists, or a draw function.
enum class DESCRIPTOR { NONE, VALUE, FUNCTION };
struct READOUT_SOURCE {
  DESCRIPTOR eKind = DESCRIPTOR::NONE;
  FOURCHARID fcidValue = 0;
  INFO_BOX_RENDER_FUNCTION pfRender = nullptr;
};

READOUT_SOURCE sSource(FOURCHARID fcidSelection) {
  READOUT_SOURCE r;
  U32 u32Descriptor = 0;
  if (!H_DATABASE_bFetchU32(fcidSelection, &u32Descriptor) || u32Descriptor == 0) return r;
  DB_DATA_TYPE d{};
  DB_ATTRIBUTES attr{};
  if (!H_DATABASE_bFetch(u32Descriptor, &d, nullptr, &attr)) return r;
  if (attr.DataType == D_FCID && d.u32Val != 0 && H_DATABASE_bFetch(d.u32Val, nullptr, nullptr, nullptr)) {
    r.eKind = DESCRIPTOR::VALUE;
    r.fcidValue = d.u32Val;
  } else if (attr.DataType == D_POINTER && d.vpPointer != nullptr) {
    r.eKind = DESCRIPTOR::FUNCTION;
    r.pfRender = reinterpret_cast<INFO_BOX_RENDER_FUNCTION>(d.vpPointer);
  }
  return r;
}

// Draws one box; TRUE when it was shown.
bool bDrawBox(BITMAP* pBitmap, FOURCHARID fcidSelection, S32 y, bool bRadar, U32 nLang) {
  const READOUT_SOURCE r = sSource(fcidSelection);
  if (r.eKind == DESCRIPTOR::FUNCTION) {
    POINT pt{0, y};
    r.pfRender(pBitmap, &pt, 0, nLang);
    return true;
  }
  if (r.eKind != DESCRIPTOR::VALUE) return false;
  const bool bSmallTenths = std::find(std::begin(s_afcidSmallTenths), std::end(s_afcidSmallTenths), r.fcidValue) !=
                            std::end(s_afcidSmallTenths);
  return T_INFO_nDrawDigitsInfoBox(pBitmap, BOX_WIDTH, BOX_HEIGHT, 0, y, r.fcidValue, &f34x62_font_def,
                                   std_16x17_font_def_ptr, bSmallTenths ? &f18x32_font_def : &f34x62_font_def,
                                   DONT_FORCE, bRadar ? IBS_ALWAYS_BLACK_BAR : IBS_SEMITRANSPARENT_WHITE_BAR,
                                   INSTRUMENTATION_JUSTIFY_RIGHT, nLang) > 0;
}


// A narrow, tall fill as vertical lines: one run per column instead of one
// per row.
void vFillColumns(BITMAP* pBitmap, COLOR c, S32 x, S32 y, S32 w, S32 h) {
  for (S32 i = 0; i < w && h > 0; ++i) {
    POINT ptBottom{x + i, y}, ptTop{x + i, y + h - 1};
    G_LINE_vDraw(pBitmap, c, &ptBottom, &ptTop);
  }
}

// The lines around the shown boxes: a text-coloured edge with a background
// line beside it on the right of each, light lines between neighbours, text
// lines closing each run of boxes, and blended background lines on the top
// and bottom rows of the screen.
void vDrawBorders(BITMAP* pBitmap, const bool* pbShown, U32 u32Boxes, COLOR colorBack, COLOR colorLight,
                  COLOR colorText) {
  for (U32 i = 0; i < u32Boxes; ++i) {
    if (!pbShown[i]) continue;
    const S32 yLow = std::max(s_as32BoxY[i] - 2, S32{0});
    const S32 yHigh = std::min(s_as32BoxY[i] + BOX_HEIGHT + 1, SCREEN_TOP);
    vFillColumns(pBitmap, colorText, BOX_WIDTH, yLow, BORDER_TEXT_WIDTH, yHigh - yLow + 1);
    vFillColumns(pBitmap, colorBack, BOX_WIDTH + BORDER_TEXT_WIDTH, yLow, 1, yHigh - yLow + 1);
  }
  for (U32 i = 0; i + 1 < u32Boxes; ++i) {
    if (!pbShown[i] && !pbShown[i + 1]) continue;
    T_INFO_vFill(pBitmap, pbShown[i] && pbShown[i + 1] ? colorLight : colorText, 0, s_as32BoxY[i] - 2, BOX_WIDTH, 2);
  }
  const U32 u32Last = u32Boxes - 1;
  if (u32Boxes < BOXES && pbShown[u32Last]) T_INFO_vFill(pBitmap, colorText, 0, s_as32BoxY[u32Last] - 2, BOX_WIDTH, 2);
  const U8 u8Alpha = T_INFO_u8Alpha();
  if (pbShown[0]) {
    const POINT pt{0, SCREEN_TOP};
    G_BOX_vDrawFilledAlpha(pBitmap, colorBack, &pt, BOX_WIDTH, 1, u8Alpha);
  }
  if (u32Boxes == BOXES && pbShown[BOXES - 1]) {
    const POINT pt{0, 0};
    G_BOX_vDrawFilledAlpha(pBitmap, colorBack, &pt, BOX_WIDTH, 1, u8Alpha);
  }
}

// The radar's readout box beside the column (the right pane's left edge in
// the radar split view) with the navigation bar 4 pixels above it.
void vDrawRadarExtras(BITMAP* pBitmap) {
  S32 x = NAV_EXTRAS.x;
  if (T_RADAR_bIsMyRadarSplitView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) {
    const S32 s32Percent = static_cast<S32>(H_KEY_tStored(KEY_SZRC, DEFAULT_SPLIT_PERCENT));
    x = T_VIEW_s32SplitViewClipLeft(pBitmap->pixels_wide, s32Percent, SPLIT_RIGHT_WINDOW);
  }
  const U32 u32Height = T_RADAR_vDrawReadoutInfoBox(pBitmap, x, -1);
  POINT pt{x, static_cast<S32>(u32Height) + 4};
  T_INFO_vDrawInfoLayer_WaypointIndicatorBar(pBitmap, &pt);
}

// Beside the bottom box: what the navigation or the autopilot is doing.
void vDrawNavigationExtras(BITMAP* pBitmap, U32 u32Boxes, U32 nLang) {
  const LAYER_ID eView = U_VIEW_eCurrentView();
  if (T_INFO_bNavigating() || T_INFO_bAutopilotEngaged()) {
    if (T_NAV_bIsMOBInProgress() && u32Boxes == BOXES && eView != RADAR_VIEW_PRIORITY) {
      T_INFO_vDrawMOBPanel(pBitmap, &NAV_EXTRAS, nLang);
    } else if (eView == RADAR_VIEW_PRIORITY || T_RADAR_bIsMyRadarSplitView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) {
      vDrawRadarExtras(pBitmap);
    } else {
      POINT pt = NAV_EXTRAS;
      T_INFO_vDrawInfoLayer_WaypointIndicatorBar(pBitmap, &pt);
    }
    return;
  }
  if (T_INFO_bOn(KEY_KVUF) && H_KEY_tStored(KEY_KVAH, 0) != 0 && H_KEY_tStored(KEY_KVMD, 0) != MODE_RECORD) {
    const ICON* pIcon = H_KEY_tStored(KEY_SATO, 0) != 0 ? &Pivora_Autopilot_icon : &Pivora_autopilot_legacy_icon;
    G_ICON_vPut(pBitmap, pIcon, &NAV_EXTRAS);
  }
}

S32 s32BoxWidth(const FOURCHARID* pList, S32 nMinY, S32 nMaxY) {
  for (U32 i = 0; i < BOXES; ++i) {
    const BAND& b = s_aBands[i];
    const bool bCounts =
        i + 1 < BOXES ? (nMinY <= b.s32Top && nMaxY > b.s32Bottom) : (nMinY <= b.s32Top && nMaxY >= b.s32Bottom);
    if (bCounts && sSource(pList[i]).eKind != DESCRIPTOR::NONE) return COLUMN_WIDTH;
  }
  return 0;
}

}  // namespace

const FOURCHARID T_INFO_afcidSonarList[5] = {KEY_SIS1, KEY_SIS2, KEY_SIS3, KEY_SIS4, KEY_SIS5};
const FOURCHARID T_INFO_afcidChartList[5] = {KEY_SIS1, KEY_CISH, KEY_SIS3, KEY_SIS4, KEY_CISS};
const FOURCHARID T_INFO_afcidNavigationList[5] = {KEY_SIS1, KEY_CISH, KEY_CISB, KEY_CIS1, KEY_CIS2};

void T_INFO_vDrawInfoLayer_Instrumentation_Common(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec,
                                                  const FOURCHARID* pfcidSelection, U32 u32Boxes) {
  if (pBitmap == nullptr || pfcidSelection == nullptr) return;
  u32Boxes = std::min(u32Boxes, BOXES);
  const U32 nLang = nCurrentLanguage();
  const bool bRadar = T_INFO_bRadarInfoView();
  const COLOR colorBack = T_INFO_colour(bRadar ? T_INFO_COLOR_BLACK : T_INFO_COLOR_BACKGROUND);
  const COLOR colorLight = T_INFO_colour(bRadar ? T_INFO_COLOR_RADAR_LIGHT : T_INFO_COLOR_LIGHT);
  const COLOR colorText = T_INFO_colour(bRadar ? T_INFO_COLOR_RADAR_TEXT : T_INFO_COLOR_TEXT);
  bool abShown[BOXES] = {};
  for (U32 i = 0; i < u32Boxes; ++i) abShown[i] = bDrawBox(pBitmap, pfcidSelection[i], s_as32BoxY[i], bRadar, nLang);
  if (u32Boxes > 0) vDrawBorders(pBitmap, abShown, u32Boxes, colorBack, colorLight, colorText);
  T_INFO_vDrawInfoLayer_ActiveCursor(pBitmap, psWindowSpec, POINT{0, STRIP_Y});
  vDrawNavigationExtras(pBitmap, u32Boxes, nLang);
}

void T_INFO_vDrawInfoLayer_Instrumentation_SonarView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
  if (psWindowSpec != nullptr) T_INFO_vSetAlpha(psWindowSpec->u32User);
  if (!T_INFO_bOn(KEY_SIRO) && U_VIEW_eCurrentView() == SONAR_SIDEVIEW) {
    T_INFO_vDrawInfoLayer_Instrumentation_Bare(pBitmap, psWindowSpec);
    return;
  }
  const bool bNavigation = T_INFO_bNavigating() || T_INFO_bOn(KEY_KVNO);
  T_INFO_vDrawInfoLayer_Instrumentation_Common(pBitmap, psWindowSpec,
                                               bNavigation ? T_INFO_afcidNavigationList : T_INFO_afcidSonarList, BOXES);
}

void T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(BITMAP* pBitmap,
                                                          WINDOW_SPECIFICATION_POINTER psWindowSpec) {
  if (psWindowSpec != nullptr) T_INFO_vSetAlpha(psWindowSpec->u32User);
  const bool bNavigation = T_INFO_bNavigating() || T_INFO_bAutopilotEngaged();
  T_INFO_vDrawInfoLayer_Instrumentation_Common(pBitmap, psWindowSpec,
                                               bNavigation ? T_INFO_afcidNavigationList : T_INFO_afcidChartList, BOXES);
}

void T_INFO_vDrawInfoLayer_Instrumentation_Bare(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
  if (pBitmap == nullptr) return;
  if (psWindowSpec != nullptr) T_INFO_vSetAlpha(psWindowSpec->u32User);
  if (!T_INFO_bOn(KEY_ICAC)) return;
  T_INFO_vFill(pBitmap, T_INFO_colour(T_INFO_COLOR_BACKGROUND), 0, STRIP_Y, pBitmap->pixels_wide, STRIP_Y);
  T_INFO_vDrawInfoLayer_ActiveCursor(pBitmap, psWindowSpec, POINT{-COLUMN_WIDTH, STRIP_Y});
}

S32 T_INFO_nBoxWidth_SonarView(S32 nMinY, S32 nMaxY) {
  return s32BoxWidth(T_INFO_bNavigating() ? T_INFO_afcidNavigationList : T_INFO_afcidSonarList, nMinY, nMaxY);
}

S32 T_INFO_nBoxWidth_TrackChartView(S32 nMinY, S32 nMaxY) {
  return s32BoxWidth(T_INFO_bNavigating() ? T_INFO_afcidNavigationList : T_INFO_afcidChartList, nMinY, nMaxY);
}
