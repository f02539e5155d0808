// The GPS diagnostics page, drawn by the view task whenever its layer is on.
// Pixels have their origin at the lower left with y upward; H is the
// surface's height and R its clip right edge. The left column (x 160, 426
// wide) holds date and time, position, source and the sky plot; the right
// column (x 583, 217 wide) the fix readouts and the two card slots. Colours
// are entries of the colour table: 128 background, 129 and 130 the dim and
// middle tones, 131 text. Nothing is written and nothing is kept.
#include "instruments/t_nmea_diag.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "instruments/t_nmea_int.h"
#include "instruments/u_nmea_adaptor.h"
#include "nav/u_nav.h"
#include "platform/t_mmc.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/language.h"
#include "ui/g_bmp.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/t_info.h"
#include "ui/u_convert.h"
#include "ui/u_dialog.h"
#include "generated/phrases/g_phrases_t_nmea_diag_phrases.h"

namespace {


constexpr U32 COLOR_BACKGROUND = 128, COLOR_TEXT = 131;
constexpr U32 TIME_FORMAT_12_HOUR = 3;
constexpr U32 POSITION_FORMAT_DEFAULT = 6;
constexpr S32 LEFT_X = 160, LEFT_W = 426, LEFT_TEXT_X = 174;
constexpr S32 RIGHT_X = 583, RIGHT_W = 217, RIGHT_H = 59, RIGHT_LABEL_X = 603, FIX_RIGHT_X = 777;
constexpr S32 TIME_RIGHT_X = 572, POSITION_RIGHT_X = 576, UNIT_MARGIN = 20;
constexpr U32 NUMBER_OF_UNIT_TYPES = 37, UNIT_TYPE_MINUTES = 14;

using namespace T_NMEA_DIAG_PHRASES;

COLOR colour(U32 u32Entry) { return COLOR_colEntry(u32Entry); }

S32 s32Width(const FONT_DEF* pFont, const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pFont, pc)); }

void vPut(BITMAP* p, S32 x, S32 y, const FONT_DEF* pFont, const char* pc) {
  POINT pt = {x, y};
  G_STRING_vPut(p, colour(COLOR_TEXT), &pt, pFont, pc);
}

void vPutRight(BITMAP* p, S32 xEnd, S32 y, const FONT_DEF* pFont, const char* pc) {
  vPut(p, xEnd - s32Width(pFont, pc), y, pFont, pc);
}

void vBar(BITMAP* p, S32 w, S32 h, S32 x, S32 y) { T_INFO_vDrawInfoBar(p, w, h, x, y, IBS_GRAY_ROUNDED_BORDER); }

// A unit's abbreviation; nothing for a unit the table does not name, so a
// corrupt units setting cannot stop the page.
const char* pcUnit(UNIT_TYPE eUnit, U32 nLang) {
  const U32 u = static_cast<U32>(eUnit);
  return u < NUMBER_OF_UNIT_TYPES && u != UNIT_TYPE_MINUTES ? H_DATABASE_pcUnitsString(eUnit, nLang) : "";
}

bool bFetchFloat(FOURCHARID id, float* pf, DATA_TYPE* peType = nullptr) {
  DB_DATA_TYPE d{};
  DB_ATTRIBUTES a{};
  if (!H_DATABASE_bFetch(id, &d, nullptr, &a)) return false;
  *pf = d.fVal;
  if (peType != nullptr) *peType = a.DataType;
  return true;
}

// ---- left column ----

