// Transducer event tables and their walks. A row names a transducer id (or
// every transducer) and the member that registers or removes one view or
// group of menu items; a composite row also names the sonar sources it needs.
// Enabling a transducer first disables every row, so that the enables that
// follow leave exactly the rows of the new selection. The tables are constant;
// the selector list and the jigging flag are written by the history task only.
#include "sonar_view/s_transducer_enable.h"

#include <iterator>
#include <span>

#include "g_icons.h"
#include "generated/g_language.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_s_transducer_enable_phrases.h"
#include "runtime/h_database.h"
#include "runtime/l_sema.h"
#include "sonar/t_n_ping_net.h"
#include "sonar/u_ping.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/s_transducer_menus.h"
#include "ui/u_convert.h"

namespace {

using namespace SONAR_MENU;

constexpr U32 ALL_SOURCES = 0xFFFFFFFF;
constexpr U32 SOURCE_2D = 1u << SONAR_SOURCE_2D;
constexpr U32 SOURCE_PK = 1u << SONAR_SOURCE_PK;
constexpr U32 SOURCE_FK = 1u << SONAR_SOURCE_FK;
constexpr U32 SOURCE_ORB = 1u << SONAR_SOURCE_ORB;
constexpr U8 ROTATING_UNIT = 16;

// The down-looking table: the 2D views and menus.
constexpr TRANSDUCER_EVENT TransducerDataBaseDownLooking[] = {
    {ANY_TRANSDUCER, vView2D},
    {ANY_TRANSDUCER, vView2DZoom},
    {ANY_TRANSDUCER, vViewMegaDigits},
    {ANY_TRANSDUCER, vMenuFishAlarm},
    {ANY_TRANSDUCER, vMenuDepthAlarm},
    {ANY_TRANSDUCER, vMenuFishSensitivity},
    {ANY_TRANSDUCER, vMenuFishId},
    {ANY_TRANSDUCER, vMenuBottomView},
    {ANY_TRANSDUCER, vMenuSurfaceClutter},
    {ANY_TRANSDUCER, vViewOverlayCombo},
    {ANY_TRANSDUCER, vMenuNowscanWindow},
    {ANY_TRANSDUCER, vMenuDepthOffset},
    {ANY_TRANSDUCER, vMenu200kHzFrequency},
    {ANY_TRANSDUCER, vMenuLFFrequency},
    {ANY_TRANSDUCER, vMenuZoomWidthWindow},
    {ANY_TRANSDUCER, vMenu2DSonarColors},
    {ANY_TRANSDUCER, vMenuColorIntensityBar},
    {ANY_TRANSDUCER, vMenuBottomLockZoom},
    {7, vMenuLowerRange1000ft},
    {1, vViewDualBeamScreen},
    {1, vMenuBeam83kHzSelect},
    {1, vMenu83kHzSensitivity},
    {1, vSetLFBeam83kHz},
    {1, vMenuLowerRange1500ft},
    {7, vMenuNoiseFilter},
    {1, vMenuUpperRange1500ft},
    {1, vMenuNoiseFilter},
    {11, vViewDualBeamScreen},
    {11, vMenuBeam83kHzSelect},
    {11, vMenu83kHzSensitivity},
    {11, vSetLFBeam83kHz},
    {11, vMenuLowerRange240ft},
    {11, vMenuUpperRange240ft},
    {11, vMenuNoiseFilterQV2},
    {4, vMenuLowerRange3280ft},
    {4, vMenuUpperRange3280ft},
    {4, vMenuNoiseFilter},
    {4, vViewDualBeamScreen},
    {4, vMenuBeam50kHzSelect},
    {4, vMenu50kHzSensitivity},
    {4, vSetLFBeam50kHz},
    {8, vViewDualBeamScreen},
    {8, vMenuBeam50kHzSelect},
    {8, vMenu50kHzSensitivity},
    {8, vSetLFBeam50kHz},
    {8, vMenuLowerRange3280ft},
    {8, vMenuUpperRange3280ft},
    {8, vMenuNoiseFilter},
    {2, vViewDualBeamScreen},
    {2, vMenuBeam83kHzSelect},
    {2, vMenu83kHzSensitivity},
    {2, vSetLFBeam83kHz},
    {2, vMenuLowerRange1500ft},
    {2, vMenuUpperRange1500ft},
    {2, vMenuNoiseFilter},
    {3, vMenuNoiseFilter},
    {5, vViewDualBeamScreen},
    {5, vMenuBeam50kHzSelect},
    {5, vMenu50kHzSensitivity},
    {5, vMenuLowerRange3280ft},
    {5, vMenuUpperRange3280ft},
    {5, vMenuNoiseFilter},
    {9, vViewDualBeamScreen},
    {9, vMenuBeam83kHzSelect},
    {9, vMenu83kHzSensitivity},
    {9, vSetLFBeam83kHz},
    {9, vMenuLowerRange1500ft},
    {9, vMenuUpperRange1500ft},
    {9, vMenuNoiseFilter},
    {10, vViewDualBeamScreen},
    {10, vMenuBeam83kHzSelect},
    {10, vMenu83kHzSensitivity},
    {10, vSetLFBeam83kHz},
    {10, vMenuLowerRange1500ft},
    {10, vMenuUpperRange1500ft},
    {10, vMenuNoiseFilter},
    {15, vViewDualBeamScreen},
    {15, vMenuBeam200kHzSelect},
    {15, vMenuLowerRange1500ft},
    {15, vMenuUpperRange1500ft},
    {15, vMenuNoiseFilter},
    {17, vViewDualBeamScreen},
    {17, vMenuBeam200kHzSelect},
    {17, vMenuBeam83kHzSelect},
    {17, vMenu83kHzSensitivity},
    {17, vSetLFBeam83kHz},
    {17, vMenuLowerRange1500ft},
    {17, vMenuUpperRange1500ft},
    {17, vMenuNoiseFilter},
    {17, vMenu83kHzSensitivity},
    {18, vViewDualBeamScreen},
    {18, vMenuBeam200kHzSelect},
    {18, vMenuBeam50kHzSelect},
    {18, vMenu50kHzSensitivity},
    {18, vSetLFBeam50kHz},
    {18, vMenuLowerRange1500ft},
    {18, vMenuUpperRange1500ft},
    {18, vMenuNoiseFilter},
};

static_assert(std::size(TransducerDataBaseDownLooking) == 98);

// The imaging table: the side-looking and down-looking imaging views and menus.
constexpr TRANSDUCER_EVENT TransducerDataBaseImaging[] = {
    {5, vViewPlumbscope},
    {9, vViewPlumbscope},
    {10, vViewPlumbscope},
    {15, vViewPlumbscope},
    {17, vViewPlumbscope},
    {18, vViewPlumbscope},
    {5, vChartPlusPKView},
    {9, vChartPlusPKView},
    {10, vChartPlusPKView},
    {15, vChartPlusPKView},
    {17, vChartPlusPKView},
    {18, vChartPlusPKView},
    {2, vMenu455kHzSensitivity},
    {2, vViewQuadBeam},
    {2, vMenuQuadLayout},
    {5, vViewVerticalScroll},
    {5, vMenuSideScanGrayscaleAdjustAllSideViews},
    {5, vMenuSideScanRange},
    {5, vMenuSideView},
    {5, vMenuFKReadouts},
    {5, vMenuSideScanSettingsNormal},
    {9, vViewVerticalScroll},
    {9, vMenuSideScanGrayscaleAdjustAllSideViews},
    {9, vMenuSideScanRange},
    {9, vMenuSideView},
    {9, vMenuFKReadouts},
    {9, vMenuSideScanSettingsCompact},
    {10, vViewVerticalScroll},
    {10, vMenuSideScanGrayscaleAdjustAllSideViews},
    {10, vMenuSideScanRange},
    {10, vMenuSideView},
    {16, vViewVerticalScroll},
    {16, vMenuSideScanGrayscaleAdjustAllSideViews},
    {16, vMenuSideScanRange},
    {10, vMenuFKReadouts},
    {16, vMenuFKReadouts},
    {10, vMenuSideScanSettingsHiDef},
    {16, vMenuSideScanSettingsCompact},
    {15, vMenuPKSettings},
    {15, vMenuSideScanGrayscaleAdjustAllSideViews},
    {15, vMenu455kHzSensitivity},
    {17, vMenuPKSettings},
    {17, vMenuSideScanGrayscaleAdjustAllSideViews},
    {18, vMenuPKSettings},
    {18, vMenuSideScanGrayscaleAdjustAllSideViews},
};

static_assert(std::size(TransducerDataBaseImaging) == 45);

// Views and menus that need a combination of sources.
constexpr SONAR_SOURCE_EVENT SonarCompositeEventBase[] = {
    {ANY_TRANSDUCER, ALL_SOURCES, vMenuSensitivity},
    {ANY_TRANSDUCER, ALL_SOURCES, vMenuChartSpeed},
    {5, SOURCE_2D | SOURCE_FK, vViewPlumbscopePlus2D},
    {9, SOURCE_2D | SOURCE_FK, vViewPlumbscopePlus2D},
    {10, SOURCE_2D | SOURCE_FK, vViewPlumbscopePlus2D},
    {15, SOURCE_2D | SOURCE_PK, vViewPlumbscopePlus2D},
    {17, SOURCE_2D | SOURCE_PK, vViewPlumbscopePlus2D},
    {18, SOURCE_2D | SOURCE_PK, vViewPlumbscopePlus2D},
    {ANY_TRANSDUCER, ALL_SOURCES, vMenuDepthLines},
    {ANY_TRANSDUCER, ALL_SOURCES, vMenuWaterType},
    {ANY_TRANSDUCER, ALL_SOURCES, vMenuSuperUserExtras},
    {ANY_TRANSDUCER, ALL_SOURCES, vMenuTemperatureOverlay},
    {5, SOURCE_2D | SOURCE_FK, vViewSideScan2DCombo},
    {9, SOURCE_2D | SOURCE_FK, vViewSideScan2DCombo},
    {10, SOURCE_2D | SOURCE_FK, vViewSideScan2DCombo},
    {15, SOURCE_2D | SOURCE_PK, vDigitalDepthSelectMenu},
    {17, SOURCE_2D | SOURCE_PK, vDigitalDepthSelectMenu},
    {18, SOURCE_2D | SOURCE_PK, vDigitalDepthSelectMenu},
};
static_assert(std::size(SonarCompositeEventBase) == 18);

using namespace S_TRANSDUCER_ENABLE_PHRASES;

// The transducer selector: 15 first, then those of this list the table names.
constexpr U8 s_au8SelectorOrder[] = {15, 17, 4, 1, 2, 18};
MENU_NAME TransducerList[NUMBER_OF_TRANSDUCERS];
U32 TransducerValues[NUMBER_OF_TRANSDUCERS];
U8 u8TransducersInList = 0;
BOOLEAN bRegistered2D = FALSE;

// The 2D views that carry the jigging item.
constexpr VIEW_AND_SPLIT s_aJiggingViews[] = {
    {SONAR_DUAL_BEAM_VIEW_PRIORITY, SPLIT_FULL_WINDOW},   {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_FLASHER_PRIORITY, SPLIT_FULL_WINDOW},          {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_SIDEVIEW_AND_DOWN, SPLIT_FULL_WINDOW},         {MEGA_DIGIT_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},     {SONAR_3D_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_LEFT_WINDOW}, {PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
};

const MENU_NAME s_apFrequency455800[2] = {&PHRASE_455kHz, &PHRASE_800kHz};
const U32 s_au32Frequency455800[2] = {KEY_SSF4, KEY_SSF5};
const MENU_NAME s_apFrequency455262[2] = {&PHRASE_455kHz, &PHRASE_262kHz};
const U32 s_au32Frequency455262[2] = {KEY_SSF4, KEY_SSF3};

constexpr MENU_LIMITS s_RemoteDepthAlarm[] = {
    {U_FEET, 0, 100, 1}, {U_METRES, 0, 30, 0.5f}, {U_FATHOMS, 0, 50, 0.1f}, {U_NONE, 1, 10, 1}};

template <typename ROW, size_t N>
void vDisableAll(const ROW (&aRows)[N]) {
  for (const ROW& r : aRows) r.pvfEnableDisable(FALSE);
}

bool bRowOf(const TRANSDUCER_EVENT& r, U8 u8Transducer) {
  return u8Transducer != 0 && (r.u8TransducerId == u8Transducer || r.u8TransducerId == ANY_TRANSDUCER);
}

bool bCompositeRowOf(const SONAR_SOURCE_EVENT& r, U8 u8Transducer, U32 u32Sources) {
  constexpr U32 SOURCE_BITS = SOURCE_2D | SOURCE_PK | SOURCE_FK | SOURCE_ORB;
  return r.u8TransducerId == ANY_TRANSDUCER ||
         (r.u8TransducerId == u8Transducer && (r.u32SonarSources & SOURCE_BITS & ~u32Sources) == 0);
}

template <size_t N>
void vEnableRows(const TRANSDUCER_EVENT (&aRows)[N], U8 u8Transducer) {
  for (const TRANSDUCER_EVENT& r : aRows) {
    if (bRowOf(r, u8Transducer)) r.pvfEnableDisable(TRUE);
  }
}

// The fixed items of the "Sonar" tab, set up when a transducer is first connected.
void vSetUpSonarTab() {
  (void)U_MENU_bRegisterTab(&PHRASE_SONAR_TAB, SONAR_TAB_PRIORITY, &SonarTab_icon, M_BASIC);
  u8TransducersInList = 0;
  for (U8 u8Id : s_au8SelectorOrder) {
    if (u8Id != s_au8SelectorOrder[0] && (S_TRANSDUCER_pasGetTransducerName(u8Id) == nullptr || u8Id == ROTATING_UNIT))
      continue;
    TransducerList[u8TransducersInList] = S_TRANSDUCER_pasGetTransducerName(u8Id);
    TransducerValues[u8TransducersInList] = u8Id;
    ++u8TransducersInList;
  }
  (void)U_MENU_bRegisterMainSelectorMenu(&PHRASE_Connected_Transducer, &PHRASE_SONAR_TAB, TRANSDUCER_SELECT, KEY_SSTS,
                                         u8TransducersInList, TransducerList, TransducerValues, M_BASIC);
  for (std::span<const VIEW_AND_SPLIT> list :
       {std::span<const VIEW_AND_SPLIT>(All2DViews), std::span<const VIEW_AND_SPLIT>(AllSideViews),
        std::span<const VIEW_AND_SPLIT>(AllPlumbscopeViews)}) {
    for (const VIEW_AND_SPLIT& v : list) (void)U_MENU_bRegisterExpressMenu(v.eView, v.eSplit);
  }
  U32 u32Imaging = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_YST2, &u32Imaging, &bValid) || !bValid || u32Imaging == 0) {
    bValid = FALSE;
    if (!H_DATABASE_bFetchU32(KEY_YST3, &u32Imaging, &bValid) || !bValid) u32Imaging = 15;
  }
  vMenuSideScanFrequency(u32Imaging);
}

}  // namespace

