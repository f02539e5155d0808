// Setting profiles. A profile is an ordered list of (key, value) pairs; the
// three sonar and three chart profiles, their defaults and which one is in
// force are module state under s_lock. Values move only between this module
// and the settings database: stored keys are ordinary S keys, so the
// settings-file task puts them on file with the rest.
//
// Sonar profile p (1..3) is stored under S p 21..59: pairs 0-3 under Sp21-Sp24,
// 4 and 5 under Sp58 and Sp59, 6-26 under Sp25-Sp45, 27 under Sp47, 28 under
// Sp49 and 29-36 under Sp50-Sp57. Chart profile p under Sp01-Sp20.
#include "runtime/h_profile.h"

#include <array>
#include <mutex>

#include "chart/t_chart_layer.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"

namespace {


constexpr std::array<FOURCHARID, H_PROFILE_SONAR_PAIRS> s_afcidSonar = {
    KEY_YTVG, KEY_SSIN, KEY_SSBL, KEY_YSNF, KEY_YSMD,
    KEY_YSWA, KEY_SRPS, KEY_YSFI, KEY_YSFS, KEY_YUDP,
    KEY_SSSP, KEY_SSS2, KEY_SSQL, KEY_SSBV, KEY_SSZW,
    KEY_SSDL, KEY_SSCL, KEY_SSPL, KEY_SSWV, KEY_SSSS,
    KEY_SSSN, KEY_SSSL, KEY_SITM, KEY_SSSC, KEY_SDSS,
    KEY_SDSN, KEY_SDSL, KEY_SDSC, KEY_SSSC, KEY_SSS8,
    KEY_SSS4, KEY_SSRW, KEY_YSSR, KEY_YSLD, KEY_YDPO,
    KEY_SSUD, KEY_SSBR,
};

constexpr std::array<FOURCHARID, H_PROFILE_CHART_PAIRS> s_afcidChart = {
    KEY_SNWD, KEY_SNCM, KEY_SCLG, KEY_SCSS, KEY_SCTC,
    KEY_SNUP, KEY_SAZM, KEY_SARS, KEY_SLAY, KEY_SCOR,
    KEY_SUHD, KEY_SDTM, KEY_SCCP, KEY_SCSN, KEY_SCDL,
    KEY_SCMB, KEY_SVOS, KEY_SNGA, KEY_SCSD, KEY_SNOS,
};
constexpr U32 CHART_PAIR_SLAY = 8;
constexpr U32 CHART_PAIR_SNOS = 19;

// The two digits of each sonar pair's stored key.
constexpr std::array<U8, H_PROFILE_SONAR_PAIRS> s_au8SonarDigits = {
    21, 22, 23, 24, 58, 59, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
    38, 39, 40, 41, 42, 43, 44, 45, 47, 49, 50, 51, 52, 53, 54, 55, 56, 57,
};

// Which chart pairs each default set-up reads.
constexpr U8 s_au8ChartDefaultPairs[] = {2, 3, 9, 10, 11, 13, 14};
constexpr U8 s_au8NavDefaultPairs[] = {0, 1, 5, 6, 7, 8, 12, 15, 16, 17, 18, 19};
constexpr U8 s_au8ChartLayerDefaultPairs[] = {4};

// Menu items of the sonar and chart menus, by their place in the menus'
// order. The menus that own these rows are not built yet; the places they
// have not been given elsewhere are kept together from 440 on.
constexpr MENU_PRIORITY P(S32 n) { return static_cast<MENU_PRIORITY>(n); }
constexpr MENU_PRIORITY MENU_SONAR_ZOOM = P(46);
constexpr MENU_PRIORITY MENU_PING_RATE = P(97);
constexpr MENU_PRIORITY MENU_UNITS_DEPTH = P(127);
constexpr MENU_PRIORITY MENU_CONT_NAV_MODE = P(229);
constexpr MENU_PRIORITY MENU_CHART_DETAIL_LEVEL = P(233);
constexpr MENU_PRIORITY MENU_WATER_TYPE = P(303);
constexpr MENU_PRIORITY MENU_MAX_DEPTH_TO_PING = P(304);
constexpr MENU_PRIORITY MENU_WAYPOINT_DECLUTTERING = P(440);
constexpr MENU_PRIORITY MENU_LAT_LON_GRID = P(441);
constexpr MENU_PRIORITY MENU_SPOT_SOUNDINGS = P(442);
constexpr MENU_PRIORITY MENU_CHART_ORIENTATION = P(443);
constexpr MENU_PRIORITY MENU_NORTH_REFERENCE = P(444);
constexpr MENU_PRIORITY MENU_MAP_DATUM = P(445);
constexpr MENU_PRIORITY MENU_COURSE_PROJECTION_LINE = P(446);
constexpr MENU_PRIORITY MENU_NAVAIDS_ON_BIRDS_EYE_VIEW = P(447);
constexpr MENU_PRIORITY MENU_MAP_BORDERS = P(448);
constexpr MENU_PRIORITY MENU_GRID_ROTATION = P(449);
constexpr MENU_PRIORITY MENU_SHADED_DEPTH = P(450);
constexpr MENU_PRIORITY MENU_NORTH_UP_INDICATOR = P(451);
constexpr MENU_PRIORITY MENU_AUTO_ZOOM = P(452);
constexpr MENU_PRIORITY MENU_AUTO_RANGE = P(453);
constexpr MENU_PRIORITY MENU_VESSEL_OFFSET = P(454);
constexpr MENU_PRIORITY MENU_OFFSET_SPEED = P(455);
constexpr MENU_PRIORITY MENU_SONAR_TVG_SELECT = P(456);
constexpr MENU_PRIORITY MENU_FK_NAVIGATION = P(457);
constexpr MENU_PRIORITY MENU_SONAR_BOTTOM_LOCK_ZOOM = P(458);
constexpr MENU_PRIORITY MENU_NOISE_FILTER = P(459);
constexpr MENU_PRIORITY MENU_FISH_ID = P(460);
constexpr MENU_PRIORITY MENU_FISH_ID_SENSITIVITY = P(461);
constexpr MENU_PRIORITY MENU_SONAR_SPEED = P(462);
constexpr MENU_PRIORITY MENU_SENSITIVITY = P(463);
constexpr MENU_PRIORITY MENU_QUAD_LAYOUT = P(464);
constexpr MENU_PRIORITY MENU_BOTTOM_VIEW_XPRESS = P(465);
constexpr MENU_PRIORITY MENU_ZOOM_WIDTH_WINDOW = P(466);
constexpr MENU_PRIORITY MENU_DEPTH_LINES = P(467);
constexpr MENU_PRIORITY MENU_SURFACE_CLUTTER = P(468);
constexpr MENU_PRIORITY MENU_SONAR_COLORS = P(469);
constexpr MENU_PRIORITY MENU_SIDEBEAM_VIEW = P(470);
constexpr MENU_PRIORITY MENU_SIDESCAN_SENSITIVITY = P(471);
constexpr MENU_PRIORITY MENU_SIDESCAN_SENSITIVITY_CHART_PLUS_FK_VIEW = P(472);
constexpr MENU_PRIORITY MENU_SIDE_VIEW_SONAR_COLORS = P(473);
constexpr MENU_PRIORITY MENU_PLUMBSCOPE_SENSITIVITY = P(474);
constexpr MENU_PRIORITY MENU_83KHZ_SENSITIVITY = P(475);
constexpr MENU_PRIORITY MENU_455KHZ_QB_SENSITIVITY = P(476);
constexpr MENU_PRIORITY MENU_NOWSCAN_WINDOW = P(477);
constexpr MENU_PRIORITY MENU_SIDEBEAM_RANGE = P(478);
constexpr MENU_PRIORITY MENU_LOWER_DEPTH = P(479);
constexpr MENU_PRIORITY MENU_DEPTH_OFFSET = P(480);
constexpr MENU_PRIORITY MENU_UPPER_DEPTH = P(481);

constexpr FCID_MENU_PRIORITY_PAIR s_aChartMenu[] = {
    {KEY_SNWD, MENU_WAYPOINT_DECLUTTERING},
    {KEY_SNCM, MENU_CONT_NAV_MODE},
    {KEY_SCLG, MENU_LAT_LON_GRID},
    {KEY_SCSS, MENU_SPOT_SOUNDINGS},
    {KEY_SCOR, MENU_CHART_ORIENTATION},
    {KEY_SUHD, MENU_NORTH_REFERENCE},
    {KEY_SDTM, MENU_MAP_DATUM},
    {KEY_SCCP, MENU_COURSE_PROJECTION_LINE},
    {KEY_SCSN, MENU_NAVAIDS_ON_BIRDS_EYE_VIEW},
    {KEY_SCDL, MENU_CHART_DETAIL_LEVEL},
    {KEY_SCMB, MENU_MAP_BORDERS},
    {KEY_SNGA, MENU_GRID_ROTATION},
    {KEY_SCSD, MENU_SHADED_DEPTH},
    {KEY_SNUP, MENU_NORTH_UP_INDICATOR},
    {KEY_SAZM, MENU_AUTO_ZOOM},
    {KEY_SARS, MENU_AUTO_RANGE},
    {KEY_SVOS, MENU_VESSEL_OFFSET},
    {KEY_SNOS, MENU_OFFSET_SPEED},
};
static_assert(sizeof s_aChartMenu / sizeof s_aChartMenu[0] == 18);

constexpr FCID_MENU_PRIORITY_PAIR s_aSonarMenu[] = {
    {KEY_YTVG, MENU_SONAR_TVG_SELECT},
    {KEY_SSIN, MENU_FK_NAVIGATION},
    {KEY_SSBL, MENU_SONAR_BOTTOM_LOCK_ZOOM},
    {KEY_YSNF, MENU_NOISE_FILTER},
    {KEY_SRPS, MENU_PING_RATE},
    {KEY_YSFI, MENU_FISH_ID},
    {KEY_YSFS, MENU_FISH_ID_SENSITIVITY},
    {KEY_YUDP, MENU_UNITS_DEPTH},
    {KEY_SSSP, MENU_SONAR_SPEED},
    {KEY_SSS2, MENU_SENSITIVITY},
    {KEY_SSQL, MENU_QUAD_LAYOUT},
    {KEY_SSBV, MENU_BOTTOM_VIEW_XPRESS},
    {KEY_SSZW, MENU_ZOOM_WIDTH_WINDOW},
    {KEY_SSDL, MENU_DEPTH_LINES},
    {KEY_SSCL, MENU_SURFACE_CLUTTER},
    {KEY_SSPL, MENU_SONAR_COLORS},
    {KEY_SSWV, MENU_SIDEBEAM_VIEW},
    {KEY_SSSS, MENU_SIDESCAN_SENSITIVITY},
    {KEY_SSSS, MENU_SIDESCAN_SENSITIVITY_CHART_PLUS_FK_VIEW},
    {KEY_SSSC, MENU_SIDE_VIEW_SONAR_COLORS},
    {KEY_SDSS, MENU_PLUMBSCOPE_SENSITIVITY},
    {KEY_SDSC, MENU_SIDE_VIEW_SONAR_COLORS},
    {KEY_SDSC, MENU_SIDE_VIEW_SONAR_COLORS},
    {KEY_SSS8, MENU_83KHZ_SENSITIVITY},
    {KEY_SSS4, MENU_455KHZ_QB_SENSITIVITY},
    {KEY_SSRW, MENU_NOWSCAN_WINDOW},
    {KEY_YSSR, MENU_SIDEBEAM_RANGE},
    {KEY_YSLD, MENU_LOWER_DEPTH},
    {KEY_YDPO, MENU_DEPTH_OFFSET},
    {KEY_SSUD, MENU_UPPER_DEPTH},
    {KEY_SSBR, MENU_SONAR_ZOOM},
    {KEY_YSMD, MENU_MAX_DEPTH_TO_PING},
    {KEY_YSWA, MENU_WATER_TYPE},
};
static_assert(sizeof s_aSonarMenu / sizeof s_aSonarMenu[0] == 33);

// Keys changed outside the menus and the sonar pair key each feeds.
constexpr struct {
  FOURCHARID fcidChanged;
  FOURCHARID fcidPair;
} s_aSonarNonMenu[] = {
    {KEY_SSWA, KEY_YSWA}, {KEY_SSMD, KEY_YSMD},
    {KEY_SDSC, KEY_SDSC}, {KEY_SDSL, KEY_SDSL},
    {KEY_SSSL, KEY_SSSL}, {KEY_SITM, KEY_SITM},
    {KEY_SDSN, KEY_SDSN}, {KEY_SSSN, KEY_SSSN},
    {KEY_SDSS, KEY_SDSS}, {KEY_SSSS, KEY_SSSS},
};

// One kind of profile: its three profiles, default and the one in force.
template <size_t N>
struct PROFILE_SET {
  std::array<std::array<FCID_DB_PAIR, N>, H_PROFILE_COUNT> aProfiles;
  std::array<FCID_DB_PAIR, N> aDefault;
  S32 s32Current;  // -1: none in force yet
};

// The sets as the process starts: every default 0 but SLAY (-1, all layers)
// and SNOS (2), each profile the default, none in force.
template <size_t N>
constexpr PROFILE_SET<N> sStartSet(const std::array<FOURCHARID, N>& afcid) {
  PROFILE_SET<N> set{};
  for (size_t i = 0; i < N; ++i) set.aDefault[i] = FCID_DB_PAIR{afcid[i], DB_DATA_TYPE{}};
  if constexpr (N == H_PROFILE_CHART_PAIRS) {
    set.aDefault[CHART_PAIR_SLAY].value.RawData = 0xFFFFFFFFu;
    set.aDefault[CHART_PAIR_SNOS].value.RawData = 2;
  }
  set.aProfiles.fill(set.aDefault);
  set.s32Current = -1;
  return set;
}
constexpr PROFILE_SET<H_PROFILE_SONAR_PAIRS> s_SonarStart = sStartSet(s_afcidSonar);
constexpr PROFILE_SET<H_PROFILE_CHART_PAIRS> s_ChartStart = sStartSet(s_afcidChart);

std::mutex s_lock;
PROFILE_SET<H_PROFILE_SONAR_PAIRS> s_Sonar = s_SonarStart;
PROFILE_SET<H_PROFILE_CHART_PAIRS> s_Chart = s_ChartStart;

bool bSame(const DB_DATA_TYPE& a, const DB_DATA_TYPE& b) { return a.RawData == b.RawData; }

// The value of a set, valid key.
bool bFetchSet(FOURCHARID id, DB_DATA_TYPE* pValue) {
  DB_DATA_TYPE v{};
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetch(id, &v, &bValid, nullptr) || !bValid) return false;
  *pValue = v;
  return true;
}

