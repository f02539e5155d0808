// The express-menu members of the per-transducer tables: items on the express
// menus of the sonar views (one registration per view and pane of a list),
// and the range members, which also set the 2D transducer's deepest range and
// put "Max Depth" in the "Sonar" tab. Removal walks the same views.
#include <array>
#include <initializer_list>
#include <span>

#include "g_icons.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/phrases/g_phrases_s_transducer_express_phrases.h"
#include "runtime/h_database.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/s_transducer_menus.h"
#include "sonar_view/t_n_history_enhance.h"
#include "ui/u_convert.h"

namespace {

using namespace SONAR_MENU;

using namespace S_TRANSDUCER_EXPRESS_PHRASES;

const MENU_NAME s_apQuadLayout[3] = {&PHRASE_Default, &PHRASE_Classic, &PHRASE_Slanted};
const U32 s_au32QuadLayout[3] = {1, 0, 3};
const MENU_NAME s_apSideBeam[3] = {&PHRASE_Left, &PHRASE_Both, &PHRASE_Right};
const U32 s_au32SideBeam[3] = {1, 3, 2};

constexpr MENU_LIMITS s_Sensitivity[] = {{U_NONE, 1, 20, 1}};
constexpr MENU_LIMITS s_ChartSpeed[] = {{U_NONE, 1, 10, 1}};
constexpr MENU_LIMITS s_SideBeamRange[] = {
    {U_FEET, 6, 360, 1}, {U_METRES, 2, 120, 1}, {U_FATHOMS, 1, 60, 1}, {U_NONE, 0, 10, 1}};
constexpr MENU_STEP_LEVELS s_StepLevels[] = {
    {U_FEET, 50, 150}, {U_METRES, 15, 45}, {U_FATHOMS, 10, 25}, {U_NONE, 15, 45}};

// The limits of one range member: feet, metres, fathoms, then the unitless row.
using RANGE_LIMITS = std::array<MENU_LIMITS, 4>;
constexpr RANGE_LIMITS rl(float fFeetLo, float fFeetHi, float fMetresHi, float fFathomsHi) {
  return {
      {{U_FEET, fFeetLo, fFeetHi, 1}, {U_METRES, 0, fMetresHi, 1}, {U_FATHOMS, 0, fFathomsHi, 1}, {U_NONE, 1, 10, 1}}};
}
constexpr RANGE_LIMITS s_Upper240 = rl(0, 230, 72, 38);
constexpr RANGE_LIMITS s_Upper1500 = rl(0, 1490, 497, 248);
constexpr RANGE_LIMITS s_Upper3280 = rl(0, 3270, 997, 543);
constexpr RANGE_LIMITS s_Lower240 = rl(1, 240, 75, 40);
constexpr RANGE_LIMITS s_Lower1000 = rl(1, 1000, 330, 170);
constexpr RANGE_LIMITS s_Lower1500 = rl(1, 1500, 500, 250);
constexpr RANGE_LIMITS s_Lower3280 = rl(1, 3280, 1000, 545);

// The deepest range once the lower-range items are gone.
constexpr float NO_RANGE_MENU_METRES = 100.0f;
constexpr U32 ROTATING_UNIT = 16;

// Each view and pane of the lists, in order.
template <typename F>
void vEachView(std::initializer_list<std::span<const VIEW_AND_SPLIT>> lists, F f) {
  for (std::span<const VIEW_AND_SPLIT> list : lists) {
    for (const VIEW_AND_SPLIT& v : list) f(v);
  }
}

void vRemoveHot(MENU_NAME pName, const VIEW_AND_SPLIT& v) {
  (void)U_MENU_bUnregisterHotMenuItem(pName, v.eView, v.eSplit);
}

void vHotSelector(BOOLEAN bEnable, MENU_NAME pName, const VIEW_AND_SPLIT& v, const ICON* pIcon, MENU_PRIORITY e,
                  FOURCHARID fcid, U32 n, const MENU_NAME* pList, const U32* pValues) {
  if (bEnable) {
    (void)U_MENU_bRegisterHotSelectorMenu(pName, v.eView, v.eSplit, pIcon, e, fcid, n, pList, pValues, M_BASIC);
  } else {
    vRemoveHot(pName, v);
  }
}

void vHotBar(BOOLEAN bEnable, MENU_NAME pName, const VIEW_AND_SPLIT& v, const ICON* pIcon, MENU_PRIORITY e,
             FOURCHARID fcid, const MENU_LIMITS* pLimits) {
  if (bEnable) {
    (void)U_MENU_bRegisterHotProgBarMenu(pName, v.eView, v.eSplit, pIcon, e, fcid, pLimits, nullptr, nullptr, nullptr,
                                         M_BASIC);
  } else {
    vRemoveHot(pName, v);
  }
}

void vUpperRange(BOOLEAN bEnable, const RANGE_LIMITS& limits) {
  vEachView({All2DViews, AllPlumbscopeViews}, [&](const VIEW_AND_SPLIT& v) {
    if (v.eView == SONAR_ZOOM_VIEW_PRIORITY) return;
    if (!bEnable) return vRemoveHot(&PHRASE_Upper_Range, v);
    (void)U_MENU_bRegisterHotVarStepSliderMenu(&PHRASE_Upper_Range, v.eView, v.eSplit, &xpress_upper_range_icon,
                                               UPPER_DEPTH, KEY_SSUD, limits.data(), s_StepLevels, nullptr, nullptr,
                                               nullptr, M_ADVANCED);
  });
}

void vLowerRange(BOOLEAN bEnable, const RANGE_LIMITS& limits, float fMaximumMetres) {
  S_TRANSDUCER_vSetMaximumDepthRangeMetres(bEnable ? fMaximumMetres : NO_RANGE_MENU_METRES);
  if (bEnable) {
    (void)U_MENU_bRegisterMainVarStepSliderMenu(&PHRASE_Max_Depth, &PHRASE_SONAR_TAB, MAX_DEPTH_TO_PING, KEY_YSMD,
                                                limits.data(), s_StepLevels, &PHRASE_SONAR_AUTO, nullptr, nullptr,
                                                M_ADVANCED);
  } else {
    (void)U_MENU_bUnregisterMainMenuItem(&PHRASE_Max_Depth, &PHRASE_SONAR_TAB);
  }
  vEachView({All2DViews, AllPlumbscopeViews}, [&](const VIEW_AND_SPLIT& v) {
    if (!bEnable) return vRemoveHot(&PHRASE_Lower_Range, v);
    (void)U_MENU_bRegisterHotVarStepSliderMenu(&PHRASE_Lower_Range, v.eView, v.eSplit, &xpress_lower_range_icon,
                                               LOWER_DEPTH, KEY_YSLD, limits.data(), s_StepLevels, &PHRASE_SONAR_AUTO,
                                               nullptr, nullptr, M_BASIC);
  });
}

}  // namespace

