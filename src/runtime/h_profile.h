// Setting profiles: three sonar profiles of 37 settings and three chart
// profiles of 20 chart and navigation settings, each switched as a whole.
// A switch writes into the settings database only the values that differ
// from the profile in force. The profiles persist in ordinary S keys (S1xx,
// S2xx, S3xx; the one in force in SUPS and SUPC), which the settings-file
// task keeps like any other setting. The operations may be called from any
// task; the module's state changes under its own lock. Database writes use
// priority 2.
#pragma once

#include "runtime/h_database.h"

// The menus' order of items; the enumerators live with the menus.
enum tag_MENU_PRIORITY : S32;
typedef tag_MENU_PRIORITY MENU_PRIORITY;

constexpr U32 H_PROFILE_COUNT = 3;
constexpr U32 H_PROFILE_SONAR_PAIRS = 37;
constexpr U32 H_PROFILE_CHART_PAIRS = 20;

struct FCID_DB_PAIR {
  FOURCHARID fcid;
  DB_DATA_TYPE value;
};

struct SONAR_PROFILE_TYPE {
  FCID_DB_PAIR Settings[H_PROFILE_SONAR_PAIRS];
};
struct CHART_PROFILE_TYPE {
  FCID_DB_PAIR Settings[H_PROFILE_CHART_PAIRS];
};

// A menu item and the profile key it feeds.
struct FCID_MENU_PRIORITY_PAIR {
  FOURCHARID fcid;
  MENU_PRIORITY priority;
};

// The default profiles take the database's current values of their keys;
// keys that are not set keep the default value they had.
void H_PROFILE_vSetSonarDefaultValue();
void H_PROFILE_vSetChartDefaultValue();       // chart pairs 2, 3, 9, 10, 11, 13, 14
void H_PROFILE_vSetNavDefaultValue();         // chart pairs 0, 1, 5-8, 12, 15-19
void H_PROFILE_vSetChartLayerDefaultValue();  // chart pair 4

// The default into all three profiles, then each profile's stored keys over
// it; the profile in force is the one SUPS (SUPC) names, profile 0 when the
// key is not set or names no profile. The argument is not used.
[[nodiscard]] BOOLEAN H_PROFILE_bLoadSonarProfile(U32 u32Source);
[[nodiscard]] BOOLEAN H_PROFILE_bLoadChartProfile(U32 u32Source);
// Every value of the three profiles into its stored key. The argument is not
// used.
[[nodiscard]] BOOLEAN H_PROFILE_bSaveSonarProfile(U32 u32Destination);
[[nodiscard]] BOOLEAN H_PROFILE_bSaveChartProfile(U32 u32Destination);

// Switches to profile 0..2: writes each value that differs from the profile
// in force. FALSE, changing nothing, while no profile is in force or for
// another number. The chart switch then has the chart layers re-read theirs.
[[nodiscard]] BOOLEAN H_PROFILE_bUpdateSonarMenuSetting(U32 u32Profile);
[[nodiscard]] BOOLEAN H_PROFILE_bUpdateChartMenuSetting(U32 u32Profile);
// Writes each value of the profile in force that differs from the default.
// FALSE while no profile is in force.
[[nodiscard]] BOOLEAN H_PROFILE_bRestoreSonarMenuSetting();
[[nodiscard]] BOOLEAN H_PROFILE_bRestoreChartMenuSetting();
// The default over all three profiles.
[[nodiscard]] BOOLEAN H_PROFILE_bResetSonarMenuSetting();
[[nodiscard]] BOOLEAN H_PROFILE_bResetChartMenuSetting();
// Stores a value chosen in a menu into the profile in force: the menu item
// names the key. FALSE for a menu item not in the table, a key not in the
// profile, or while no profile is in force.
[[nodiscard]] BOOLEAN H_PROFILE_bSaveSonarMenuSetting(MENU_PRIORITY ePriority, DB_DATA_TYPE value);
[[nodiscard]] BOOLEAN H_PROFILE_bSaveChartMenuSetting(MENU_PRIORITY ePriority, DB_DATA_TYPE value);
// Stores a value changed outside the menus into the profile in force: SSWA
// into the YSWA pair, SSMD into the YSMD pair, SDSC, SDSL, SSSL, SITM, SDSN,
// SSSN, SDSS and SSSS into their own; for charts SLAY into its own. Other
// keys change nothing. FALSE while no profile is in force.
[[nodiscard]] BOOLEAN H_PROFILE_bSaveSonarNonMenuSetting(FOURCHARID fcid, DB_DATA_TYPE value);
[[nodiscard]] BOOLEAN H_PROFILE_bSaveChartNonMenuSetting(FOURCHARID fcid, DB_DATA_TYPE value);

// The stored key of a profile's pair (profile 0..2), 0 for another profile or
// pair.
[[nodiscard]] FOURCHARID H_PROFILE_fcidSonarStoredKey(U32 u32Profile, U32 u32Pair);
[[nodiscard]] FOURCHARID H_PROFILE_fcidChartStoredKey(U32 u32Profile, U32 u32Pair);

// The menu tables, for tests and the menus that feed them.
[[nodiscard]] const FCID_MENU_PRIORITY_PAIR* H_PROFILE_psSonarMenuTable(U32* pu32Rows);
[[nodiscard]] const FCID_MENU_PRIORITY_PAIR* H_PROFILE_psChartMenuTable(U32* pu32Rows);

// Copies of the module's state (tests): a profile 0..2 or the default
// (H_PROFILE_DEFAULT); FALSE for another number. The profile in force, -1
// while none is.
constexpr U32 H_PROFILE_DEFAULT = 0xFFFFFFFFu;
[[nodiscard]] BOOLEAN H_PROFILE_bGetSonarProfile(U32 u32Profile, SONAR_PROFILE_TYPE* pProfile);
[[nodiscard]] BOOLEAN H_PROFILE_bGetChartProfile(U32 u32Profile, CHART_PROFILE_TYPE* pProfile);
[[nodiscard]] S32 H_PROFILE_s32CurrentSonarProfile();
[[nodiscard]] S32 H_PROFILE_s32CurrentChartProfile();
// Back to the state at process start: no profile in force, stored defaults.
void H_PROFILE_vReset();
