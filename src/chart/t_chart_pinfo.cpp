// Chart point information and the tide and current graphs; see the header.
#include "chart/t_chart_pinfo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/t_chart_infopage_int.h"
#include "chart/t_chart_infotask.h"
#include "chart/t_chart_setup.h"
#include "chart/t_chart_task.h"
#include "chart/u_chart_cache.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_search.h"
#include "chartlib/ch2_text.h"
#include "chartlib/nv_calc.h"
#include "chartlib/nv_conv.h"
#include "chartlib/nv_distn.h"
#include "chartlib/ut_date.h"
#include "generated/g_language.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_t_chart_pinfo_phrases.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/u_nav.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/language.h"
#include "tides/tc_tides_standin.h"
#include "ui/g_bmp.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_fonts.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/t_info.h"
#include "ui/u_menu_arrow.h"

using namespace T_CHART_PINFO_PHRASES;

namespace {

constexpr S32 DAY = 86400;
constexpr double LINE_SEARCH_DISTANCE = 10.0;
constexpr double RADIUS_PER_RANGE = 0.0390625;
constexpr U16 SEARCH_VALFLAG = 2;

// ---- small rules ----

bool bIsError(ERRORCODE e) { return NV_bIsError(e) != FALSE; }

U32 u32Lang() { return nCurrentLanguage(); }
const char* pcPhrase(const PHRASE& p) { return p[u32Lang()]; }

// ---- the page ----

bool bPageOpen() {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  return T_NAV_INFO_sPage().bActive != FALSE;
}

// Adds a copy of the text (the page copies; the buffer stays the caller's).
bool bAdd(const char* pcText, S32 nIndent) { return T_NAV_INFO_bAddLine(pcText, FALSE, nIndent) != FALSE; }

// ---- the port tables ----

T_NAV_INFO_PORT_TABLES s_TestTables{};
bool s_bTestTables = false;

BPTABLE* pAt(std::span<BPTABLE* const> a, size_t k) { return k < a.size() ? a[k] : nullptr; }

// The second port table of a chart file slot.
BPTABLE* pSecondTableOfChart(S32 s32ChartId) {
  if (s32ChartId < 0 || s32ChartId >= T_CHART_READB_LIST_SIZE) return nullptr;
  if (s_bTestTables) return pAt(s_TestTables.apSecond, static_cast<size_t>(s32ChartId));
  const S16 nEntry = T_CHART_SETUP_sTables().anEntryOfSlot[s32ChartId];
  return nEntry < 0 ? nullptr : T_CHART_SETUP_sTables().apBluePagesTable2[nEntry];
}

// ---- positions ----

void vPositionLines(const POINT& ptMM) {
  POSITION pos{};
  if (bIsError(nv_MeterToDegr(&ptMM, &pos))) return;
  NAV_FORMAT_ENUM eFormat = F_DD_MM_MMM;
  U32 nLang = u32Lang();
  {
    const L_MUTEX_GUARD lock(RES_NAV_INFO);
    eFormat = T_NAV_INFO_sPage().ePosFormat;
    nLang = T_NAV_INFO_sPage().nLang;
  }
  char acValue[NAV_POSITION_TEXT_SIZE] = {};
  char acLine[T_NAV_INFO_SITE_LINE] = {};
  U_NAV_vFormatPosition(D_POSITION_LAT, pos.lat, acValue, eFormat, nLang, IPS_SPACE);
  std::snprintf(acLine, sizeof acLine, "%s: %s", T_NAV_GROUP_PHRASES::Latitude[nLang], acValue);
  if (!bAdd(acLine, 1)) return;
  U_NAV_vFormatPosition(D_POSITION_LON, pos.lon, acValue, eFormat, nLang, IPS_SPACE);
  std::snprintf(acLine, sizeof acLine, "%s: %s", T_NAV_GROUP_PHRASES::Longitude[nLang], acValue);
  (void)bAdd(acLine, 1);
}

// ---- tides and currents ----

// The table's local offset from the unit's time zone, when it can be read.
void vSetLocalOffset(BPTABLE* pTable) {
  S32 s32Zone = 0;
  BOOLEAN bDst = FALSE;
  if (H_KEY_bRead(KEY_SLTZ, &s32Zone) && H_KEY_bRead(KEY_SDST, &bDst)) {
    pTable->HarmonicInfoTable.LocalTimeOffset = s32Zone * 60 + (bDst ? 3600 : 0);
  }
}

// The local date of a time for the table.
bool bLocalDate(const BPTABLE* pTable, S32 s32Time, UT_DATE* pDate) {
  UT_TIME t = 0;
  return ut_time2date(s32Time, pDate, &t, ut_secstotimeofs(pTable->HarmonicInfoTable.LocalTimeOffset)) == 0;
}

// The unit's date and time, when valid.
bool bNow(S32* ps32Now) {
  U32 u32 = 0;
  if (!H_KEY_bRead(KEY_IDTM, &u32)) return false;
  *ps32Now = static_cast<S32>(u32);
  return true;
}

// Today's date at the table's stations, its local offset brought up to date
// first; false while the unit has no time.
bool bStationToday(BPTABLE* pTable, UT_DATE* pDate) {
  vSetLocalOffset(pTable);
  S32 s32Now = 0;
  return bNow(&s32Now) && bLocalDate(pTable, s32Now, pDate);
}

// An event's HHMMSS as the time text of the page.
void vEventTime(const BPTABLE* pTable, UT_TIMEOFS tEvent, char* pcTime) {
  const S32 s32HH = tEvent / 10000, s32MM = (tEvent / 100) % 100;
  const time_t t = static_cast<time_t>((60 * s32HH + s32MM) * 60 + 2 * DAY - pTable->HarmonicInfoTable.LocalTimeOffset);
  T_INFO_vFormatTime(t, FALSE, TRUE, pcTime, nullptr, nullptr);
}

// Directions as the heading unit shows them.
double dShownDirection(double dTrue) {
  float fVariation = 0;
  if (H_DATABASE_CurrentUnits(D_HEADING) == U_DEG_MAGNETIC && H_KEY_bRead(KEY_IMGV, &fVariation)) {
    return std::fmod(dTrue + 360.0 - fVariation, 360.0);
  }
  return dTrue;
}

double dKnotsToSpeedUnit(double dKnots) {
  return dConvertFromInternal(dConvertToInternal(dKnots, D_SPEED, U_KNOTS), D_SPEED, H_DATABASE_CurrentUnits(D_SPEED));
}

const PHRASE* const s_apTideLabel[] = {&Pinfo_High_Tide,  &Pinfo_Low_Tide,    &Pinfo_Up_Tide,
                                       &Pinfo_Down_Tide,  &Pinfo_Rising_Tide, &Pinfo_Falling_Tide};
const PHRASE* const s_apCurrentLabel[] = {&Pinfo_Max_Flood,     &Pinfo_Max_Ebb,          &Pinfo_Slack_Before_Flood,
                                          &Pinfo_Slack_Before_Ebb, &Pinfo_Flood_Current, &Pinfo_Ebb_Current,
                                          &Pinfo_Indirect_Current, &Pinfo_Slack};

// ---- graph ----

constexpr S32 GRAPH_LEFT = 68, GRAPH_RIGHT = 452, GRAPH_STEP = 4;
constexpr S32 GRAPH_POINTS = 97;
constexpr std::array<S32, 5> GRAPH_VERTICALS{68, 164, 260, 356, 452};
constexpr U32 COLOUR_BACKGROUND = 128, COLOUR_MARKER = 129, COLOUR_AXES = 130, COLOUR_TEXT = 131, COLOUR_CURVE = 106;
constexpr U32 SERIES_HOURS = 25;
constexpr U16 SERIES_STEP = 5;

// The series of the graph; used only under RES_NAV_INFO.
TIDE s_aTides[100];
CURRENT s_aCurrents[100];

S32 nint(double d) { return static_cast<S32>(std::lround(d)); }
COLOR col(U32 u32Entry) { return COLOR_colEntry(u32Entry); }
const FONT_DEF* pFont() { return std_11x14_font_def_ptr.load(); }

void vLine(BITMAP* pb, U32 u32Colour, S32 x0, S32 y0, S32 x1, S32 y1) {
  POINT a{x0, y0}, b{x1, y1};
  G_LINE_vDraw(pb, col(u32Colour), &a, &b);
}
S32 s32Width(const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pFont(), pc)); }
void vText(BITMAP* pb, S32 x, S32 y, const char* pc) {
  POINT a{x, y};
  G_STRING_vPut(pb, col(COLOUR_TEXT), &a, pFont(), pc);
}
// A value label right-aligned against the plot's left edge.
void vValueLabel(BITMAP* pb, S32 y, S32 s32Value, const char* pcUnit) {
  char ac[32];
  std::snprintf(ac, sizeof ac, "%1d%s", static_cast<int>(s32Value), pcUnit);
  vText(pb, GRAPH_LEFT - s32Width(ac), y, ac);
}

