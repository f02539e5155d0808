// The sonar controls a serving unit and its clients keep in step: each is a
// pair of settings keys, the user-interface key the menus change and the
// saved key that holds the unit's own value, with the sources the control
// concerns (1 2D, 2 down-looking, 4 side-looking, 8 rotating). The ping task
// subscribes to both columns and copies a local change from one to the other.
#pragma once

#include "runtime/h_database.h"

struct FCID_TRANSLATE_TYPE {
  FOURCHARID fcidUIControl;
  FOURCHARID fcidSavedSetting;
  U32 u32SonarSources;
};

constexpr U32 NUMBER_OF_SONAR_CONTROLS = 43;

inline constexpr FCID_TRANSLATE_TYPE s_fcidTranslateTable[NUMBER_OF_SONAR_CONTROLS] = {
    {MAKE_FCID("YSSR"), MAKE_FCID("SSSR"), 6},  {MAKE_FCID("YSLD"), MAKE_FCID("SSLD"), 3},
    {MAKE_FCID("YSSV"), MAKE_FCID("SSSV"), 1},  {MAKE_FCID("YSNF"), MAKE_FCID("SSNF"), 15},
    {MAKE_FCID("YSNU"), MAKE_FCID("SSNU"), 15}, {MAKE_FCID("YSMD"), MAKE_FCID("SSMD"), 3},
    {MAKE_FCID("YSWA"), MAKE_FCID("SSWA"), 7},  {MAKE_FCID("YTVG"), MAKE_FCID("STVG"), 1},
    {MAKE_FCID("YSDA"), MAKE_FCID("SSDA"), 1},  {MAKE_FCID("YSFA"), MAKE_FCID("SSFA"), 1},
    {MAKE_FCID("YSFI"), MAKE_FCID("SSFI"), 1},  {MAKE_FCID("YSFS"), MAKE_FCID("SSFS"), 1},
    {MAKE_FCID("YUDP"), MAKE_FCID("SUDP"), 3},  {MAKE_FCID("YDPO"), MAKE_FCID("SDPO"), 3},
    {MAKE_FCID("YICE"), MAKE_FCID("SICE"), 1},  {MAKE_FCID("YSSF"), MAKE_FCID("SSSF"), 6},
    {MAKE_FCID("YJIG"), MAKE_FCID("SJIG"), 1},  {MAKE_FCID("YSPS"), MAKE_FCID("SSPS"), 8},
    {MAKE_FCID("YMDR"), MAKE_FCID("MSSD"), 8},  {MAKE_FCID("YMRR"), MAKE_FCID("MSSC"), 8},
    {MAKE_FCID("YMSS"), MAKE_FCID("MSSS"), 8},  {MAKE_FCID("YMSC"), MAKE_FCID("MS01"), 8},
    {MAKE_FCID("YISO"), MAKE_FCID("MS03"), 8},  {MAKE_FCID("YISS"), MAKE_FCID("MS04"), 8},
    {MAKE_FCID("YISR"), MAKE_FCID("MS05"), 8},  {MAKE_FCID("YQSO"), MAKE_FCID("MS06"), 8},
    {MAKE_FCID("YQSS"), MAKE_FCID("MS07"), 8},  {MAKE_FCID("YQSR"), MAKE_FCID("MS08"), 8},
    {MAKE_FCID("YSPL"), MAKE_FCID("MS09"), 8},  {MAKE_FCID("YBT1"), MAKE_FCID("MS10"), 8},
    {MAKE_FCID("YBT2"), MAKE_FCID("MS11"), 8},  {MAKE_FCID("YASS"), MAKE_FCID("MS12"), 8},
    {MAKE_FCID("YHBT"), MAKE_FCID("MHBT"), 8},  {MAKE_FCID("YHM1"), MAKE_FCID("MHM1"), 8},
    {MAKE_FCID("YMSD"), MAKE_FCID("SMSD"), 8},  {MAKE_FCID("YMSM"), MAKE_FCID("SMSM"), 8},
    {MAKE_FCID("YMSE"), MAKE_FCID("MSE1"), 8},  {MAKE_FCID("YASR"), MAKE_FCID("SASR"), 8},
    {MAKE_FCID("YADS"), MAKE_FCID("SADS"), 8},  {MAKE_FCID("YBMT"), MAKE_FCID("MBMT"), 8},
    {MAKE_FCID("YMSO"), MAKE_FCID("SMSO"), 8},  {MAKE_FCID("YMHL"), MAKE_FCID("SMHL"), 8},
    {MAKE_FCID("YPKA"), MAKE_FCID("SPKA"), 2},
};

// The first row that holds the key in either column, or null.
[[nodiscard]] constexpr const FCID_TRANSLATE_TYPE* T_N_PING_pFindControl(FOURCHARID fcid) {
  for (const FCID_TRANSLATE_TYPE& row : s_fcidTranslateTable)
    if (row.fcidUIControl == fcid || row.fcidSavedSetting == fcid) return &row;
  return nullptr;
}

// The value a user-interface control starts from when a task defines it at a
// default priority: its saved key's value where one is stored. The ping task
// copies a control's change to the saved key, so a control defined with its
// plain default would overwrite the user's stored setting at every start.
[[nodiscard]] inline DB_DATA_TYPE T_N_PING_dbControlStart(FOURCHARID fcid, DB_DATA_TYPE dbDefault, U32 u32Priority) {
  if (u32Priority < P_DEFAULT_SETTING) return dbDefault;  // a factory reset sets both keys itself
  for (const FCID_TRANSLATE_TYPE& row : s_fcidTranslateTable) {
    if (row.fcidUIControl != fcid) continue;
    DB_DATA_TYPE dbSaved;
    BOOLEAN bValid = FALSE;
    return H_DATABASE_bFetch(row.fcidSavedSetting, &dbSaved, &bValid, nullptr) && bValid ? dbSaved : dbDefault;
  }
  return dbDefault;
}
[[nodiscard]] inline U32 T_N_PING_u32ControlStart(FOURCHARID fcid, U32 u32Default, U32 u32Priority) {
  DB_DATA_TYPE db;
  db.u32Val = u32Default;
  return T_N_PING_dbControlStart(fcid, db, u32Priority).u32Val;
}
[[nodiscard]] inline S32 T_N_PING_s32ControlStart(FOURCHARID fcid, S32 s32Default, U32 u32Priority) {
  DB_DATA_TYPE db;
  db.s32Val = s32Default;
  return T_N_PING_dbControlStart(fcid, db, u32Priority).s32Val;
}
[[nodiscard]] inline float T_N_PING_fControlStart(FOURCHARID fcid, float fDefault, U32 u32Priority) {
  DB_DATA_TYPE db;
  db.fVal = fDefault;
  return T_N_PING_dbControlStart(fcid, db, u32Priority).fVal;
}
