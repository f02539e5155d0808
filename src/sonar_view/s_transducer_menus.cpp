// The menu members of the per-transducer tables that put items in the main
// menu's tabs ("Sonar", "Alarms", "Setup"), the setting members, and the
// side-looking and down-looking colour and frequency groups. Each member with
// TRUE registers its items and with FALSE removes them from the same places;
// a member gated by a beam of the model, or by the super-user mode, does
// nothing at all while its gate is shut. Every list, limit table and phrase
// handed to the menu task is static: the menu task keeps pointing at them.
#include "sonar_view/s_transducer_menus.h"

#include <array>

#include "g_icons.h"
#include "generated/g_language.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/phrases/g_phrases_s_transducer_menus.h"
#include "generated/phrases/g_phrases_s_transducer_menus_phrases.h"
#include "runtime/h_database.h"
#include "sonar_view/s_transducer.h"
#include "ui/t_menu.h"
#include "ui/u_convert.h"

const MENU_NAME s_apOffOn[2] = {&PHRASE_SONAR_OFF, &PHRASE_SONAR_ON};
const U32 s_au32OffOn[2] = {0, 1};

namespace {

using namespace SONAR_MENU;

using namespace S_TRANSDUCER_MENUS_PHRASES;

// A list of choices: the phrase and the stored value of each.
template <size_t N>
struct CHOICES {
  std::array<MENU_NAME, N> apNames;
  std::array<U32, N> au32Values;
};

const CHOICES<6> s_NoiseFilter{
    {&PHRASE_SONAR_OFF, &PHRASE_Low, &PHRASE_Medium, &PHRASE_High_1, &PHRASE_High_2, &PHRASE_High_3},
    {0, 25, 50, 75, 100, 125}};
const CHOICES<7> s_2DColors{{&PHRASE_Gray, &PHRASE_Green, &PHRASE_Inverse, &PHRASE_Original_Palette, &PHRASE_Palette_1,
                             &PHRASE_Palette_2, &PHRASE_Palette_3},
                            {5, 7, 6, 4, 1, 2, 3}};
const CHOICES<8> s_ImagingColors{{&PHRASE_Blue, &PHRASE_Amber_1, &PHRASE_Amber_2, &PHRASE_Brown, &PHRASE_Green,
                                  &PHRASE_Inverse, &PHRASE_Gray, &PHRASE_Green_Red},
                                 {5, 6, 7, 4, 3, 1, 2, 8}};
const CHOICES<3> s_ZoomWidth{{&PHRASE_Narrow, &PHRASE_Medium, &PHRASE_Wide}, {320, 240, 160}};
const CHOICES<3> s_NowscanWindow{{&PHRASE_Wide, &PHRASE_Narrow, &PHRASE_SONAR_OFF}, {100, 66, 0}};
const CHOICES<2> s_BottomView{{&PHRASE_Structure_ID, &PHRASE_WhiteLine}, {0, 1}};
const CHOICES<2> s_Dunmore{{&PHRASE_Max_Mode, &PHRASE_Clear_Mode}, {0, 1}};
const CHOICES<3> s_WaterType{{&PHRASE_Fresh, &PHRASE_Salt_Shallow, &PHRASE_Salt_Deep}, {0, 2, 1}};
const CHOICES<2> s_DepthLines{{&PHRASE_SONAR_OFF, &PHRASE_SONAR_ON}, {0, 3}};
const CHOICES<4> s_TransmitPower{{&PHRASE_SONAR_AUTO, &PHRASE_Low, &PHRASE_Medium, &PHRASE_High}, {0, 1, 2, 3}};
const CHOICES<4> s_Bandwidth{{&PHRASE_SONAR_AUTO, &PHRASE_Narrow, &PHRASE_Medium, &PHRASE_Wide}, {0, 1, 3, 2}};
const CHOICES<3> s_Beam83{{&PHRASE_200_83kHz, &PHRASE_200kHz, &PHRASE_83kHz}, {4, 1, 0}};
const CHOICES<3> s_Beam50{{&PHRASE_200_50kHz, &PHRASE_200kHz, &PHRASE_50kHz}, {4, 1, 0}};
const CHOICES<2> s_Beam200Or83{{&PHRASE_200kHz, &PHRASE_83kHz}, {1, 0}};
const CHOICES<2> s_Beam200Or50{{&PHRASE_200kHz, &PHRASE_50kHz}, {1, 0}};
const CHOICES<2> s_Beam200Or455{{&PHRASE_200kHz, &PHRASE_455kHz}, {1, 2}};
const ICON* const s_apFishAlarmIcons[4] = {&FishAlarmOff_icon, &Lrgfish_icon, &Medfish_icon, &Smfish_icon};
const U32 s_au32FishAlarm[4] = {0, 1, 2, 3};

// Limit tables, each closed by its U_NONE row.
constexpr MENU_LIMITS s_RelativeSensitivity[] = {{U_NONE, -10, 10, 1}};
constexpr MENU_LIMITS s_OneToTen[] = {{U_NONE, 1, 10, 1}};
constexpr MENU_LIMITS s_LFFrequency[] = {{U_NONE, 10, 200, 1}};
constexpr MENU_LIMITS s_200kHzFrequency[] = {{U_NONE, 50, 400, 1}};
constexpr MENU_LIMITS s_SideFrequency[] = {{U_NONE, 10, 800, 1}};
constexpr MENU_LIMITS s_TvgAdjust[] = {{U_NONE, 0, 255, 1}};
constexpr MENU_LIMITS s_TransmitCycles[] = {{U_NONE, 0, 80, 1}};
constexpr MENU_LIMITS s_WhiteLineLevel[] = {{U_NONE, 1, 256, 1}};
constexpr MENU_LIMITS s_Cutoff[] = {{U_NONE, 1, 255, 1}};
constexpr MENU_LIMITS s_DepthOffset[] = {
    {U_FEET, -10, 10, 0.1f}, {U_METRES, -3, 3, 0.1f}, {U_FATHOMS, -4, 4, 0.1f}, {U_NONE, 1, 10, 1}};
constexpr MENU_LIMITS s_DepthAlarm[] = {
    {U_FEET, 0, 100, 1}, {U_METRES, 0, 30, 0.5f}, {U_FATHOMS, 0, 50, 0.1f}, {U_NONE, 1, 10, 1}};

MENU_NAME pAlarms() { return &Alarms; }
MENU_NAME pSetup() { return &PHRASE_MENU_SETUP; }

template <size_t N>
void vSelector(BOOLEAN bEnable, MENU_NAME pName, MENU_NAME pTab, MENU_PRIORITY ePriority, FOURCHARID fcid,
               const CHOICES<N>& c, MENU_USER_LEVEL eLevel) {
  if (bEnable) {
    (void)U_MENU_bRegisterMainSelectorMenu(pName, pTab, ePriority, fcid, N, c.apNames.data(), c.au32Values.data(),
                                           eLevel);
  } else {
    (void)U_MENU_bUnregisterMainMenuItem(pName, pTab);
  }
}

void vOnOff(BOOLEAN bEnable, MENU_NAME pName, MENU_PRIORITY ePriority, FOURCHARID fcid, MENU_USER_LEVEL eLevel) {
  if (bEnable) {
    (void)U_MENU_bRegisterMainSelectorMenu(pName, &PHRASE_SONAR_TAB, ePriority, fcid, 2, s_apOffOn, s_au32OffOn,
                                           eLevel);
  } else {
    (void)U_MENU_bUnregisterMainMenuItem(pName, &PHRASE_SONAR_TAB);
  }
}

void vSlider(BOOLEAN bEnable, MENU_NAME pName, MENU_NAME pTab, MENU_PRIORITY ePriority, FOURCHARID fcid,
             const MENU_LIMITS* pLimits, MENU_USER_LEVEL eLevel, MENU_NAME pLeft = nullptr) {
  if (bEnable) {
    (void)U_MENU_bRegisterMainSliderMenu(pName, pTab, ePriority, fcid, pLimits, pLeft, nullptr, nullptr, eLevel);
  } else {
    (void)U_MENU_bUnregisterMainMenuItem(pName, pTab);
  }
}

void vBar(BOOLEAN bEnable, MENU_NAME pName, MENU_NAME pTab, MENU_PRIORITY ePriority, FOURCHARID fcid,
          const MENU_LIMITS* pLimits, MENU_USER_LEVEL eLevel) {
  if (bEnable) {
    (void)U_MENU_bRegisterMainProgBarMenu(pName, pTab, ePriority, fcid, pLimits, nullptr, nullptr, nullptr, eLevel);
  } else {
    (void)U_MENU_bUnregisterMainMenuItem(pName, pTab);
  }
}

void vRemove(MENU_NAME pName, MENU_NAME pTab) { (void)U_MENU_bUnregisterMainMenuItem(pName, pTab); }

bool s_bSuperUserMenusEnabled = false;

// The imaging colour selectors: "FK Colors" on the side views, and per
// Plumbscope view "PK Colors" in its express menu and in the tab (the
// repeated tab item replaces itself).
void vImagingColors(BOOLEAN bEnable) {
  for (const VIEW_AND_SPLIT& v : AllSideViews) {
    if (bEnable) {
      (void)U_MENU_bRegisterHotSelectorMenu(&PHRASE_FK_Colors, v.eView, v.eSplit, &xpress_palette_icon,
                                            SIDE_VIEW_SONAR_COLORS, KEY_SSSC, 8, s_ImagingColors.apNames.data(),
                                            s_ImagingColors.au32Values.data(), M_BASIC);
    } else {
      (void)U_MENU_bUnregisterHotMenuItem(&PHRASE_FK_Colors, v.eView, v.eSplit);
    }
  }
  for (const VIEW_AND_SPLIT& v : AllPlumbscopeViews) {
    if (bEnable) {
      (void)U_MENU_bRegisterHotSelectorMenu(&PHRASE_PK_Colors, v.eView, v.eSplit, &xpress_palette_icon,
                                            SIDE_VIEW_SONAR_COLORS, KEY_SDSC, 8, s_ImagingColors.apNames.data(),
                                            s_ImagingColors.au32Values.data(), M_BASIC);
    } else {
      (void)U_MENU_bUnregisterHotMenuItem(&PHRASE_PK_Colors, v.eView, v.eSplit);
    }
    vSelector(bEnable, &PHRASE_PK_Colors, &PHRASE_SONAR_TAB, SIDE_VIEW_SONAR_COLORS, KEY_SDSC, s_ImagingColors,
              M_BASIC);
  }
}

}  // namespace