void vTimeLabels(BITMAP* pb, S32 y) {
  U32 u32Format = 3;
  const bool b12 = !H_KEY_bRead(KEY_SITF, &u32Format) || u32Format == F_12HOUR;
  const PHRASE* aLabels[5] = {&Pinfo_12AM, &Pinfo_6AM, &Pinfo_12PM, &Pinfo_6PM, &Pinfo_12AM};
  const PHRASE* a24[5] = {&Pinfo_0_00, &Pinfo_6_00, &Pinfo_12_00, &Pinfo_18_00, &Pinfo_0_00};
  for (size_t i = 0; i < 5; ++i) {
    const char* pc = pcPhrase(*(b12 ? aLabels[i] : a24[i]));
    const S32 w = s32Width(pc);
    const S32 x = i == 0 ? GRAPH_LEFT : (i == 4 ? 454 - w : GRAPH_VERTICALS[i] - w / 2);
    vText(pb, x, y, pc);
  }
}

// The present-time marker's x for the graph's time.
S32 s32MarkerX(S32 s32Time, S32 s32Offset) {
  const S64 s = ((S64{s32Time} + s32Offset) % DAY + DAY) % DAY;
  return static_cast<S32>(2 * (s / 450 + 34));
}

bool bDrawTide(BITMAP* pb, const NAV_INFO_GRAPH* p, UT_DATETIME day) {
  if (tc_GetTidesByPortCode(p->pBluePagesTable, p->nSiteCode, day, SERIES_HOURS, SERIES_STEP, s_aTides) != NV_OK) {
    return false;
  }
  const UNIT_TYPE eUnit = H_DATABASE_CurrentUnits(D_DEPTH);
  std::array<double, GRAPH_POINTS> ad{};
  double dMin = 0, dMax = 0;
  for (S32 i = 0; i < GRAPH_POINTS; ++i) {
    double h = dConvertFromInternal(s_aTides[i].Intensity, D_DEPTH, eUnit);
    if (h < -100 || h > 100 || !std::isfinite(h)) h = 0;
    ad[static_cast<size_t>(i)] = h;
    dMin = i == 0 ? h : std::min(dMin, h);
    dMax = i == 0 ? h : std::max(dMax, h);
  }
  const S32 nMax = std::max(nint(dMax + 0.5), 0);
  const S32 nMin = std::min(nint(dMin - 0.5), 0);
  const char* pcUnit = H_DATABASE_pcUnitsString(eUnit, u32Lang());
  vValueLabel(pb, 17, nMin, pcUnit);
  vValueLabel(pb, 124, nMax, pcUnit);
  vLine(pb, COLOUR_AXES, GRAPH_LEFT, 17, GRAPH_RIGHT, 17);
  vLine(pb, COLOUR_AXES, GRAPH_LEFT, 137, GRAPH_RIGHT, 137);
  const S32 nRange = nMax - nMin;
  const S32 yZero = nMin < 0 && nRange > 0 ? 17 + (-120 * nMin) / nRange : 77;
  vLine(pb, COLOUR_AXES, GRAPH_LEFT, yZero, GRAPH_RIGHT, yZero);
  for (S32 x : GRAPH_VERTICALS) vLine(pb, COLOUR_AXES, x, 17, x, 137);
  // A range of 0 has no scale: the curve lies flat on the bottom axis.
  const auto y = [&](double h) { return nRange > 0 ? 17 + nint(120.0 * (h - nMin) / nRange) : 17; };
  for (S32 i = 1; i < GRAPH_POINTS; ++i) {
    vLine(pb, COLOUR_CURVE, GRAPH_LEFT + GRAPH_STEP * (i - 1), y(ad[static_cast<size_t>(i - 1)]),
          GRAPH_LEFT + GRAPH_STEP * i, y(ad[static_cast<size_t>(i)]));
  }
  vTimeLabels(pb, 2);
  const S32 xm = s32MarkerX(p->nGraphDate, p->pBluePagesTable->HarmonicInfoTable.LocalTimeOffset);
  vLine(pb, COLOUR_MARKER, xm, 18, xm, 136);
  return true;
}