template <size_t N>
void vReadDefaults(std::array<FCID_DB_PAIR, N>& a, const U8* pu8Pairs, size_t nPairs) {
  for (size_t i = 0; i < nPairs; ++i) (void)bFetchSet(a[pu8Pairs[i]].fcid, &a[pu8Pairs[i]].value);
}

FOURCHARID fcidStored(U32 u32Profile, U32 u32Digits) {
  const char ac[5] = {'S', static_cast<char>('1' + u32Profile), static_cast<char>('0' + u32Digits / 10),
                      static_cast<char>('0' + u32Digits % 10), '\0'};
  return H_DATABASE_fcidFromText(ac);
}

FOURCHARID fcidSonarStored(U32 p, U32 i) { return fcidStored(p, s_au8SonarDigits[i]); }
FOURCHARID fcidChartStored(U32 p, U32 i) { return fcidStored(p, i + 1); }

// The profile number a key holds: 0 when it is not set or names no profile.
S32 s32StoredProfile(FOURCHARID id) {
  DB_DATA_TYPE v{};
  return bFetchSet(id, &v) && v.u32Val < H_PROFILE_COUNT ? static_cast<S32>(v.u32Val) : 0;
}

template <size_t N>
void vLoad(PROFILE_SET<N>& set, FOURCHARID (*pfStored)(U32, U32), FOURCHARID fcidInForce) {
  set.aProfiles.fill(set.aDefault);
  for (U32 p = 0; p < H_PROFILE_COUNT; ++p) {
    for (size_t i = 0; i < N; ++i) (void)bFetchSet(pfStored(p, i), &set.aProfiles[p][i].value);
  }
  set.s32Current = s32StoredProfile(fcidInForce);
}