// Date and time; returns the blink phase (off when KEY_IDTM does not exist).
BOOLEAN bDrawDateTime(BITMAP* p) {
  vBar(p, LEFT_W, 40, LEFT_X, 0);
  U32 u32Time = 0;
  BOOLEAN bValid = FALSE, bBlink = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_IDTM, &u32Time, &bValid)) return FALSE;
  char acTime[T_INFO_MAX_TEXT + 1] = "", acDate[T_INFO_MAX_TEXT + 1] = "";
  T_INFO_vFormatTime(static_cast<time_t>(u32Time), TRUE, TRUE, acTime, acDate, &bBlink);
  if (!bValid && !bBlink) return bBlink;
  const FONT_DEF* pLarge = f18x32_font_def_ptr;
  const FONT_DEF* pSmall = std_16x17_font_def_ptr;
  vPut(p, LEFT_TEXT_X, 4, pLarge, acDate);
  U32 u32Format = TIME_FORMAT_12_HOUR;
  (void)H_DATABASE_bFetchU32(KEY_SITF, &u32Format);
  const size_t n = std::strlen(acTime);
  if (u32Format == TIME_FORMAT_12_HOUR && n > 3) {
    // The AM or PM in the small font; the digits end where it begins.
    const char* pcLetters = acTime + n - 2;
    const S32 xLetters = TIME_RIGHT_X - s32Width(pSmall, pcLetters);
    vPut(p, xLetters, 19, pSmall, pcLetters);
    acTime[n - 3] = '\0';
    vPutRight(p, xLetters, 4, pLarge, acTime);
  } else {
    vPutRight(p, TIME_RIGHT_X, 4, pLarge, acTime);
  }
  return bBlink;
}

void vDrawCoordinate(BITMAP* p, DATA_TYPE eType, double dValue, NAV_FORMAT_ENUM eFormat, S32 yLabel, S32 yText,
                     const char* const* ppcLabel, U32 nLang) {
  T_INFO_vDrawText(p, LEFT_TEXT_X, yLabel, ppcLabel, std_16x17_font_def_ptr, nLang);
  char ac[NAV_POSITION_TEXT_SIZE] = "";
  U_NAV_vFormatPosition(eType, dValue, ac, eFormat, nLang, IPS_SPACE);
  // Without the hemisphere letter, which the label gives.
  vPutRight(p, POSITION_RIGHT_X, yText, f18x32_font_def_ptr, ac[0] != '\0' ? ac + 1 : ac);
}

void vDrawPosition(BITMAP* p, BOOLEAN bBlink, U32 nLang) {
  vBar(p, LEFT_W, 78, LEFT_X, 37);
  float fLat = 0.0f, fLon = 0.0f;
  BOOLEAN bLatValid = FALSE, bLonValid = FALSE;
  if (!H_DATABASE_bFetchFloat(KEY_ILTD, &fLat, &bLatValid) || !H_DATABASE_bFetchFloat(KEY_ILND, &fLon, &bLonValid)) return;
  if (!(bLatValid || bBlink) || !(bLonValid || bBlink)) return;
  U32 u32Format = POSITION_FORMAT_DEFAULT;
  (void)H_DATABASE_bFetchU32(KEY_SIPF, &u32Format);
  const auto eFormat = static_cast<NAV_FORMAT_ENUM>(u32Format);
  vDrawCoordinate(p, D_POSITION_LAT, fLat, eFormat, 87, 79, fLat >= 0.0f ? NORTH_cap : SOUTH_cap, nLang);
  vDrawCoordinate(p, D_POSITION_LON, fLon, eFormat, 49, 41, fLon >= 0.0f ? EAST_cap : WEST_cap, nLang);
}

void vDrawSource(BITMAP* p, BOOLEAN bBlink, U32 nLang) {
  vBar(p, LEFT_W, 40, LEFT_X, 112);
  U32 u32Source = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_CGPS, &u32Source, &bValid)) return;
  if (T_NMEA_bNMEA2kGPSAlive() && U_NMEA_Adaptor_bNMEA2kGPSSelected()) u32Source = ID_NMEA2K_GPS;
  if (bValid || bBlink) {
    T_INFO_vDrawText(p, LEFT_TEXT_X, 124, T_NMEA_pGetGPSSourceText(u32Source), std_16x17_font_def_ptr, nLang);
  }
}

// ---- right column ----

struct READOUT {
  char acValue[T_INFO_MAX_TEXT + 1];
  const char* pcUnit;
};

bool bHdop(READOUT* r, U32 nLang) {
  float f = 0.0f;
  DATA_TYPE e = D_UNKNOWN;
  if (!bFetchFloat(KEY_IHDP, &f, &e)) return false;
  std::snprintf(r->acValue, sizeof r->acValue, "%6.2f", static_cast<double>(f));
  r->pcUnit = pcUnit(H_DATABASE_CurrentUnits(e), nLang);
  return true;
}

