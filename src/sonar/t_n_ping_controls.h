// The sonar controls a serving unit and its clients keep in step: each is a
// pair of settings keys, the user-interface key the menus change and the
// saved key that holds the unit's own value, with the sources the control
// concerns (1 2D, 2 down-looking, 4 side-looking, 8 rotating). The ping task
// subscribes to both columns and copies a local change from one to the other.
#pragma once

#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "runtime/h_database.h"

struct FCID_TRANSLATE_TYPE {
  FOURCHARID fcidUIControl;
  FOURCHARID fcidSavedSetting;
  U32 u32SonarSources;
};

constexpr U32 NUMBER_OF_SONAR_CONTROLS = 43;

inline constexpr FCID_TRANSLATE_TYPE s_fcidTranslateTable[NUMBER_OF_SONAR_CONTROLS] = {
    {KEY_YSSR, KEY_SSSR, 6},  {KEY_YSLD, KEY_SSLD, 3}, {KEY_YSSV, KEY_SSSV, 1}, {KEY_YSNF, KEY_SSNF, 15},
    {KEY_YSNU, KEY_SSNU, 15}, {KEY_YSMD, KEY_SSMD, 3}, {KEY_YSWA, KEY_SSWA, 7}, {KEY_YTVG, KEY_STVG, 1},
    {KEY_YSDA, KEY_SSDA, 1},  {KEY_YSFA, KEY_SSFA, 1}, {KEY_YSFI, KEY_SSFI, 1}, {KEY_YSFS, KEY_SSFS, 1},
    {KEY_YUDP, KEY_SUDP, 3},  {KEY_YDPO, KEY_SDPO, 3}, {KEY_YICE, KEY_SICE, 1}, {KEY_YSSF, KEY_SSSF, 6},
    {KEY_YJIG, KEY_SJIG, 1},  {KEY_YSPS, KEY_SSPS, 8}, {KEY_YMDR, KEY_MSSD, 8}, {KEY_YMRR, KEY_MSSC, 8},
    {KEY_YMSS, KEY_MSSS, 8},  {KEY_YMSC, KEY_MS01, 8}, {KEY_YISO, KEY_MS03, 8}, {KEY_YISS, KEY_MS04, 8},
    {KEY_YISR, KEY_MS05, 8},  {KEY_YQSO, KEY_MS06, 8}, {KEY_YQSS, KEY_MS07, 8}, {KEY_YQSR, KEY_MS08, 8},
    {KEY_YSPL, KEY_MS09, 8},  {KEY_YBT1, KEY_MS10, 8}, {KEY_YBT2, KEY_MS11, 8}, {KEY_YASS, KEY_MS12, 8},
    {KEY_YHBT, KEY_MHBT, 8},  {KEY_YHM1, KEY_MHM1, 8}, {KEY_YMSD, KEY_SMSD, 8}, {KEY_YMSM, KEY_SMSM, 8},
    {KEY_YMSE, KEY_MSE1, 8},  {KEY_YASR, KEY_SASR, 8}, {KEY_YADS, KEY_SADS, 8}, {KEY_YBMT, KEY_MBMT, 8},
    {KEY_YMSO, KEY_SMSO, 8},  {KEY_YMHL, KEY_SMHL, 8}, {KEY_YPKA, KEY_SPKA, 2},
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