bool bDrawCurrent(BITMAP* pb, const NAV_INFO_GRAPH* p, UT_DATETIME day) {
  if (tc_GetCurrentsByPortCode(p->pBluePagesTable, p->nSiteCode, day, SERIES_HOURS, SERIES_STEP, s_aCurrents) !=
      NV_OK) {
    return false;
  }
  std::array<double, GRAPH_POINTS> adSpeed{}, adDir{};
  double dMax = 0;
  for (S32 i = 0; i < GRAPH_POINTS; ++i) {
    double v = dKnotsToSpeedUnit(s_aCurrents[i].Intensity);
    if (v < 0 || v > 100 || !std::isfinite(v)) v = 0;
    double d = s_aCurrents[i].Direction;
    if (d < 0 || d > 360 || !std::isfinite(d)) d = 0;
    adSpeed[static_cast<size_t>(i)] = v;
    adDir[static_cast<size_t>(i)] = dShownDirection(d);
    dMax = std::max(dMax, v);
  }
  const S32 nMax = nint(dMax + 0.5);
  const UNIT_TYPE eSpeed = H_DATABASE_CurrentUnits(D_SPEED);
  const UNIT_TYPE eHeading = H_DATABASE_CurrentUnits(D_HEADING);
  const char* pcSpeed = eSpeed != U_NONE ? H_DATABASE_pcUnitsString(eSpeed, u32Lang()) : "";
  const char* pcHeading = eHeading != U_NONE ? H_DATABASE_pcUnitsString(eHeading, u32Lang()) : "";
  vValueLabel(pb, 82, 0, pcSpeed);
  vValueLabel(pb, 129, nMax, pcSpeed);
  vValueLabel(pb, 1, 0, pcHeading);
  vValueLabel(pb, 48, 359, pcHeading);
  vLine(pb, COLOUR_AXES, GRAPH_LEFT, 82, GRAPH_RIGHT, 82);
  vLine(pb, COLOUR_AXES, GRAPH_LEFT, 1, GRAPH_RIGHT, 1);
  for (S32 x : GRAPH_VERTICALS) {
    vLine(pb, COLOUR_AXES, x, 82, x, 142);
    vLine(pb, COLOUR_AXES, x, 1, x, 61);
  }
  // All speeds 0 has no scale: the speed curve lies flat on its axis.
  const auto ySpeed = [&](double v) { return nMax > 0 ? 82 + nint(60.0 * v / nMax) : 82; };
  S32 yDirPrev = 1 + nint(adDir[0] / 6);
  for (S32 i = 1; i < GRAPH_POINTS; ++i) {
    const size_t k = static_cast<size_t>(i);
    const S32 x0 = GRAPH_LEFT + GRAPH_STEP * (i - 1), x1 = GRAPH_LEFT + GRAPH_STEP * i;
    vLine(pb, COLOUR_CURVE, x0, ySpeed(adSpeed[k - 1]), x1, ySpeed(adSpeed[k]));
    // A slack point keeps the direction curve's last height.
    const bool bSlack = adSpeed[k] < 0.2 && adDir[k] == 0;
    const S32 yDir = bSlack ? yDirPrev : 1 + nint(adDir[k] / 6);
    vLine(pb, COLOUR_CURVE, x0, yDirPrev, x1, yDir);
    yDirPrev = yDir;
  }
  vTimeLabels(pb, 67);
  const S32 xm = s32MarkerX(p->nGraphDate, p->pBluePagesTable->HarmonicInfoTable.LocalTimeOffset);
  vLine(pb, COLOUR_MARKER, xm, 83, xm, 141);
  vLine(pb, COLOUR_MARKER, xm, 2, xm, 60);
  return true;
}

void vGraphHeader(BITMAP* pb, const NAV_INFO_GRAPH* p) {
  char acName[T_NAV_INFO_SHORT_LINE] = {};
  if (bp_GetPortName(p->pBluePagesTable, p->nSiteCode, acName, sizeof acName) != NV_OK) acName[0] = '\0';
  // Cut to less than 317 pixels.
  for (size_t n = std::strlen(acName); n > 0 && s32Width(acName) >= 317; --n) acName[n - 1] = '\0';
  vText(pb, 5, 156, acName);
  char acDate[64] = {};
  T_INFO_vFormatTime(static_cast<time_t>(p->nGraphDate), FALSE, FALSE, nullptr, acDate, nullptr);
  const POINT box{328, 153};
  G_BOX_vDrawRounded(pb, col(COLOUR_AXES), &box, 111, 25, 3);
  vText(pb, box.x + (111 - s32Width(acDate)) / 2, 158, acDate);
  U_MENU_vDrawArrowLeft(pb, POINT{325, 154}, 22, col(COLOUR_TEXT));
  U_MENU_vDrawArrowRight(pb, POINT{441, 154}, 22, col(COLOUR_TEXT));
}

struct GRAPH_CALL {
  BITMAP* pb;
  const NAV_INFO_GRAPH* p;
  UT_DATETIME day;
  bool bDrawn;
};
void vGraphBody(void* pv) {
  auto* c = static_cast<GRAPH_CALL*>(pv);
  c->bDrawn = c->p->bGraphIsTideStation ? bDrawTide(c->pb, c->p, c->day) : bDrawCurrent(c->pb, c->p, c->day);
  if (c->bDrawn) vGraphHeader(c->pb, c->p);
}

// ---- services guide ----

enum PSG_LINE_TYPE : U32 {
  PSG_LINE_CATSER = 0,
  PSG_LINE_CATSUB,
  PSG_LINE_OBJNAM,
  PSG_LINE_STRNAM,
  PSG_LINE_CITY_STATE_ZIP,
  PSG_LINE_NATION,
  PSG_LINE_TELNUM,
  PSG_LINE_FRENUM,
  PSG_LINE_FAXNUM,
  PSG_LINE_E_MAIL,
  PSG_LINE_WEBSIT,
  PSG_LINE_COUNT
};
struct PSG_INFO_FORMAT {
  const char* sPrefix;
  U16 u16Attribute;
  const char* sListSep;
  const char* sPostfix;
  PSG_LINE_TYPE eLineType;
};
constexpr std::array<PSG_INFO_FORMAT, 13> s_PsgInfoFormat{{
    {"-", 204, "", "-", PSG_LINE_CATSER},
    {"--", 205, ", ", "--", PSG_LINE_CATSUB},
    {"", 109, "", "", PSG_LINE_OBJNAM},
    {"", 223, "", "", PSG_LINE_STRNAM},
    {"", 224, "", ", ", PSG_LINE_CITY_STATE_ZIP},
    {"", 226, "", " ", PSG_LINE_CITY_STATE_ZIP},
    {"", 202, "", "", PSG_LINE_CITY_STATE_ZIP},
    {"", 106, "", "", PSG_LINE_NATION},
    {"tel: ", 221, "", "", PSG_LINE_TELNUM},
    {"toll-free: ", 212, "", "", PSG_LINE_FRENUM},
    {"fax: ", 211, "", "", PSG_LINE_FAXNUM},
    {"email: ", 210, "", "", PSG_LINE_E_MAIL},
    {"http://", 222, "", "", PSG_LINE_WEBSIT},
}};
constexpr U16 PSG_LAYER = 188;
constexpr UCHAR PSG_OBJECT_TYPE = 214;