template <size_t N>
void vSave(const PROFILE_SET<N>& set, FOURCHARID (*pfStored)(U32, U32)) {
  for (U32 p = 0; p < H_PROFILE_COUNT; ++p) {
    for (size_t i = 0; i < N; ++i) (void)H_DATABASE_bUpdateValue(pfStored(p, i), set.aProfiles[p][i].value, P_NORMAL);
  }
}

template <size_t N>
bool bSwitch(PROFILE_SET<N>& set, U32 u32Profile) {
  if (set.s32Current < 0 || u32Profile >= H_PROFILE_COUNT) return false;
  const auto& aOld = set.aProfiles[static_cast<U32>(set.s32Current)];
  const auto& aNew = set.aProfiles[u32Profile];
  for (size_t i = 0; i < N; ++i) {
    if (!bSame(aNew[i].value, aOld[i].value)) (void)H_DATABASE_bUpdateValue(aNew[i].fcid, aNew[i].value, P_NORMAL);
  }
  set.s32Current = static_cast<S32>(u32Profile);
  return true;
}

template <size_t N>
bool bRestore(const PROFILE_SET<N>& set) {
  if (set.s32Current < 0) return false;
  for (const FCID_DB_PAIR& pair : set.aProfiles[static_cast<U32>(set.s32Current)]) {
    for (const FCID_DB_PAIR& d : set.aDefault) {
      if (d.fcid != pair.fcid) continue;
      if (!bSame(d.value, pair.value)) (void)H_DATABASE_bUpdateValue(pair.fcid, pair.value, P_NORMAL);
      break;
    }
  }
  return true;
}

