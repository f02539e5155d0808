// Rows of the alarm manager in the "Alarms" tab: the two countdown-timer
// rows, and the NMEA 2000 engine, environment and depth alarm settings, which
// are offered only when an NMEA 2000 network was seen (SNID) or the unit runs
// as a simulator or in the store. Runs in the alarm task, except the timer
// row swap, which follows the countdown from whichever task changed it.
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_database.h"
#include "ui/t_alarm_int.h"
#include "ui/u_convert.h"
#include "ui/u_menu.h"
#include "generated/phrases/g_phrases_t_alarm_menu_phrases.h"

namespace {

constexpr U32 STATE_SIMULATION = 4;
constexpr U32 STATE_POINT_OF_SALE = 6;
constexpr float AIR_TEMPERATURE_OFF = -41.0f;

constexpr MENU_PRIORITY MENU_SONAR_GROUP = static_cast<MENU_PRIORITY>(516);
constexpr MENU_PRIORITY MENU_SONAR_GROUP_SHALLOW_WATER2 = static_cast<MENU_PRIORITY>(520);
constexpr MENU_PRIORITY MENU_SONAR_GROUP_DEEP_WATER2 = static_cast<MENU_PRIORITY>(521);
constexpr MENU_PRIORITY MENU_ENVIRONMENT_GROUP = static_cast<MENU_PRIORITY>(530);
constexpr MENU_PRIORITY MENU_ENVIRONMENT_GROUP_ST_HIGH1 = static_cast<MENU_PRIORITY>(539);
constexpr MENU_PRIORITY MENU_ENVIRONMENT_GROUP_ST_HIGH2 = static_cast<MENU_PRIORITY>(540);
constexpr MENU_PRIORITY MENU_ENGINE_GROUP = static_cast<MENU_PRIORITY>(548);
constexpr MENU_PRIORITY MENU_ALARM_TIMER_SETUP = static_cast<MENU_PRIORITY>(573);
constexpr MENU_PRIORITY MENU_ALARM_TIMER_START = static_cast<MENU_PRIORITY>(574);

using namespace T_ALARM_MENU_PHRASES;

constexpr MENU_LIMITS s_aDepthLimits[] = {{U_FEET, 0.0f, 100.0f, 1.0f},
                                          {U_METRES, 0.0f, 30.0f, 0.5f},
                                          {U_FATHOMS, 0.0f, 50.0f, 0.1f},
                                          {U_NONE, 1.0f, 10.0f, 1.0f}};
constexpr MENU_LIMITS s_aAirLimits[] = {{U_FAHRENHEIT, -41.0f, 140.0f, 1.0f},
                                        {U_CELSIUS, -41.0f, 60.0f, 1.0f},
                                        {U_NONE, -1.0f, 100.0f, 1.0f}};
constexpr MENU_LIMITS s_aWaterLimits[] = {{U_FAHRENHEIT, 32.0f, 120.0f, 1.0f},
                                          {U_CELSIUS, 0.0f, 50.0f, 1.0f},
                                          {U_NONE, -1.0f, 100.0f, 1.0f}};
constexpr MENU_LIMITS s_aFuelLimits[] = {{U_NONE, 0.0f, 100.0f, 1.0f}};

const MENU_NAME s_apOffOn[] = {&PHRASE_ALARM_OFF, &PHRASE_ALARM_ON};
constexpr U32 s_au32OffOn[] = {0, 1};

struct SLIDER_ROW {
  MENU_NAME pName;
  MENU_NAME pSubMenu;
  MENU_PRIORITY ePriority;
  FOURCHARID id;
  const MENU_LIMITS* pLimits;
  MENU_NAME pSuffix;
};
const SLIDER_ROW s_aSliders[] = {
    {&PHRASE_N2K_SHALLOW, &PHRASE_ALARM_N2K_DEPTH, MENU_SONAR_GROUP_SHALLOW_WATER2, KEY_SDA1, s_aDepthLimits, nullptr},
    {&PHRASE_N2K_DEEP, &PHRASE_ALARM_N2K_DEPTH, MENU_SONAR_GROUP_DEEP_WATER2, KEY_SDA2, s_aDepthLimits, nullptr},
    {&PHRASE_N2K_AIR, &PHRASE_ALARM_N2K_ENVIRONMENT, MENU_ENVIRONMENT_GROUP_ST_HIGH1, KEY_SATP, s_aAirLimits, nullptr},
    {&PHRASE_N2K_WATER, &PHRASE_ALARM_N2K_ENVIRONMENT, MENU_ENVIRONMENT_GROUP_ST_HIGH2, KEY_SWTP, s_aWaterLimits,
     nullptr},
    {&PHRASE_N2K_TOTAL_FUEL, &PHRASE_ALARM_N2K_ENGINE, static_cast<MENU_PRIORITY>(549), KEY_SAI1, s_aFuelLimits,
     &PHRASE_ALARM_PERCENT},
};

struct SELECTOR_ROW {
  MENU_NAME pName;
  MENU_PRIORITY ePriority;
  FOURCHARID id;
};
const SELECTOR_ROW s_aSelectors[] = {
    {&PHRASE_N2K_CHECK_ENGINE, static_cast<MENU_PRIORITY>(550), KEY_SAI2},
    {&PHRASE_N2K_OVER_TEMPERATURE, static_cast<MENU_PRIORITY>(551), KEY_SAI4},
    {&PHRASE_N2K_LOW_OIL_PRESSURE, static_cast<MENU_PRIORITY>(552), KEY_SAI5},
    {&PHRASE_N2K_LOW_OIL_LEVEL, static_cast<MENU_PRIORITY>(553), KEY_SAI6},
    {&PHRASE_N2K_LOW_FUEL_PRESSURE, static_cast<MENU_PRIORITY>(554), KEY_SAI7},
    {&PHRASE_N2K_LOW_SYSTEM_VOLTAGE, static_cast<MENU_PRIORITY>(555), KEY_SAI8},
    {&PHRASE_N2K_LOW_COOLANT_LEVEL, static_cast<MENU_PRIORITY>(556), KEY_SAI9},
    {&PHRASE_N2K_WATER_FLOW, static_cast<MENU_PRIORITY>(557), KEY_SAIA},
    {&PHRASE_N2K_CHARGE_INDICATOR, static_cast<MENU_PRIORITY>(559), KEY_SAIC},
};

// The three sub-menu rows of the tab, each opening one sub-menu of its own name.
struct GROUP_ROW {
  MENU_NAME pName;
  MENU_PRIORITY ePriority;
};
const GROUP_ROW s_aGroups[] = {{&PHRASE_ALARM_N2K_ENGINE, MENU_ENGINE_GROUP},
                               {&PHRASE_ALARM_N2K_ENVIRONMENT, MENU_ENVIRONMENT_GROUP},
                               {&PHRASE_ALARM_N2K_DEPTH, MENU_SONAR_GROUP}};
const MENU_NAME s_apEngine[] = {&PHRASE_ALARM_N2K_ENGINE};
const MENU_NAME s_apEnvironment[] = {&PHRASE_ALARM_N2K_ENVIRONMENT};
const MENU_NAME s_apDepth[] = {&PHRASE_ALARM_N2K_DEPTH};
const MENU_NAME* const s_apGroupChoice[] = {s_apEngine, s_apEnvironment, s_apDepth};

BOOLEAN s_bMenusRegistered = FALSE;

// Writes the value again with its data type (the default when none is stored).
void vRetype(FOURCHARID id, DATA_TYPE eType, float fDefault) {
  float f = fDefault;
  (void)H_DATABASE_bFetchFloat(id, &f);
  (void)H_DATABASE_bUpdateEverythingFloat(id, f, P_NORMAL, eType, nullptr, DB_NEVER_TIMES_OUT);
}

void vWithdrawMenus() {
  for (const SLIDER_ROW& r : s_aSliders) (void)U_MENU_bUnregisterSubMenuItem(r.pSubMenu, r.pName);
  for (const SELECTOR_ROW& r : s_aSelectors) (void)U_MENU_bUnregisterSubMenuItem(&PHRASE_ALARM_N2K_ENGINE, r.pName);
  for (const GROUP_ROW& g : s_aGroups) (void)U_MENU_bUnregisterMainMenuItem(g.pName, &Alarms);
  s_bMenusRegistered = FALSE;
}

void vRegisterGroups() {
  for (U32 i = 0; i < 3; ++i) {
    (void)U_MENU_bRegisterMainSubMenuWithIcon(s_aGroups[i].pName, &Alarms, nullptr, s_aGroups[i].ePriority,
                                              s_apGroupChoice[i], s_apGroupChoice[i], nullptr, 1, M_BASIC);
  }
  s_bMenusRegistered = TRUE;
}

}  // namespace