struct PSG_LINES {
  char acLine[PSG_LINE_COUNT][T_NAV_INFO_PSG_LINE];
  bool abValid[PSG_LINE_COUNT];
  bool abOverflow[PSG_LINE_COUNT];
};
PSG_LINES s_Psg;  // the info task's only

// The attribute's value as text (ampersands as "and"); false when it does
// not fit the line.
bool bPsgValue(const ATTRIBUTEINFO2& a, const PSG_INFO_FORMAT& f, RESOURCECONTEXT2* pPsgResources, char* pcLine) {
  char acValue[T_NAV_INFO_PSG_LINE] = {};
  const auto& v = a.uAttributeValue;
  switch (a.ucAttributeType) {
    case CH2_ATTR_ENUM: {
      const char* pc = ch2_GetAttributeEnumText(a.usAttributeCode, v.ucEnum);
      if (pc != nullptr && !T_NAV_INFO_bAppend(acValue, sizeof acValue, pc)) return false;
      break;
    }
    case CH2_ATTR_LIST:
      for (SINT i = 0; i < v.sList.iNoInList && i < CH2_ATTRIBUTE_TEXT; ++i) {
        const char* pc = ch2_GetAttributeEnumText(a.usAttributeCode, v.sList.ucAttributeListValue[i]);
        if (i > 0 && !T_NAV_INFO_bAppend(acValue, sizeof acValue, f.sListSep)) return false;
        if (pc != nullptr && !T_NAV_INFO_bAppend(acValue, sizeof acValue, pc)) return false;
      }
      break;
    case CH2_ATTR_STRING: {
      const SINT n = std::clamp<SINT>(v.sString.iNoOfCharsInString, 0, CH2_ATTRIBUTE_TEXT);
      if (static_cast<U32>(n) >= sizeof acValue) return false;
      std::memcpy(acValue, v.sString.cString, static_cast<size_t>(n));
      acValue[n] = '\0';
      break;
    }
    case CH2_ATTR_TEXT_ID: {
      UCHAR acText[T_NAV_INFO_PSG_LINE] = {};
      UINT16 u16Length = sizeof acText - 1;
      if (pPsgResources != nullptr && !bIsError(ch2_GetResourceText(v.ulResourceId, pPsgResources, acText, &u16Length))) {
        const size_t n = std::min<size_t>(u16Length, sizeof acText - 1);
        std::memcpy(acValue, acText, n);
        acValue[n] = '\0';
      }
      break;
    }
    default:
      break;
  }
  char acTranslated[T_NAV_INFO_PSG_LINE] = {};
  T_NAV_INFO_vTranslateAmpersand(acTranslated, sizeof acTranslated, acValue);
  if (acValue[0] != '\0' && acTranslated[0] == '\0') return false;  // did not fit
  return T_NAV_INFO_bAppend(pcLine, T_NAV_INFO_PSG_LINE, acTranslated);
}

}  // namespace

// ---- public helpers ----

U32 T_NAV_INFO_u32ObjectTextLanguage(U32 nLanguage) {
  struct MAP {
    U32 nLanguage, u32Text;
  };
  constexpr MAP aMap[] = {{LANGUAGE_DANISH, 5},  {LANGUAGE_DUTCH, 6},     {LANGUAGE_FINNISH, 8},
                          {LANGUAGE_FRENCH, 1},  {LANGUAGE_GERMAN, 3},    {LANGUAGE_GREEK, 10},
                          {LANGUAGE_ITALIAN, 4}, {LANGUAGE_NORWEGIAN, 7}, {LANGUAGE_SPANISH, 2},
                          {LANGUAGE_SWEDISH, 9}};
  for (const MAP& m : aMap) {
    if (m.nLanguage == nLanguage) return m.u32Text;
  }
  return 0;
}

U32 T_NAV_INFO_u32ObjectTextDepthUnit(UNIT_TYPE eDepthUnit) {
  return eDepthUnit == U_FEET ? 2 : (eDepthUnit == U_FATHOMS ? 3 : 1);
}

double T_NAV_INFO_dSearchRadius(double dRangeNM) { return RADIUS_PER_RANGE * dRangeNM; }

void T_NAV_INFO_vSetPortTables(const T_NAV_INFO_PORT_TABLES* pTables) {
  s_bTestTables = pTables != nullptr;
  s_TestTables = pTables != nullptr ? *pTables : T_NAV_INFO_PORT_TABLES{};
}

T_NAV_INFO_PORT_TABLES T_NAV_INFO_sPortTables() {
  if (s_bTestTables) return s_TestTables;
  const T_CHART_SETUP_TABLES& t = T_CHART_SETUP_sTables();
  return T_NAV_INFO_PORT_TABLES{std::span<BPTABLE* const>(t.apBluePagesTable, T_CHART_READB_LIST_SIZE),
                                std::span<BPTABLE* const>(t.apBluePagesTable2, T_CHART_READB_LIST_SIZE)};
}

BOOLEAN T_NAV_INFO_bDistanceNM(const POINT& a, const POINT& b, double* pdNM) {
  double dAngle = 0;
  if (bIsError(nv_RouteAngle(&a, &b, &dAngle))) return FALSE;
  POSITION pa{}, pb{};
  if (bIsError(nv_MeterToDegr(&a, &pa)) || bIsError(nv_MeterToDegr(&b, &pb))) return FALSE;
  return bIsError(nv_CalcDistance(&pa, &pb, dAngle, pdNM)) ? FALSE : TRUE;
}