// The first pair of the profile in force with the key, or null.
template <size_t N>
FCID_DB_PAIR* pPairInForce(PROFILE_SET<N>& set, FOURCHARID fcid) {
  if (set.s32Current < 0) return nullptr;
  for (FCID_DB_PAIR& pair : set.aProfiles[static_cast<U32>(set.s32Current)]) {
    if (pair.fcid == fcid) return &pair;
  }
  return nullptr;
}

template <size_t N, size_t M>
bool bSaveMenu(PROFILE_SET<N>& set, const FCID_MENU_PRIORITY_PAIR (&aTable)[M], MENU_PRIORITY ePriority,
               DB_DATA_TYPE value) {
  for (const FCID_MENU_PRIORITY_PAIR& row : aTable) {
    if (row.priority != ePriority) continue;
    FCID_DB_PAIR* pPair = pPairInForce(set, row.fcid);
    if (pPair == nullptr) return false;
    pPair->value = value;
    return true;
  }
  return false;
}

template <size_t N>
bool bCopy(const PROFILE_SET<N>& set, U32 u32Profile, FCID_DB_PAIR* pOut) {
  const std::array<FCID_DB_PAIR, N>* p = u32Profile == H_PROFILE_DEFAULT ? &set.aDefault
                                         : u32Profile < H_PROFILE_COUNT  ? &set.aProfiles[u32Profile]
                                                                         : nullptr;
  if (p == nullptr || pOut == nullptr) return false;
  for (size_t i = 0; i < N; ++i) pOut[i] = (*p)[i];
  return true;
}

}  // namespace