void vMenuQuadLayout(const BOOLEAN bEnable) {
  vHotSelector(bEnable, &PHRASE_Quad_Layout, {SONAR_SIDEVIEW_AND_DOWN, SPLIT_FULL_WINDOW}, &xpress_quad_layout_icon,
               QUAD_LAYOUT, KEY_SSQL, 3, s_apQuadLayout, s_au32QuadLayout);
}

void vMenuBottomLockZoom(const BOOLEAN bEnable) {
  vHotSelector(bEnable, &PHRASE_Bottom_Lock, {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW}, &xpress_bottom_lock_icon,
               SONAR_BOTTOM_LOCK_ZOOM, KEY_SSBL, 2, s_apOffOn, s_au32OffOn);
}

void vMenuSideView(const BOOLEAN bEnable) {
  for (const VIEW_AND_SPLIT& v : AllSideViews) {
    vHotSelector(bEnable, &PHRASE_FK_Side, v, &xpress_side_view_icon, SIDEBEAM_VIEW, KEY_SSWV, 3, s_apSideBeam,
                 s_au32SideBeam);
  }
  if (bEnable) {
    (void)U_MENU_bRegisterMainSelectorMenu(&PHRASE_FK_Range_Lines, &PHRASE_SONAR_TAB, SIDE_VIEW_LINES, KEY_SSVL, 2,
                                           s_apOffOn, s_au32OffOn, M_ADVANCED);
  } else {
    (void)U_MENU_bUnregisterMainMenuItem(&PHRASE_FK_Range_Lines, &PHRASE_SONAR_TAB);
  }
}