bool S_TRANSDUCER_bModelHas(U32 u32Beams) { return (S_TRANSDUCER_u32GetBeamsSupportedByModel() & u32Beams) != 0; }

bool S_TRANSDUCER_bSuperUser() {
  BOOLEAN b = FALSE, bValid = FALSE;
  return H_DATABASE_bFetchBoolean(KEY_SMSU, &b, &bValid) && bValid && b;
}

void vMenuFKReadouts(const BOOLEAN bEnable) { vOnOff(bEnable, &PHRASE_FK_Readouts, FK_READOUTS, KEY_FKRO, M_BASIC); }

void vMenu455kHzSensitivity(const BOOLEAN bEnable) {
  if (!S_TRANSDUCER_bModelHas(0x308)) return;
  vSlider(bEnable, &PHRASE_455kHz_Sensitivity, &PHRASE_SONAR_TAB, KHZ455_QB_SENSITIVITY, KEY_SSS4,
          s_RelativeSensitivity, M_ADVANCED);
}

void vMenu83kHzSensitivity(const BOOLEAN bEnable) {
  if (!S_TRANSDUCER_bModelHas(BEAM_BIT_83KHZ)) return;
  vSlider(bEnable, &PHRASE_83kHz_Sensitivity, &PHRASE_SONAR_TAB, KHZ83_SENSITIVITY, KEY_SSS8, s_RelativeSensitivity,
          M_ADVANCED);
}

