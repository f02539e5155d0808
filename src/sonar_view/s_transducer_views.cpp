// The view members of the per-transducer tables: each registers one sonar
// view with the view task, its view layer first and its readout (info) layer
// second, and removes them in the reverse order. A view layer is a selectable
// view (where-used 0) shown while its enable key is TRUE; its info layer is
// used by that view alone and always on.
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/phrases/g_phrases_s_transducer_views_phrases.h"
#include "runtime/h_database.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/s_transducer_menus.h"
#include "sonar_view/t_n_history_render.h"
#include "ui/t_info.h"

namespace {

using namespace S_TRANSDUCER_VIEWS_PHRASES;

// One alpha value per display palette, low byte first.
constexpr U32 INFO_ALPHA = 0x8C8C56;

// Low-frequency and 455 kHz down beams: the dual-beam view's left window.
constexpr U32 DUAL_BEAM_SECOND_BEAMS = 0xE;

struct VIEW_MEMBER {
  LAYER_ID eView;
  DRAW_FUNCTION* pfDraw;
  FOURCHARID fcidEnable;
  BOOLEAN bDefault;
  LAYER_ID eInfo;
  U32 u32InfoUser;
};

void vView(const VIEW_MEMBER& v, BOOLEAN bEnable) {
  if (bEnable) {
    (void)U_VIEW_bRegisterLayer(v.pfDraw, v.eView, USED_BY_NONE, 0, v.fcidEnable, v.bDefault, PHRASE_Playback,
                                PHRASE_Simulation, PHRASE_Simulation);
    (void)U_VIEW_bRegisterLayer(T_INFO_vDrawInfoLayer_Instrumentation_SonarView, v.eInfo, v.eView, v.u32InfoUser, 0,
                                TRUE, nullptr, nullptr, nullptr);
  } else {
    (void)U_VIEW_bUnRegisterLayer(v.eInfo);
    (void)U_VIEW_bUnRegisterLayer(v.eView);
  }
}

// A split view: its two panes, in the order given, then the info layer.
struct SPLIT_MEMBER {
  LAYER_ID eView;
  DRAW_FUNCTION* pfFirst;
  SPLIT_WINDOW_TYPE eFirst;
  DRAW_FUNCTION* pfSecond;
  SPLIT_WINDOW_TYPE eSecond;
  FOURCHARID fcidEnable;
  FOURCHARID fcidSplit;
  LAYER_ID eInfo;
};

void vSplitView(const SPLIT_MEMBER& v, BOOLEAN bEnable, SPLIT_WINDOW_TYPE eRemoveFirst) {
  if (bEnable) {
    (void)U_VIEW_bRegisterLayerSplit(v.pfFirst, v.eView, USED_BY_NONE, 0, v.fcidEnable, TRUE, PHRASE_Playback,
                                     PHRASE_Simulation, PHRASE_Simulation, v.eFirst, v.fcidSplit);
    (void)U_VIEW_bRegisterLayerSplit(v.pfSecond, v.eView, USED_BY_NONE, 0, v.fcidEnable, TRUE, PHRASE_Playback,
                                     PHRASE_Simulation, PHRASE_Simulation, v.eSecond, v.fcidSplit);
    (void)U_VIEW_bRegisterLayer(T_INFO_vDrawInfoLayer_Instrumentation_SonarView, v.eInfo, v.eView, INFO_ALPHA, 0, TRUE,
                                nullptr, nullptr, nullptr);
  } else {
    (void)U_VIEW_bUnRegisterLayer(v.eInfo);
    (void)U_VIEW_bUnRegisterLayerSplit(v.eView, eRemoveFirst);
    (void)U_VIEW_bUnRegisterLayerSplit(v.eView, eRemoveFirst == v.eFirst ? v.eSecond : v.eFirst);
  }
}

}  // namespace

void vView2D(const BOOLEAN bEnable) {
  vView({SONAR_VIEW_PRIORITY, T_N_HISTORY_vDrawFullScreenSonar, KEY_SVSO, TRUE, INFO_SONAR_VIEW_LAYER, INFO_ALPHA},
        bEnable);
}

void vView2DZoom(const BOOLEAN bEnable) {
  vView({SONAR_ZOOM_VIEW_PRIORITY, T_N_HISTORY_vDrawZoomSonar, KEY_SVSZ, TRUE, INFO_SONAR_ZOOM_VIEW_LAYER, INFO_ALPHA},
        bEnable);
}

void vViewPlumbscope(const BOOLEAN bEnable) {
  vView({PLUMBSCOPE_VIEW_PRIORITY, T_N_HISTORY_vDrawPlumbscope, KEY_SVDO, TRUE, INFO_PLUMBSCOPE_VIEW_LAYER, INFO_ALPHA},
        bEnable);
}

void vViewVerticalScroll(const BOOLEAN bEnable) {
  vView({SONAR_SIDEVIEW, T_N_HISTORY_vDrawVerticalScrollView, KEY_SVSV, TRUE, INFO_SONAR_SIDE_VIEW_LAYER, 0}, bEnable);
}

void vViewQuadBeam(const BOOLEAN bEnable) {
  vView(
      {SONAR_SIDEVIEW_AND_DOWN, T_N_HISTORY_vDrawDownAndSidebeamView, KEY_SVSB, TRUE, INFO_SIDEVIEW_AND_DOWN_LAYER, 0},
      bEnable);
}

void vViewDualBeamScreen(const BOOLEAN bEnable) {
  const VIEW_MEMBER v{
      SONAR_DUAL_BEAM_VIEW_PRIORITY, T_N_HISTORY_vDrawDualBeamView, KEY_SVSS, FALSE, INFO_DUAL_BEAM_VIEW_LAYER, 0};
  if (bEnable) {
    // Only a transducer with a second down beam this model can show.
    U32 u32Transducer = 0;
    (void)H_DATABASE_bFetchU32(KEY_YST1, &u32Transducer);
    const U8 u8 = u32Transducer < NUMBER_OF_TRANSDUCERS ? static_cast<U8>(u32Transducer) : 0;
    if (!S_TRANSDUCER_bModelHas(S_TRANSDUCER_u32GetBeamsForTransducer(u8) & DUAL_BEAM_SECOND_BEAMS)) return;
  }
  vView(v, bEnable);
}

void vViewSideScan2DCombo(const BOOLEAN bEnable) {
  vSplitView({SONAR_SIDESCAN_PLUS_2D_PRIORITY, T_N_HISTORY_vDrawVerticalScrollView, SPLIT_RIGHT_WINDOW,
              T_N_HISTORY_vDrawSonarSplit, SPLIT_LEFT_WINDOW, KEY_SVS2, KEY_SZS2, INFO_SONAR_SIDE_VIEW_2D_LAYER},
             bEnable, SPLIT_LEFT_WINDOW);
}

void vViewPlumbscopePlus2D(const BOOLEAN bEnable) {
  vSplitView({PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY, T_N_HISTORY_vDrawSonarSplit, SPLIT_LEFT_WINDOW,
              T_N_HISTORY_vDrawPlumbscopeSplit, SPLIT_RIGHT_WINDOW, KEY_SV2D, KEY_SZD2, INFO_PLUMBSCOPE_VIEW_2D_LAYER},
             bEnable, SPLIT_RIGHT_WINDOW);
}

// Members whose views this unit does not build: the rows stay in the tables.
void vViewOverlayCombo(const BOOLEAN) {}
void vChartPlusPKView(const BOOLEAN) {}
void vViewMegaDigits(const BOOLEAN) {}