void S_TRANSDUCER_vEnable(BOOLEAN bTransducerConnected) {
  if (!bTransducerConnected) {
    (void)U_MENU_bUnregisterTab(&PHRASE_SONAR_TAB);
    s_u8CurrentSelectedTransducer[0].store(0);
    s_u8CurrentSelectedTransducer[1].store(0);
  } else if (S_TRANSDUCER_u8CurrentTransducer(0) == 0 && S_TRANSDUCER_u8CurrentTransducer(1) == 0) {
    vSetUpSonarTab();
  }
  vDisableAll(SonarCompositeEventBase);
  vDisableAll(TransducerDataBaseDownLooking);
  vDisableAll(TransducerDataBaseImaging);
}

void S_TRANSDUCER_v2DEnable(const U8 u8RequestedTransducer) {
  vEnableRows(TransducerDataBaseDownLooking, u8RequestedTransducer);
  s_u8CurrentSelectedTransducer[0].store(u8RequestedTransducer);
}

void S_TRANSDUCER_vImagingEnable(const U8 u8RequestedTransducer) {
  vEnableRows(TransducerDataBaseImaging, u8RequestedTransducer);
  s_u8CurrentSelectedTransducer[1].store(u8RequestedTransducer);
}

void S_TRANSDUCER_vCompositeEnable(const U8 u8RequestedTransducer, const U32 u32RequestedTransducerElement) {
  U32 u32Side = 0;
  (void)H_DATABASE_bFetchU32(KEY_YST3, &u32Side);
  const NETWORK_CLIENT_STATE eOrb = U_PING_eGetNetworkClientState(SONAR_SOURCE_ORB);
  for (const SONAR_SOURCE_EVENT& r : SonarCompositeEventBase) {
    if (bCompositeRowOf(r, u8RequestedTransducer, u32RequestedTransducerElement)) {
      r.pvfEnableDisable(TRUE);
    } else if (u8RequestedTransducer == ROTATING_UNIT && r.u32SonarSources != ALL_SOURCES) {
      // The rotating unit: withdraw the rows whose sources it cannot give.
      const bool bFK = (r.u32SonarSources & SOURCE_FK) != 0;
      const bool bOrb = (r.u32SonarSources & SOURCE_ORB) != 0;
      if (eOrb <= NETWORK_CLIENT_STATE_LOCAL && u32Side == ROTATING_UNIT && bFK) {
        r.pvfEnableDisable(FALSE);
      } else if (eOrb == NETWORK_CLIENT_STATE_DISCONNECTED && bOrb && (u32Side == ROTATING_UNIT || !bFK)) {
        r.pvfEnableDisable(FALSE);
      }
    }
  }
}

