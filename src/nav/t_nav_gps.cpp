// The GPS-detected set-up, in its fixed order. Its tables are the menus'
// choice lists (static: the menu task keeps pointing at them).
#include "nav/t_nav_gps.h"

#include <array>
#include <initializer_list>
#include <iterator>

#include "generated/g_language.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "instruments/t_nmea_setup.h"
#include "nav/t_nav.h"
#include "chart/t_chart_3d.h"
#include "chart/t_nav_chart_standin.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_infobox.h"
#include "nav/t_nav_layers.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_panes.h"
#include "nav/t_nav_phrases.h"
#include "navscreens/t_nav_group_wptset.h"
#include "navscreens/t_nav_group_dir.h"
#include "nav/t_nav_settings.h"
#include "nav/t_nav_track.h"
#include "runtime/l_log.h"
#include "runtime/l_timer.h"
#include "runtime/model.h"
#include "sonar_view/t_n_history_upkeep.h"
#include "ui/g_icon.h"
#include "ui/t_info.h"
#include "ui/t_menu.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_sim.h"
#include "generated/phrases/g_phrases_t_nav_gps_phrases.h"

namespace {

constexpr TICKS ONE_SECOND_MS = 1000;
constexpr U32 INFO_LAYER_USER_WORD = 0x8C8C56;
constexpr U32 KEYS_MARK_GOTO = KEYMASK_MARK | KEYMASK_GOTO;

bool s_bTabsRegistered = false;
TIMER_INFO* s_pOneSecondTimer = nullptr;

// ---- choice lists ----

using namespace T_NAV_GPS_PHRASES;

const U32 s_au32Datum[] = {7, 8, 10, 11, 1, 2, 3, 12, 4, 13, 14, 15, 16, 17, 18,
                           19, 20, 21, 22, 23, 24, 25, 26, 5, 27, 6, 28, 9, 29, 0};
static_assert(std::size(s_aDatum) == 30 && std::size(s_au32Datum) == 30);

const S32 s_as32ZoneDomestic[] = {-600, -540, -480, -420, -360, -300, -240};
static_assert(std::size(s_aZoneDomestic) == 7 && std::size(s_as32ZoneDomestic) == 7);

const S32 s_as32ZoneWorld[] = {-660, -600, -540, -480, -420, -360, -300, -240, -210, -180, -120, -60,
                               0,    60,   120,  180,  210,  240,  270,  300,  330,  345,  360,  390,
                               420,  480,  540,  570,  600,  660,  690,  720,  765,  780,  840};
static_assert(std::size(s_aZoneWorld) == 35 && std::size(s_as32ZoneWorld) == 35);

const MENU_NAME s_apDate[] = {&s_aDateMDY, &s_aDateDMY, &s_aDateYMD};
const U32 s_au32Date[] = {0, 1, 2};
const MENU_NAME s_apTime[] = {&s_a12Hour, &s_a24Hour};
const U32 s_au32Time[] = {3, 4};
const MENU_NAME s_apPosition[] = {&s_aPosDeg, &s_aPosMin, &s_aPosSec};
const U32 s_au32Position[] = {5, 6, 7};
const MENU_NAME s_apOrientation[] = {&s_aNorthUp, &s_aHeadUp, &s_aCourseUp};
const U32 s_au32Orientation[] = {0, 1, 2};
const MENU_NAME s_apNorth[] = {&s_aTrue, &s_aMagnetic};
const U32 s_au32North[] = {30, 31};
const MENU_NAME s_apInterval[] = {&s_a1s, &s_a5s, &s_a10s, &s_a15s, &s_a30s, &s_a60s};
const U32 s_au32Interval[] = {1, 5, 10, 15, 30, 60};
const MENU_NAME s_apProjection[] = {&NAV_TEXT::Hidden, &s_aStandard, &s_aSingleVector, &s_aCogSog};
const U32 s_au32Projection[] = {0, 1, 2, 3};
const MENU_NAME s_apBorders[] = {&NAV_TEXT::Hidden, &s_aMmcSdOnly, &s_aAllVisible};
const U32 s_au32Borders[] = {0, 1, 2};
const MENU_NAME s_apCard[] = {&s_aLeftCard, &s_aRightCard};

// Lists of pointers built from the phrase tables above.
template <size_t N>
std::array<MENU_NAME, N> aNames(PHRASE (&a)[N]) {
  std::array<MENU_NAME, N> r{};
  for (size_t i = 0; i < N; ++i) r[i] = &a[i];
  return r;
}
template <size_t N>
std::array<U32, N> aValues(const S32 (&a)[N]) {
  std::array<U32, N> r{};
  for (size_t i = 0; i < N; ++i) r[i] = static_cast<U32>(a[i]);
  return r;
}
const std::array<MENU_NAME, 30> s_apDatum = aNames(s_aDatum);
const std::array<MENU_NAME, 7> s_apZoneDomestic = aNames(s_aZoneDomestic);
const std::array<U32, 7> s_au32ZoneDomestic = aValues(s_as32ZoneDomestic);
const std::array<MENU_NAME, 35> s_apZoneWorld = aNames(s_aZoneWorld);
const std::array<U32, 35> s_au32ZoneWorld = aValues(s_as32ZoneWorld);

// ---- slider limits, per display unit; each ends with its U_NONE row ----

constexpr MENU_LIMITS s_aOffsetSpeed[] = {
    {U_KPH, 8, 95, 1}, {U_MPH, 5, 60, 1}, {U_KNOTS, 5, 50, 1}, {U_NONE, 1, 10, 1}};
constexpr MENU_LIMITS s_aAlarmDistance[] = {{U_METRES, 0, 1000, 10}, {U_FEET, 0, 3000, 25}, {U_NONE, 0, 1000, 10}};
constexpr MENU_LIMITS s_aCastingRings[] = {{U_METRES, 0, 50, 1}, {U_FEET, 0, 150, 1}, {U_NONE, 0, 50, 1}};
constexpr MENU_LIMITS s_aTrackMinDistance[] = {{U_METRES, 1, 100, 1}, {U_FEET, 1, 300, 1}, {U_NONE, 1, 100, 1}};
constexpr MENU_LIMITS s_aTrackColourRange[] = {
    {U_METRES, 20, 1000, 20}, {U_FEET, 50, 3000, 50}, {U_FATHOMS, 10, 500, 10}, {U_NONE, 10, 500, 10}};
constexpr MENU_LIMITS s_aGridRotation[] = {{U_NONE, 0, 89, 1}};
constexpr MENU_LIMITS s_aShadedDepth[] = {
    {U_METRES, 0, 60, 1}, {U_FEET, 0, 180, 1}, {U_FATHOMS, 0, 30, 1}, {U_NONE, 0, 10, 1}};
constexpr MENU_LIMITS s_aDepthColours[] = {{U_NONE, 0, 10, 1}};
constexpr MENU_LIMITS s_aDepthHighlight[] = {
    {U_METRES, 0, 260, 0.25f}, {U_FEET, 0, 800, 1}, {U_FATHOMS, 0, 130, 1}, {U_NONE, 0, 260, 1}};
constexpr MENU_LIMITS s_aDepthHighlightRange[] = {
    {U_METRES, 0, 20, 0.25f}, {U_FEET, 0, 60, 1}, {U_FATHOMS, 0, 10, 1}, {U_NONE, 0, 10, 1}};
constexpr MENU_LIMITS s_aWaterLevelOffset[] = {
    {U_METRES, -60, 10, 0.25f}, {U_FEET, -200, 30, 1}, {U_FATHOMS, -33, 5, 1}, {U_NONE, -20, 10, 1}};
constexpr MENU_LIMITS s_aShallowWater[] = {
    {U_METRES, 0, 10, 0.25f}, {U_FEET, 0, 30, 1}, {U_FATHOMS, 0, 5, 1}, {U_NONE, 0, 10, 1}};

MENU_NAME pNavTab() { return T_NMEA_pNavTabName(); }
MENU_NAME pChartTab() { return &NAV_TEXT::Chart_Tab; }
MENU_NAME pSetupTab() { return const_cast<MENU_NAME>(&PHRASE_MENU_SETUP); }

void vSelector(MENU_NAME pName, MENU_NAME pTab, MENU_PRIORITY e, FOURCHARID key, U32 n, const MENU_NAME* ap,
               const U32* au, MENU_USER_LEVEL l) {
  (void)U_MENU_bRegisterMainSelectorMenu(pName, pTab, e, key, n, ap, au, l);
}
void vOffOn(MENU_NAME pName, MENU_NAME pTab, MENU_PRIORITY e, FOURCHARID key, MENU_USER_LEVEL l) {
  vSelector(pName, pTab, e, key, 2, NAV_TEXT::apOffOn, NAV_TEXT::au32OffOn, l);
}
void vHiddenVisible(MENU_NAME pName, MENU_NAME pTab, MENU_PRIORITY e, FOURCHARID key, MENU_USER_LEVEL l) {
  vSelector(pName, pTab, e, key, 2, NAV_TEXT::apHiddenVisible, NAV_TEXT::au32OffOn, l);
}
// A slider; bOffAtZero shows "Off" for its 0.
void vSlider(MENU_NAME pName, MENU_NAME pTab, MENU_PRIORITY e, FOURCHARID key, const MENU_LIMITS* pLimits,
             bool bOffAtZero, MENU_USER_LEVEL l, MENU_NAME pSuffix = nullptr) {
  (void)U_MENU_bRegisterMainSliderMenu(pName, pTab, e, key, pLimits, bOffAtZero ? &NAV_TEXT::Off : nullptr,
                                       nullptr, pSuffix, l);
}
void vAction(MENU_NAME pName, MENU_NAME pTab, MENU_PRIORITY e, MENU_FUNCTION pf, BOOLEAN bConfirm,
             MENU_USER_LEVEL l) {
  (void)U_MENU_bRegisterMainActionMenu(pName, pTab, e, pf, bConfirm, l);
}

// The express menus of the 14 panes.
void vExpressMenus() {
  const BOOLEAN bTrack = T_NAV_bTrackMenusRegistered();
  for (const VIEW_AND_SPLIT& v : s_aNavViews) {
    (void)U_MENU_bRegisterExpressMenu(v.eView, v.eSplit);
    if (bTrack) T_NAV_vRegisterTrackExpressItems(v.eView, v.eSplit);
    const bool bBirdsEye = (v.eView == BIRDS_EYE_VIEW_PRIORITY) ||
                           (v.eView == CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY && v.eSplit == SPLIT_LEFT_WINDOW);
    if (!bBirdsEye) {
      (void)U_MENU_bRegisterHotActionMenu(&NAV_TEXT::Chart_Declutter, v.eView, v.eSplit, nullptr,
                                          MENU_CHART_DECLUTTER, T_CHART_vChartDeclutter, FALSE, M_ADVANCED);
    }
  }
}

// The Chart, Setup, Alarms and Nav tab items.
void vMenuItems() {
  vOffOn(&NAV_TEXT::Auto_Zoom, pChartTab(), MENU_AUTO_ZOOM, KEY_SAZM, M_ADVANCED);
  vOffOn(&NAV_TEXT::Auto_Range, pChartTab(), MENU_AUTO_RANGE, KEY_SARS, M_ADVANCED);
  vOffOn(&NAV_TEXT::Vessel_Offset, pChartTab(), MENU_VESSEL_OFFSET, KEY_SVOS, M_ADVANCED);
  vSlider(&NAV_TEXT::Offset_Speed, pChartTab(), MENU_OFFSET_SPEED, KEY_SNOS, s_aOffsetSpeed, false, M_ADVANCED);

  if (MODEL_bDomesticModel()) {
    vSelector(&NAV_TEXT::Local_Time_Zone, pSetupTab(), MENU_TIME_ZONE, KEY_SLTZ, 7, s_apZoneDomestic.data(),
              s_au32ZoneDomestic.data(), M_ADVANCED);
  } else {
    vSelector(&NAV_TEXT::Local_Time_Zone, pSetupTab(), MENU_TIME_ZONE, KEY_SLTZ, 35, s_apZoneWorld.data(),
              s_au32ZoneWorld.data(), M_ADVANCED);
    vSelector(&NAV_TEXT::Date_Format, pSetupTab(), MENU_DATE_FORMAT, KEY_SIDF, 3, s_apDate, s_au32Date, M_ADVANCED);
    vSelector(&NAV_TEXT::Time_Format, pSetupTab(), MENU_TIME_FORMAT, KEY_SITF, 2, s_apTime, s_au32Time, M_ADVANCED);
  }
  vOffOn(&NAV_TEXT::Daylight_Saving_Time, pSetupTab(), MENU_DST, KEY_SDST, M_ADVANCED);
  vSelector(&NAV_TEXT::Position_Format, pSetupTab(), MENU_POSITION_FORMAT, KEY_SIPF, 3, s_apPosition, s_au32Position,
            M_ADVANCED);

  MENU_NAME pAlarms = const_cast<MENU_NAME>(&Alarms);
  vSlider(&NAV_TEXT::Off_Course_Alarm, pAlarms, MENU_OFF_COURSE_ALARM, KEY_SNAO, s_aAlarmDistance, true, M_BASIC);
  vSlider(&NAV_TEXT::Arrival_Alarm, pAlarms, MENU_ARRIVAL_ALARM, KEY_SNAA, s_aAlarmDistance, true, M_BASIC);
  vSlider(&NAV_TEXT::Drift_Alarm, pAlarms, MENU_DRIFT_ALARM, KEY_CNDA, s_aAlarmDistance, true, M_BASIC);

  vAction(&NAV_TEXT::Saved_Tracks_Defaults, pNavTab(), MENU_TRACKS, T_NAV_vTrackDefaults, FALSE, M_BASIC);
  vAction(&NAV_TEXT::Waypoints_Routes_Tracks, pNavTab(), MENU_WAYPOINTS_ROUTES_TRACKS, T_NAV_GROUP_vSetup, FALSE,
          M_BASIC);
  vAction(&NAV_TEXT::Waypoint_Settings, pNavTab(), MENU_WAYPOINT_SETTINGS, T_NAV_GROUP_vWaypointSettings_Setup, FALSE,
          M_BASIC);
  T_NAV_vRegisterCurrentTrackList();
  vSelector(&NAV_TEXT::Map_Datum, pNavTab(), MENU_MAP_DATUM, KEY_SDTM, 30, s_apDatum.data(), s_au32Datum, M_ADVANCED);

  const U8 u8Side = T_N_HISTORY_u8CurrentFKTransducer();
  if (u8Side == 3 || u8Side == 5 || u8Side == 9 || u8Side == 10) {
    vOffOn(&NAV_TEXT::FK_Navigation, pNavTab(), MENU_FK_NAVIGATION, KEY_SFKN, M_BASIC);
  }

  vSelector(&NAV_TEXT::Course_Projection_Line, pNavTab(), MENU_COURSE_PROJECTION_LINE, KEY_SCCP, 4, s_apProjection,
            s_au32Projection, M_BASIC);
  vHiddenVisible(&NAV_TEXT::View_Outline_3D, pNavTab(), MENU_3D_VIEW_OUTLINE, KEY_SPVO, M_BASIC);
  (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Waypoints, pNavTab());
  (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Routes, pNavTab());
  vSlider(&NAV_TEXT::Trolling_Grid_Rotation, pNavTab(), MENU_GRID_ROTATION, KEY_SNGA, s_aGridRotation, false, M_BASIC,
          &NAV_TEXT::Degree_Suffix);
  vOffOn(&NAV_TEXT::Continuous_Navigation_Mode, pNavTab(), MENU_CONT_NAV_MODE, KEY_SNCM, M_BASIC);
  vSlider(&NAV_TEXT::Casting_Rings, pNavTab(), MENU_CASTING_RINGS, KEY_SNCR, s_aCastingRings, true, M_BASIC);
  vOffOn(&NAV_TEXT::North_Up_Indicator, pNavTab(), MENU_NORTH_UP_INDICATOR, KEY_SNUP, M_BASIC);
  vSelector(&NAV_TEXT::Chart_Orientation, pNavTab(), MENU_CHART_ORIENTATION, KEY_SCOR, 3, s_apOrientation,
            s_au32Orientation, M_BASIC);
  vSelector(&NAV_TEXT::North_Reference, pNavTab(), MENU_NORTH_REFERENCE, KEY_SUHD, 2, s_apNorth, s_au32North, M_BASIC);
  vSelector(&NAV_TEXT::Trackpoint_Interval, pNavTab(), MENU_TRACKPOINT_INTERVAL, KEY_SNTI, 6, s_apInterval,
            s_au32Interval, M_BASIC);
  vSlider(&NAV_TEXT::Track_Color_Range, pNavTab(), MENU_TRACK_COLOR_BY_DEPTH_RANGE, KEY_SNTN, s_aTrackColourRange,
          false, M_BASIC);
  vSlider(&NAV_TEXT::Track_Min_Distance, pNavTab(), MENU_TRACK_MIN_DISTANCE, KEY_SNTD, s_aTrackMinDistance, false,
          M_ADVANCED);
  vHiddenVisible(&NAV_TEXT::Waypoint_Proximity_Flags, pNavTab(), MENU_WAYPOINT_PROXIMITY, KEY_SNWP, M_ADVANCED);
  vOffOn(&NAV_TEXT::Waypoint_Decluttering, pNavTab(), MENU_WAYPOINT_DECLUTTERING, KEY_SNWD, M_ADVANCED);
}

bool bLakeChartCard() {
  U32 u32 = 0;
  return nav_db::bU32(KEY_IPCS, &u32) && u32 == CSM_FENWATER;
}

void vLatLonNavaidsSimulation() {
  vHiddenVisible(&NAV_TEXT::Lat_Lon_Grid, pChartTab(), MENU_LAT_LON_GRID, KEY_SCLG, M_BASIC);
  vHiddenVisible(&NAV_TEXT::Navaids_On_Birds_Eye_View, pChartTab(), MENU_NAVAIDS_ON_BIRDS_EYE_VIEW, KEY_SCSN, M_BASIC);
  vAction(&NAV_TEXT::Set_Simulation_Position, pChartTab(), MENU_SET_SIMULATION_POSITION,
          T_NAV_vSetBoatSimulationStartPosition, TRUE, M_ADVANCED);
}

// The items of the chart card kind.
void vChartCardItems() {
  static const MENU_NAME s_apLake[] = {&NAV_TEXT::Lake_List,       &NAV_TEXT::Depth_Colors,
                                       &NAV_TEXT::Contour_Lines,   &NAV_TEXT::Depth_Highlight,
                                       &NAV_TEXT::Depth_Highlight_Range, &NAV_TEXT::Water_Level_Offset,
                                       &NAV_TEXT::Shallow_Water_Highlight, &NAV_TEXT::Base_Layer,
                                       &NAV_TEXT::Overlay_Layer,   &NAV_TEXT::Overlay_Transparency};
  if (!bLakeChartCard()) {
    vSlider(&NAV_TEXT::Shaded_Depth, pChartTab(), MENU_SHADED_DEPTH, KEY_SCSD, s_aShadedDepth, true, M_BASIC);
    T_NAV_vRegisterChartDetailMenuItem();
    vSelector(&NAV_TEXT::Map_Borders, pChartTab(), MENU_MAP_BORDERS, KEY_SCMB, 3, s_apBorders, s_au32Borders, M_BASIC);
    vHiddenVisible(&NAV_TEXT::Lat_Lon_Grid, pChartTab(), MENU_LAT_LON_GRID, KEY_SCLG, M_BASIC);
    vHiddenVisible(&NAV_TEXT::Spot_Soundings, pChartTab(), MENU_SPOT_SOUNDINGS, KEY_SCSS, M_BASIC);
    vHiddenVisible(&NAV_TEXT::Navaids_On_Birds_Eye_View, pChartTab(), MENU_NAVAIDS_ON_BIRDS_EYE_VIEW, KEY_SCSN, M_BASIC);
    vAction(&NAV_TEXT::Set_Simulation_Position, pChartTab(), MENU_SET_SIMULATION_POSITION,
            T_NAV_vSetBoatSimulationStartPosition, TRUE, M_ADVANCED);
    for (MENU_NAME p : s_apLake) (void)U_MENU_bUnregisterMainMenuItem(p, pChartTab());
    T_NAV_vLayerMenusRemoved(TRUE, FALSE);
    for (MENU_NAME p : {&NAV_TEXT::Overlay_Transparency, &NAV_TEXT::Overlay_Layer, &NAV_TEXT::Base_Layer,
                        &NAV_TEXT::Chart_Card}) {
      (void)U_MENU_bUnregisterHotMenuItem(p, CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
    }
    T_NAV_vLayerMenusRemoved(FALSE, TRUE);
    T_NAV_vUpdateMapOffsetMenu();
    return;
  }
  (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Shaded_Depth, pChartTab());
  T_NAV_vRegisterChartDetailMenuItem();
  vLatLonNavaidsSimulation();
  const U32 u32Mask0 = T_CHART_vGetPlotsmithMask(0), u32Mask1 = T_CHART_vGetPlotsmithMask(1);
  const bool bValid0 = U_CHART_GENERIC_bIsChartCardValid(0, 0) != FALSE;
  const bool bValid1 = U_CHART_GENERIC_bIsChartCardValid(1, 0) != FALSE;
  if ((bValid0 && bValid1) || (u32Mask0 != 0 && bValid1) || (bValid0 && u32Mask1 != 0)) {
    (void)U_MENU_bRegisterHotSelectorMenu(&NAV_TEXT::Chart_Card, CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW,
                                          nullptr, MENU_SELECT_FENWATER_CHART_CARD, KEY_CACR, 2, s_apCard,
                                          NAV_TEXT::au32OffOn, M_BASIC);
  }
  if (u32Mask0 != 0 || u32Mask1 != 0) {
    for (BOOLEAN bExpress : {FALSE, TRUE}) {
      T_NAV_vRegisterBaseChartMenuItem(u32Mask0, u32Mask1, bExpress);
      T_NAV_vRegisterOverlayChartMenuItem(u32Mask0, u32Mask1, bExpress);
    }
  }
  if (U_CHART_GENERIC_nLakeListGetNumberOfRecords() > 0) {
    vAction(&NAV_TEXT::Lake_List, pChartTab(), MENU_CHART_LOCATIONS, T_NAV_vSelectLakeListToCursorTo, FALSE, M_BASIC);
  }
  vSlider(&NAV_TEXT::Depth_Colors, pChartTab(), MENU_DEPTH_COLORS, KEY_SCDC, s_aDepthColours, true, M_BASIC);
  vHiddenVisible(&NAV_TEXT::Contour_Lines, pChartTab(), MENU_CONTOUR_LINES, KEY_SCCL, M_BASIC);
  vSlider(&NAV_TEXT::Depth_Highlight, pChartTab(), MENU_HIGHLIGHT_DEPTH, KEY_SCHD, s_aDepthHighlight, true, M_BASIC);
  vSlider(&NAV_TEXT::Depth_Highlight_Range, pChartTab(), MENU_HIGHLIGHT_DEPTH_RANGE, KEY_SCHR, s_aDepthHighlightRange,
          false, M_BASIC);
  vSlider(&NAV_TEXT::Water_Level_Offset, pChartTab(), MENU_LAKE_LEVEL_OFFSET, KEY_SCLO, s_aWaterLevelOffset, false,
          M_BASIC);
  vSlider(&NAV_TEXT::Shallow_Water_Highlight, pChartTab(), MENU_SAFETY_DEPTH, KEY_SCHZ, s_aShallowWater, false, M_BASIC);
  (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Set_Map_Offset, pChartTab());
  (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Clear_Map_Offset, pChartTab());
}

// The readouts' keys.
void vInfoBoxKeys() {
  const auto vKey = [](FOURCHARID key, FOURCHARID value, const PHRASE* pText) {
    (void)H_DATABASE_bUpdateEverythingU32(key, value, P_NORMAL, D_FCID, pText != nullptr ? *pText : nullptr,
                                          DB_NEVER_TIMES_OUT);
  };
  const auto vRender = [](FOURCHARID key, INFO_BOX_RENDER_FUNCTION pf, const PHRASE* pText) {
    (void)H_DATABASE_bUpdateEverythingVoidPointer(key, reinterpret_cast<void*>(pf), P_NORMAL, D_POINTER,
                                                  pText != nullptr ? *pText : nullptr, DB_NEVER_TIMES_OUT);
  };
  vKey(KEY_BHDG, KEY_IHDG, &NAV_TEXT::Course);
  vRender(KEY_BPOS, IBRF_vRenderPositionInfoBox, &NAV_TEXT::Position);
  vRender(KEY_BTIM, IBRF_vRenderTimeDateInfoBox, &NAV_TEXT::Time_Date);
  vRender(KEY_BTMO, IBRF_vRenderTimeOnlyInfoBox, &NAV_TEXT::Time);
  nav_db::vTypedS32(KEY_ITAW, 0, D_TIME);
  vKey(KEY_BTAW, KEY_ITAW, &NAV_TEXT::Timer);
  nav_db::vTypedFloat(KEY_IXTE, 0.0f, D_DISTANCE);
  nav_db::vTypedFloat(KEY_IBRG, 0.0f, D_HEADING);
  nav_db::vTypedFloat(KEY_IVMG, 0.0f, D_SPEED);
  nav_db::vTypedS32(KEY_ITTG, -1, D_TIME);
  vKey(KEY_BTTG, KEY_ITTG, &NAV_TEXT::TTG);
  vKey(KEY_QTTG, KEY_ITTG, &NAV_TEXT::TTG);
  vKey(KEY_BBRG, KEY_IBRG, nullptr);
  vRender(KEY_BCTD, IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox, nullptr);
  vRender(KEY_BTSP, IBRF_vRenderTimeToGoOverSpeedInfoBox, nullptr);
  vKey(KEY_BXTE, KEY_IXTE, nullptr);
  vKey(KEY_BDTG, KEY_IDTG, nullptr);
  (void)L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
}

// The chart views.
void vChartViews() {
  const VIEW_PHRASE p = NAV_TEXT::Playback, s = NAV_TEXT::Simulation;
  (void)U_VIEW_bRegisterLayer(T_CHART_vDrawChartView, CHART_VIEW_PRIORITY, USED_BY_NONE, 0, KEY_SVNA, TRUE, p,
                              s, s);
  (void)U_VIEW_bRegisterLayer(T_CHART_3D_vDrawRoduvade, BIRDS_EYE_VIEW_PRIORITY, USED_BY_NONE, 0, KEY_SVHI,
                              TRUE, p, s, s);
  if (!bLakeChartCard()) {
    (void)U_VIEW_bRegisterLayerSplit(T_CHART_3D_vDrawRoduvade, CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, USED_BY_NONE, 0,
                                     KEY_SVCB, TRUE, p, s, s, SPLIT_LEFT_WINDOW, KEY_SZCB);
    (void)U_VIEW_bRegisterLayerSplit(T_CHART_vDrawChartView, CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, USED_BY_NONE, 0,
                                     KEY_SVCB, TRUE, p, s, s, SPLIT_RIGHT_WINDOW, KEY_SZCB);
  } else {
    (void)U_VIEW_bUnRegisterLayerSplit(CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
    (void)U_VIEW_bUnRegisterLayerSplit(CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
  }
  for (SPLIT_WINDOW_TYPE e : {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW}) {
    (void)U_VIEW_bRegisterLayerSplit(T_CHART_vDrawChartView, CHART_PLUS_CHART_VIEW_PRIORITY, USED_BY_NONE, 0,
                                     KEY_SVCC, TRUE, p, s, s, e, KEY_SZCC);
  }
}

// The chart and sonar views follow the sonar sources.
void vSonarViews() {
  BOOLEAN bSonar = FALSE;
  U32 u32Yst1 = 0, u32Yst2 = 0;
  (void)H_DATABASE_bFetchU32(KEY_YST1, &u32Yst1);
  (void)H_DATABASE_bFetchU32(KEY_YST2, &u32Yst2);
  if (nav_db::bBool(KEY_ISEN, &bSonar) && bSonar) T_NAV_vEnableSonar2DDisplays(u32Yst1 != 0 ? TRUE : FALSE, u32Yst1);
  T_NAV_vEnableSonarAdvancedDisplays(u32Yst2 != 0 ? TRUE : FALSE, u32Yst2);
}

// The readout layers of the chart views.
void vInfoLayers() {
  const struct {
    DRAW_FUNCTION* pf;
    LAYER_ID eLayer;
    LAYER_ID eView;
    U32 u32User;
  } aLayers[] = {
      {T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView, INFO_CHART_LAYER, CHART_VIEW_PRIORITY, 0},
      {T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView, INFO_CHART_2D_LAYER, CHART_PLUS_2D_VIEW_PRIORITY,
       INFO_LAYER_USER_WORD},
      {T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView, INFO_PLUMBSCOPE_VIEW_CHART_LAYER,
       CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY, INFO_LAYER_USER_WORD},
      {T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView, INFO_CHART_BIRDS_EYE_LAYER,
       CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, 0},
      {T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView, INFO_CHART_CHART_LAYER, CHART_PLUS_CHART_VIEW_PRIORITY,
       0},
      {T_NAV_INFOBOX_vDrawInfoLayer_Instrumentation_BigDigitsViews, INFO_BIRDS_EYE_LAYER, BIRDS_EYE_VIEW_PRIORITY, 0},
  };
  for (const auto& l : aLayers) {
    (void)U_VIEW_bRegisterLayer(l.pf, l.eLayer, l.eView, l.u32User, 0, TRUE, nullptr, nullptr, nullptr);
  }
}

}  // namespace

void T_NAV_vHandleGPSDetected() {
  for (FOURCHARID key : std::initializer_list<FOURCHARID>{KEY_ISEN, KEY_YST1, KEY_YST2, KEY_YST3}) {
    (void)H_DATABASE_bRegisterForDataWithConditions(key, M_NAV, TRUE, FALSE, FALSE);
  }
  vExpressMenus();
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  if (!s_bTabsRegistered) {
    (void)U_MENU_bRegisterTab(pNavTab(), NAV_TAB_PRIORITY, &Navtab_icon, M_BASIC);
    (void)U_MENU_bRegisterTab(pChartTab(), CHART_TAB_PRIORITY, nullptr, M_BASIC);
    T_CHART_vCallRegisterChartSelectMenuItem();
  }
  vMenuItems();
  vChartCardItems();
  vInfoBoxKeys();
  vChartViews();
  vSonarViews();
  vInfoLayers();
  (void)U_KEYBOARD_bRegisterKeys(M_NAV, KEYS_MARK_GOTO, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_EXCLUSIVE);
  if (s_pOneSecondTimer == nullptr) {
    s_pOneSecondTimer = T_NAV_pAllocateTimer();
    if (s_pOneSecondTimer == nullptr || L_TIMER_Start(s_pOneSecondTimer, ONE_SECOND_MS, ONE_SECOND_MS, SEMA_TIMER_NAV) == nullptr) {
      log_me("no timer left for the navigation update");
    }
  }
  s_bTabsRegistered = true;
}

void T_NAV_GPS_vTestReset() {
  s_bTabsRegistered = false;
  s_pOneSecondTimer = nullptr;
}