BOOLEAN T_NAV_INFO_bAppend(char* pcLine, U32 u32Size, const char* pcText) {
  const size_t nHave = strnlen(pcLine, u32Size);
  const size_t nAdd = std::strlen(pcText);
  if (nHave + nAdd + 1 > u32Size) return FALSE;
  std::memcpy(pcLine + nHave, pcText, nAdd + 1);
  return TRUE;
}

void T_NAV_INFO_vTranslateAmpersand(char* pOutput, U32 u32Size, const char* pInput) {
  if (u32Size == 0) return;
  size_t n = 0;
  for (const char* pc = pInput; *pc != '\0'; ++pc) {
    const char* pcPiece = *pc == '&' ? "and" : nullptr;
    const size_t nPiece = pcPiece != nullptr ? 3 : 1;
    if (n + nPiece + 1 > u32Size) {
      pOutput[0] = '\0';
      return;
    }
    if (pcPiece != nullptr) {
      std::memcpy(pOutput + n, pcPiece, 3);
    } else {
      pOutput[n] = *pc;
    }
    n += nPiece;
  }
  pOutput[n] = '\0';
}

BOOLEAN T_NAV_INFO_bLineExists(const char* sLine, U32 nIndent) {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  const NAV_INFO_PAGE* p = &T_NAV_INFO_sPage();
  const size_t nText = std::strlen(sLine);
  for (U32 i = 0; i < p->nCount; ++i) {
    if (p->nIndent[i] != nIndent) continue;
    // The text must be these lines run together, the last one ending it.
    size_t nAt = 0;
    for (U32 j = i; j < p->nCount; ++j) {
      const size_t n = std::strlen(p->sLine[j]);
      if (n == 0 || nAt + n > nText || std::strncmp(sLine + nAt, p->sLine[j], n) != 0) break;
      nAt += n;
      if (nAt == nText) return TRUE;
    }
  }
  return FALSE;
}

BOOLEAN T_NAV_INFO_bReplaceLine(const char* sOldLine, const char* sNewLine, BOOLEAN bMalloced) {
  BOOLEAN bReplaced = FALSE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_INFO);
    NAV_INFO_PAGE* p = &T_NAV_INFO_sPage();
    for (U32 i = 0; i < p->nCount && !bReplaced; ++i) {
      if (std::strncmp(p->sLine[i], sOldLine, 44) != 0) continue;
      auto* pcCopy = static_cast<char*>(H_MEMORY_pvMalloc(43));
      if (pcCopy == nullptr) break;
      std::snprintf(pcCopy, 43, "%s", sNewLine);
      if (p->bMallocedLine[i]) H_MEMORY_vFree(p->sLine[i]);
      p->sLine[i] = pcCopy;
      p->bMallocedLine[i] = TRUE;
      ++p->u32Generation;
      bReplaced = TRUE;
    }
  }
  if (bMalloced) H_MEMORY_vFree(const_cast<char*>(sNewLine));
  return bReplaced;
}

// ---- object lists ----

void T_NAV_INFO_vConvertObjectList(XP_OBJSLIST_CONTEXT* pList) {
  if (pList->nCount <= 0 || !bPageOpen()) return;
  static char s_acSentence[XP_SENTENCE_SIZE];  // the info task's only
  char* pcLand = nullptr;
  for (S32 i = 0; i < pList->nCount && bPageOpen(); ++i) {
    const XP_OBJECT_DESC& o = pList->asObject[i];
    BOOLEAN bAbbreviated = FALSE;
    if (xp_GetNaturalLanguageString(&o, s_acSentence, &bAbbreviated) != NV_OK) continue;
    s_acSentence[XP_SENTENCE_SIZE - 1] = '\0';
    if (o.ucS57code == 'J' && pcLand == nullptr) {
      const size_t n = std::strlen(s_acSentence) + 1;
      pcLand = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(n)));
      if (pcLand == nullptr) break;
      std::memcpy(pcLand, s_acSentence, n);
      if (!bAdd(pcLand, 0)) break;
    } else if (o.ucS57code == 'F' && pcLand != nullptr) {
      if (!T_NAV_INFO_bReplaceLine(pcLand, s_acSentence, FALSE)) break;
    } else {
      if (T_NAV_INFO_bLineExists(s_acSentence, 0)) continue;
      if (!bAdd(s_acSentence, 0)) break;
    }
  }
  if (pcLand != nullptr) H_MEMORY_vFree(pcLand);
}

// ---- port services ----

ERRORCODE T_NAV_INFO_eGetPortServices(BPTABLE* pBluePagesTable, BPTABLE* pBluePagesTable2, SINT nPortCode) {
  char acLine[T_NAV_INFO_SHORT_LINE] = {};
  if (pBluePagesTable2 != nullptr && nPortCode >= 0) {
    char acTel[T_NAV_INFO_SHORT_LINE] = {};
    if (bp_GetOtherDataByName(pBluePagesTable2, nPortCode, "Tel.", acTel, sizeof acTel) == NV_OK) {
      std::snprintf(acLine, sizeof acLine, "%s: %s", pcPhrase(Pinfo_Tel), acTel);
      (void)bAdd(acLine, 1);
    }
  }
  static BP_SERVICE_TREE s_Tree;  // the info task's only
  static BP_SERVICES s_Principal, s_Sub;
  if (bIsError(bp_GetPortBPServices(pBluePagesTable, nPortCode, &s_Tree, BP_MAX_SERVICES)) ||
      bIsError(bp_GetPortPrincipalServices(&s_Tree, &s_Principal, BP_MAX_SERVICES)) || s_Principal.nCount == 0) {
    return NV_OK;
  }
  for (S32 i = 0; i < s_Principal.nCount; ++i) {
    const ERRORCODE e = bp_GetToken(pBluePagesTable, s_Principal.anService[i], acLine, sizeof acLine);
    if (e == NV_OK && !bAdd(acLine, 1)) return T_NAV_INFO_WARN_PAGE_FULL;
    if (bIsError(bp_GetPortSubServices(&s_Tree, s_Principal.anService[i], &s_Sub, BP_MAX_SERVICES))) continue;
    for (S32 j = 0; j < s_Sub.nCount; ++j) {
      if (bp_GetToken(pBluePagesTable, s_Sub.anService[j], acLine, sizeof acLine) != NV_OK) continue;
      if (!bAdd(acLine, 2)) return T_NAV_INFO_WARN_PAGE_FULL;
    }
  }
  return NV_OK;
}

// ---- tide and current events ----