void vMenu50kHzSensitivity(const BOOLEAN bEnable) {
  if (!S_TRANSDUCER_bModelHas(BEAM_BIT_50KHZ)) return;
  vSlider(bEnable, &PHRASE_50kHz_Sensitivity, &PHRASE_SONAR_TAB, KHZ50_SENSITIVITY, KEY_SSS5, s_RelativeSensitivity,
          M_ADVANCED);
}

void vMenuBeam83kHzSelect(const BOOLEAN bEnable) {
  if (!S_TRANSDUCER_bModelHas(BEAM_BIT_83KHZ)) return;
  vSelector(bEnable, &PHRASE_Beam_Select, &PHRASE_SONAR_TAB, BEAM_SELECT, KEY_YSSV, s_Beam83, M_BASIC);
}

void vMenuBeam50kHzSelect(const BOOLEAN bEnable) {
  if (!S_TRANSDUCER_bModelHas(BEAM_BIT_50KHZ)) return;
  vSelector(bEnable, &PHRASE_Beam_Select, &PHRASE_SONAR_TAB, BEAM_SELECT, KEY_YSSV, s_Beam50, M_BASIC);
}

void vMenuBeam200kHzSelect(const BOOLEAN bEnable) {
  U32 u32Transducer = 0;
  (void)H_DATABASE_bFetchU32(KEY_YST1, &u32Transducer);
  const CHOICES<2>* pChoices = nullptr;
  U32 u32Needed = BEAM_BIT_455KHZ_DOWN;
  if (u32Transducer == 17) {
    pChoices = &s_Beam200Or83;
    u32Needed = BEAM_BIT_83KHZ;
  } else if (u32Transducer == 18) {
    pChoices = &s_Beam200Or50;
    u32Needed = BEAM_BIT_50KHZ;
  } else {
    pChoices = &s_Beam200Or455;
  }
  if (!S_TRANSDUCER_bModelHas(u32Needed)) return;
  vSelector(bEnable, &PHRASE_Beam_Select, &PHRASE_SONAR_TAB, BEAM_SELECT, KEY_YSSV, *pChoices, M_BASIC);
}

