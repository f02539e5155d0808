// Stand-in: no GPS is detected and notes go to the log. Marks are added to
// the waypoint store and the records asked for kept in a table of 64 under
// one lock; when it is full further marks are not noted. The calls of the
// navigation database are counted. The view and position helpers follow the
// navigation core's rules; the destination text reads the navigation
// database and the autopilot's stand-in.
#include "nav/t_nav_ui_standin.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "autopilot/u_pivora_standin.h"
#include "navdb/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "ui/g_icon.h"

namespace {
std::atomic<const PHRASE*> s_pLastNote{nullptr};
std::atomic<BOOLEAN> s_bMOB{FALSE};
std::atomic<S32> s_s32LastSeconds{0};

constexpr size_t RAW_NOTE_SIZE = 320;
std::mutex s_noteLock;
char s_acRawNote[RAW_NOTE_SIZE];

constexpr U32 STANDIN_MARKS = 64;
constexpr U8 DEFAULT_MARK_ICON = 0;
std::mutex s_markLock;
WAYPOINT s_asMarks[STANDIN_MARKS];
U32 s_u32Marks = 0;

// The boat's position: ILAT and ILON, valid only when both are.
BOOLEAN bBoatPosition(POINT* pPoint) {
  S32 s32Lat = 0, s32Lon = 0;
  BOOLEAN bLat = FALSE, bLon = FALSE;
  const bool bRead = H_DATABASE_bFetchS32(MAKE_FCID("ILAT"), &s32Lat, &bLat) &&
                     H_DATABASE_bFetchS32(MAKE_FCID("ILON"), &s32Lon, &bLon);
  if (!bRead || !bLat || !bLon) {
    *pPoint = POINT{0, 0};
    return FALSE;
  }
  *pPoint = POINT{s32Lon, s32Lat};
  return TRUE;
}

std::mutex s_uiLock;
T_NAV_UI_CALLS s_sUiCalls{};

void vMark(const char* pcName, U8 u8Icon, POINT* pPoint, BOOLEAN* pbValid) {
  WAYPOINT w{};
  const BOOLEAN bValid = bBoatPosition(&w.pt);
  w.u8Status = WAYPOINT_STATUS_SAVED;
  w.u8Icon = u8Icon;
  T_NAV_TWR_vCopyName(w.sName, sizeof w.sName, pcName);
  if (pPoint != nullptr) *pPoint = w.pt;
  if (pbValid != nullptr) *pbValid = bValid;
  {
    std::lock_guard<std::mutex> guard(s_markLock);
    if (s_u32Marks < STANDIN_MARKS) s_asMarks[s_u32Marks++] = w;
  }
  WAYPOINT stored = w;
  const U16 u16Slot = T_NAV_nAddWaypoint(&stored, FALSE);
  log_me("mark %s (icon %u) at %d, %d%s: slot %d", w.sName, u8Icon, w.pt.x, w.pt.y, bValid ? "" : " (no position)",
         u16Slot == 0xFFFF ? -1 : static_cast<int>(u16Slot));
}

void vWriteId(FOURCHARID id, U32 u32) { (void)H_DATABASE_bUpdateValueU32(id, u32, P_NORMAL); }
}  // namespace

BOOLEAN T_NAV_bGPSDetected() { return FALSE; }

void T_NAV_vSetNavUINote(const PHRASE* pMessageText, const char* sParam, BOOLEAN bParamWyptName) {
  T_NAV_vSetNavUINoteWithTimeout(pMessageText, sParam, 5, bParamWyptName);
}

void T_NAV_vSetNavUINoteWithTimeout(const PHRASE* pMessageText, const char* sParam, S32 nUINoteCountdown, BOOLEAN) {
  s_pLastNote = pMessageText;
  s_s32LastSeconds = nUINoteCountdown;
  log_me("note (%d s): %s %s", nUINoteCountdown, pMessageText != nullptr ? (*pMessageText)[0] : "",
         sParam != nullptr ? sParam : "");
}

void T_NAV_ALARM_vSetNavUIRawNote(const char* pcText) {
  const char* pc = pcText != nullptr ? pcText : "";
  {
    std::lock_guard<std::mutex> guard(s_noteLock);
    snprintf(s_acRawNote, sizeof s_acRawNote, "%s", pc);
  }
  log_me("note: %s", pc);
}

void T_NAV_vLastRawNote(char* pcText, size_t nText) {
  if (pcText == nullptr || nText == 0) return;
  std::lock_guard<std::mutex> guard(s_noteLock);
  snprintf(pcText, nText, "%s", s_acRawNote);
}