ERRORCODE T_NAV_INFO_eGetTideInfo(BPTABLE* pBluePagesTable, SINT nSiteCode) {
  UT_DATE date = 0;
  static DAILY_TIDES s_Daily;  // the info task's only
  if (!bStationToday(pBluePagesTable, &date)) return TC_ERR_NO_DATA;
  const ERRORCODE e = tc_DailyTidesByPortCode(pBluePagesTable, nSiteCode, date, &s_Daily);
  if (e != NV_OK) return e;
  const UNIT_TYPE eUnit = H_DATABASE_CurrentUnits(D_DEPTH);
  const char* pcUnit = H_DATABASE_pcUnitsString(eUnit, u32Lang());
  for (const TIDE& t : s_Daily.Tide) {
    if (t.Type == TC_TIDE_NONE) continue;
    char acTime[32] = {}, acLine[T_NAV_INFO_SHORT_LINE] = {};
    vEventTime(pBluePagesTable, t.Time, acTime);
    const char* pcLabel = t.Type < std::size(s_apTideLabel) ? pcPhrase(*s_apTideLabel[t.Type]) : pcPhrase(Pinfo_Unknown);
    std::snprintf(acLine, sizeof acLine, "%s: %s %3.2f%s", pcLabel, acTime,
                  dConvertFromInternal(t.Intensity, D_DEPTH, eUnit), pcUnit);
    if (!bAdd(acLine, 1)) break;
  }
  return NV_OK;
}

ERRORCODE T_NAV_INFO_eGetCurrentInfo(BPTABLE* pBluePagesTable, SINT nSiteCode) {
  UT_DATE date = 0;
  static DAILY_CURRENTS s_Daily;  // the info task's only
  if (!bStationToday(pBluePagesTable, &date)) return TC_ERR_NO_DATA;
  const ERRORCODE e = tc_DailyCurrentsByPortCode(pBluePagesTable, nSiteCode, date, &s_Daily);
  if (e != NV_OK) return e;
  const UNIT_TYPE eSpeed = H_DATABASE_CurrentUnits(D_SPEED);
  const UNIT_TYPE eHeading = H_DATABASE_CurrentUnits(D_HEADING);
  for (const CURRENT& c : s_Daily.Curr) {
    if (c.Type == TC_CURRENT_NONE) continue;
    char acLabel[31] = {}, acTime[32] = {}, acLine[T_NAV_INFO_SHORT_LINE] = {}, ac[24] = {};
    if (c.Type < std::size(s_apCurrentLabel)) {
      std::snprintf(acLabel, sizeof acLabel, "%s:", pcPhrase(*s_apCurrentLabel[c.Type]));
    } else {
      std::snprintf(acLabel, sizeof acLabel, "%s", pcPhrase(Pinfo_Unknown));
    }
    if (!bAdd(acLabel, 1)) break;
    vEventTime(pBluePagesTable, c.Time, acTime);
    (void)T_NAV_INFO_bAppend(acLine, sizeof acLine, acTime);
    if (c.Intensity > 0) {
      std::snprintf(ac, sizeof ac, " %3.2f%s", dKnotsToSpeedUnit(c.Intensity),
                    eSpeed != U_NONE ? H_DATABASE_pcUnitsString(eSpeed, u32Lang()) : "");
      (void)T_NAV_INFO_bAppend(acLine, sizeof acLine, ac);
    }
    if (c.Direction >= 0) {
      std::snprintf(ac, sizeof ac, " %03.0f%s", dShownDirection(c.Direction),
                    eHeading != U_NONE ? H_DATABASE_pcUnitsString(eHeading, u32Lang()) : "");
      (void)T_NAV_INFO_bAppend(acLine, sizeof acLine, ac);
    }
    if (!bAdd(acLine, 2)) break;
  }
  return NV_OK;
}

// ---- graph ----

BOOLEAN T_NAV_INFO_bDrawGraph() {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  const NAV_INFO_GRAPH* p = &T_NAV_INFO_sPage().graph;
  BITMAP* pb = p->pGraphBitmap;
  if (pb == nullptr || p->pBluePagesTable == nullptr) return FALSE;
  UT_DATE date = 0;
  UT_DATETIME day{};
  if (!bLocalDate(p->pBluePagesTable, p->nGraphDate, &date) || ut_mkdatetime(&day, date, 0) != 0) return FALSE;
  G_BMP_vSet(pb, col(COLOUR_BACKGROUND));
  // The station's name is a chart read: a read error unwinds only to here,
  // so the page lock is released on the way out as always.
  GRAPH_CALL call{pb, p, day, false};
  return U_CHART_CACHE_bGuarded(vGraphBody, &call) && call.bDrawn ? TRUE : FALSE;
}

void T_NAV_INFO_vSetupGraph(BPTABLE* pBluePagesTable, SINT nSiteCode, BOOLEAN bTideStation) {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  NAV_INFO_PAGE& page = T_NAV_INFO_sPage();
  if (page.bPhotoActive || page.bPhotoPresent || page.graph.bGraphPresent || !page.bActive) return;
  NAV_INFO_GRAPH* p = &page.graph;
  U32 u32Now = 0;
  (void)H_KEY_bFetch(KEY_IDTM, &u32Now);
  p->pBluePagesTable = pBluePagesTable;
  p->nSiteCode = nSiteCode;
  p->nGraphDate = static_cast<S32>(u32Now);
  p->bGraphIsTideStation = bTideStation;
  // One header at a time: a station whose graph could not be drawn leaves
  // none behind for the next to replace.
  if (p->pGraphBitmap == nullptr) {
    p->pGraphBitmap = T_NAV_INFO_pCreateSharedBitmap(NAV_INFO_GRAPH_WIDTH, NAV_INFO_GRAPH_HEIGHT);
  }
  p->bGraphPresent = T_NAV_INFO_bDrawGraph();
  if (!p->bGraphPresent) {
    T_NAV_INFO_vFreeBitmapHeader(p->pGraphBitmap);
    p->pGraphBitmap = nullptr;
  }
}

void T_NAV_INFO_vRedrawGraph() {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  NAV_INFO_PAGE* p = &T_NAV_INFO_sPage();
  if (!p->bActive || !p->graph.bGraphPresent) return;
  p->bRetrievingData = TRUE;
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  (void)T_NAV_INFO_bDrawGraph();
  p->bRetrievingData = FALSE;
}

void T_NAV_INFO_vStepGraphDay(S32 s32Days) {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  NAV_INFO_PAGE* p = &T_NAV_INFO_sPage();
  if (!p->bActive || !p->graph.bGraphPresent) return;
  p->graph.nGraphDate += s32Days * DAY;
  p->bRetrievingData = TRUE;
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  p->graph.bGraphPresent = T_NAV_INFO_bDrawGraph();
  p->bRetrievingData = FALSE;
}