void vMenuNoiseFilter(const BOOLEAN bEnable) {
  vSelector(bEnable, &PHRASE_Noise_Filter, &PHRASE_SONAR_TAB, NOISE_FILTER, KEY_YSNF, s_NoiseFilter, M_ADVANCED);
}

void vMenuNoiseFilterQV2(const BOOLEAN bEnable) {
  vSelector(bEnable, &PHRASE_Noise_Filter, &PHRASE_SONAR_TAB, NOISE_FILTER, KEY_YSNU, s_NoiseFilter, M_ADVANCED);
}

void vMenuColorIntensityBar(const BOOLEAN bEnable) {
  vOnOff(bEnable, &PHRASE_Color_Bar, COLOR_INTENSITY_BAR, KEY_SSCI, M_BASIC);
}

void vMenu2DSonarColors(const BOOLEAN bEnable) {
  vSelector(bEnable, &PHRASE_Sonar_Colors, &PHRASE_SONAR_TAB, SONAR_COLORS, KEY_SSPL, s_2DColors, M_BASIC);
}

void vMenuZoomWidthWindow(const BOOLEAN bEnable) {
  vSelector(bEnable, &PHRASE_Zoom_Width, &PHRASE_SONAR_TAB, ZOOM_WIDTH_WINDOW, KEY_SSZW, s_ZoomWidth, M_BASIC);
}

void vMenuLFFrequency(const BOOLEAN bEnable) {
  if (!S_TRANSDUCER_bSuperUser()) return;
  vSlider(bEnable, &PHRASE_LF_Adj, &PHRASE_SONAR_TAB, LF_FREQUENCY, KEY_CSFL, s_LFFrequency, M_BASIC);
}

void vMenu200kHzFrequency(const BOOLEAN bEnable) {
  if (!S_TRANSDUCER_bSuperUser()) return;
  vSlider(bEnable, &PHRASE_200kHz_Adj, &PHRASE_SONAR_TAB, KHZ200_FREQUENCY, KEY_CSF2, s_200kHzFrequency, M_BASIC);
}

void vMenuDepthOffset(const BOOLEAN bEnable) {
  vSlider(bEnable, &PHRASE_Depth_Offset, pSetup(), DEPTH_OFFSET, KEY_YDPO, s_DepthOffset, M_ADVANCED);
}

void vMenuNowscanWindow(const BOOLEAN bEnable) {
  vSelector(bEnable, &PHRASE_Nowscan_Window, &PHRASE_SONAR_TAB, NOWSCAN_WINDOW, KEY_SSRW, s_NowscanWindow, M_BASIC);
}

void vMenuSurfaceClutter(const BOOLEAN bEnable) {
  vBar(bEnable, &PHRASE_Surface_Clutter, &PHRASE_SONAR_TAB, SURFACE_CLUTTER, KEY_SSCL, s_OneToTen, M_BASIC);
  vSelector(bEnable, &PHRASE_Dunmore, &PHRASE_SONAR_TAB, SONAR_TVG_SELECT, KEY_YTVG, s_Dunmore, M_BASIC);
}