bool bPositionError(READOUT* r, U32 nLang) {
  float f = 0.0f;
  DATA_TYPE e = D_UNKNOWN;
  if (!bFetchFloat(KEY_IEPE, &f, &e)) return false;
  UNIT_TYPE eUnit = H_DATABASE_CurrentUnits(e);
  T_INFO_vFormatDistance(f, &eUnit, r->acValue);
  r->pcUnit = pcUnit(eUnit, nLang);
  return true;
}

bool bAltitude(READOUT* r, U32 nLang) {
  float f = 0.0f;
  DATA_TYPE e = D_UNKNOWN;
  if (!bFetchFloat(KEY_IALT, &f, &e)) return false;
  const UNIT_TYPE eUnit = H_DATABASE_CurrentUnits(e);
  T_INFO_vFormatDepth(f, eUnit, r->acValue, FALSE);
  r->pcUnit = pcUnit(eUnit, nLang);
  return true;
}

bool bSpeed(READOUT* r, U32 nLang) {
  float f = 0.0f;
  if (!bFetchFloat(KEY_ISPD, &f)) return false;
  const UNIT_TYPE eUnit = H_DATABASE_CurrentUnits(D_SPEED);
  std::snprintf(r->acValue, sizeof r->acValue, "%6.1f", dConvertFromInternal(f, D_SPEED, eUnit));
  r->pcUnit = pcUnit(eUnit, nLang);
  return true;
}

// The course over ground; with magnetic units it needs the variation, and
// shows "---" without one.
bool bCourse(READOUT* r, U32 nLang) {
  float fCourse = 0.0f;
  DATA_TYPE e = D_UNKNOWN;
  if (!bFetchFloat(KEY_IHDG, &fCourse, &e)) return false;
  const UNIT_TYPE eUnit = H_DATABASE_CurrentUnits(e);
  double dShown = fCourse;
  if (eUnit == U_DEG_MAGNETIC) {
    float fVariation = 0.0f;
    if (!H_DATABASE_bFetchFloat(KEY_IMGV, &fVariation)) {
      std::strcpy(r->acValue, "---");
      r->pcUnit = "";
      return true;
    }
    dShown = std::fmod(static_cast<double>(fCourse) + 360.0 - static_cast<double>(fVariation), 360.0);
  }
  std::snprintf(r->acValue, sizeof r->acValue, "%03.0f", dShown);
  r->pcUnit = pcUnit(eUnit, nLang);
  return true;
}

struct ROW {
  S32 s32FromTop;  // the bar's bottom is this far below the surface's height
  const char* const* ppcLabel;
  bool (*pfn)(READOUT*, U32);
};
const ROW s_aRows[] = {{145, HDOP, bHdop},
                       {201, Est_Pos_Error, bPositionError},
                       {257, Altitude, bAltitude},
                       {313, Speed, bSpeed},
                       {369, COG, bCourse}};
static_assert(std::size(s_aRows) == static_cast<size_t>(DIAG_READOUT::COURSE) + 1);

void vDrawReadouts(BITMAP* p, U32 nLang) {
  const S32 H = p->pixels_high, R = p->s32ClipRight;
  const FONT_DEF* pLabel = std_11x14_font_def_ptr;
  const FONT_DEF* pValue = std_16x17_font_def_ptr;
  vBar(p, RIGHT_W, RIGHT_H, RIGHT_X, H - 89);
  T_INFO_vDrawText(p, RIGHT_LABEL_X, H - 89 + 36, Fix_Type, pLabel, nLang);
  T_INFO_vDrawTextRight(p, FIX_RIGHT_X, H - 89 + 10, T_NMEA_pFixType(), pValue, nLang);
  for (const ROW& row : s_aRows) {
    const S32 y = H - row.s32FromTop;
    vBar(p, RIGHT_W, RIGHT_H, RIGHT_X, y);
    T_INFO_vDrawText(p, RIGHT_LABEL_X, y + 36, row.ppcLabel, pLabel, nLang);
    READOUT r{"", ""};
    if (!row.pfn(&r, nLang)) continue;
    // The value, then its unit, ending 20 pixels in from the right edge.
    const S32 xUnit = R - UNIT_MARGIN - s32Width(pValue, r.pcUnit);
    vPut(p, xUnit, y + 10, pValue, r.pcUnit);
    vPutRight(p, xUnit, y + 10, pValue, r.acValue);
  }
}

