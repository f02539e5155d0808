// Navigation defaults and the reactions to settings changes. Defaults go in
// by the typed full updates at the offer's priority; a stored value of a
// higher priority (a settings file's 2) keeps its place at start-up.
#include "nav/t_nav_settings.h"

#include <atomic>
#include <initializer_list>

#include "generated/g_language.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_alarm.h"
#include "chart/t_nav_chart_standin.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_end.h"
#include "nav/t_nav_panes.h"
#include "nav/t_nav_phrases.h"
#include "nav/t_nav_settings_int.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_edit_wpt.h"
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
    {KEY_SVNA, TRUE, &Chart_View, 0, 0, nullptr},
    {KEY_SVHI, TRUE, &Birds_Eye_View, 0, 0, nullptr},
    {KEY_SVCH, FALSE, &Chart_Pilot_Book_View, KEY_SZCH, 50, &Chart_Pilot_Book_View},
    {KEY_SVCB, TRUE, &Chart_Birds_Eye_Combo_View, KEY_SZCB, 50, &Chart_Birds_Eye_Combo_View},
    {KEY_SVCC, TRUE, &Chart_Chart_Combo_View, KEY_SZCC, 50, &Chart_Chart_Combo_View},
    {KEY_SVCO, TRUE, &Chart_Sonar_Combo_View, KEY_SZCO, 40, &Chart_2D_Combo_View},
    {KEY_SVCQ, TRUE, &Chart_Down_Combo_View, KEY_SZCD, 40, &Chart_Down_Combo_View},
};

