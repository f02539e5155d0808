// Navigation defaults and the reactions to settings changes. Defaults go in
// by the typed full updates at the offer's priority; a stored value of a
// higher priority (a settings file's 2) keeps its place at start-up.
#include "nav/t_nav_settings.h"

#include <atomic>

#include "generated/g_language.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "nav/t_nav_alarm.h"
#include "chart/t_nav_chart_standin.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_end.h"
#include "nav/t_nav_panes.h"
#include "nav/t_nav_phrases.h"
#include "nav/t_nav_settings_int.h"
#include "navscreens/t_nav_task_standin.h"
#include "nav/t_nav_track.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_keys.h"
#include "nav/t_nav_mob.h"
#include "nav/t_nav_sim.h"
#include "nav/u_nav_track.h"
#include "navdb/t_nav_nvram.h"
#include "nav/t_nav.h"
#include "platform/u_movinand.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace {

constexpr U32 NO_WAYPOINT = 0xFFFF;
constexpr float VESSEL_ANGLE_NONE = -380.0f;  // at or below -360: no angle held

std::atomic<BOOLEAN> s_bOpenPilotBook{FALSE};
std::atomic<BOOLEAN> s_bHeadingLine{FALSE};
SYSTEM_STATE nLastState = STATE_STARTUP;


void vU32(FOURCHARID key, U32 u32, U32 p, DATA_TYPE eType = D_UNKNOWN, const char* const* ppcText = nullptr) {
  (void)H_DATABASE_bUpdateEverythingU32(key, u32, p, eType, ppcText, 0);
}
void vS32(FOURCHARID key, S32 s32, U32 p, DATA_TYPE eType = D_UNKNOWN) {
  (void)H_DATABASE_bUpdateEverythingS32(key, s32, p, eType, nullptr, 0);
}
void vFloat(FOURCHARID key, double d, U32 p, DATA_TYPE eType) {
  (void)H_DATABASE_bUpdateEverythingFloat(key, static_cast<float>(d), p, eType, nullptr, 0);
}
void vBool(FOURCHARID key, BOOLEAN b, U32 p, const char* const* ppcText = nullptr) {
  (void)H_DATABASE_bUpdateEverythingBoolean(key, b, p, D_UNKNOWN, ppcText, 0);
}

bool bHasValidValue(FOURCHARID key) {
  U32 u32 = 0;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(key, &u32, &bValid) && bValid;
}

bool bFetchU32(FOURCHARID key, U32* pu32) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(key, pu32, &bValid) && bValid;
}

// A distance or depth default given in the region's display unit.
double dRegional(double dFeet, double dMetres) {
  return MODEL_bDomesticModel() ? dConvertToInternal(dFeet, D_DISTANCE, U_FEET)
                                : dConvertToInternal(dMetres, D_DISTANCE, U_METRES);
}

struct START_POSITION {
  S32 s32Lat;
  S32 s32Lon;
};

START_POSITION sSimulatorStart() {
  if (!MODEL_bDomesticModel()) return START_POSITION{6532084, -117220};
  if (U_MOVINAND_eGetMovinandState(0) == MOVINAND_STATE_DAPPLEX) return START_POSITION{4030779, -9350309};
  return START_POSITION{2944465, -8930670};
}

struct VIEW_ENABLE {
  FOURCHARID key;
  BOOLEAN bDefault;
  const PHRASE* pName;
  FOURCHARID splitKey;  // 0: no split
  U32 u32Split;
  const PHRASE* pSplitName;
};

constexpr VIEW_ENABLE s_aViewEnables[] = {
    {MAKE_FCID("SVNA"), TRUE, &Chart_View, 0, 0, nullptr},
    {MAKE_FCID("SVHI"), TRUE, &Birds_Eye_View, 0, 0, nullptr},
    {MAKE_FCID("SVCH"), FALSE, &Chart_Pilot_Book_View, MAKE_FCID("SZCH"), 50, &Chart_Pilot_Book_View},
    {MAKE_FCID("SVCB"), TRUE, &Chart_Birds_Eye_Combo_View, MAKE_FCID("SZCB"), 50, &Chart_Birds_Eye_Combo_View},
    {MAKE_FCID("SVCC"), TRUE, &Chart_Chart_Combo_View, MAKE_FCID("SZCC"), 50, &Chart_Chart_Combo_View},
    {MAKE_FCID("SVCO"), TRUE, &Chart_Sonar_Combo_View, MAKE_FCID("SZCO"), 40, &Chart_2D_Combo_View},
    {MAKE_FCID("SVCQ"), TRUE, &Chart_Down_Combo_View, MAKE_FCID("SZCD"), 40, &Chart_Down_Combo_View},
};