void T_ALARM_vRegisterMenu() {
  const U32 u32State = H_KEY_tStored(KEY_CCST, 0);
  if (H_KEY_tStored(KEY_SNID, 0) == 0 && u32State != STATE_SIMULATION && u32State != STATE_POINT_OF_SALE) {
    if (s_bMenusRegistered) vWithdrawMenus();
    return;
  }
  if (!s_bMenusRegistered) vRegisterGroups();
  vRetype(KEY_SDA1, D_DEPTH, 0.0f);
  vRetype(KEY_SDA2, D_DEPTH, 0.0f);
  vRetype(KEY_SATP, D_TEMPERATURE, AIR_TEMPERATURE_OFF);
  vRetype(KEY_SWTP, D_TEMPERATURE, 0.0f);
  for (const SLIDER_ROW& r : s_aSliders) {
    (void)U_MENU_bRegisterSubMenuSliderMenu(r.pName, r.pSubMenu, nullptr, r.ePriority, r.id, r.pLimits,
                                            &PHRASE_ALARM_OFF, nullptr, r.pSuffix, M_BASIC);
  }
  for (const SELECTOR_ROW& r : s_aSelectors) {
    (void)U_MENU_bRegisterSubMenuSelectorMenu(r.pName, &PHRASE_ALARM_N2K_ENGINE, nullptr, r.ePriority, r.id, 2,
                                              s_apOffOn, s_au32OffOn, M_BASIC);
  }
}