// The chart view's zoom transitions of the main and left chart.
void vResetZoomTransitions() {
  (void)H_DATABASE_bUpdateValueU32(KEY_KZMC, 0, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(KEY_KZLC, 0, P_NORMAL);
  (void)H_DATABASE_bUpdateValueFloat(KEY_KSMC, 0.0f, P_NORMAL);
  (void)H_DATABASE_bUpdateValueFloat(KEY_KSLC, 0.0f, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(KEY_KTMC, 0, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(KEY_KTLC, 0, P_NORMAL);
}

// ---- reactions, one per key ----

void vOnView(const MESSAGE_NEW_DATA* p) {
  T_NAV_vCheckKeyRegistration(static_cast<LAYER_ID>(p->dbValue.s32Val), UNKNOWN_SPLIT);
  if (s_bOpenPilotBook.exchange(FALSE) == FALSE) T_NAV_vMakeCursorInactive();
  vResetZoomTransitions();
  for (FOURCHARID key : std::initializer_list<FOURCHARID>{KEY_OMLC, KEY_OLLC}) {
    (void)H_DATABASE_bUpdateValueFloat(key, VESSEL_ANGLE_NONE, P_NORMAL);
  }
  for (FOURCHARID key : std::initializer_list<FOURCHARID>{KEY_OLPC, KEY_OMPC}) (void)H_DATABASE_bUpdateValueFloat(key, 0.0f, P_NORMAL);
  for (FOURCHARID key : std::initializer_list<FOURCHARID>{KEY_OMCC, KEY_OLCC}) (void)H_DATABASE_bUpdateValueU32(key, 0, P_NORMAL);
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
  if (bFetchU32(KEY_CCST, &u32State) && (u32State == STATE_SIMULATION || u32State == STATE_POINT_OF_SALE)) {
    T_NAV_vInitSimulation();
  }
  const U32 u32New = p->dbValue.u32Val;
  if (u32New == STATE_PLAYBACK) {
    T_NAV_vEndNavigation(TRUE, nullptr);
    (void)H_DATABASE_bUpdateEverythingU32(KEY_IPFI, 2, P_NORMAL, D_UNKNOWN, nullptr, 0);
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
  if (H_DATABASE_bFetchS32(KEY_ILAT, &s32Lat, &bLat) && H_DATABASE_bFetchS32(KEY_ILON, &s32Lon, &bLon) && bLat &&
      bLon) {
    (void)H_DATABASE_bUpdateValueS32(KEY_IDLT, s32Lat, P_NORMAL);
    (void)H_DATABASE_bUpdateValueS32(KEY_IDLN, s32Lon, P_NORMAL);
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
    {KEY_CVEW, vOnView},
    {KEY_CVAS, vOnPane},
    {KEY_IPPB, T_NAV_SETTINGS_vOnPilotBook},
    {KEY_CCRT, T_NAV_SETTINGS_vOnTravelledRoute},
    {KEY_CLRT, T_NAV_SETTINGS_vOnLastSavedRoute},
    {KEY_CLWC, T_NAV_SETTINGS_vOnLastWaypoint},
    {KEY_KVNE, T_NAV_SETTINGS_vOnAutopilotNavigates},
    {KEY_SNLF, vOnLinkBox},
    {KEY_IPEN, T_NAV_SETTINGS_vOnRoduvadeFeatures},
    {KEY_SPCO, T_NAV_SETTINGS_vOnAerialOverlay},
    {KEY_SNTN, vOnTrackColours},
    {KEY_ISEN, T_NAV_SETTINGS_vOnSonarEnabled},
    {KEY_YST1, T_NAV_SETTINGS_vOnSonar2D},
    {KEY_YST2, T_NAV_SETTINGS_vOnSonarAdvanced},
    {KEY_YST3, T_NAV_SETTINGS_vOnSonarAdvanced},
    {KEY_KVFO, T_NAV_SETTINGS_vOnContourOffset},
    {KEY_KVOT, T_NAV_SETTINGS_vOnContourOffsetPending},
    {KEY_SCLO, T_NAV_SETTINGS_vOnWaterLevelOffset},
    {KEY_KVID, T_NAV_SETTINGS_vOnWakelineMove},
    {KEY_KVIO, T_NAV_SETTINGS_vOnWakelineMove},
    {KEY_SNHL, vOnHeadingLine},
    {KEY_CCST, vOnSystemState},
    {KEY_IERD, vOnAddressReady},
    {KEY_CNDA, vOnDriftDistance},
};

}  // namespace

void T_NAV_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults) {
  const bool bReset = bForceFactoryDefaults != FALSE;
  const U32 p = bReset ? P_NORMAL : P_DEFAULT_SETTING;
  if (bReset) {
    (void)H_DATABASE_bUpdateValueU32(KEY_SWDI, 0, P_NORMAL);
    (void)H_DATABASE_bUpdateValueBoolean(KEY_STOS, FALSE, P_NORMAL);
  }
  // The fixed factory values of nav's own keys, from the key table; what
  // depends on the model, the region or the state is written below.
  H_KEY_vWriteDefaults(KEY_OWNER_NAV, p);
  vU32(KEY_SUHD, 30, p, D_UNITS);

  vFloat(KEY_SNTN, MODEL_bDomesticModel() ? dConvertToInternal(50, D_DEPTH, U_FEET)
                                        : dConvertToInternal(20, D_DEPTH, U_METRES),
         p, D_DEPTH);
  vFloat(KEY_SNTD, dRegional(16, 5), p, D_DISTANCE);
  vBool(KEY_SNWD, TRUE, p);
  vFloat(KEY_SNAO, dRegional(300, 100), p, D_DISTANCE);
  vFloat(KEY_SNAA, dRegional(150, 50), p, D_DISTANCE);
  vU32(KEY_ITWP, NO_WAYPOINT, p, D_WAYPOINT);
  vU32(KEY_IGWP, NO_WAYPOINT, p, D_WAYPOINT);
  vBool(KEY_SNCM, FALSE, p);
  vBool(KEY_SNUP, FALSE, p);

  // The vessel offset and the auto zoom and range: a start-up only fills
  // them when empty, at the owner's priority, so later offers cannot move them.
  if (bReset || !bHasValidValue(KEY_SNOS)) vFloat(KEY_SNOS, 2.2352, p, D_SPEED);
  if (bReset || !bHasValidValue(KEY_SVOS)) vU32(KEY_SVOS, 0, P_NORMAL);
  if (bReset || !bHasValidValue(KEY_SAZM)) vBool(KEY_SAZM, FALSE, P_NORMAL);
  if (bReset || !bHasValidValue(KEY_SARS)) vBool(KEY_SARS, FALSE, P_NORMAL);

  vU32(KEY_SIDF, 0, p);
  vU32(KEY_SITF, 3, p);
  vU32(KEY_SIPF, 6, p);
  vS32(KEY_INCN, 16, P_DEFAULT_SETTING);

  // The simulator's start replaces a stored one only on a reset outside the
  // store demonstration.
  U32 u32State = 0;
  const bool bForceStart = bReset && bFetchU32(KEY_CCST, &u32State) && u32State != STATE_POINT_OF_SALE;
  const START_POSITION start = sSimulatorStart();
  vS32(KEY_SNLT, start.s32Lat, bForceStart ? P_NORMAL : P_DEFAULT_SETTING, D_POSITION_LAT_MM);
  vS32(KEY_SNLN, start.s32Lon, bForceStart ? P_NORMAL : P_DEFAULT_SETTING, D_POSITION_LON_MM);

  vBool(KEY_IPEN, FALSE, P_DEFAULT_SETTING);
  vBool(KEY_IPPB, FALSE, P_DEFAULT_SETTING);

  T_NAV_CONF_vReset(p);
  T_NAV_EDIT_vReset(p);
  T_NAV_GROUP_vReset(p);
  T_NAV_vSetEndNavigationComplete(nullptr);
  T_NAV_vEndNavigationNow();
  T_NAV_vStartAutoZoomRestore();
  T_NAV_vResetMOB();
  (void)H_DATABASE_bUpdateValueU32(KEY_IGWP, NO_WAYPOINT, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(KEY_ITWP, NO_WAYPOINT, P_NORMAL);
  for (const VIEW_AND_SPLIT& v : s_aNavViews) {
    (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Remove_Grid, v.eView, v.eSplit);
    (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Remove_Target, v.eView, v.eSplit);
  }

  for (const VIEW_ENABLE& v : s_aViewEnables) {
    vBool(v.key, v.bDefault, p, *v.pName);
    if (v.splitKey != 0) vU32(v.splitKey, v.u32Split, p, D_UNKNOWN, *v.pSplitName);
  }

  for (FOURCHARID key : std::initializer_list<FOURCHARID>{KEY_OSXS, KEY_OSYS, KEY_OSXL, KEY_OSYL}) {
    (void)H_DATABASE_bUpdateValueFloat(key, 0.0f, P_NORMAL);
  }
  vResetZoomTransitions();
  T_NAV_INFO_vReset(p);

  if (!T_NAV_bTrackMenusRegistered()) {
    T_NAV_vRegisterTrackMenus();
    (void)H_DATABASE_bUpdateValueBoolean(KEY_CTRE, TRUE, P_NORMAL);
    (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    return;
  }
  (void)H_DATABASE_bUpdateValueBoolean(KEY_CTRE, TRUE, P_NORMAL);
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