void vMenuBottomView(const BOOLEAN bEnable) {
  vSelector(bEnable, &PHRASE_Bottom_View, &PHRASE_SONAR_TAB, BOTTOM_VIEW, KEY_SSBV, s_BottomView, M_BASIC);
}

void vMenuFishId(const BOOLEAN bEnable) { vOnOff(bEnable, &PHRASE_Pisceon, FISH_ID, KEY_YSFI, M_BASIC); }

void vMenuFishSensitivity(const BOOLEAN bEnable) {
  vBar(bEnable, &PHRASE_Fish_ID_Sensitivity, &PHRASE_SONAR_TAB, FISH_ID_SENSITIVITY, KEY_YSFS, s_OneToTen, M_BASIC);
}

void vMenuDepthAlarm(const BOOLEAN bEnable) {
  vSlider(bEnable, &PHRASE_Depth_Alarm, pAlarms(), DEPTH_ALARM, KEY_YSDA, s_DepthAlarm, M_BASIC, &PHRASE_SONAR_OFF);
}

void vMenuFishAlarm(const BOOLEAN bEnable) {
  if (bEnable) {
    (void)U_MENU_bRegisterMainIconSelectorMenu(&PHRASE_Fish_ID_Alarm, pAlarms(), FISH_ID_ALARM, KEY_YSFA, 4,
                                               s_apFishAlarmIcons, s_au32FishAlarm, M_BASIC);
  } else {
    vRemove(&PHRASE_Fish_ID_Alarm, pAlarms());
  }
}

void vMenuTemperatureOverlay(const BOOLEAN bEnable) {
  vOnOff(bEnable, &PHRASE_Temperature_Graph, TEMPERATURE_OVERLAY, KEY_SSTO, M_BASIC);
}

void vMenuWaterType(const BOOLEAN bEnable) {
  vSelector(bEnable, &PHRASE_Water_Type, &PHRASE_SONAR_TAB, WATER_TYPE, KEY_YSWA, s_WaterType, M_ADVANCED);
}

void vMenuDepthLines(const BOOLEAN bEnable) {
  vSelector(bEnable, &PHRASE_Depth_Lines, &PHRASE_SONAR_TAB, DEPTH_LINES, KEY_SSDL, s_DepthLines, M_ADVANCED);
}

void vMenuSuperUserExtras(const BOOLEAN bEnable) {
  const MENU_NAME pTab = &PHRASE_SONAR_TAB;
  if (bEnable && S_TRANSDUCER_bSuperUser()) {
    vSelector(TRUE, &PHRASE_Transmit_Power, pTab, TRANSMIT_POWER, KEY_SSTP, s_TransmitPower, M_ADVANCED);
    vSlider(TRUE, &PHRASE_Transmit_Cycles, pTab, TRANSMIT_CYCLES, KEY_SSTC, s_TransmitCycles, M_ADVANCED,
            &PHRASE_SONAR_AUTO);
    vBar(TRUE, &PHRASE_WhiteLine_Level, pTab, WHITELINE_LEVEL, KEY_SSWF, s_WhiteLineLevel, M_ADVANCED);
    vBar(TRUE, &PHRASE_50kHz_Cutoff, pTab, KHZ50_CUTOFF, KEY_SSN5, s_Cutoff, M_ADVANCED);
    vBar(TRUE, &PHRASE_83kHz_Cutoff, pTab, KHZ83_CUTOFF, KEY_SSN8, s_Cutoff, M_ADVANCED);
    vBar(TRUE, &PHRASE_200kHz_Cutoff, pTab, KHZ200_CUTOFF, KEY_SSN2, s_Cutoff, M_ADVANCED);
    vBar(TRUE, &PHRASE_455kHz_Cutoff, pTab, KHZ455_CUTOFF, KEY_SSN4, s_Cutoff, M_ADVANCED);
    vSelector(TRUE, &PHRASE_Bandwidth_50_83, pTab, BANDWIDTH_50_83, KEY_SSW1, s_Bandwidth, M_ADVANCED);
    vSelector(TRUE, &PHRASE_Bandwidth_200, pTab, BANDWIDTH_200, KEY_SSW2, s_Bandwidth, M_ADVANCED);
    vSelector(TRUE, &PHRASE_Bandwidth_FK, pTab, BANDWIDTH_FK, KEY_SSW3, s_Bandwidth, M_ADVANCED);
    s_bSuperUserMenusEnabled = true;
    return;
  }
  if (!s_bSuperUserMenusEnabled) return;
  for (MENU_NAME p : {&PHRASE_Nowscan_Mode, &PHRASE_Transmit_Power, &PHRASE_Transmit_Cycles, &PHRASE_WhiteLine_Level,
                      &PHRASE_50kHz_Cutoff, &PHRASE_83kHz_Cutoff, &PHRASE_200kHz_Cutoff, &PHRASE_455kHz_Cutoff,
                      &PHRASE_Bandwidth_50_83, &PHRASE_Bandwidth_200, &PHRASE_Bandwidth_FK}) {
    vRemove(p, pTab);
  }
  s_bSuperUserMenusEnabled = false;
}

