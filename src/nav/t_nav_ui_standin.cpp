// Stand-in: no GPS is detected and notes go to the log. Marks are kept in a
// table of 64 under one lock; when it is full further marks are only logged.
#include "nav/t_nav_ui_standin.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

#include "runtime/h_database.h"
#include "runtime/l_log.h"

namespace {
std::atomic<const PHRASE*> s_pLastNote{nullptr};
std::atomic<S32> s_s32LastSeconds{0};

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

void vMark(const char* pcName, U8 u8Icon, POINT* pPoint, BOOLEAN* pbValid) {
  WAYPOINT w{};
  const BOOLEAN bValid = bBoatPosition(&w.pt);
  w.u8Icon = u8Icon;
  if (pcName != nullptr) std::strncpy(w.sName, pcName, sizeof w.sName - 1);
  if (pPoint != nullptr) *pPoint = w.pt;
  if (pbValid != nullptr) *pbValid = bValid;
  std::lock_guard<std::mutex> guard(s_markLock);
  if (s_u32Marks < STANDIN_MARKS) s_asMarks[s_u32Marks++] = w;
  log_me("mark %s (icon %u) at %d, %d%s", w.sName, u8Icon, w.pt.x, w.pt.y, bValid ? "" : " (no position)");
}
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

void T_NAV_vGoToWaypointInMenu() { log_me("go to from the info menu: navigation is not built"); }

const PHRASE* T_NAV_pLastNote() { return s_pLastNote; }
S32 T_NAV_s32LastNoteSeconds() { return s_s32LastSeconds; }

void T_NAV_vHandleMark() { vMark(nullptr, DEFAULT_MARK_ICON, nullptr, nullptr); }

void T_NAV_vHandleNamedMarkWithIcon(const char* pcName, U8 u8Icon, POINT* pPoint, BOOLEAN* pbValid) {
  vMark(pcName, u8Icon, pPoint, pbValid);
}

const WAYPOINT* T_NAV_pGetWaypoint(U32 u32Item) {
  std::lock_guard<std::mutex> guard(s_markLock);
  return u32Item < s_u32Marks ? &s_asMarks[u32Item] : nullptr;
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
  std::lock_guard<std::mutex> guard(s_markLock);
  s_u32Marks = 0;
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