void vCopyCut(char* pcDest, size_t nSize, const char* pcSource) {
  std::strncpy(pcDest, pcSource, nSize - 1);
  pcDest[nSize - 1] = '\0';
}

}  // namespace

BOOLEAN T_NMEA_bDiagReadout(DIAG_READOUT eRow, char acValue[T_INFO_MAX_TEXT + 1], const char** ppcUnit, U32 nLang) {
  READOUT r{"", ""};
  if (!s_aRows[static_cast<size_t>(eRow)].pfn(&r, nLang)) return FALSE;
  std::memcpy(acValue, r.acValue, sizeof r.acValue);
  *ppcUnit = r.pcUnit;
  return TRUE;
}

const char* const* T_NMEA_pGetGPSSourceText(U32 u32Source) {
  switch (u32Source) {
    case ID_NETWORK_GPS:
      return Ethernet_GPS_Receiver;
    case ID_GATEWAY_ATTACHED_GPS:
      return Gateway_GPS_Receiver;
    case ID_EXTERNAL_GPS:
    case ID_EXTERNAL_AIS:
    case ID_EXTERNAL_AIS2:
      return Local_External_GPS_Receiver;
    case ID_INTERNAL_GPS:
      return Local_Internal_GPS_Receiver;
    case ID_REMOTE_EXTERNAL_GPS:
      return Remote_External_GPS_Receiver;
    case ID_REMOTE_INTERNAL_GPS:
      return Remote_Internal_GPS_Receiver;
    case ID_NMEA2K_GPS:
      return NMEA2K_GPS;
    default:
      return Auto;
  }
}

const char* const* T_NMEA_pFixType() {
  U32 u32Mode = 0, u32Fix = 0, u32Compass = 0;
  BOOLEAN bModeValid = FALSE, bFixValid = FALSE, bCompassValid = FALSE;
  const bool bMode = H_DATABASE_bFetchU32(KEY_IGSM, &u32Mode, &bModeValid) != FALSE;
  const bool bFix = H_DATABASE_bFetchU32(KEY_IPFI, &u32Fix, &bFixValid) && bFixValid && u32Fix != 0;
  const bool bCompass = H_DATABASE_bFetchU32(KEY_GPSC, &u32Compass, &bCompassValid) && bCompassValid;
  if (!bFix || !((bMode && bModeValid) || bCompass)) return No_Fix;
  if (u32Fix > 1) return Enhanced;
  // A fix without a solution mode ever written says so.
  if (bMode && u32Mode == 2) return Fix_2D;
  if (bMode && u32Mode == 3) return Fix_3D;
  return Unknown;
}

void T_NMEA_vFormatCardSpace(U32 u32FreeKB, U32 u32TotalKB, char acText[CARD_TEXT_SIZE]) {
  constexpr double KB_PER_MB = 1024.0, KB_PER_GB = 1048576.0;
  const double dFree = u32FreeKB, dTotal = u32TotalKB;
  if (u32TotalKB >= 1048576) {
    std::snprintf(acText, CARD_TEXT_SIZE, "%.2f/%.1fGB", dFree / KB_PER_GB, dTotal / KB_PER_GB);
  } else if (u32TotalKB >= 102400) {
    std::snprintf(acText, CARD_TEXT_SIZE, "%.0f/%.0fMB", dFree / KB_PER_MB, dTotal / KB_PER_MB);
  } else if (u32TotalKB >= 1025) {
    std::snprintf(acText, CARD_TEXT_SIZE, "%.1f/%.1fMB", dFree / KB_PER_MB, dTotal / KB_PER_MB);
  } else {
    std::snprintf(acText, CARD_TEXT_SIZE, "%u/%uKB", u32FreeKB, u32TotalKB);
  }
}