void vSetLFBeam83kHz(const BOOLEAN bEnable) {
  if (bEnable && S_TRANSDUCER_bModelHas(BEAM_BIT_83KHZ)) (void)H_DATABASE_bUpdateValueU32(KEY_CSFL, 83, P_NORMAL);
}

void vSetLFBeam50kHz(const BOOLEAN bEnable) {
  if (bEnable && S_TRANSDUCER_bModelHas(BEAM_BIT_50KHZ)) (void)H_DATABASE_bUpdateValueU32(KEY_CSFL, 50, P_NORMAL);
}

void vMenuSideScanSettingsAll(const BOOLEAN bEnable, U32 u32Transducer) {
  const bool bSuper = S_TRANSDUCER_bSuperUser();
  const MENU_NAME pSide = &PHRASE_SIDE_VIEW_TAB;
  if (bEnable) {
    // A side beam this model lacks makes the transducer count as the compact one.
    if ((u32Transducer == 10 && !S_TRANSDUCER_bModelHas(BEAM_BIT_800KHZ_SIDE_SCAN)) ||
        (u32Transducer == 5 && !S_TRANSDUCER_bModelHas(BEAM_BIT_262KHZ_SIDE_SCAN))) {
      u32Transducer = 9;
    }
    if (bSuper) {
      vBar(TRUE, &PHRASE_TVG_Adjust, pSide, TVG_ADJUST, KEY_SSST, s_TvgAdjust, M_BASIC);
      const bool bHigh = u32Transducer == 10 || u32Transducer == 15 || u32Transducer == 17 || u32Transducer == 18;
      if (bHigh) {
        vSlider(TRUE, &PHRASE_800kHz_Adj, pSide, KHZ800_FREQUENCY, KEY_SSF5, s_SideFrequency, M_BASIC);
      }
      if (bHigh || u32Transducer == 9 || u32Transducer == 5) {
        vSlider(TRUE, &PHRASE_462kHz_Adj, pSide, KHZ462_FREQUENCY, KEY_SSF4, s_SideFrequency, M_BASIC);
      }
      if (u32Transducer == 5) {
        vSlider(TRUE, &PHRASE_262kHz_Adj, pSide, KHZ262_FREQUENCY, KEY_SSF3, s_SideFrequency, M_BASIC);
      }
    }
    vImagingColors(TRUE);
    return;
  }
  vImagingColors(FALSE);
  if (!bSuper) return;
  if (u32Transducer == 10) vRemove(&PHRASE_800kHz_Adj, pSide);
  if (u32Transducer != 9) vRemove(&PHRASE_262kHz_Adj, pSide);
  vRemove(&PHRASE_462kHz_Adj, pSide);
  vRemove(&PHRASE_TVG_Adjust, pSide);
  (void)U_MENU_bUnregisterTab(pSide);
}

void vMenuSideScanSettingsNormal(const BOOLEAN bEnable) { vMenuSideScanSettingsAll(bEnable, 5); }
void vMenuSideScanSettingsCompact(const BOOLEAN bEnable) { vMenuSideScanSettingsAll(bEnable, 9); }
void vMenuSideScanSettingsHiDef(const BOOLEAN bEnable) { vMenuSideScanSettingsAll(bEnable, 10); }

void vMenuPKSettings(const BOOLEAN bEnable) {
  U32 u32Transducer = 0;
  (void)H_DATABASE_bFetchU32(KEY_YST2, &u32Transducer);
  vMenuSideScanSettingsAll(bEnable, u32Transducer == 17 || u32Transducer == 18 ? u32Transducer : 15);
}

void S_TRANSDUCER_vMenusTestReset() { s_bSuperUserMenusEnabled = false; }