void H_PROFILE_vSetSonarDefaultValue() {
  std::lock_guard<std::mutex> g(s_lock);
  for (FCID_DB_PAIR& pair : s_Sonar.aDefault) (void)bFetchSet(pair.fcid, &pair.value);
}

void H_PROFILE_vSetChartDefaultValue() {
  std::lock_guard<std::mutex> g(s_lock);
  vReadDefaults(s_Chart.aDefault, s_au8ChartDefaultPairs, sizeof s_au8ChartDefaultPairs);
}

void H_PROFILE_vSetNavDefaultValue() {
  std::lock_guard<std::mutex> g(s_lock);
  vReadDefaults(s_Chart.aDefault, s_au8NavDefaultPairs, sizeof s_au8NavDefaultPairs);
}

void H_PROFILE_vSetChartLayerDefaultValue() {
  std::lock_guard<std::mutex> g(s_lock);
  vReadDefaults(s_Chart.aDefault, s_au8ChartLayerDefaultPairs, sizeof s_au8ChartLayerDefaultPairs);
}

BOOLEAN H_PROFILE_bLoadSonarProfile(U32) {
  std::lock_guard<std::mutex> g(s_lock);
  vLoad(s_Sonar, fcidSonarStored, KEY_SUPS);
  return TRUE;
}