// The chart view's zoom transitions of the main and left chart.
void vResetZoomTransitions() {
  (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("KZMC"), 0, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("KZLC"), 0, P_NORMAL);
  (void)H_DATABASE_bUpdateValueFloat(MAKE_FCID("KSMC"), 0.0f, P_NORMAL);
  (void)H_DATABASE_bUpdateValueFloat(MAKE_FCID("KSLC"), 0.0f, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("KTMC"), 0, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("KTLC"), 0, P_NORMAL);
}

// ---- reactions, one per key ----

void vOnView(const MESSAGE_NEW_DATA* p) {
  T_NAV_vCheckKeyRegistration(static_cast<LAYER_ID>(p->dbValue.s32Val), UNKNOWN_SPLIT);
  if (s_bOpenPilotBook.exchange(FALSE) == FALSE) T_NAV_vMakeCursorInactive();
  vResetZoomTransitions();
  for (FOURCHARID key : {MAKE_FCID("OMLC"), MAKE_FCID("OLLC")}) {
    (void)H_DATABASE_bUpdateValueFloat(key, VESSEL_ANGLE_NONE, P_NORMAL);
  }
  for (FOURCHARID key : {MAKE_FCID("OLPC"), MAKE_FCID("OMPC")}) (void)H_DATABASE_bUpdateValueFloat(key, 0.0f, P_NORMAL);
  for (FOURCHARID key : {MAKE_FCID("OMCC"), MAKE_FCID("OLCC")}) (void)H_DATABASE_bUpdateValueU32(key, 0, P_NORMAL);
}

void vOnPane(const MESSAGE_NEW_DATA* p) {
  T_NAV_vCheckKeyRegistration(UNKNOWN_VIEW, static_cast<SPLIT_WINDOW_TYPE>(p->dbValue.s32Val));
  if (!s_bOpenPilotBook) T_NAV_vMakeCursorInactive();
}