void T_ALARM_vResetDefaults() {
  (void)H_DATABASE_bUpdateEverythingU32(KEY_STAW, 0, P_NORMAL, D_TIME, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingFloat(KEY_SDA1, 0.0f, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingFloat(KEY_SDA2, 0.0f, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingFloat(KEY_SATP, AIR_TEMPERATURE_OFF, P_NORMAL, D_TEMPERATURE, nullptr,
                                          DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingFloat(KEY_SWTP, 0.0f, P_NORMAL, D_TEMPERATURE, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingS32(KEY_SAI1, 0, P_NORMAL, D_PERCENT, nullptr, DB_NEVER_TIMES_OUT);
  for (const SELECTOR_ROW& r : s_aSelectors) {
    (void)H_DATABASE_bUpdateEverythingU32(r.id, 0, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_TIMES_OUT);
  }
  T_ALARM_vRegisterMenu();
}

void T_ALARM_vRegisterTimerMenus() {
  // The task's start: the NMEA 2000 rows wait for the first evaluation.
  s_bMenusRegistered = FALSE;
  (void)U_MENU_bRegisterMainActionMenu(&PHRASE_ALARM_TIMER_SETUP, &Alarms, MENU_ALARM_TIMER_SETUP,
                                       T_ALARM_vInitTimer, FALSE, M_BASIC);
  (void)U_MENU_bRegisterMainActionMenu(&PHRASE_ALARM_START_TIMER, &Alarms, MENU_ALARM_TIMER_START,
                                       T_ALARM_vStartTimer, FALSE, M_BASIC);
}

void T_ALARM_vShowStopTimer(BOOLEAN bStop) {
  const MENU_NAME pOld = bStop ? &PHRASE_ALARM_START_TIMER : &PHRASE_ALARM_STOP_TIMER;
  const MENU_NAME pNew = bStop ? &PHRASE_ALARM_STOP_TIMER : &PHRASE_ALARM_START_TIMER;
  (void)U_MENU_bUnregisterMainMenuItem(pOld, &Alarms);
  (void)U_MENU_bRegisterMainActionMenu(pNew, &Alarms, MENU_ALARM_TIMER_START,
                                       bStop ? T_ALARM_vClearTimer : T_ALARM_vStartTimer, FALSE, M_BASIC);
}