CARD_PRESENT T_NMEA_eCardText(int nDeviceIdx, char acText[CARD_TEXT_SIZE]) {
  const int nDevice = T_MMC_vFindMMCSlot(nDeviceIdx);
  const FOURCHARID fcidCard = nDevice == 0 ? KEY_CSD0 : KEY_CSD1, fcidChart = nDevice == 0 ? KEY_CCHA : KEY_CCH1;
  std::strcpy(acText, "---");
  BOOLEAN bCard = FALSE, bCardValid = FALSE;
  if (!H_DATABASE_bFetchBoolean(fcidCard, &bCard, &bCardValid) || !bCardValid || !bCard) return SD_CARD_PRESENT;
  void* pvName = nullptr;
  BOOLEAN bNameValid = FALSE;
  if (H_DATABASE_bFetchVoidPointer(fcidChart, &pvName, &bNameValid) && bNameValid && pvName != nullptr) {
    // A long name is cut to the value text's room.
    vCopyCut(acText, CARD_TEXT_SIZE, static_cast<const char*>(pvName));
    return CHART_CARD_PRESENT;
  }
  const CARD_PRESENT eType = T_MMC_eReadMMCCardType(nDevice);
  VOL_INFO v{};
  if ((eType == MMC_CARD_PRESENT || eType == SD_CARD_PRESENT || eType == HCSD_CARD_PRESENT) &&
      T_MMC_bGetVolumeInfoFromDeviceIndex(nDevice, &v)) {
    T_NMEA_vFormatCardSpace(v.u32FreeKB, v.u32TotalKB, acText);
  }
  return eType;
}

void T_NMEA_vDrawMMCCardInfo(BITMAP* pBitmap, POINT pt, int nDeviceIdx, U32 u32TextOffset, U32 u32ValueOffset,
                             const FONT_DEF* pTextFont, const FONT_DEF* pValueFont, const FONT_DEF* pAltFont,
                             U32 nLang) {
  char acValue[CARD_TEXT_SIZE];
  const CARD_PRESENT eType = T_NMEA_eCardText(nDeviceIdx, acValue);
  const char* const* ppcLabel = eType == MMC_CARD_PRESENT     ? MMC_Card1
                                : eType == HCSD_CARD_PRESENT  ? HCSD_Card
                                : eType == CHART_CARD_PRESENT ? Chart_Card
                                                              : SD_Card;
  T_INFO_vDrawText(pBitmap, pt.x + static_cast<S32>(u32TextOffset), pt.y + 36, ppcLabel, pTextFont, nLang);
  const S32 xEnd = pBitmap->s32ClipRight - static_cast<S32>(u32ValueOffset);
  const S32 s32Room = xEnd - pt.x - 3;
  const FONT_DEF* pFont = s32Width(pValueFont, acValue) >= s32Room ? pAltFont : pValueFont;
  vPutRight(pBitmap, xEnd, pt.y + 10, pFont, acValue);
}

void T_NMEA_vDrawDiagnosticView(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  if (pBitmap == nullptr) return;
  const U32 nLang = static_cast<U32>(nCurrentLanguage());
  const S32 H = pBitmap->pixels_high;
  G_BMP_vSet(pBitmap, colour(COLOR_BACKGROUND));
  POINT ptTitle = {LEFT_X, pBitmap->s32ClipTop};
  (void)U_DIALOG_u32DrawMessageBlock(pBitmap, GPS_Diagnostic_View[nLang], std_16x17_font_def_ptr, 0,
                                     JUSTIFICATION_CENTER, JUSTIFICATION_TOP, &ptTitle, 640, colour(COLOR_TEXT),
                                     colour(COLOR_BACKGROUND));
  const BOOLEAN bBlink = bDrawDateTime(pBitmap);
  vDrawPosition(pBitmap, bBlink, nLang);
  vDrawSource(pBitmap, bBlink, nLang);
  T_NMEA_vDrawSkyChart(pBitmap, nLang);
  vDrawReadouts(pBitmap, nLang);
  vBar(pBitmap, RIGHT_W, RIGHT_H, RIGHT_X, H - 425);
  T_NMEA_vDrawMMCCardInfo(pBitmap, POINT{RIGHT_X, H - 425}, 0, 20, 20, std_11x14_font_def_ptr,
                          std_16x17_font_def_ptr, std_11x14_font_def_ptr, nLang);
  vBar(pBitmap, RIGHT_W, H - 422, RIGHT_X, 0);
  T_NMEA_vDrawMMCCardInfo(pBitmap, POINT{RIGHT_X, 0}, 1, 20, 20, std_11x14_font_def_ptr, std_16x17_font_def_ptr,
                          std_11x14_font_def_ptr, nLang);
}