// ---- sites ----

void T_NAV_INFO_vGetClosestSites(BPTABLE* pBluePagesTable, BPTABLE* pBluePagesTable2, const POINT* pptMM,
                                 double fMaxDistanceNM, S32 nMaxCount) {
  if (bp_SetSiteFilters(pBluePagesTable, GENERIC_SITE, ALL_SITES, nullptr) != NV_OK) return;
  BP_PORTCODES codes{};
  if (bIsError(bp_GetClosestPortCodes(pBluePagesTable, pptMM->x, pptMM->y, &codes, nMaxCount)) || codes.nCount == 0) {
    return;
  }
  for (S32 i = 0; i < codes.nCount && bPageOpen(); ++i) {
    const S32 nCode = codes.anCodes[i];
    POINT pt{};
    double dNM = 0;
    if (bIsError(bp_GetPortCoord(pBluePagesTable, nCode, &pt)) || !T_NAV_INFO_bDistanceNM(*pptMM, pt, &dNM)) return;
    if (dNM > fMaxDistanceNM) return;
    T_CHART_INFO_vRemoveChartOffset(&pt);
    SITE_QUALIFIER e = VOID_QUALIFIER;
    char acLine[T_NAV_INFO_SITE_LINE] = {};
    if (bIsError(bp_GetSiteQualifier(pBluePagesTable, nCode, &e))) return;
    const PHRASE* apPrefix[] = {nullptr,     &Pinfo_Port,         &Pinfo_Point_Of_Interest, &Pinfo_Lake_Or_Pond,
                                &Pinfo_Town, &Pinfo_Tide_Station, &Pinfo_Current_Station};
    if (e < std::size(apPrefix) && apPrefix[e] != nullptr) {
      std::snprintf(acLine, sizeof acLine, "%s: ", pcPhrase(*apPrefix[e]));
    }
    const size_t nPrefix = std::strlen(acLine);
    if (bp_GetPortName(pBluePagesTable, nCode, acLine + nPrefix, static_cast<S32>(sizeof acLine - nPrefix)) != NV_OK) {
      return;
    }
    if (T_NAV_INFO_bLineExists(acLine, 0)) return;
    if (!bAdd(acLine, 0)) return;
    vPositionLines(pt);
    if (e == PORT) {
      if (T_NAV_INFO_eGetPortServices(pBluePagesTable, pBluePagesTable2, nCode) != NV_OK) return;
    } else if (e == TIDE_STATION) {
      if (T_NAV_INFO_eGetTideInfo(pBluePagesTable, nCode) == NV_OK) T_NAV_INFO_vSetupGraph(pBluePagesTable, nCode, TRUE);
    } else if (e == CURRENT_STATION) {
      if (T_NAV_INFO_eGetCurrentInfo(pBluePagesTable, nCode) == NV_OK) {
        T_NAV_INFO_vSetupGraph(pBluePagesTable, nCode, FALSE);
      }
    }
  }
}

// ---- port at the cursor ----

BOOLEAN T_NAV_INFO_bGetPortAtCursor(POINT* pptCursor, POINT* pptPort, int* pPortCode) {
  BPTABLE* pTable = nullptr;
  S32 s32Chart = -1;
  return T_NAV_INFO_bGetPortTableAtCursor(pptCursor, pptPort, pPortCode, &pTable, &s32Chart);
}

BOOLEAN T_NAV_INFO_bGetPortTableAtCursor(POINT* pptCursor, POINT* pptPort, int* pPortCode, BPTABLE** ppTable,
                                         S32* ps32ChartId) {
  if (pptCursor == nullptr || pptPort == nullptr || pPortCode == nullptr || ppTable == nullptr ||
      ps32ChartId == nullptr) {
    return FALSE;
  }
  // Called by two tasks: the map context is the caller's own.
  MAPCONTEXT2 map{};
  RESOURCECONTEXT2* pRc = nullptr;
  if (!T_CHART_bGetCurrentMapContext(CHART_FILETYPE_NV2, pptCursor, &map, &pRc)) return FALSE;
  BPTABLE* pTable = pSecondTableOfChart(map.sMapHeader.iChartDeviceId);
  if (pTable == nullptr || bp_SetSiteFilters(pTable, PORT, ALL_SITES, nullptr) != NV_OK) return FALSE;
  BP_PORTCODES codes{};
  if (bp_GetClosestPortCodes(pTable, pptCursor->x, pptCursor->y, &codes, 1) != NV_OK || codes.nCount != 1) {
    return FALSE;
  }
  if (bIsError(bp_GetPortCoord(pTable, codes.anCodes[0], pptPort))) return FALSE;
  if (pptPort->x != pptCursor->x || pptPort->y != pptCursor->y) {
    double dNM = 0;
    if (!T_NAV_INFO_bDistanceNM(*pptCursor, *pptPort, &dNM) || !(dNM < T_NAV_INFO_dSearchRadius(map.sMapView.fRange))) {
      return FALSE;
    }
  }
  *pPortCode = codes.anCodes[0];
  *ppTable = pTable;
  *ps32ChartId = map.sMapHeader.iChartDeviceId;
  return TRUE;
}

// ---- services guide ----

namespace {

// One services-guide object's lines: none when an attribute read fails;
// a line that would not fit its buffer is left out.
void vClosestPsgInfo(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, RESOURCECONTEXT2* pPsgResources) {
  s_Psg = PSG_LINES{};
  for (const PSG_INFO_FORMAT& f : s_PsgInfoFormat) {
    ATTRIBUTEINFO2 a{};
    const ERRORCODE e = ch2_GetSpecificAttribute(pMap, pFeature, &a, f.u16Attribute);
    if (bIsError(e)) return;
    if (e != NV_OK) continue;
    char* pcLine = s_Psg.acLine[f.eLineType];
    const bool bFits = T_NAV_INFO_bAppend(pcLine, T_NAV_INFO_PSG_LINE, f.sPrefix) &&
                       bPsgValue(a, f, pPsgResources, pcLine) &&
                       T_NAV_INFO_bAppend(pcLine, T_NAV_INFO_PSG_LINE, f.sPostfix);
    if (!bFits) s_Psg.abOverflow[f.eLineType] = true;
    s_Psg.abValid[f.eLineType] = true;
  }
  static char s_acJoined[T_NAV_INFO_PSG_JOINED];
  s_acJoined[0] = '\0';
  for (U32 i = 0; i < PSG_LINE_COUNT; ++i) {
    if (s_Psg.abValid[i] && !s_Psg.abOverflow[i]) (void)T_NAV_INFO_bAppend(s_acJoined, sizeof s_acJoined, s_Psg.acLine[i]);
  }
  if (s_acJoined[0] == '\0' || T_NAV_INFO_bLineExists(s_acJoined, 0)) return;
  if (!bAdd("", 0)) return;
  for (U32 i = 0; i < PSG_LINE_COUNT; ++i) {
    if (s_Psg.abValid[i] && !s_Psg.abOverflow[i] && !bAdd(s_Psg.acLine[i], 0)) return;
  }
}

SEARCHCONTEXT2 sSearch(const POINT& pt, UCHAR ucType, double dMaxDistance) {
  SEARCHCONTEXT2 sc{};
  sc.sCriteria = SEARCHCRITERIA2{ucType, 0, SEARCH_VALFLAG, pt.y, pt.x, dMaxDistance};
  return sc;
}

}  // namespace

