// Sonar view renderers: where each view puts its windows, dividers, strip,
// bar and labels (the chart combinations' sonar pane beside a stand-in
// chart), as one table of pixel positions over windows painted in colours of
// their own; the dual-beam label; the repaint marks a full frame takes and an
// expedited one leaves; golden frames of the views.
#include <gtest/gtest.h>

#include <functional>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "history_fixture.h"
#include "runtime/color.h"
#include "sonar_golden.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/t_n_history_overlay.h"
#include "sonar_view/t_n_history_render.h"
#include "sonar_view/t_n_history_repaint.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"
#include "ui/t_view.h"

namespace {

using namespace history_test;

constexpr COLOR GROUND = 0x18E3;
constexpr COLOR WINDOW_COLOUR[3] = {0x0841, 0x4208, 0x8410};

// Expected at a pixel: a window's colour, the untouched frame, the
// background, or a colour-table entry.
enum class WHAT { WINDOW0, WINDOW1, WINDOW2, GROUND, BACKGROUND, ENTRY, STRIP };
struct PIXEL_CHECK {
  S32 x, y;
  WHAT what;
  U32 u32Entry;
};

struct LAYOUT {
  const char* pcName;
  LAYER_ID eView;
  DRAW_FUNCTION* pfDraw;
  std::function<void()> fnSetup;  // under RES_S_INFO
  std::vector<PIXEL_CHECK> checks;
};

class Render : public HistoryFixture {
 protected:
  void SetUp() override {
    HistoryFixture::SetUp();
    COLOR_vResetColorTable();
    StartUnit();
    m_p = G_BUFFERS_pCreateFullScreenBitmap();
    ASSERT_NE(m_p, nullptr);
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
    T_VIEW_vComposeFrame(p);  // no view change pending
    G_BUFFERS_vFreeFullScreenBitmap(p);
  }
  void TearDown() override {
    G_BUFFERS_vFreeFullScreenBitmap(m_p);
    HistoryFixture::TearDown();
  }
  static WINDOW_SPECIFICATION Spec(LAYER_ID eView, BOOLEAN bExpedited, SPLIT_WINDOW_TYPE ePane = SPLIT_FULL_WINDOW,
                                   WINDOW_LOCATION pane = {0, 479, 799, 0}) {
    return WINDOW_SPECIFICATION{eView, ePane, ePane, pane, bExpedited, 0};
  }
  // Paints each window's history in its own colour.
  static void PaintWindows() {
    L_MUTEX_GUARD guard(RES_S_INFO);
    for (U32 i = 0; i < SONAR_WINDOWS; ++i) {
      if (SonarViewInfo.Window[i].ScreenHistory.pBmp != nullptr) {
        G_BMP_vSet(SonarViewInfo.Window[i].ScreenHistory.pBmp, WINDOW_COLOUR[i]);
      }
    }
  }
  COLOR At(S32 x, S32 y) const { return G_PIXEL_colorGetPhysicalPixel(m_p, x, 479 - y); }
  BITMAP* m_p = nullptr;
};

TEST_F(Render, LayoutTable) {
  const std::vector<LAYOUT> aLayouts = {
      {"full screen, bar and 100-pixel strip",
       SONAR_VIEW_PRIORITY,
       T_N_HISTORY_vDrawFullScreenSonar,
       [] {
         SonarViewInfo.bColorIntensityBar = TRUE;
         SonarViewInfo.u32NowscanWidth = 100;
         g_sHistory.bTemperatureOverlay = FALSE;
       },
       {{0, 50, WHAT::WINDOW0, 0},
        {662, 50, WHAT::WINDOW0, 0},
        {663, 50, WHAT::ENTRY, OVERLAY_BOX},  // the depth scale's divider in the 3-pixel gap
        {664, 50, WHAT::ENTRY, OVERLAY_TEXT},
        {665, 50, WHAT::ENTRY, OVERLAY_BOX},
        {666, 50, WHAT::ENTRY, OVERLAY_BOX},
        {765, 50, WHAT::ENTRY, OVERLAY_BOX},
        {766, 50, WHAT::ENTRY, OVERLAY_BOX},
        {767, 50, WHAT::ENTRY, OVERLAY_TEXT},
        {768, 50, WHAT::ENTRY, OVERLAY_BOX},
        {769, 470, WHAT::ENTRY, 31},
        {798, 0, WHAT::ENTRY, 0},
        {799, 200, WHAT::ENTRY, OVERLAY_BOX}}},
      {"full screen, no bar, 60-pixel colour strip",
       SONAR_VIEW_PRIORITY,
       T_N_HISTORY_vDrawFullScreenSonar,
       [] {
         SonarViewInfo.bColorIntensityBar = FALSE;
         SonarViewInfo.u32NowscanWidth = 60;
         g_sHistory.bTemperatureOverlay = FALSE;
       },
       {{736, 50, WHAT::WINDOW0, 0},
        {737, 50, WHAT::ENTRY, OVERLAY_BOX},
        {738, 50, WHAT::ENTRY, OVERLAY_TEXT},
        {739, 50, WHAT::ENTRY, OVERLAY_BOX},
        {740, 50, WHAT::STRIP, 0},
        {799, 50, WHAT::STRIP, 0}}},
      {"dual beam",
       SONAR_DUAL_BEAM_VIEW_PRIORITY,
       T_N_HISTORY_vDrawDualBeamView,
       [] { SonarViewInfo.u32DepthLines = 0; },
       {{0, 100, WHAT::BACKGROUND, 0},
        {159, 100, WHAT::BACKGROUND, 0},
        {160, 100, WHAT::WINDOW1, 0},
        {477, 100, WHAT::WINDOW1, 0},
        {478, 100, WHAT::ENTRY, OVERLAY_BOX},  // window 1's scale divider
        {479, 100, WHAT::ENTRY, OVERLAY_TEXT},
        {480, 100, WHAT::ENTRY, OVERLAY_BOX},
        {481, 100, WHAT::WINDOW0, 0},
        {799, 100, WHAT::WINDOW0, 0}}},
      {"zoom, SSZW 320",
       SONAR_ZOOM_VIEW_PRIORITY,
       T_N_HISTORY_vDrawZoomSonar,
       [] {
         g_sHistory.s_u32UnZoomedWidth = 320;
         SonarViewInfo.bBottomLockZoom = FALSE;
       },
       {{0, 100, WHAT::WINDOW1, 0},
        {476, 100, WHAT::WINDOW1, 0},
        {477, 100, WHAT::ENTRY, OVERLAY_BOX},
        {478, 100, WHAT::ENTRY, OVERLAY_TEXT},
        {479, 100, WHAT::ENTRY, OVERLAY_BOX},
        {640, 300, WHAT::WINDOW0, 0}}},
      {"three windows, horizontal",
       SONAR_SIDEVIEW_AND_DOWN,
       T_N_HISTORY_vDrawDownAndSidebeamView,
       [] {
         SonarViewInfo.eQuadLayout = QUAD_LAYOUT_HORIZONTAL;
         SonarViewInfo.u32DepthLines = 0;
         SonarViewInfo.bFishID = FALSE;
       },
       {{0, 300, WHAT::BACKGROUND, 0},
        {300, 300, WHAT::WINDOW0, 0},
        {300, 241, WHAT::WINDOW0, 0},
        {300, 240, WHAT::ENTRY, OVERLAY_BOX},
        {300, 239, WHAT::ENTRY, OVERLAY_TEXT},
        {300, 238, WHAT::ENTRY, OVERLAY_BOX},
        {300, 100, WHAT::WINDOW1, 0},
        {477, 100, WHAT::WINDOW1, 0},
        {478, 100, WHAT::ENTRY, OVERLAY_BOX},
        {479, 100, WHAT::ENTRY, OVERLAY_TEXT},
        {480, 100, WHAT::ENTRY, OVERLAY_TEXT},
        {481, 100, WHAT::ENTRY, OVERLAY_BOX},
        {600, 100, WHAT::WINDOW2, 0},
        {161, 224, WHAT::ENTRY, OVERLAY_BOX}}},  // the "Left" box
      {"three windows, flat, shared range",
       SONAR_SIDEVIEW_AND_DOWN,
       T_N_HISTORY_vDrawDownAndSidebeamView,
       [] {
         SonarViewInfo.eQuadLayout = QUAD_LAYOUT_3_PANE_FLAT;
         SonarViewInfo.u32DepthLines = 0;
         SonarViewInfo.bFishID = FALSE;
         SonarViewInfo.Window[2].u32UpperDigits = SonarViewInfo.Window[0].u32UpperDigits;
         SonarViewInfo.Window[2].u32LowerDigits = SonarViewInfo.Window[0].u32LowerDigits;
       },
       {{200, 200, WHAT::WINDOW1, 0},
        {371, 200, WHAT::ENTRY, OVERLAY_BOX},
        {372, 200, WHAT::ENTRY, OVERLAY_TEXT},
        {373, 200, WHAT::ENTRY, OVERLAY_BOX},
        {500, 200, WHAT::WINDOW0, 0},
        {747, 200, WHAT::ENTRY, OVERLAY_TEXT},
        {760, 200, WHAT::WINDOW2, 0}}},
      {"three windows, slanted",
       SONAR_SIDEVIEW_AND_DOWN,
       T_N_HISTORY_vDrawDownAndSidebeamView,
       [] {
         SonarViewInfo.eQuadLayout = QUAD_LAYOUT_3_PANE_SLANTED;
         SonarViewInfo.bFishID = FALSE;
       },
       {{100, 300, WHAT::BACKGROUND, 0},
        {300, 300, WHAT::WINDOW1, 0},
        {500, 300, WHAT::WINDOW0, 0},
        {700, 300, WHAT::WINDOW2, 0},
        {700, 150, WHAT::WINDOW2, 0},
        {700, 420, WHAT::BACKGROUND, 0},
        {700, 50, WHAT::BACKGROUND, 0},
        {799, 300, WHAT::ENTRY, OVERLAY_LINE}}},
      // The chart combinations: the frame's ground stands for the chart
      // drawn left of the sonar pane.
      {"chart and 2D, 400 wide, 60-pixel strip",
       CHART_PLUS_2D_VIEW_PRIORITY,
       T_N_HISTORY_vDrawComboViewSonarOverlay,
       [] {
         Set(KEY_CSCW, 400);
         Set(KEY_CSCH, 480);
         SonarViewInfo.u32NowscanWidth = 60;
         SonarViewInfo.u32DepthLines = 0;
       },
       {{399, 50, WHAT::GROUND, 0},
        {400, 50, WHAT::WINDOW0, 0},
        {736, 50, WHAT::WINDOW0, 0},
        {737, 50, WHAT::ENTRY, OVERLAY_BOX},
        {738, 50, WHAT::ENTRY, OVERLAY_TEXT},
        {739, 50, WHAT::ENTRY, OVERLAY_BOX},
        {740, 50, WHAT::STRIP, 0},
        {799, 50, WHAT::STRIP, 0}}},
      {"chart and 2D, 300 high, no strip",
       CHART_PLUS_2D_VIEW_PRIORITY,
       T_N_HISTORY_vDrawComboViewSonarOverlay,
       [] {
         Set(KEY_CSCW, 400);
         Set(KEY_CSCH, 300);
         SonarViewInfo.u32NowscanWidth = 0;
         SonarViewInfo.u32DepthLines = 0;
       },
       {{399, 300, WHAT::GROUND, 0},
        {400, 180, WHAT::WINDOW0, 0},
        {796, 300, WHAT::WINDOW0, 0},
        {500, 179, WHAT::GROUND, 0},  // the chart below the pane stays
        {798, 300, WHAT::GROUND, 0}}},
      {"chart and 2D, narrowest pane with a 66-pixel strip",
       CHART_PLUS_2D_VIEW_PRIORITY,
       T_N_HISTORY_vDrawComboViewSonarOverlay,
       [] {
         Set(KEY_CSCW, 133);
         Set(KEY_CSCH, 480);
         SonarViewInfo.u32NowscanWidth = 66;
         SonarViewInfo.u32DepthLines = 0;
       },
       {{666, 50, WHAT::GROUND, 0},
        {667, 50, WHAT::WINDOW0, 0},
        {730, 50, WHAT::WINDOW0, 0},
        {731, 50, WHAT::GROUND, 0},  // no scale of the window's own
        {732, 50, WHAT::ENTRY, OVERLAY_TEXT},
        {734, 50, WHAT::STRIP, 0},
        {799, 50, WHAT::STRIP, 0}}},
      {"chart and 2D, a strip as wide as the pane",
       CHART_PLUS_2D_VIEW_PRIORITY,
       T_N_HISTORY_vDrawComboViewSonarOverlay,
       [] {
         Set(KEY_CSCW, 100);
         Set(KEY_CSCH, 480);
         SonarViewInfo.u32NowscanWidth = 100;
         SonarViewInfo.u32DepthLines = 0;
       },
       {{699, 50, WHAT::GROUND, 0}, {700, 50, WHAT::ENTRY, OVERLAY_BOX}, {760, 50, WHAT::ENTRY, OVERLAY_BOX}}},
      {"chart and Plumbscope, 400 wide",
       CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY,
       T_N_HISTORY_vDrawComboViewPKOverlay,
       [] {
         Set(KEY_CSCW, 400);
         Set(KEY_CSCH, 480);
         SonarViewInfo.u32DepthLines = 0;
       },
       {{399, 50, WHAT::GROUND, 0}, {400, 50, WHAT::WINDOW0, 0}, {795, 50, WHAT::WINDOW0, 0}}},
      {"side view, both sides",
       SONAR_SIDEVIEW,
       T_N_HISTORY_vDrawVerticalScrollView,
       [] {
         g_sHistory.db_u32SideBeamView = SIDE_BEAM_BOTH;
         SonarViewInfo.bFishID = FALSE;
       },
       {{20, 10, WHAT::WINDOW1, 0},
        {396, 10, WHAT::WINDOW1, 0},
        {397, 10, WHAT::BACKGROUND, 0},
        {398, 10, WHAT::ENTRY, OVERLAY_TEXT},
        {399, 10, WHAT::ENTRY, OVERLAY_TEXT},
        {400, 10, WHAT::BACKGROUND, 0},
        {401, 10, WHAT::WINDOW2, 0},
        {780, 10, WHAT::WINDOW2, 0}}},
  };
  for (const LAYOUT& l : aLayouts) {
    SCOPED_TRACE(l.pcName);
    Set(KEY_FKRO, FALSE);
    Set(KEY_SSVL, FALSE);
    {
      L_MUTEX_GUARD guard(RES_S_INFO);
      l.fnSetup();
    }
    // The first frame sets the view's windows up; the second, expedited,
    // copies the painted histories as they are.
    WINDOW_SPECIFICATION spec = Spec(l.eView, FALSE);
    G_BMP_vSet(m_p, GROUND);
    l.pfDraw(m_p, &spec);
    {
      L_MUTEX_GUARD guard(RES_S_INFO);
      l.fnSetup();
    }
    PaintWindows();
    G_BMP_vSet(m_p, GROUND);
    spec = Spec(l.eView, TRUE);
    l.pfDraw(m_p, &spec);
    for (const PIXEL_CHECK& c : l.checks) {
      COLOR expected = GROUND;
      switch (c.what) {
        case WHAT::WINDOW0: expected = WINDOW_COLOUR[0]; break;
        case WHAT::WINDOW1: expected = WINDOW_COLOUR[1]; break;
        case WHAT::WINDOW2: expected = WINDOW_COLOUR[2]; break;
        case WHAT::GROUND: expected = GROUND; break;
        case WHAT::BACKGROUND: expected = BackGroundColor; break;
        case WHAT::ENTRY: expected = gCOLOR_pcolColorTable[c.u32Entry]; break;
        case WHAT::STRIP: {  // the colour of a silent Nowscan sample
          const U8 u8Zero = 0;
          S_GRAYSCALE_vCategorize(&u8Zero, &expected, 1, &g_sHistory.StandardBeamGrayScaleTable, 1, 0);
          break;
        }
      }
      EXPECT_EQ(At(c.x, c.y), expected) << "at (" << c.x << ", " << c.y << ")";
    }
  }
}

TEST_F(Render, SideViewShowsItsOwnReadoutsWithoutTheColumn) {
  Set(KEY_FKRO, FALSE);
  Set(KEY_SSVL, FALSE);
  auto vRegion = [this](std::vector<COLOR>* pv) {
    pv->clear();
    for (S32 y = 10; y < 72; ++y) {
      for (S32 x = 20; x < 150; ++x) pv->push_back(At(x, y));
    }
  };
  gCOLOR_pcolColorTable[OVERLAY_BOX] = 0x07E0;  // apart from the pictures' background
  WINDOW_SPECIFICATION spec = Spec(SONAR_SIDEVIEW, FALSE);
  std::vector<COLOR> without, with;
  T_N_HISTORY_vDrawVerticalScrollView(m_p, &spec);
  vRegion(&without);
  test_settings::Publish(KEY_BDEP, KEY_IDEP, D_FCID);
  SetF(KEY_IDEP, 12.0f);
  T_N_HISTORY_vDrawVerticalScrollView(m_p, &spec);
  vRegion(&with);
  int nDiffer = 0;
  for (size_t i = 0; i < with.size(); ++i) nDiffer += with[i] != without[i];
  EXPECT_GT(nDiffer, 50) << "the depth digits";
  // With the readout column the view leaves that place to the column.
  Set(KEY_FKRO, TRUE);
  G_BMP_vSet(m_p, GROUND);
  T_N_HISTORY_vDrawVerticalScrollView(m_p, &spec);
  vRegion(&with);
  for (const COLOR c : with) ASSERT_EQ(c, BackGroundColor);
  COLOR_vResetColorTable();
}

TEST(DualBeamLabel, Table) {
  // A 2D transducer with 50 and 200 kHz but not 83, if the table has one.
  U8 u8Fifty = 0;
  for (U8 t = 1; t < NUMBER_OF_TRANSDUCERS && u8Fifty == 0; ++t) {
    const U32 b = S_TRANSDUCER_u32GetBeamsForTransducer(t);
    if ((b & BEAM_BIT_50KHZ) != 0 && (b & BEAM_BIT_83KHZ) == 0 && (b & BEAM_BIT_200KHZ) != 0) u8Fifty = t;
  }
  EXPECT_STREQ(T_N_HISTORY_pcDualBeamLabel(1, BEAMS_SUPPORTED_BY_MODEL), "83kHz");
  EXPECT_STREQ(T_N_HISTORY_pcDualBeamLabel(1, BEAMS_SUPPORTED_BY_MODEL & ~BEAM_BIT_83KHZ & ~BEAM_BIT_50KHZ),
               "455kHz");
  EXPECT_STREQ(T_N_HISTORY_pcDualBeamLabel(15, BEAMS_SUPPORTED_BY_MODEL), "455kHz");
  if (u8Fifty != 0) {
    EXPECT_STREQ(T_N_HISTORY_pcDualBeamLabel(u8Fifty, BEAMS_SUPPORTED_BY_MODEL), "50kHz");
  }
}

TEST_F(Render, FullFrameTakesTheMarkExpeditedLeavesIt) {
  WINDOW_SPECIFICATION spec = Spec(SONAR_VIEW_PRIORITY, FALSE);
  T_N_HISTORY_vDrawFullScreenSonar(m_p, &spec);
  EXPECT_FALSE(Window(0).bTriggerTotalScreenUpdate);
  vTriggerAllTotalScreenUpdate();
  spec = Spec(SONAR_VIEW_PRIORITY, TRUE);
  T_N_HISTORY_vDrawFullScreenSonar(m_p, &spec);
  EXPECT_TRUE(Window(0).bTriggerTotalScreenUpdate);
  // A view change during the repaint: the mark is set again for the next frame.
  T_VIEW_vSetBackgroundLayer(SONAR_VIEW_PRIORITY);
  {
    L_MUTEX_GUARD guard(RES_TSU);
    for (TSU_STORE_COLUMN& c : TSUStore[Window(0).Beam < SONAR_BEAMS ? Window(0).Beam : 1].aTsuStore) {
      c.u8SampleFactor = 1;
    }
  }
  spec = Spec(SONAR_VIEW_PRIORITY, FALSE);
  T_N_HISTORY_vDrawFullScreenSonar(m_p, &spec);
  EXPECT_TRUE(Window(0).bTriggerTotalScreenUpdate);
  {
    L_MUTEX_GUARD guard(RES_TSU);
    for (FULL_SCREEN_TSU& s : TSUStore) {
      for (TSU_STORE_COLUMN& c : s.aTsuStore) S_TSU_vResetColumn(&c);
    }
  }
}

// Every beam's store full of a bottom that rises and falls, with a school of
// fish above it and a little noise in the water.
void vFillStores() {
  L_MUTEX_GUARD guard(RES_TSU);
  for (BEAM b = 0; b < SONAR_BEAMS; ++b) {
    FULL_SCREEN_TSU& s = TSUStore[b];
    for (U32 k = 0; k < TSU_COLUMNS; ++k) {
      TSU_STORE_COLUMN& c = s.aTsuStore[k];
      c.u8SampleFactor = 1;
      c.u32SamplesInStore = 2000;
      const float fDepth = 14.0f + 4.0f * static_cast<float>((k * (b + 1)) % 160) / 160.0f;
      const U32 u32Bottom = S_SONAR_u32DepthToSample(fDepth, g_u32SpeedOfSoundInWater);
      for (U32 i = 0; i < c.u32SamplesInStore; ++i) {
        c.au8Data[i] = i >= u32Bottom ? static_cast<U8>(std::max<S32>(60, 250 - static_cast<S32>(i - u32Bottom)))
                                      : static_cast<U8>((i * 7 + k * 13) % 23);
      }
      if (k % 50 < 6) {
        for (U32 i = u32Bottom / 2; i < u32Bottom / 2 + 8; ++i) c.au8Data[i] = 200;
      }
      c.fDepthMetres = fDepth;
      c.u32SmoothedDepthInSamples = u32Bottom;
    }
    s.u32NextFreeColumn = 0;
    s.u32ColumnsInUse = TSU_COLUMNS;
  }
}

void vEmptyStores() {
  L_MUTEX_GUARD guard(RES_TSU);
  for (FULL_SCREEN_TSU& s : TSUStore) {
    for (TSU_STORE_COLUMN& c : s.aTsuStore) S_TSU_vResetColumn(&c);
    s.u32NextFreeColumn = 0;
    s.u32ColumnsInUse = 0;
  }
}

TEST_F(Render, GoldenFramesFromTheColumnStores) {
  struct GOLDEN {
    const char* pcName;
    LAYER_ID eView;
    DRAW_FUNCTION* pfDraw;
    std::function<void()> fnSetup;  // under RES_S_INFO
  };
  const GOLDEN aGolden[] = {
      {"render_full_screen", SONAR_VIEW_PRIORITY, T_N_HISTORY_vDrawFullScreenSonar,
       [] {
         SonarViewInfo.bColorIntensityBar = TRUE;
         SonarViewInfo.u32NowscanWidth = 100;
         g_sHistory.bTemperatureOverlay = FALSE;
       }},
      {"render_dual_beam", SONAR_DUAL_BEAM_VIEW_PRIORITY, T_N_HISTORY_vDrawDualBeamView, [] {}},
      {"render_zoom", SONAR_ZOOM_VIEW_PRIORITY, T_N_HISTORY_vDrawZoomSonar,
       [] { g_sHistory.s_u32UnZoomedWidth = 320; }},
      {"render_three_windows", SONAR_SIDEVIEW_AND_DOWN, T_N_HISTORY_vDrawDownAndSidebeamView,
       [] { SonarViewInfo.eQuadLayout = QUAD_LAYOUT_HORIZONTAL; }},
      {"render_three_windows_slanted", SONAR_SIDEVIEW_AND_DOWN, T_N_HISTORY_vDrawDownAndSidebeamView,
       [] { SonarViewInfo.eQuadLayout = QUAD_LAYOUT_3_PANE_SLANTED; }},
      {"render_side_view", SONAR_SIDEVIEW, T_N_HISTORY_vDrawVerticalScrollView,
       [] { g_sHistory.db_u32SideBeamView = SIDE_BEAM_BOTH; }},
      {"render_plumbscope", PLUMBSCOPE_VIEW_PRIORITY, T_N_HISTORY_vDrawPlumbscope,
       [] { g_sHistory.bTemperatureOverlay = FALSE; }},
      {"render_chart_2d", CHART_PLUS_2D_VIEW_PRIORITY, T_N_HISTORY_vDrawComboViewSonarOverlay,
       [] {
         Set(KEY_CSCW, 400);
         Set(KEY_CSCH, 360);
         SonarViewInfo.u32NowscanWidth = 60;
       }},
      {"render_chart_plumbscope", CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY, T_N_HISTORY_vDrawComboViewPKOverlay,
       [] {
         Set(KEY_CSCW, 400);
         Set(KEY_CSCH, 480);
       }},
  };
  Set(KEY_FKRO, FALSE);
  Set(KEY_SSVL, TRUE);
  for (const GOLDEN& g : aGolden) {
    SCOPED_TRACE(g.pcName);
    vFillStores();
    {
      L_MUTEX_GUARD guard(RES_S_INFO);
      g.fnSetup();
      SonarViewInfo.bFishID = FALSE;
    }
    WINDOW_SPECIFICATION spec = Spec(g.eView, FALSE);
    g.pfDraw(m_p, &spec);  // the view's first frame sets its windows up
    {
      // A manual range of 0 to 30 m (the zoomed window 10 to 25 m), marked
      // for a repaint as a range change would.
      L_MUTEX_GUARD guard(RES_S_INFO);
      for (U32 i = 0; i < SONAR_WINDOWS; ++i) {
        SONAR_WINDOW& w = SonarViewInfo.Window[i];
        const bool bZoomed = g.eView == SONAR_ZOOM_VIEW_PRIORITY && i == 1;
        w.fUpperDisplayedMetres = bZoomed ? 10.0f : 0.0f;
        w.fLowerDisplayedMetres = bZoomed ? 25.0f : 30.0f;
        w.u32UpperDigits = bZoomed ? 10 : 0;
        w.u32LowerDigits = bZoomed ? 25 : 30;
        w.u32UpperSample = S_SONAR_u32DepthToSample(w.fUpperDisplayedMetres, g_u32SpeedOfSoundInWater);
        w.u32LowerSample = S_SONAR_u32DepthToSample(w.fLowerDisplayedMetres, g_u32SpeedOfSoundInWater);
        w.bTriggerTotalScreenUpdate = TRUE;
      }
    }
    G_BMP_vSet(m_p, 0);
    g.pfDraw(m_p, &spec);
    sonar_golden::vCompare(g.pcName, m_p);
  }
  vEmptyStores();
}

}  // namespace