void T_NAV_vStandInResetRawNote() {
  std::lock_guard<std::mutex> guard(s_noteLock);
  s_acRawNote[0] = '\0';
}

void T_NAV_vGoToWaypointInMenu() { log_me("go to from the info menu: navigation is not built"); }

const PHRASE* T_NAV_pLastNote() { return s_pLastNote; }
S32 T_NAV_s32LastNoteSeconds() { return s_s32LastSeconds; }

void T_NAV_vHandleMark() { vMark(nullptr, DEFAULT_MARK_ICON, nullptr, nullptr); }

void T_NAV_vHandleNamedMarkWithIcon(const char* pcName, U8 u8Icon, POINT* pPoint, BOOLEAN* pbValid) {
  vMark(pcName, u8Icon, pPoint, pbValid);
}

U32 T_NAV_u32StandInMarks() {
  std::lock_guard<std::mutex> guard(s_markLock);
  return s_u32Marks;
}

WAYPOINT T_NAV_sStandInMark(U32 u32Item) {
  std::lock_guard<std::mutex> guard(s_markLock);
  return u32Item < s_u32Marks ? s_asMarks[u32Item] : WAYPOINT{};
}

void T_NAV_vStandInResetMarks() {
  {
    std::lock_guard<std::mutex> guard(s_markLock);
    s_u32Marks = 0;
  }
  T_NAV_TWR_vClearTables();
}

void T_NAV_vUpdateCursorWaypoint(U32 u32Id) {
  {
    std::lock_guard<std::mutex> guard(s_uiLock);
    ++s_sUiCalls.u32CursorWaypoint;
    s_sUiCalls.u32LastCursorWaypoint = u32Id;
  }
  vWriteId(NAV_KEY_ICWP, u32Id);
}

void T_NAV_vUnregister_Last_Waypoint_Menu() {
  std::lock_guard<std::mutex> guard(s_uiLock);
  ++s_sUiCalls.u32LastWaypointMenu;
}

void T_NAV_vRemoveTargetNow() {
  {
    std::lock_guard<std::mutex> guard(s_uiLock);
    ++s_sUiCalls.u32TargetRemoved;
  }
  vWriteId(NAV_KEY_ITWP, 0xFFFF);
}

void T_NAV_vRemoveGridNow() {
  {
    std::lock_guard<std::mutex> guard(s_uiLock);
    ++s_sUiCalls.u32GridRemoved;
  }
  vWriteId(NAV_KEY_IGWP, 0xFFFF);
}

void T_NAV_vUpdateCursorToWaypointMenuRegistration() {
  std::lock_guard<std::mutex> guard(s_uiLock);
  ++s_sUiCalls.u32CursorToMenu;
}

void T_NAV_vUpdateCurrentRouteArray(U32 u32Id) {
  std::lock_guard<std::mutex> guard(s_uiLock);
  ++s_sUiCalls.u32RouteArray;
  s_sUiCalls.u32LastRouteArrayId = u32Id;
}

T_NAV_UI_CALLS T_NAV_sStandInUiCalls() {
  std::lock_guard<std::mutex> guard(s_uiLock);
  return s_sUiCalls;
}

void T_NAV_vStandInResetUiCalls() {
  std::lock_guard<std::mutex> guard(s_uiLock);
  s_sUiCalls = T_NAV_UI_CALLS{};
}

namespace {

constexpr double EARTH_RADIUS_M = 6378137.0;
constexpr double PI = 3.14159265358979323846;

double dLatitudeRadians(S32 s32MercatorY) {
  return 2.0 * std::atan(std::exp(s32MercatorY / EARTH_RADIUS_M)) - PI / 2.0;
}

// sin(i degrees) x 65536 for i = 0 to 90.
const std::array<int, 91> s_anSine = [] {
  std::array<int, 91> a{};
  for (int i = 0; i <= 90; ++i)
    a[static_cast<size_t>(i)] = static_cast<int>(std::lround(65536.0 * std::sin(i * PI / 180.0)));
  return a;
}();

// 1024 x cosh(y / R) at y = i x 65536, weighted so that the known entries
// come out as they are; the weight runs linearly between them.
const std::array<U16, 256> s_au16Scaling = [] {
  constexpr double adKnown[3][2] = {{0, 1019}, {64, 1253}, {128, 2055}};
  auto dSphere = [](double i) { return 1024.0 * std::cosh(i * 65536.0 / EARTH_RADIUS_M); };
  std::array<U16, 256> a{};
  for (int i = 0; i < 256; ++i) {
    const int k = i < 64 ? 0 : 1;
    const double w0 = adKnown[k][1] / dSphere(adKnown[k][0]);
    const double w1 = adKnown[k + 1][1] / dSphere(adKnown[k + 1][0]);
    const double w = w0 + (w1 - w0) * (i - adKnown[k][0]) / (adKnown[k + 1][0] - adKnown[k][0]);
    a[static_cast<size_t>(i)] = static_cast<U16>(std::min(65535.0, std::round(dSphere(i) * w)));
  }
  return a;
}();

}  // namespace