void S_TRANSDUCER_vOrbImagingEnable(const U8) {}

void S_TRANSDUCER_vCompositeOrbEnable(const U8, const U32) {}

void S_TRANSDUCER_vRemoteDepthSensorFound(BOOLEAN bOnOffLine) {
  if (bOnOffLine) {
    (void)U_MENU_bRegisterMainSliderMenu(&PHRASE_Remote_Depth_Alarm, &Alarms, REMOTE_DEPTH_ALARM, KEY_CRDA,
                                         s_RemoteDepthAlarm, &PHRASE_SONAR_OFF, nullptr, nullptr, M_BASIC);
    (void)H_DATABASE_bUpdateEverythingU32(KEY_BDER, KEY_IDER, P_NORMAL, D_FCID, PHRASE_Remote_Depth,
                                          DB_NEVER_TIMES_OUT);
  } else {
    (void)U_MENU_bUnregisterMainMenuItem(&PHRASE_Remote_Depth_Alarm, &Alarms);
    H_DATABASE_vDeleteEntry(KEY_BDER);
  }
  (void)L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
}

void vMenuJigging(U32 u32Transducer2D, U32 u32TransducerFK) {
  const bool bOffered = u32TransducerFK != 0 && (u32Transducer2D == 2 || u32Transducer2D == 9 || u32Transducer2D == 10);
  if (bOffered) {
    if (bRegistered2D) return;
    for (const VIEW_AND_SPLIT& v : s_aJiggingViews) {
      (void)U_MENU_bRegisterHotSelectorMenu(&PHRASE_Jigging_Mode, v.eView, v.eSplit, &xpress_bottom_lock_icon, JIGGING,
                                            KEY_YJIG, 2, s_apOffOn, s_au32OffOn, M_BASIC);
    }
    bRegistered2D = TRUE;
    return;
  }
  if (!bRegistered2D) return;
  // Jigging stays on while a network client still uses this unit's side picture.
  U32 u32Local = 0;
  (void)H_DATABASE_bFetchU32(KEY_ELPM, &u32Local);
  if ((u32Local & SOURCE_FK) == 0 && !T_N_PING_bCheckActiveClientList(SONAR_SOURCE_FK)) {
    (void)H_DATABASE_bUpdateValueBoolean(KEY_YJIG, FALSE, P_NORMAL);
  }
  for (const VIEW_AND_SPLIT& v : s_aJiggingViews) {
    (void)U_MENU_bUnregisterHotMenuItem(&PHRASE_Jigging_Mode, v.eView, v.eSplit);
  }
  bRegistered2D = FALSE;
}

