// Radar menus; see the header. The express menus live in two places, the
// radar view (65, full window) and the right pane of the chart/radar split
// view (66); every express entry is registered and removed in both. The
// "Radar" tree hangs under "Accessories" from the moment the radar is found
// until it is lost; the entries that depend on the antenna model (manual
// tune, main-bang suppression, "Park Antenna", the range lists) follow SRMC.
#include "radar/t_radar_menu.h"

#include <array>
#include <bit>
#include <span>

#include "g_icons.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/phrases/g_phrases_t_radar_phrases.h"
#include "platform/t_startup_phrases.h"
#include "radar/t_radar_view_int.h"
#include "radar/t_radar_view_task.h"
#include "radar/u_radar.h"
#include "runtime/h_key.h"
#include "runtime/system_state.h"
#include "ui/t_menu.h"
#include "ui/u_convert.h"

namespace {

using namespace T_RADAR_PHRASES;

struct PLACE {
  LAYER_ID eView;
  SPLIT_WINDOW_TYPE eSplit;
};
// s_aRadarViews: where the radar's express items live.
constexpr PLACE s_aRadarViews[2] = {{RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
                                    {RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW}};

constexpr MENU_LIMITS s_aLimits255[] = {{U_NONE, 0.0f, 255.0f, 1.0f}};
constexpr MENU_LIMITS s_aLimitsFtc[] = {{U_NONE, 0.0f, 8.0f, 1.0f}};
constexpr MENU_LIMITS s_aLimitsMinutes[] = {{U_NONE, 0.0f, 60.0f, 1.0f}};
constexpr MENU_LIMITS s_aLimitsPark[] = {{U_NONE, 0.0f, 360.0f, 1.0f}};

const MENU_NAME s_apOffOn[2] = {&PHRASE_Off, &PHRASE_On};
const U32 s_au32OffOn[2] = {0, 1};
const MENU_NAME s_apInterference[4] = {&PHRASE_Off, &PHRASE_Low, &PHRASE_Medium, &PHRASE_High};
const U32 s_au32Interference[4] = {0, 1, 2, 3};
const MENU_NAME s_apPalettes[3] = {&PHRASE_Palette_1, &PHRASE_Palette_2, &PHRASE_Palette_3};
const U32 s_au32Palettes[3] = {1, 2, 3};
const MENU_NAME s_apPairs[2] = {&PHRASE_Pair_1, &PHRASE_Pair_2};
const MENU_FUNCTION s_apfEdit[2] = {T_RADAR_vHandleEditEblVrm1, T_RADAR_vHandleEditEblVrm2};
const MENU_FUNCTION s_apfDelete[2] = {T_RADAR_vHandleDeleteEblVrm1, T_RADAR_vHandleDeleteEblVrm2};
const BOOLEAN s_abNoConfirm[2] = {FALSE, FALSE};

// The sub-menus, each named by the phrase of the row that opens it.
const MENU_NAME s_apRadar[1] = {&PHRASE_Radar};
const MENU_NAME s_apInstallation[1] = {&PHRASE_MENU_INSTALLATION};
const MENU_NAME s_apTune[1] = {&PHRASE_MENU_TUNE};
const MENU_NAME s_apManualTune[1] = {&PHRASE_MENU_MANUAL_TUNE};
const MENU_NAME s_apTriggerDelay[1] = {&PHRASE_MENU_TRIGGER_DELAY};
const MENU_NAME s_apMainBang[1] = {&PHRASE_Main_Bang_Suppression_Menu};

// The range texts and values (float bits, as CRRG holds them) of the 17 ranges.
constexpr std::array<U32, RADAR_NUM_RANGES> au32RangeBits() {
  constexpr float af[RADAR_NUM_RANGES] = {0.125f, 0.25f, 0.5f, 0.75f, 1, 1.5f, 2, 3, 4, 6, 8, 12, 16, 24, 32, 36, 48};
  std::array<U32, RADAR_NUM_RANGES> a{};
  for (U32 i = 0; i < RADAR_NUM_RANGES; ++i) a[i] = std::bit_cast<U32>(af[i]);
  return a;
}
constexpr std::array<U32, RADAR_NUM_RANGES> s_au32Ranges = au32RangeBits();
const std::array<MENU_NAME, RADAR_NUM_RANGES> s_apRanges = [] {
  std::array<MENU_NAME, RADAR_NUM_RANGES> a{};
  for (U32 i = 0; i < RADAR_NUM_RANGES; ++i) a[i] = &PHRASE_Range_List[i];
  return a;
}();

MENU_NAME pAccessories() { return const_cast<MENU_NAME>(&T_STARTUP_PHRASES::PHRASE_Accessories); }

bool bModelHasManualTune(U32 u32Model) { return u32Model == 10 || u32Model == 14; }
bool bModelHasPark(U32 u32Model) { return u32Model == 10; }

// ---- express menus ----

void vRemoveTransmissionEntries(const PLACE& p) {
  (void)U_MENU_bUnregisterHotMenuItem(&PHRASE_Start_Transmission, p.eView, p.eSplit);
  (void)U_MENU_bUnregisterHotMenuItem(&PHRASE_Start_Timed_Transmission, p.eView, p.eSplit);
  (void)U_MENU_bUnregisterHotMenuItem(&PHRASE_Stop_Radar_Transmission, p.eView, p.eSplit);
}

void vRegisterTransmissionEntries(const PLACE& p, bool bTransmitting) {
  if (bTransmitting) {
    (void)U_MENU_bUnregisterHotMenuItem(&PHRASE_Start_Transmission, p.eView, p.eSplit);
    (void)U_MENU_bUnregisterHotMenuItem(&PHRASE_Start_Timed_Transmission, p.eView, p.eSplit);
    (void)U_MENU_bRegisterHotActionMenu(&PHRASE_Stop_Radar_Transmission, p.eView, p.eSplit, &xpress_stop_rec_icon,
                                        MENU_RADAR_XMSTOP_TRANS, T_RADAR_vToggleStopTransmission, FALSE, M_BASIC);
  } else {
    (void)U_MENU_bUnregisterHotMenuItem(&PHRASE_Stop_Radar_Transmission, p.eView, p.eSplit);
    (void)U_MENU_bRegisterHotActionMenu(&PHRASE_Start_Transmission, p.eView, p.eSplit, &xpress_play_icon,
                                        MENU_RADAR_XMSTART_TRANS, T_RADAR_vToggleStartTransmission, FALSE, M_BASIC);
    (void)U_MENU_bRegisterHotActionMenu(&PHRASE_Start_Timed_Transmission, p.eView, p.eSplit, &xpress_play_icon,
                                        MENU_RADAR_XMSTART_TIMED_TRANS, T_RADAR_vToggleTimedTransmission, FALSE,
                                        M_BASIC);
  }
}

void vRegisterRangeSelector(const PLACE& p) {
  const U32 n = static_cast<U32>(U_RADAR_aModelRanges(g_sRadarView.u32ModelCode).size());
  (void)U_MENU_bRegisterHotSelectorMenu(&PHRASE_Range, p.eView, p.eSplit, &xpress_lower_range_icon,
                                        MENU_RADAR_XMRANGE, KEY_CRRG, n, s_apRanges.data(), s_au32Ranges.data(),
                                        M_BASIC);
}

void vRegisterControls(const PLACE& p) {
  (void)U_MENU_bRegisterHotSliderMenu(&PHRASE_STC, p.eView, p.eSplit, &xpress_sensitivity_icon,
                                      MENU_RADAR_XMSEA_CLUTTER, KEY_CRSC, s_aLimits255, nullptr, nullptr, nullptr,
                                      M_BASIC);
  (void)U_MENU_bRegisterHotSliderMenu(&PHRASE_Gain, p.eView, p.eSplit, &xpress_enhance_icon, MENU_RADAR_XMGAIN,
                                      KEY_CRGN, s_aLimits255, nullptr, nullptr, nullptr, M_BASIC);
  (void)U_MENU_bRegisterHotSliderMenu(&PHRASE_FTC, p.eView, p.eSplit, &xpress_palette_icon, MENU_RADAR_XMFTC,
                                      KEY_SRFC, s_aLimitsFtc, nullptr, nullptr, nullptr, M_BASIC);
  vRegisterRangeSelector(p);
}

// The main-menu entry that stops transmission, present while transmitting.
void vMainStopEntry(bool bPresent) {
  if (bPresent) {
    (void)U_MENU_bRegisterMainActionMenu(&PHRASE_Stop_Radar_Transmission, pAccessories(), MENU_RADAR_STOP_TRANS,
                                         T_RADAR_vToggleStopTransmission, FALSE, M_BASIC);
  } else {
    (void)U_MENU_bUnregisterMainMenuItem(&PHRASE_Stop_Radar_Transmission, pAccessories());
  }
}

// ---- "Radar" tree ----

void vRemoveSubItem(MENU_NAME pMenu, MENU_NAME pItem) { (void)U_MENU_bUnregisterSubMenuItem(pMenu, pItem); }

void vRegisterPark() {
  vRemoveSubItem(&PHRASE_MENU_INSTALLATION, &PHRASE_Park_Antenna);
  if (!bModelHasPark(g_sRadarView.u32ModelCode)) return;
  (void)U_MENU_bRegisterSubMenuSliderMenu(&PHRASE_Park_Antenna, &PHRASE_MENU_INSTALLATION, nullptr,
                                          MENU_PRIORITY_N(6), KEY_SRPP, s_aLimitsPark, nullptr, nullptr, nullptr,
                                          M_BASIC);
}

void vRemoveTree() {
  vRemoveSubItem(&PHRASE_MENU_MANUAL_TUNE, &PHRASE_Fine);
  vRemoveSubItem(&PHRASE_MENU_MANUAL_TUNE, &PHRASE_Coarse);
  vRemoveSubItem(&PHRASE_MENU_TUNE, &PHRASE_Auto_Tune);
  vRemoveSubItem(&PHRASE_MENU_TUNE, &PHRASE_MENU_MANUAL_TUNE);
  for (MENU_NAME p : {&PHRASE_STC, &PHRASE_Gain, &PHRASE_FTC, &PHRASE_Trigger_Delay})
    vRemoveSubItem(&PHRASE_MENU_TRIGGER_DELAY, p);
  for (MENU_NAME p : {&PHRASE_STC, &PHRASE_Gain, &PHRASE_Main_Bang_Suppression})
    vRemoveSubItem(&PHRASE_Main_Bang_Suppression_Menu, p);
  for (MENU_NAME p : {&PHRASE_MENU_TUNE, &PHRASE_MENU_TRIGGER_DELAY, &PHRASE_Main_Bang_Suppression_Menu,
                      &PHRASE_Sector_Blanking, &PHRASE_Clear_Blank_Sector, &PHRASE_Adjust_Heading_Line,
                      &PHRASE_Park_Antenna})
    vRemoveSubItem(&PHRASE_MENU_INSTALLATION, p);
  for (MENU_NAME p : {&PHRASE_Transmission_Time, &PHRASE_Standby_Time, &PHRASE_MENU_INSTALLATION,
                      &PHRASE_Interference_Rejection, &PHRASE_Radar_Colors, &PHRASE_Ais_Overlay, &PHRASE_Range_Rings,
                      &PHRASE_Bearing_Scale})
    vRemoveSubItem(&PHRASE_Radar, p);
  (void)U_MENU_bUnregisterMainMenuItem(&PHRASE_Radar, pAccessories());
}

void vBuildTree() {
  MENU_NAME pRadar = &PHRASE_Radar;
  (void)U_MENU_bRegisterMainSubMenu(pRadar, pAccessories(), MENU_RADAR, s_apRadar, s_apRadar, nullptr, 1, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSliderMenu(&PHRASE_Transmission_Time, pRadar, nullptr, MENU_PRIORITY_N(0), KEY_SRTR,
                                          s_aLimitsMinutes, nullptr, nullptr, nullptr, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSliderMenu(&PHRASE_Standby_Time, pRadar, nullptr, MENU_PRIORITY_N(1), KEY_SRTP,
                                          s_aLimitsMinutes, nullptr, nullptr, nullptr, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSubMenu(&PHRASE_MENU_INSTALLATION, pRadar, nullptr, MENU_PRIORITY_N(2),
                                       s_apInstallation, s_apInstallation, nullptr, 1, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSelectorMenu(&PHRASE_Interference_Rejection, pRadar, nullptr, MENU_PRIORITY_N(3),
                                            KEY_SRIR, 4, s_apInterference, s_au32Interference, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSelectorMenu(&PHRASE_Radar_Colors, pRadar, nullptr, MENU_PRIORITY_N(4), KEY_SRRC, 3,
                                            s_apPalettes, s_au32Palettes, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSelectorMenu(&PHRASE_Range_Rings, pRadar, nullptr, MENU_PRIORITY_N(8), KEY_SRRR, 2,
                                            s_apOffOn, s_au32OffOn, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSelectorMenu(&PHRASE_Bearing_Scale, pRadar, nullptr, MENU_PRIORITY_N(9), KEY_SRBS, 2,
                                            s_apOffOn, s_au32OffOn, M_BASIC);

  MENU_NAME pInst = &PHRASE_MENU_INSTALLATION;
  (void)U_MENU_bRegisterSubMenuSubMenu(&PHRASE_MENU_TUNE, pInst, nullptr, MENU_PRIORITY_N(0), s_apTune, s_apTune,
                                       nullptr, 1, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSubMenu(&PHRASE_MENU_TRIGGER_DELAY, pInst, nullptr, MENU_PRIORITY_N(1),
                                       s_apTriggerDelay, s_apTriggerDelay, nullptr, 1, M_BASIC);
  MENU_NAME pTd = &PHRASE_MENU_TRIGGER_DELAY;
  (void)U_MENU_bRegisterSubMenuSliderMenu(&PHRASE_STC, pTd, nullptr, MENU_PRIORITY_N(0), KEY_CRSC, s_aLimits255,
                                          nullptr, nullptr, nullptr, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSliderMenu(&PHRASE_Gain, pTd, nullptr, MENU_PRIORITY_N(1), KEY_CRGN, s_aLimits255,
                                          nullptr, nullptr, nullptr, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSliderMenu(&PHRASE_FTC, pTd, nullptr, MENU_PRIORITY_N(2), KEY_SRFC, s_aLimitsFtc,
                                          nullptr, nullptr, nullptr, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSliderMenu(&PHRASE_Trigger_Delay, pTd, nullptr, MENU_PRIORITY_N(3), KEY_SRTD,
                                          s_aLimits255, nullptr, nullptr, nullptr, M_BASIC);
  (void)U_MENU_bRegisterSubMenuActionMenu(&PHRASE_Adjust_Heading_Line, pInst, nullptr, MENU_PRIORITY_N(5),
                                          T_RADAR_vHandleAdjustHeadingLine, FALSE, M_BASIC);
  g_sRadarView.bInstallationMenuSetup = TRUE;
  T_RADAR_vAddTuneMenu();
  T_RADAR_vAddMainBangSuppressionMenu();
  T_RADAR_vToggleSectorBlankingMenu();
  vRegisterPark();
  T_RADAR_vOfferAisOverlay();
}

}  // namespace

// ---- transmission ----

void T_RADAR_vSetTransmissionMenus(BOOLEAN bTransmitting) {
  for (const PLACE& p : s_aRadarViews) vRegisterTransmissionEntries(p, bTransmitting != FALSE);
  vMainStopEntry(bTransmitting != FALSE);
}

void T_RADAR_vToggleStartTransmission() {
  T_RADAR_vSetTransmissionMenus(TRUE);
  H_KEY_vSetAt(KEY_CRXM, TRUE, P_NORMAL);
}

void T_RADAR_vToggleStopTransmission() {
  T_RADAR_vSetTransmissionMenus(FALSE);
  H_KEY_vSetAt(KEY_CRXM, FALSE, P_NORMAL);
  H_KEY_vSetAt(KEY_CRXT, FALSE, P_NORMAL);
}

void T_RADAR_vToggleTimedTransmission() { H_KEY_vSetAt(KEY_CRXT, TRUE, P_NORMAL); }

// ---- tuning ----

BOOLEAN T_RADAR_bHandleTune() {
  if (g_sRadarView.u32SystemState == static_cast<U32>(STATE_NORMAL_RUN)) return TRUE;
  T_RADAR_vShowMessage(RADAR_NOT_ALLOWED_MSG);
  T_RADAR_vClickBad();
  return FALSE;
}

void T_RADAR_vHandleManualTune() {
  RADAR_VIEW_STATE& v = g_sRadarView;
  if (v.u32ManualTune == 0) {
    if (v.eRadarState == RADAR_STATE_ACTIVE) {
      T_RADAR_vShowMessage(RADAR_MANUAL_TUNE_MSG);
      U_MENU_vHideMenus();
    }
    T_RADAR_vClickGood();
    v.u32ManualTune = 1;
    H_KEY_vSetAt(KEY_CRMT, TRUE, P_NORMAL);
  } else {
    v.u32ManualTune = 0;
    H_KEY_vSetAt(KEY_CRMT, FALSE, P_NORMAL);
  }
}

void T_RADAR_vHandleAutoTune() {
  RADAR_VIEW_STATE& v = g_sRadarView;
  if (v.u32AutoTune != 0) {
    v.u32AutoTune = 0;
    H_KEY_vSetAt(KEY_CRAT, 0u, P_NORMAL);
    return;
  }
  if (v.eRadarState == RADAR_STATE_ACTIVE && v.psRadarMsgShowing.load() == nullptr)
    T_RADAR_vShowMessage(RADAR_AUTO_TUNE_MSG);
  v.u32AutoTune = 1;
  H_KEY_vSetAt(KEY_CRAT, 1u, P_NORMAL);
  U_MENU_vHideMenus();
  T_RADAR_vClickGood();
}

// ---- trees ----

void T_RADAR_vSetupExpressMenus() {
  BOOLEAN bTransmitting = H_KEY_tStored(KEY_CRXM, FALSE);
  // Timed transmission shows the transmitting form.
  if (H_KEY_tStored(KEY_CRXT, FALSE) && !bTransmitting) {
    H_KEY_vSetAt(KEY_CRXM, TRUE, P_NORMAL);
    bTransmitting = TRUE;
  }
  for (const PLACE& p : s_aRadarViews) {
    vRemoveTransmissionEntries(p);
    for (MENU_NAME pName : {&PHRASE_STC, &PHRASE_Gain, &PHRASE_FTC, &PHRASE_Range})
      (void)U_MENU_bUnregisterHotMenuItem(pName, p.eView, p.eSplit);
    vRegisterTransmissionEntries(p, bTransmitting != FALSE);
    vRegisterControls(p);
  }
  if (bTransmitting) vMainStopEntry(true);
  T_RADAR_vSetupEblVrmMenus();
}

void T_RADAR_vSetupEblVrmMenus() {
  const bool b1 = T_RADAR_bEblVrmSet(g_sRadarView.afEbl[0]) != FALSE;
  const bool b2 = T_RADAR_bEblVrmSet(g_sRadarView.afEbl[1]) != FALSE;
  for (const PLACE& p : s_aRadarViews) {
    for (MENU_NAME pName : {&PHRASE_Create_EBL_VRM1, &PHRASE_Create_EBL_VRM2, &PHRASE_Edit_EBL_VRM,
                            &PHRASE_Delete_EBL_VRM})
      (void)U_MENU_bUnregisterHotMenuItem(pName, p.eView, p.eSplit);
    if (!b1) {
      (void)U_MENU_bRegisterHotActionMenu(&PHRASE_Create_EBL_VRM1, p.eView, p.eSplit, nullptr,
                                          MENU_RADAR_CREATEEBLVRM1, T_RADAR_vHandleEblVrm1, FALSE, M_BASIC);
    } else if (!b2) {
      (void)U_MENU_bRegisterHotActionMenu(&PHRASE_Create_EBL_VRM2, p.eView, p.eSplit, nullptr,
                                          MENU_RADAR_CREATEEBLVRM2, T_RADAR_vHandleEblVrm2, FALSE, M_BASIC);
    }
    if (b1 && b2) {
      (void)U_MENU_bRegisterHotActionListMenu(&PHRASE_Edit_EBL_VRM, nullptr, MENU_RADAR_EDITEBLVRM, s_apPairs,
                                              s_apfEdit, 2, p.eView, p.eSplit, 0, s_abNoConfirm, M_BASIC);
      (void)U_MENU_bRegisterHotActionListMenu(&PHRASE_Delete_EBL_VRM, nullptr, MENU_RADAR_DELETEEBLVRM, s_apPairs,
                                              s_apfDelete, 2, p.eView, p.eSplit, 0, s_abNoConfirm, M_BASIC);
    } else if (b1 || b2) {
      (void)U_MENU_bRegisterHotActionMenu(&PHRASE_Edit_EBL_VRM, p.eView, p.eSplit, nullptr, MENU_RADAR_EDITEBLVRM,
                                          T_RADAR_vHandleEditEblVrm, FALSE, M_BASIC);
      (void)U_MENU_bRegisterHotActionMenu(&PHRASE_Delete_EBL_VRM, p.eView, p.eSplit, nullptr,
                                          MENU_RADAR_DELETEEBLVRM, T_RADAR_vHandleDeleteEblVrm, FALSE, M_BASIC);
    }
  }
}

void T_RADAR_vSetupAccessoryMenu(BOOLEAN bEnable) {
  if (bEnable) {
    vBuildTree();
    return;
  }
  vRemoveTree();
  g_sRadarView.bInstallationMenuSetup = FALSE;
  g_sRadarView.bIsAisMenuSetup = FALSE;
}

void T_RADAR_vAddTuneMenu() {
  vRemoveSubItem(&PHRASE_MENU_MANUAL_TUNE, &PHRASE_Fine);
  vRemoveSubItem(&PHRASE_MENU_MANUAL_TUNE, &PHRASE_Coarse);
  vRemoveSubItem(&PHRASE_MENU_TUNE, &PHRASE_Auto_Tune);
  vRemoveSubItem(&PHRASE_MENU_TUNE, &PHRASE_MENU_MANUAL_TUNE);
  (void)U_MENU_bRegisterSubMenuActionMenu(&PHRASE_Auto_Tune, &PHRASE_MENU_TUNE, nullptr, MENU_PRIORITY_N(0),
                                          T_RADAR_vHandleAutoTune, FALSE, M_BASIC);
  if (!bModelHasManualTune(g_sRadarView.u32ModelCode)) return;
  (void)U_MENU_bRegisterSubMenuSubMenu(&PHRASE_MENU_MANUAL_TUNE, &PHRASE_MENU_TUNE, nullptr, MENU_PRIORITY_N(1),
                                       s_apManualTune, s_apManualTune, nullptr, 1, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSliderMenu(&PHRASE_Fine, &PHRASE_MENU_MANUAL_TUNE, nullptr, MENU_PRIORITY_N(0),
                                          KEY_SRFT, s_aLimits255, nullptr, nullptr, nullptr, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSliderMenu(&PHRASE_Coarse, &PHRASE_MENU_MANUAL_TUNE, nullptr, MENU_PRIORITY_N(1),
                                          KEY_SRCT, s_aLimits255, nullptr, nullptr, nullptr, M_BASIC);
}

void T_RADAR_vAddMainBangSuppressionMenu() {
  MENU_NAME pMbs = &PHRASE_Main_Bang_Suppression_Menu;
  for (MENU_NAME p : {&PHRASE_STC, &PHRASE_Gain, &PHRASE_Main_Bang_Suppression}) vRemoveSubItem(pMbs, p);
  vRemoveSubItem(&PHRASE_MENU_INSTALLATION, pMbs);
  if (!bModelHasManualTune(g_sRadarView.u32ModelCode)) return;
  (void)U_MENU_bRegisterSubMenuSubMenu(pMbs, &PHRASE_MENU_INSTALLATION, nullptr, MENU_PRIORITY_N(2), s_apMainBang,
                                       s_apMainBang, nullptr, 1, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSliderMenu(&PHRASE_STC, pMbs, nullptr, MENU_PRIORITY_N(0), KEY_CRSC, s_aLimits255,
                                          nullptr, nullptr, nullptr, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSliderMenu(&PHRASE_Gain, pMbs, nullptr, MENU_PRIORITY_N(1), KEY_CRGN, s_aLimits255,
                                          nullptr, nullptr, nullptr, M_BASIC);
  (void)U_MENU_bRegisterSubMenuSliderMenu(&PHRASE_Main_Bang_Suppression, pMbs, nullptr, MENU_PRIORITY_N(2), KEY_SRMB,
                                          s_aLimits255, nullptr, nullptr, nullptr, M_BASIC);
}

void T_RADAR_vRebuildModelMenus() {
  if (g_sRadarView.bViewSetup) {
    for (const PLACE& p : s_aRadarViews) {
      (void)U_MENU_bUnregisterHotMenuItem(&PHRASE_Range, p.eView, p.eSplit);
      vRegisterRangeSelector(p);
    }
  }
  if (!g_sRadarView.bInstallationMenuSetup) return;
  T_RADAR_vAddTuneMenu();
  T_RADAR_vAddMainBangSuppressionMenu();
  vRegisterPark();
}

void T_RADAR_vToggleSectorBlankingMenu() {
  if (!g_sRadarView.bInstallationMenuSetup) return;
  vRemoveSubItem(&PHRASE_MENU_INSTALLATION, &PHRASE_Sector_Blanking);
  vRemoveSubItem(&PHRASE_MENU_INSTALLATION, &PHRASE_Clear_Blank_Sector);
  if (g_sRadarView.eSectorBlankingState == SECTOR_BLANKING_STATE_EXIST) {
    (void)U_MENU_bRegisterSubMenuActionMenu(&PHRASE_Clear_Blank_Sector, &PHRASE_MENU_INSTALLATION, nullptr,
                                            MENU_PRIORITY_N(4), T_RADAR_vHandleClearSectorBlanking, FALSE, M_BASIC);
  } else {
    (void)U_MENU_bRegisterSubMenuActionMenu(&PHRASE_Sector_Blanking, &PHRASE_MENU_INSTALLATION, nullptr,
                                            MENU_PRIORITY_N(3), T_RADAR_vHandleSectorBlanking, FALSE, M_BASIC);
  }
}

void T_RADAR_vOfferAisOverlay() {
  RADAR_VIEW_STATE& v = g_sRadarView;
  if (!v.bInstallationMenuSetup || v.bIsAisMenuSetup || !v.bAisConnected) return;
  S32 s32 = 0;
  if (!H_KEY_bRead(KEY_ILAT, &s32) || !H_KEY_bRead(KEY_ILON, &s32)) return;
  (void)U_MENU_bRegisterSubMenuSelectorMenu(&PHRASE_Ais_Overlay, &PHRASE_Radar, nullptr, MENU_PRIORITY_N(7), KEY_SRAO,
                                            2, s_apOffOn, s_au32OffOn, M_BASIC);
  v.bIsAisMenuSetup = TRUE;
}