void T_NAV_vUpdateCursorDistAndBearing(const POINT* pBoat, const POINT* pCursor) {
  const double dLat1 = dLatitudeRadians(pBoat->y), dLat2 = dLatitudeRadians(pCursor->y);
  const double dLon = (static_cast<double>(pCursor->x) - pBoat->x) / EARTH_RADIUS_M;
  const double dY = std::sin(dLon) * std::cos(dLat2);
  const double dX = std::cos(dLat1) * std::sin(dLat2) - std::sin(dLat1) * std::cos(dLat2) * std::cos(dLon);
  double dBearing = std::atan2(dY, dX) * 180.0 / PI;
  if (dBearing < 0.0) dBearing += 360.0;
  const double dH = std::pow(std::sin((dLat2 - dLat1) / 2.0), 2) +
                    std::cos(dLat1) * std::cos(dLat2) * std::pow(std::sin(dLon / 2.0), 2);
  const double dDistance = 2.0 * EARTH_RADIUS_M * std::asin(std::min(1.0, std::sqrt(dH)));
  (void)H_DATABASE_bUpdateEverythingFloat(MAKE_FCID("ICBH"), static_cast<float>(dBearing), P_NORMAL, D_HEADING, nullptr,
                                          DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingFloat(MAKE_FCID("ICBD"), static_cast<float>(dDistance), P_NORMAL, D_DISTANCE,
                                          nullptr, DB_NEVER_TIMES_OUT);
}

int U_NAV_nIntSin(int nDegrees) {
  const int a = ((nDegrees % 360) + 360) % 360;
  if (a <= 90) return s_anSine[static_cast<size_t>(a)];
  if (a <= 180) return s_anSine[static_cast<size_t>(180 - a)];
  if (a <= 270) return -s_anSine[static_cast<size_t>(a - 180)];
  return -s_anSine[static_cast<size_t>(360 - a)];
}

int U_NAV_nIntCos(int nDegrees) { return U_NAV_nIntSin(nDegrees % 360 + 90); }

U16 U_NAV_u16ScalingMMPerKm(S32 s32MercatorY) {
  const U64 u64Abs = static_cast<U64>(s32MercatorY < 0 ? -static_cast<S64>(s32MercatorY) : s32MercatorY);
  return s_au16Scaling[std::min<U64>((u64Abs + 32768) >> 16, 255)];
}

BOOLEAN T_NAV_bIsMOBInProgress() { return s_bMOB; }
void T_NAV_vStandInSetMOB(BOOLEAN bInProgress) { s_bMOB = bInProgress; }

void U_NAV_vFormatPosition(DATA_TYPE eType, double dValue, char* sValue, NAV_FORMAT_ENUM eFormat, U32,
                           INFO_POSITION_SPACING ePositionHasSpace) {
  if (sValue == nullptr) return;
  const bool bLat = eType == D_POSITION_LAT;
  const char cHemisphere = bLat ? (dValue < 0 ? 'S' : 'N') : (dValue < 0 ? 'W' : 'E');
  double v = std::fabs(dValue);
  char acNumber[32];
  if (eFormat == F_DD_DDDDD) {
    std::snprintf(acNumber, sizeof acNumber, bLat ? "%08.5f\xBA" : "%09.5f\xBA", v);
  } else if (eFormat == F_DD_MM_SS) {
    double d = std::floor(v);
    const double m = (v - d) * 60;
    double mi = std::floor(m);
    double sec = std::floor((m - mi) * 60 + 0.5);
    if (sec >= 59.5) {
      sec = 0;
      mi += 1;
      if (mi >= 59.5) {
        mi = 0;
        d += 1;
      }
    }
    std::snprintf(acNumber, sizeof acNumber, bLat ? "%02.0f\xBA%02.0f'%02.0f\"" : "%03.0f\xBA%02.0f'%02.0f\"", d, mi,
                  sec);
  } else {
    double d = std::floor(v);
    double m = (v - d) * 60;
    if (m >= 59.9995) {
      m = 0;
      d += 1;
    }
    std::snprintf(acNumber, sizeof acNumber, bLat ? "%02.0f\xBA%06.3f'" : "%03.0f\xBA%06.3f'", d, m);
  }
  char acText[48];
  std::snprintf(acText, sizeof acText, "%c%s%s", cHemisphere, ePositionHasSpace == IPS_SPACE ? " " : "", acNumber);
  const size_t n = std::min<size_t>(std::strlen(acText), 13);
  std::memcpy(sValue, acText, n);
  sValue[n] = '\0';
}

void T_NAV_INFOBOX_vGetPivoraActiveStr(char* pacStr, U8* pu8WayPtIcon, BOOLEAN) {
  if (pacStr == nullptr) return;
  pacStr[0] = '\0';
  constexpr U32 NO_WAYPOINT = 0xFFFF;
  U32 u32Waypoint = NO_WAYPOINT;
  U32 u32Navigating = 0;
  U32 u32Mode = 0;
  if (H_DATABASE_bFetchU32(MAKE_FCID("INIP"), &u32Navigating) && u32Navigating != 0) {
    if (!H_DATABASE_bFetchU32(MAKE_FCID("IDWP"), &u32Waypoint)) u32Waypoint = NO_WAYPOINT;
  } else if (H_DATABASE_bFetchU32(MAKE_FCID("KVMD"), &u32Mode)) {
    if (u32Mode == 1 || u32Mode == 2 || u32Mode == 9) {
      char ac[13] = {};
      T_PIVORA_vGetActiveStr(ac);  // 12 characters, not terminated when full
      std::memcpy(pacStr, ac, sizeof ac);
    } else if (u32Mode == 3) {
      u32Waypoint = T_PIVORA_u16GetHoldfastIndex();
    }
  }
  if (u32Waypoint == NO_WAYPOINT) return;
  T_NAV_vCopyWaypointName(T_NAV_TWR_u16IdFromU32(u32Waypoint), pacStr, 13);
  if (pu8WayPtIcon != nullptr) {
    WAYPOINT w{};
    T_NAV_vCopyWaypoint(T_NAV_TWR_u16IdFromU32(u32Waypoint), &w);
    *pu8WayPtIcon = w.u8Icon;
  }
}

// Rows 0 to 30 and a few later ones have their own pictures here; the others
// show the plain waypoint until their art exists.
const ICON* const g_NAV_Icons_Large[NAV_ICON_COUNT] = {
    &Waypoint1_icon,  &Home1_icon,       &Cross1_icon,     &Fish1_icon,       &Duck1_icon,
    &Buoy1_icon,      &Anchor1_icon,     &Airport1_icon,   &Camp1_icon,       &Danger1_icon,
    &Gas1_icon,       &Rocks1_icon,      &Weed1_icon,      &Wreck1_icon,      &Phone1_icon,
    &Restaurant1_icon, &Beverage1_icon,  &Moor1_icon,      &Pier1_icon,       &Slip1_icon,
    &BoatRamp1_icon,  &Circle_icon,      &Diamond_icon,    &Flag_icon,        &Pattern_icon,
    &Shower_icon,     &Water_icon,       &timber_icon,     &Waypoint_recording_icon, &Waypoint_snapshot_icon,
    &MOB_icon,        &Waypoint1_icon,   &Waypoint1_icon,  &Waypoint1_icon,   &Waypoint1_icon,
    &Waypoint1_icon,  &Waypoint1_icon,   &Waypoint1_icon,  &Waypoint1_icon,   &Waypoint1_icon,
    &Waypoint1_icon,  &Waypoint1_icon,   &Waypoint1_icon,  &Waypoint1_icon,   &Waypoint1_icon,
    &Waypoint1_icon,  &Waypoint1_icon,   &Waypoint1_icon,  &Waypoint1_icon,   &Waypoint1_icon,
    &Waypoint1_icon,  &Waypoint1_icon,   &Waypoint1_icon,  &Waypoint1_icon,   &Waypoint1_icon,
    &Waypoint1_icon,  &Waypoint1_icon,   &reef_icon,       &Waypoint1_icon,   &Waypoint1_icon,
    &Waypoint1_icon,  &Waypoint1_icon,   &Waypoint1_icon,  &Waypoint1_icon,   &Waypoint1_icon,
    &Waypoint1_icon,  &Waypoint1_icon,   &Waypoint1_icon,  &Waypoint1_icon,   &Waypoint1_icon,
    &Bridge_icon,     &Holdfast_icon,
};