BOOLEAN H_PROFILE_bLoadChartProfile(U32) {
  std::lock_guard<std::mutex> g(s_lock);
  vLoad(s_Chart, fcidChartStored, KEY_SUPC);
  return TRUE;
}

BOOLEAN H_PROFILE_bSaveSonarProfile(U32) {
  std::lock_guard<std::mutex> g(s_lock);
  vSave(s_Sonar, fcidSonarStored);
  return TRUE;
}

BOOLEAN H_PROFILE_bSaveChartProfile(U32) {
  std::lock_guard<std::mutex> g(s_lock);
  vSave(s_Chart, fcidChartStored);
  return TRUE;
}

BOOLEAN H_PROFILE_bUpdateSonarMenuSetting(U32 u32Profile) {
  std::lock_guard<std::mutex> g(s_lock);
  return bSwitch(s_Sonar, u32Profile) ? TRUE : FALSE;
}

BOOLEAN H_PROFILE_bUpdateChartMenuSetting(U32 u32Profile) {
  {
    std::lock_guard<std::mutex> g(s_lock);
    if (!bSwitch(s_Chart, u32Profile)) return FALSE;
  }
  // Outside the lock: the chart layers read the database, not this module.
  T_CHART_LAYER_vSetupDatabaseItems(FALSE);
  return TRUE;
}

BOOLEAN H_PROFILE_bRestoreSonarMenuSetting() {
  std::lock_guard<std::mutex> g(s_lock);
  return bRestore(s_Sonar) ? TRUE : FALSE;
}

BOOLEAN H_PROFILE_bRestoreChartMenuSetting() {
  std::lock_guard<std::mutex> g(s_lock);
  return bRestore(s_Chart) ? TRUE : FALSE;
}

BOOLEAN H_PROFILE_bResetSonarMenuSetting() {
  std::lock_guard<std::mutex> g(s_lock);
  s_Sonar.aProfiles.fill(s_Sonar.aDefault);
  return TRUE;
}

BOOLEAN H_PROFILE_bResetChartMenuSetting() {
  std::lock_guard<std::mutex> g(s_lock);
  s_Chart.aProfiles.fill(s_Chart.aDefault);
  return TRUE;
}

BOOLEAN H_PROFILE_bSaveSonarMenuSetting(MENU_PRIORITY ePriority, DB_DATA_TYPE value) {
  std::lock_guard<std::mutex> g(s_lock);
  return bSaveMenu(s_Sonar, s_aSonarMenu, ePriority, value) ? TRUE : FALSE;
}