void vOnTrackColours(const MESSAGE_NEW_DATA*) {
  T_CHART_vReRenderAll();
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void vOnHeadingLine(const MESSAGE_NEW_DATA* p) { s_bHeadingLine = static_cast<BOOLEAN>(p->dbValue.u32Val != 0); }

void vOnSystemState(const MESSAGE_NEW_DATA* p) {
  U32 u32State = 0;
  if (bFetchU32(MAKE_FCID("CCST"), &u32State) && (u32State == STATE_SIMULATION || u32State == STATE_POINT_OF_SALE)) {
    T_NAV_vInitSimulation();
  }
  const U32 u32New = p->dbValue.u32Val;
  if (u32New == STATE_PLAYBACK) {
    T_NAV_vEndNavigation(TRUE, nullptr);
    (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID("IPFI"), 2, P_NORMAL, D_UNKNOWN, nullptr, 0);
    if (nLastState != STATE_PLAYBACK) {
      L_MUTEX_GUARD guard(RES_NAV_DATA);
      U_NAV_vClearTrack(&T_NAV_pGetCurrentTrackPtr()->sHeader);
    }
  } else if (nLastState == STATE_PLAYBACK) {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    T_NAV_NVRAM_vScanCurrentTrack(T_NAV_pGetCurrentTrackPtr());
  }
  nLastState = static_cast<SYSTEM_STATE>(u32New);
}

void vOnAddressReady(const MESSAGE_NEW_DATA*) { T_NAV_vTryRegisterWithGmsg(); }

// The drift alarm measures from where the boat is when its distance changes.
void vOnDriftDistance(const MESSAGE_NEW_DATA*) {
  S32 s32Lat = 0, s32Lon = 0;
  BOOLEAN bLat = FALSE, bLon = FALSE;
  if (H_DATABASE_bFetchS32(MAKE_FCID("ILAT"), &s32Lat, &bLat) && H_DATABASE_bFetchS32(MAKE_FCID("ILON"), &s32Lon, &bLon) && bLat &&
      bLon) {
    (void)H_DATABASE_bUpdateValueS32(MAKE_FCID("IDLT"), s32Lat, P_NORMAL);
    (void)H_DATABASE_bUpdateValueS32(MAKE_FCID("IDLN"), s32Lon, P_NORMAL);
  } else {
    T_NAV_vSetNavUIError(&Fix_Required);
  }
}

void vOnLinkBox(const MESSAGE_NEW_DATA* p) {
  if (p->dbValue.u32Val != 0) {
    T_NAV_EDIT_vUpdateWyptStateTable();
    if (T_NAV_bGPSDetected()) T_NAV_vRegisterWaypointAndRouteMenuItems();
  } else {
    if (T_NAV_bGPSDetected()) T_NAV_vRegisterWaypointAndRouteMenuItems();
    T_NAV_EDIT_vResetWyptStateTable();
  }
}

struct NEW_DATA_CASE {
  FOURCHARID key;
  void (*pfHandle)(const MESSAGE_NEW_DATA*);
};

const NEW_DATA_CASE s_aNewDataCases[] = {
    {MAKE_FCID("CVEW"), vOnView},
    {MAKE_FCID("CVAS"), vOnPane},
    {MAKE_FCID("IPPB"), T_NAV_SETTINGS_vOnPilotBook},
    {MAKE_FCID("CCRT"), T_NAV_SETTINGS_vOnTravelledRoute},
    {MAKE_FCID("CLRT"), T_NAV_SETTINGS_vOnLastSavedRoute},
    {MAKE_FCID("CLWC"), T_NAV_SETTINGS_vOnLastWaypoint},
    {MAKE_FCID("KVNE"), T_NAV_SETTINGS_vOnAutopilotNavigates},
    {MAKE_FCID("SNLF"), vOnLinkBox},
    {MAKE_FCID("IPEN"), T_NAV_SETTINGS_vOnRoduvadeFeatures},
    {MAKE_FCID("SPCO"), T_NAV_SETTINGS_vOnAerialOverlay},
    {MAKE_FCID("SNTN"), vOnTrackColours},
    {MAKE_FCID("ISEN"), T_NAV_SETTINGS_vOnSonarEnabled},
    {MAKE_FCID("YST1"), T_NAV_SETTINGS_vOnSonar2D},
    {MAKE_FCID("YST2"), T_NAV_SETTINGS_vOnSonarAdvanced},
    {MAKE_FCID("YST3"), T_NAV_SETTINGS_vOnSonarAdvanced},
    {MAKE_FCID("KVFO"), T_NAV_SETTINGS_vOnContourOffset},
    {MAKE_FCID("KVOT"), T_NAV_SETTINGS_vOnContourOffsetPending},
    {MAKE_FCID("SCLO"), T_NAV_SETTINGS_vOnWaterLevelOffset},
    {MAKE_FCID("KVID"), T_NAV_SETTINGS_vOnWakelineMove},
    {MAKE_FCID("KVIO"), T_NAV_SETTINGS_vOnWakelineMove},
    {MAKE_FCID("SNHL"), vOnHeadingLine},
    {MAKE_FCID("CCST"), vOnSystemState},
    {MAKE_FCID("IERD"), vOnAddressReady},
    {MAKE_FCID("CNDA"), vOnDriftDistance},
};

}  // namespace