void vMenuSideScanRange(const BOOLEAN bEnable) {
  for (const VIEW_AND_SPLIT& v : AllSideViews) {
    if (!bEnable) {
      vRemoveHot(&PHRASE_FK_Range, v);
      continue;
    }
    // The rotating unit has no automatic side range.
    U32 u32Side = 0;
    (void)H_DATABASE_bFetchU32(KEY_YST3, &u32Side);
    (void)U_MENU_bRegisterHotVarStepSliderMenu(
        &PHRASE_FK_Range, v.eView, v.eSplit, &xpress_side_range_icon, SIDEBEAM_RANGE, KEY_YSSR, s_SideBeamRange,
        s_StepLevels, u32Side == ROTATING_UNIT ? nullptr : &PHRASE_SONAR_AUTO, nullptr, nullptr, M_BASIC);
  }
}

void vMenuSensitivity(const BOOLEAN bEnable) {
  for (const VIEW_AND_SPLIT& v : All2DViews) {
    vHotBar(bEnable, &PHRASE_Sensitivity, v, &xpress_sensitivity_icon, SENSITIVITY, KEY_SSS2, s_Sensitivity);
  }
}

void vMenuChartSpeed(const BOOLEAN bEnable) {
  vEachView({All2DViews, AllSideViews, AllPlumbscopeViews}, [&](const VIEW_AND_SPLIT& v) {
    // The flasher has no history to scroll; its item is only ever removed.
    if (bEnable && v.eView == SONAR_FLASHER_PRIORITY) return;
    vHotBar(bEnable, &PHRASE_Chart_Speed, v, &xpress_chart_speed_icon, SONAR_SPEED, KEY_SSSP, s_ChartSpeed);
  });
}

void vMenuSideScanGrayscaleAdjustAllSideViews(const BOOLEAN bEnable) {
  for (const VIEW_AND_SPLIT& v : AllPlumbscopeViews) {
    if (bEnable) {
      (void)U_MENU_bRegisterHotActionMenu(&PHRASE_PK_Enhance, v.eView, v.eSplit, &xpress_enhance_icon,
                                          PLUMBSCOPE_ENHANCE, T_N_HISTORY_vCreatePkEnhanceDialog, FALSE, M_BASIC);
    } else {
      vRemoveHot(&PHRASE_PK_Enhance, v);
    }
    vHotBar(bEnable, &PHRASE_Down_Sensitivity, v, &xpress_sensitivity_icon, PLUMBSCOPE_SENSITIVITY, KEY_SDSS,
            s_Sensitivity);
  }
}

void vMenuUpperRange240ft(const BOOLEAN bEnable) { vUpperRange(bEnable, s_Upper240); }
void vMenuUpperRange1500ft(const BOOLEAN bEnable) { vUpperRange(bEnable, s_Upper1500); }
void vMenuUpperRange3280ft(const BOOLEAN bEnable) { vUpperRange(bEnable, s_Upper3280); }
void vMenuLowerRange240ft(const BOOLEAN bEnable) { vLowerRange(bEnable, s_Lower240, 75.0f); }
void vMenuLowerRange1000ft(const BOOLEAN bEnable) { vLowerRange(bEnable, s_Lower1000, 330.0f); }
void vMenuLowerRange1500ft(const BOOLEAN bEnable) { vLowerRange(bEnable, s_Lower1500, 500.0f); }
void vMenuLowerRange3280ft(const BOOLEAN bEnable) { vLowerRange(bEnable, s_Lower3280, 1000.0f); }