void vMenuSideScanFrequency(U32 u32TransducerAdv) {
  const MENU_NAME* pNames = nullptr;
  const U32* pValues = nullptr;
  switch (u32TransducerAdv) {
    case 10:
    case 15:
    case 17:
    case 18:
      pNames = s_apFrequency455800;
      pValues = s_au32Frequency455800;
      break;
    case 5:
      pNames = s_apFrequency455262;
      pValues = s_au32Frequency455262;
      break;
    default:
      (void)U_MENU_bUnregisterMainMenuItem(&PHRASE_Imaging_Frequency, &PHRASE_SONAR_TAB);
      return;
  }
  (void)U_MENU_bRegisterMainSelectorMenu(&PHRASE_Imaging_Frequency, &PHRASE_SONAR_TAB, SIDE_VIEW_FREQUENCY_SELECT,
                                         KEY_YSSF, 2, pNames, pValues, M_BASIC);
}

static_assert(std::size(TransducerDataBaseDownLooking) + std::size(TransducerDataBaseImaging) +
                  std::size(SonarCompositeEventBase) ==
              TRANSDUCER_TABLE_ROWS);

TRANSDUCER_ROWS S_TRANSDUCER_sRowsOfWalk(U8 u8TwoD, U8 u8ImagingA, U8 u8ImagingB, U8 u8Composite, U32 u32Sources) {
  TRANSDUCER_ROWS rows;
  size_t i = 0;
  for (const TRANSDUCER_EVENT& r : TransducerDataBaseDownLooking) rows[i++] = bRowOf(r, u8TwoD);
  for (const TRANSDUCER_EVENT& r : TransducerDataBaseImaging)
    rows[i++] = bRowOf(r, u8ImagingA) || bRowOf(r, u8ImagingB);
  for (const SONAR_SOURCE_EVENT& r : SonarCompositeEventBase) rows[i++] = bCompositeRowOf(r, u8Composite, u32Sources);
  return rows;
}

void S_TRANSDUCER_vEnableTestReset() {
  bRegistered2D = FALSE;
  u8TransducersInList = 0;
  S_TRANSDUCER_vMenusTestReset();
  S_TRANSDUCER_vTestReset();
}
