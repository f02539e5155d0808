// The per-transducer views and menu groups: each member takes one flag, TRUE
// to register its sonar view (layers) or its group of menu items, FALSE to
// remove them again. Only the transducer event tables (s_transducer_enable)
// call them, from the history task; they send registration messages to the
// view and menu tasks and write a few settings, so they take no lock. This
// header is for the event tables and their tests.
#pragma once

#include "runtime/l_types.h"
#include "ui/u_menu.h"
#include "ui/u_view.h"
#include "generated/phrases/g_phrases_s_transducer_menus.h"

// A view and one of its panes.
struct VIEW_AND_SPLIT {
  LAYER_ID eView;
  SPLIT_WINDOW_TYPE eSplit;
};

// Views that show the 2D picture, the side-looking picture and the
// down-looking (Plumbscope) picture; their express menus carry the sonar items.
inline constexpr VIEW_AND_SPLIT All2DViews[] = {
    {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_FLASHER_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_SIDEVIEW_AND_DOWN, SPLIT_FULL_WINDOW},
    {MEGA_DIGIT_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_DUAL_BEAM_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_3D_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
};
static_assert(sizeof All2DViews / sizeof All2DViews[0] == 10);
inline constexpr VIEW_AND_SPLIT AllSideViews[] = {
    {SONAR_SIDEVIEW, SPLIT_FULL_WINDOW},
    {SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_RIGHT_WINDOW},
};
inline constexpr VIEW_AND_SPLIT AllPlumbscopeViews[] = {
    {PLUMBSCOPE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
};

// Places of the sonar items in the menus' order. The first group is shared
// with the setting profiles, which know the items by these places.
namespace SONAR_MENU {
constexpr MENU_PRIORITY P(S32 n) { return static_cast<MENU_PRIORITY>(n); }
constexpr MENU_PRIORITY WATER_TYPE = P(303);
constexpr MENU_PRIORITY MAX_DEPTH_TO_PING = P(304);
constexpr MENU_PRIORITY SONAR_TVG_SELECT = P(456);
constexpr MENU_PRIORITY SONAR_BOTTOM_LOCK_ZOOM = P(458);
constexpr MENU_PRIORITY NOISE_FILTER = P(459);
constexpr MENU_PRIORITY FISH_ID = P(460);
constexpr MENU_PRIORITY FISH_ID_SENSITIVITY = P(461);
constexpr MENU_PRIORITY SONAR_SPEED = P(462);
constexpr MENU_PRIORITY SENSITIVITY = P(463);
constexpr MENU_PRIORITY QUAD_LAYOUT = P(464);
constexpr MENU_PRIORITY BOTTOM_VIEW = P(465);
constexpr MENU_PRIORITY ZOOM_WIDTH_WINDOW = P(466);
constexpr MENU_PRIORITY DEPTH_LINES = P(467);
constexpr MENU_PRIORITY SURFACE_CLUTTER = P(468);
constexpr MENU_PRIORITY SONAR_COLORS = P(469);
constexpr MENU_PRIORITY SIDEBEAM_VIEW = P(470);
constexpr MENU_PRIORITY SIDE_VIEW_SONAR_COLORS = P(473);
constexpr MENU_PRIORITY PLUMBSCOPE_SENSITIVITY = P(474);
constexpr MENU_PRIORITY KHZ83_SENSITIVITY = P(475);
constexpr MENU_PRIORITY KHZ455_QB_SENSITIVITY = P(476);
constexpr MENU_PRIORITY NOWSCAN_WINDOW = P(477);
constexpr MENU_PRIORITY SIDEBEAM_RANGE = P(478);
constexpr MENU_PRIORITY LOWER_DEPTH = P(479);
constexpr MENU_PRIORITY DEPTH_OFFSET = P(480);
constexpr MENU_PRIORITY UPPER_DEPTH = P(481);
// Places of the items only the sonar menus have.
constexpr MENU_PRIORITY TRANSDUCER_SELECT = P(482);
constexpr MENU_PRIORITY SIDE_VIEW_FREQUENCY_SELECT = P(483);
constexpr MENU_PRIORITY JIGGING = P(484);
constexpr MENU_PRIORITY REMOTE_DEPTH_ALARM = P(485);
constexpr MENU_PRIORITY FK_READOUTS = P(486);
constexpr MENU_PRIORITY KHZ50_SENSITIVITY = P(487);
constexpr MENU_PRIORITY BEAM_SELECT = P(488);
constexpr MENU_PRIORITY COLOR_INTENSITY_BAR = P(489);
constexpr MENU_PRIORITY LF_FREQUENCY = P(490);
constexpr MENU_PRIORITY KHZ200_FREQUENCY = P(491);
constexpr MENU_PRIORITY FISH_ID_ALARM = P(492);
constexpr MENU_PRIORITY DEPTH_ALARM = P(493);
constexpr MENU_PRIORITY TEMPERATURE_OVERLAY = P(494);
constexpr MENU_PRIORITY SIDE_VIEW_LINES = P(495);
constexpr MENU_PRIORITY PLUMBSCOPE_ENHANCE = P(496);
constexpr MENU_PRIORITY TVG_ADJUST = P(497);
constexpr MENU_PRIORITY KHZ800_FREQUENCY = P(498);
constexpr MENU_PRIORITY KHZ462_FREQUENCY = P(499);
constexpr MENU_PRIORITY KHZ262_FREQUENCY = P(500);
constexpr MENU_PRIORITY TRANSMIT_POWER = P(501);
constexpr MENU_PRIORITY TRANSMIT_CYCLES = P(502);
constexpr MENU_PRIORITY WHITELINE_LEVEL = P(503);
constexpr MENU_PRIORITY KHZ50_CUTOFF = P(504);
constexpr MENU_PRIORITY KHZ83_CUTOFF = P(505);
constexpr MENU_PRIORITY KHZ200_CUTOFF = P(506);
constexpr MENU_PRIORITY KHZ455_CUTOFF = P(507);
constexpr MENU_PRIORITY BANDWIDTH_50_83 = P(508);
constexpr MENU_PRIORITY BANDWIDTH_200 = P(509);
constexpr MENU_PRIORITY BANDWIDTH_FK = P(510);
}  // namespace SONAR_MENU

extern const MENU_NAME s_apOffOn[2];
extern const U32 s_au32OffOn[2];

// The model has one of the beams of the mask.
[[nodiscard]] bool S_TRANSDUCER_bModelHas(U32 u32Beams);
// Super-user mode: SMSU valid and TRUE.
[[nodiscard]] bool S_TRANSDUCER_bSuperUser();

// ---- view members (s_transducer_views.cpp) ----
void vView2D(const BOOLEAN bEnable);
void vView2DZoom(const BOOLEAN bEnable);
void vViewMegaDigits(const BOOLEAN bEnable);
void vViewOverlayCombo(const BOOLEAN bEnable);
void vChartPlusPKView(const BOOLEAN bEnable);
void vViewPlumbscope(const BOOLEAN bEnable);
void vViewVerticalScroll(const BOOLEAN bEnable);
void vViewQuadBeam(const BOOLEAN bEnable);
void vViewDualBeamScreen(const BOOLEAN bEnable);
void vViewSideScan2DCombo(const BOOLEAN bEnable);
void vViewPlumbscopePlus2D(const BOOLEAN bEnable);

// ---- tab menu members (s_transducer_menus.cpp) ----
void vMenuFKReadouts(const BOOLEAN bEnable);
void vMenu455kHzSensitivity(const BOOLEAN bEnable);
void vMenu83kHzSensitivity(const BOOLEAN bEnable);
void vMenu50kHzSensitivity(const BOOLEAN bEnable);
void vMenuBeam83kHzSelect(const BOOLEAN bEnable);
void vMenuBeam50kHzSelect(const BOOLEAN bEnable);
void vMenuBeam200kHzSelect(const BOOLEAN bEnable);
void vMenuNoiseFilter(const BOOLEAN bEnable);
void vMenuNoiseFilterQV2(const BOOLEAN bEnable);
void vMenuColorIntensityBar(const BOOLEAN bEnable);
void vMenu2DSonarColors(const BOOLEAN bEnable);
void vMenuZoomWidthWindow(const BOOLEAN bEnable);
void vMenuLFFrequency(const BOOLEAN bEnable);
void vMenu200kHzFrequency(const BOOLEAN bEnable);
void vMenuDepthOffset(const BOOLEAN bEnable);
void vMenuNowscanWindow(const BOOLEAN bEnable);
void vMenuSurfaceClutter(const BOOLEAN bEnable);
void vMenuBottomView(const BOOLEAN bEnable);
void vMenuFishId(const BOOLEAN bEnable);
void vMenuFishSensitivity(const BOOLEAN bEnable);
void vMenuDepthAlarm(const BOOLEAN bEnable);
void vMenuFishAlarm(const BOOLEAN bEnable);
void vMenuTemperatureOverlay(const BOOLEAN bEnable);
void vMenuWaterType(const BOOLEAN bEnable);
void vMenuDepthLines(const BOOLEAN bEnable);
void vMenuSuperUserExtras(const BOOLEAN bEnable);
// Setting members: CSFL = 83 or 50 when the model has that beam; FALSE does nothing.
void vSetLFBeam83kHz(const BOOLEAN bEnable);
void vSetLFBeam50kHz(const BOOLEAN bEnable);
// The side-view colour and frequency items of a side-looking transducer.
void vMenuSideScanSettingsAll(const BOOLEAN bEnable, U32 u32Transducer);
void vMenuSideScanSettingsNormal(const BOOLEAN bEnable);
void vMenuSideScanSettingsCompact(const BOOLEAN bEnable);
void vMenuSideScanSettingsHiDef(const BOOLEAN bEnable);
void vMenuPKSettings(const BOOLEAN bEnable);

// ---- express members (s_transducer_express.cpp) ----
void vMenuQuadLayout(const BOOLEAN bEnable);
void vMenuBottomLockZoom(const BOOLEAN bEnable);
void vMenuSideView(const BOOLEAN bEnable);
void vMenuSideScanRange(const BOOLEAN bEnable);
void vMenuSensitivity(const BOOLEAN bEnable);
void vMenuChartSpeed(const BOOLEAN bEnable);
void vMenuSideScanGrayscaleAdjustAllSideViews(const BOOLEAN bEnable);
void vMenuUpperRange240ft(const BOOLEAN bEnable);
void vMenuUpperRange1500ft(const BOOLEAN bEnable);
void vMenuUpperRange3280ft(const BOOLEAN bEnable);
void vMenuLowerRange240ft(const BOOLEAN bEnable);
void vMenuLowerRange1000ft(const BOOLEAN bEnable);
void vMenuLowerRange1500ft(const BOOLEAN bEnable);
void vMenuLowerRange3280ft(const BOOLEAN bEnable);

// Tests: the super-user items' flag back to its start.
void S_TRANSDUCER_vMenusTestReset();