void T_NAV_INFO_vGetClosestPsgObject(const POINT* pptMM, double fMaxDistanceNM) {
  static MAPCONTEXT2 s_Map;  // the info task's only
  static FEATURECONTEXT2 s_Feature;
  static SEARCHCONTEXT2 s_Search;
  RESOURCECONTEXT2* pRc = nullptr;
  POINT pt = *pptMM;
  if (!T_CHART_bGetCurrentMapContext(CHART_FILETYPE_PSG, &pt, &s_Map, &pRc)) return;
  s_Search = sSearch(*pptMM, PSG_OBJECT_TYPE, fMaxDistanceNM);
  for (SINT first = 1; bPageOpen() && ch2_FindPoint(&s_Map, PSG_LAYER, &s_Feature, &s_Search, first, 0, TRUE) == NV_OK;
       first = 0) {
    vClosestPsgInfo(&s_Map, &s_Feature, pRc);
  }
}

// ---- the fill ----

namespace {

struct FILL {
  POINT pt;
  MAPCONTEXT2 map;
  RESOURCECONTEXT2* pRc;
  double dRadius;
};
FILL s_Fill;  // the info task's only
XP_OBJSLIST_CONTEXT s_List;
FEATURECONTEXT2 s_Found;
SEARCHCONTEXT2 s_Search;

enum class SEARCH { POINTS, AREAS, LINES };

void vSearchObjects(SEARCH eKind) {
  const double dMax = eKind == SEARCH::LINES ? LINE_SEARCH_DISTANCE : s_Fill.dRadius;
  s_Search = sSearch(s_Fill.pt, 0, dMax);
  for (SINT first = 1; bPageOpen(); first = 0) {
    ERRORCODE e = NV_OK;
    switch (eKind) {
      case SEARCH::POINTS: e = ch2_FindPoint(&s_Fill.map, 0, &s_Found, &s_Search, first, 0, TRUE); break;
      case SEARCH::AREAS: e = ch2_FindArea(&s_Fill.map, 0, &s_Found, &s_Search, first, 0, TRUE, 0); break;
      case SEARCH::LINES: e = ch2_FindLine(&s_Fill.map, 0, &s_Found, &s_Search, first, 0, TRUE, 0); break;
    }
    if (e != NV_OK) break;
    const UCHAR ucType = s_Found.sFeatureRecordInfo.ucS57Type;
    if (eKind == SEARCH::POINTS && (ucType == 201 || ucType == 136)) continue;
    if (eKind == SEARCH::AREAS && ucType == 82) continue;
    const SINT nKind = eKind == SEARCH::POINTS ? 1 : (eKind == SEARCH::LINES ? 2 : 3);
    (void)xp_load_object_info(&s_Fill.map, &s_List, nKind, &s_Found);
  }
  T_NAV_INFO_vConvertObjectList(&s_List);
  xp_reset_objectinfo_list(&s_List);
}

RESOURCECONTEXT2* pLinkedResources(S32 s32LinkedChart) {
  RESOURCECONTEXT2* p = nullptr;
  return s32LinkedChart >= 0 && T_CHART_bGetResourceContext(&p, s32LinkedChart) ? p : nullptr;
}

void vFillBody(void*) {
  const S32 s32Chart = s_Fill.map.sMapHeader.iChartDeviceId;
  RESOURCECONTEXT2 *pPsg = nullptr, *pPhoto = nullptr;
  if (T_CHART_bChartsAreLoaded()) {
    pPsg = pLinkedResources(U_CHART_CACHE_s32GetPSGChartId(s32Chart));
    pPhoto = pLinkedResources(U_CHART_CACHE_s32GetPPChartId(s32Chart));
  }
  (void)xp_Init(T_NAV_INFO_u32ObjectTextLanguage(u32Lang()), s_Fill.pRc, pPsg, pPhoto,
                T_NAV_INFO_u32ObjectTextDepthUnit(H_DATABASE_CurrentUnits(D_DEPTH)));
  xp_reset_objectinfo_list(&s_List);
  vSearchObjects(SEARCH::POINTS);
  vSearchObjects(SEARCH::AREAS);
  vSearchObjects(SEARCH::LINES);
  const T_NAV_INFO_PORT_TABLES t = T_NAV_INFO_sPortTables();
  for (size_t k = 0; k < static_cast<size_t>(T_CHART_READB_LIST_SIZE) && bPageOpen(); ++k) {
    BPTABLE* pFirst = pAt(t.apFirst, k);
    if (pFirst != nullptr) {
      T_NAV_INFO_vGetClosestSites(pFirst, pAt(t.apSecond, k), &s_Fill.pt, s_Fill.dRadius, T_NAV_INFO_MAX_SITES);
    }
  }
  T_NAV_INFO_vGetClosestPsgObject(&s_Fill.pt, s_Fill.dRadius);
}

}  // namespace

void T_NAV_INFO_vAddChartInfo(POINT ptMM) {
  T_CHART_INFO_vApplyChartOffset(&ptMM);
  s_Fill.pt = ptMM;
  s_Fill.pRc = nullptr;
  if (!T_CHART_bGetCurrentMapContext(CHART_FILETYPE_NV2, &s_Fill.pt, &s_Fill.map, &s_Fill.pRc)) return;
  s_Fill.pt = ptMM;
  s_Fill.dRadius = T_NAV_INFO_dSearchRadius(s_Fill.map.sMapView.fRange);
  // A read error ends the fill; the lines added stay.
  (void)U_CHART_CACHE_bGuarded(vFillBody, nullptr);
}