BOOLEAN H_PROFILE_bSaveChartMenuSetting(MENU_PRIORITY ePriority, DB_DATA_TYPE value) {
  std::lock_guard<std::mutex> g(s_lock);
  return bSaveMenu(s_Chart, s_aChartMenu, ePriority, value) ? TRUE : FALSE;
}

BOOLEAN H_PROFILE_bSaveSonarNonMenuSetting(FOURCHARID fcid, DB_DATA_TYPE value) {
  std::lock_guard<std::mutex> g(s_lock);
  if (s_Sonar.s32Current < 0) return FALSE;
  for (const auto& row : s_aSonarNonMenu) {
    if (row.fcidChanged != fcid) continue;
    if (FCID_DB_PAIR* pPair = pPairInForce(s_Sonar, row.fcidPair)) pPair->value = value;
    break;
  }
  return TRUE;
}

BOOLEAN H_PROFILE_bSaveChartNonMenuSetting(FOURCHARID fcid, DB_DATA_TYPE value) {
  std::lock_guard<std::mutex> g(s_lock);
  if (s_Chart.s32Current < 0) return FALSE;
  if (fcid == s_afcidChart[CHART_PAIR_SLAY]) {
    s_Chart.aProfiles[static_cast<U32>(s_Chart.s32Current)][CHART_PAIR_SLAY].value = value;
  }
  return TRUE;
}

FOURCHARID H_PROFILE_fcidSonarStoredKey(U32 u32Profile, U32 u32Pair) {
  return u32Profile < H_PROFILE_COUNT && u32Pair < H_PROFILE_SONAR_PAIRS ? fcidSonarStored(u32Profile, u32Pair) : 0;
}

FOURCHARID H_PROFILE_fcidChartStoredKey(U32 u32Profile, U32 u32Pair) {
  return u32Profile < H_PROFILE_COUNT && u32Pair < H_PROFILE_CHART_PAIRS ? fcidChartStored(u32Profile, u32Pair) : 0;
}

const FCID_MENU_PRIORITY_PAIR* H_PROFILE_psSonarMenuTable(U32* pu32Rows) {
  if (pu32Rows != nullptr) *pu32Rows = sizeof s_aSonarMenu / sizeof s_aSonarMenu[0];
  return s_aSonarMenu;
}

const FCID_MENU_PRIORITY_PAIR* H_PROFILE_psChartMenuTable(U32* pu32Rows) {
  if (pu32Rows != nullptr) *pu32Rows = sizeof s_aChartMenu / sizeof s_aChartMenu[0];
  return s_aChartMenu;
}

BOOLEAN H_PROFILE_bGetSonarProfile(U32 u32Profile, SONAR_PROFILE_TYPE* pProfile) {
  std::lock_guard<std::mutex> g(s_lock);
  return bCopy(s_Sonar, u32Profile, pProfile != nullptr ? pProfile->Settings : nullptr) ? TRUE : FALSE;
}

BOOLEAN H_PROFILE_bGetChartProfile(U32 u32Profile, CHART_PROFILE_TYPE* pProfile) {
  std::lock_guard<std::mutex> g(s_lock);
  return bCopy(s_Chart, u32Profile, pProfile != nullptr ? pProfile->Settings : nullptr) ? TRUE : FALSE;
}

S32 H_PROFILE_s32CurrentSonarProfile() {
  std::lock_guard<std::mutex> g(s_lock);
  return s_Sonar.s32Current;
}

S32 H_PROFILE_s32CurrentChartProfile() {
  std::lock_guard<std::mutex> g(s_lock);
  return s_Chart.s32Current;
}

void H_PROFILE_vReset() {
  std::lock_guard<std::mutex> g(s_lock);
  s_Sonar = s_SonarStart;
  s_Chart = s_ChartStart;
}