void T_NAV_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults) {
  const bool bReset = bForceFactoryDefaults != FALSE;
  const U32 p = bReset ? P_NORMAL : P_DEFAULT_SETTING;
  if (bReset) {
    (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("SWDI"), 0, P_NORMAL);
    (void)H_DATABASE_bUpdateValueBoolean(MAKE_FCID("STOS"), FALSE, P_NORMAL);
  }
  vU32(MAKE_FCID("SUHD"), 30, p, D_UNITS);
  vU32(MAKE_FCID("SCOR"), 0, p);
  vU32(MAKE_FCID("SNTI"), 1, p, D_TIME);

  vFloat(MAKE_FCID("SNTN"), MODEL_bDomesticModel() ? dConvertToInternal(50, D_DEPTH, U_FEET)
                                        : dConvertToInternal(20, D_DEPTH, U_METRES),
         p, D_DEPTH);
  vFloat(MAKE_FCID("SNTD"), dRegional(16, 5), p, D_DISTANCE);
  vFloat(MAKE_FCID("SNCR"), 0.0, p, D_DISTANCE);
  vBool(MAKE_FCID("SNWP"), FALSE, p);
  vBool(MAKE_FCID("SNWD"), TRUE, p);
  vFloat(MAKE_FCID("SNAO"), dRegional(300, 100), p, D_DISTANCE);
  vFloat(MAKE_FCID("SNAA"), dRegional(150, 50), p, D_DISTANCE);
  vFloat(MAKE_FCID("CNDA"), 0.0, p, D_DISTANCE);
  vU32(MAKE_FCID("SDTM"), 0, p);
  vU32(MAKE_FCID("SCCP"), 1, p);
  vBool(MAKE_FCID("SPVO"), TRUE, p);
  vFloat(MAKE_FCID("SNGA"), 0.0, p, D_FLOAT);
  vU32(MAKE_FCID("ITWP"), NO_WAYPOINT, p, D_WAYPOINT);
  vU32(MAKE_FCID("IGWP"), NO_WAYPOINT, p, D_WAYPOINT);
  vBool(MAKE_FCID("SNCM"), FALSE, p);
  vBool(MAKE_FCID("SNUP"), FALSE, p);

  // The vessel offset and the auto zoom and range: a start-up only fills
  // them when empty, at the owner's priority, so later offers cannot move them.
  if (bReset || !bHasValidValue(MAKE_FCID("SNOS"))) vFloat(MAKE_FCID("SNOS"), 2.2352, p, D_SPEED);
  if (bReset || !bHasValidValue(MAKE_FCID("SVOS"))) vU32(MAKE_FCID("SVOS"), 0, P_NORMAL);
  if (bReset || !bHasValidValue(MAKE_FCID("SAZM"))) vBool(MAKE_FCID("SAZM"), FALSE, P_NORMAL);
  if (bReset || !bHasValidValue(MAKE_FCID("SARS"))) vBool(MAKE_FCID("SARS"), FALSE, P_NORMAL);

  vBool(MAKE_FCID("SDST"), FALSE, p);
  vS32(MAKE_FCID("SLTZ"), -300, p);
  vU32(MAKE_FCID("SIDF"), 0, p);
  vU32(MAKE_FCID("SITF"), 3, p);
  vU32(MAKE_FCID("SIPF"), 6, p);
  vS32(MAKE_FCID("SNBS"), 18, p);
  vS32(MAKE_FCID("SNCS"), 17, p);
  vS32(MAKE_FCID("SNCL"), 17, p);
  vS32(MAKE_FCID("SNCW"), 17, p);
  vS32(MAKE_FCID("INCN"), 16, P_DEFAULT_SETTING);

  // The simulator's start replaces a stored one only on a reset outside the
  // store demonstration.
  U32 u32State = 0;
  const bool bForceStart = bReset && bFetchU32(MAKE_FCID("CCST"), &u32State) && u32State != STATE_POINT_OF_SALE;
  const START_POSITION start = sSimulatorStart();
  vS32(MAKE_FCID("SNLT"), start.s32Lat, bForceStart ? P_NORMAL : P_DEFAULT_SETTING, D_POSITION_LAT_MM);
  vS32(MAKE_FCID("SNLN"), start.s32Lon, bForceStart ? P_NORMAL : P_DEFAULT_SETTING, D_POSITION_LON_MM);

  vU32(MAKE_FCID("SNTV"), 0xFFFFFFFF, p);
  vU32(MAKE_FCID("SNV2"), 0xFFFFFFFF, p);
  for (FOURCHARID key : {MAKE_FCID("SNS1"), MAKE_FCID("SNS2"), MAKE_FCID("SNS3"), MAKE_FCID("SNS4"),
                         MAKE_FCID("SNS5"), MAKE_FCID("SNS6"), MAKE_FCID("SNS7"), MAKE_FCID("SNS8"),
                         MAKE_FCID("SNC1"), MAKE_FCID("SNC2"), MAKE_FCID("SNC3"), MAKE_FCID("SNC4"),
                         MAKE_FCID("SNC5"), MAKE_FCID("SNC6"), MAKE_FCID("SNC7"), MAKE_FCID("SNC8")}) {
    vU32(key, 0, p);
  }
  vU32(MAKE_FCID("SNRC"), 0, p);
  vU32(MAKE_FCID("SNDC"), 0, p);
  vU32(MAKE_FCID("SNDS"), 0, p);
  vU32(MAKE_FCID("SNDV"), 0xFFFFFFFF, p);
  vU32(MAKE_FCID("SNCC"), 7, p);
  vU32(MAKE_FCID("SNCP"), 3, p);
  vBool(MAKE_FCID("IPEN"), FALSE, P_DEFAULT_SETTING);
  vBool(MAKE_FCID("IPPB"), FALSE, P_DEFAULT_SETTING);
  vU32(MAKE_FCID("SPOT"), 60, p);
  vU32(MAKE_FCID("SPVT"), 1, p);
  vU32(MAKE_FCID("SPCO"), 0, p);
  vBool(MAKE_FCID("SP3E"), TRUE, p);
  vBool(MAKE_FCID("SP3O"), TRUE, p);

  T_NAV_CONF_vReset(p);
  T_NAV_EDIT_vReset(p);
  T_NAV_GROUP_vReset(p);
  T_NAV_vSetEndNavigationComplete(nullptr);
  T_NAV_vEndNavigationNow();
  T_NAV_vStartAutoZoomRestore();
  T_NAV_vResetMOB();
  (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("IGWP"), NO_WAYPOINT, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("ITWP"), NO_WAYPOINT, P_NORMAL);
  for (const VIEW_AND_SPLIT& v : s_aNavViews) {
    (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Remove_Grid, v.eView, v.eSplit);
    (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Remove_Target, v.eView, v.eSplit);
  }

  for (const VIEW_ENABLE& v : s_aViewEnables) {
    vBool(v.key, v.bDefault, p, *v.pName);
    if (v.splitKey != 0) vU32(v.splitKey, v.u32Split, p, D_UNKNOWN, *v.pSplitName);
  }

  for (FOURCHARID key : {MAKE_FCID("OSXS"), MAKE_FCID("OSYS"), MAKE_FCID("OSXL"), MAKE_FCID("OSYL")}) {
    (void)H_DATABASE_bUpdateValueFloat(key, 0.0f, P_NORMAL);
  }
  vResetZoomTransitions();
  T_NAV_INFO_vReset(p);

  if (!T_NAV_bTrackMenusRegistered()) {
    T_NAV_vRegisterTrackMenus();
    (void)H_DATABASE_bUpdateValueBoolean(MAKE_FCID("CTRE"), TRUE, P_NORMAL);
    (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    return;
  }
  (void)H_DATABASE_bUpdateValueBoolean(MAKE_FCID("CTRE"), TRUE, P_NORMAL);
}

void T_NAV_vHandleNewData(MESSAGE_NEW_DATA* pMessage) {
  for (const NEW_DATA_CASE& c : s_aNewDataCases) {
    if (c.key == pMessage->FourCharId) {
      c.pfHandle(pMessage);
      return;
    }
  }
}

void T_NAV_vSetOpenPilotBook() { s_bOpenPilotBook = TRUE; }
BOOLEAN T_NAV_bHeadingLine() { return s_bHeadingLine; }

void T_NAV_SETTINGS_vTestReset() {
  s_bOpenPilotBook = FALSE;
  s_bHeadingLine = FALSE;
  nLastState = STATE_STARTUP;
  T_NAV_SETTINGS_vMenusTestReset();
}
