// Chart rendering over a generated card in slot 0 with one land square: the
// detailed image shows land where a Mercator formula of the test puts it,
// North-Up and Head-Up; the fast map of the view task is served while a
// render is parked at its checkpoint, and the parked render resumes only
// once the view task has left the library, also after the pause time-out;
// fast maps during renders in many rounds never put both tasks in the
// library; a paste of the image being drawn gets the library at the
// render's next checkpoint and gives up when none comes; the map offset, the
// overlay blend and the image path; the
// lake-chart path an image is keyed by and what the engine is told before a
// custom-map render.
#include "chart/t_chart_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "chart/t_chart_image.h"
#include "chart/t_chart_settings.h"
#include "chart/t_chart_setup.h"
#include "chart/t_chart_task.h"
#include "chart/t_chart_view.h"
#include "chart/u_chart_cache.h"
#include "chart/u_chart_generic.h"
#include "chartcard/cc_writer.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/gr_context.h"
#include "chartlib/nv_types.h"
#include "generated/g_language.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "lakechart/fnw_colors.h"
#include "lake_slots.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "test_settings.h"
#include "test_wait.h"

namespace {

// The card: one map of 40 km square, a land square of 1.5 km inside it,
// north-east of the boat's position so that its place on the image tells direction too.
constexpr S32 MAP_LEFT = 1000000, MAP_BOTTOM = 6000000, MAP_SIZE = 40000;
constexpr S32 LAND_LEFT = 1021000, LAND_BOTTOM = 6020500, LAND_SIZE = 1500;
constexpr POINT BOAT{1020000, 6020000};
constexpr S32 IMAGE_W = T_CHART_IMAGE_WIDTH, IMAGE_H = T_CHART_IMAGE_HEIGHT;

CC_COORDS Ring(const CC_MAP& m, S32 x0, S32 y0, S32 x1, S32 y1) {
  CC_COORDS c;
  c.points = {CC_xyToFile(m, x0, y0), CC_xyToFile(m, x1, y0), CC_xyToFile(m, x1, y1), CC_xyToFile(m, x0, y1),
              CC_xyToFile(m, x0, y0)};
  return c;
}

CC_LAYER AreaLayer(const CC_MAP& m, U8 u8Code, const char* pcS57) {
  CC_FEATURE f;
  f.u8Type = 24;
  f.u8S57Type = static_cast<U8>(ch2_GetS57TypeFromAcronym(pcS57));
  f.boundary = {Ring(m, LAND_LEFT, LAND_BOTTOM, LAND_LEFT + LAND_SIZE, LAND_BOTTOM + LAND_SIZE)};
  CC_LAYER l;
  l.u8Code = u8Code;
  l.features.push_back(f);
  return l;
}

// Land as the detailed render draws it (62) and as the fast map outlines it
// (58), on the same square.
std::vector<U8> LandCard() {
  CC_MAP m;
  m.left = MAP_LEFT;
  m.bottom = MAP_BOTTOM;
  m.right = MAP_LEFT + MAP_SIZE;
  m.top = MAP_BOTTOM + MAP_SIZE;
  m.s32ResolutionX = m.s32ResolutionY = 4096;
  m.layers.push_back(AreaLayer(m, 62, "LNDARE"));
  m.layers.push_back(AreaLayer(m, 58, "LNDARE"));
  CC_CHART chart;
  chart.maps = {m};
  CC_LANGUAGE en;
  en.texts = {{9, "EN"}};
  chart.languages = {en};
  std::vector<U8> v;
  EXPECT_TRUE(CC_bWriteChart(chart, &v, nullptr));
  return v;
}

struct BOX {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // y upwards
  [[nodiscard]] bool bEmpty() const { return x1 < 0; }
};

// The box of every pixel of a 16-bit surface (rows from the top) that
// differs from the surface's corner pixel.
BOX LandBox(const U32* pu32, int w, int h) {
  const U16* p = reinterpret_cast<const U16*>(pu32);
  const U16 water = p[0];
  BOX b;
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; ++x) {
      if (p[static_cast<size_t>(row) * w + x] == water) continue;
      const int y = h - 1 - row;
      b.x0 = std::min(b.x0, x);
      b.x1 = std::max(b.x1, x);
      b.y0 = std::min(b.y0, y);
      b.y1 = std::max(b.y1, y);
    }
  }
  return b;
}

// The test's own Mercator formula: metres from the centre times pixels per
// 2^20 metres, turned by the heading (Head-Up: the heading points up).
struct PIXEL_F {
  double x, y;
};
PIXEL_F Formula(S32 x, S32 y, POINT centre, POINT centrePixel, S32 nPixelsPerMMM, double dHeadingDeg) {
  const double k = nPixelsPerMMM / 1048576.0;
  const double dx = (x - centre.x) * k, dy = (y - centre.y) * k;
  const double a = dHeadingDeg * M_PI / 180.0;
  return {centrePixel.x + dx * std::cos(a) - dy * std::sin(a), centrePixel.y + dx * std::sin(a) + dy * std::cos(a)};
}

// The expected land box: the formula at the square's four corners.
BOX Expected(POINT centre, POINT centrePixel, S32 nPixelsPerMMM, double dHeadingDeg) {
  BOX b;
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (S32 cx : {LAND_LEFT, LAND_LEFT + LAND_SIZE}) {
    for (S32 cy : {LAND_BOTTOM, LAND_BOTTOM + LAND_SIZE}) {
      const PIXEL_F p = Formula(cx, cy, centre, centrePixel, nPixelsPerMMM, dHeadingDeg);
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
  }
  b.x0 = static_cast<int>(std::lround(x0));
  b.x1 = static_cast<int>(std::lround(x1));
  b.y0 = static_cast<int>(std::lround(y0));
  b.y1 = static_cast<int>(std::lround(y1));
  return b;
}

void ExpectNear(const BOX& got, const BOX& want, int nTolerance, const char* pcWhat) {
  ASSERT_FALSE(got.bEmpty()) << pcWhat << ": no land drawn";
  EXPECT_NEAR(got.x0, want.x0, nTolerance) << pcWhat << " west edge";
  EXPECT_NEAR(got.x1, want.x1, nTolerance) << pcWhat << " east edge";
  EXPECT_NEAR(got.y0, want.y0, nTolerance) << pcWhat << " south edge";
  EXPECT_NEAR(got.y1, want.y1, nTolerance) << pcWhat << " north edge";
}

class ChartRender : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_CHART_vInitChartImages();
    T_CHART_vSetBorderPixels(400, 400, 240, 240);  // an 800 x 480 pane
    m_pSavedPalette = gl_pucPalette;
    T_CHART_vApplyPalette();
    (void)gr_SetColorPalette(gCOLOR_pcolColorTable + 148);
    m_slots.ChartFile(0, "LAND.NV2", LandCard());
    test_settings::Set(KEY_CSD0, TRUE);
    test_settings::Set(KEY_CSD1, FALSE);
    T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
    ASSERT_EQ(T_CHART_SETUP_sTables().nNumCharts, 1);
    ASSERT_NE(T_CHART_SETUP_sTables().apnBestChartScale[0], nullptr);
    m_s32Scale = T_CHART_SETUP_sTables().apnBestChartScale[0][0];
    test_settings::PublishS(KEY_CVEW, CHART_VIEW_PRIORITY);
    test_settings::Set(KEY_SCOR, 0);
    test_settings::PublishS(KEY_ILAT, BOAT.y);
    test_settings::PublishS(KEY_ILON, BOAT.x);
    test_settings::PublishF(KEY_IHDG, 0.0f);
  }
  void TearDown() override {
    (void)gr_SetColorPalette(m_pSavedPalette);
    U_CHART_CACHE_vCloseAllChartFiles();
  }

  // The complete image of the main pane for the boat's position, or null.
  [[nodiscard]] CHART_IMAGE* Image(S32 s32Rotation) const {
    POINT rel{};
    BOOLEAN bCovered = FALSE;
    CHART_IMAGE* p =
        T_CHART_pGetChartImage(&BOAT, s32Rotation, m_s32Scale, &rel, &bCovered, TRUE, FALSE, "", 0, CHART_TYPE_MAIN);
    return p != nullptr && p->bRenderComplete ? p : nullptr;
  }

  // A view info over a pane buffer, the view chosen as the view task does.
  void FastMapView(std::vector<U32>* pBuffer, NAV_VIEW_INFO* pNVI, MAPCONTEXT2* pMap) const {
    constexpr S32 W = 800, H = 480;
    pBuffer->assign(static_cast<size_t>(W / 2) * H, 0xFFFFFFFFu);
    *pNVI = NAV_VIEW_INFO{};
    (void)gr_InitGC(&pNVI->GrContext, W, H, reinterpret_cast<VSCREENPTR>(pBuffer->data()));
    (void)gr_ResetRotationContext(&pNVI->RotContext);
    pNVI->CenterOffset = POINT{W / 2, H / 2};
    pNVI->nWindowWidth = W;
    pNVI->nWindowHeight = H;
    pNVI->ptCenterMM = pNVI->ptOffsetCenterMM = BOAT;
    T_CHART_vInitializeMapContext(pMap, IMAGE_W, IMAGE_H);
    T_CHART_vEnterLibrary();
    const ERRORCODE e =
        T_CHART_eChooseView(CHART_FILETYPE_NV2, m_s32Scale, &BOAT, pMap, &pNVI->ptCenterRel, 6, nullptr, nullptr, TRUE);
    T_CHART_vLeaveLibrary();
    ASSERT_EQ(e, NV_OK);
    const S64 h = S64{pMap->sMapHeader.slTopInMercatorMeters} - pMap->sMapHeader.slBottomInMercatorMeters;
    const S64 ppm = ((S64{pMap->sMapHeader.slResolutionY} << 20) + h / 2) / h;
    const int s = pMap->sMapZoom.iScaling;
    pNVI->nPixelsPerMMM = static_cast<S32>(s >= 0 ? ppm >> s : ppm << -s);
  }

  TEST_LAKE_SLOTS m_slots;
  S32 m_s32Scale = 0;
  const COLOR* m_pSavedPalette = nullptr;
};

TEST_F(ChartRender, LandWhereTheFormulaPutsIt) {
  struct CASE {
    const char* pcName;
    U32 u32Orientation;
    float fHeading;
    S32 s32Rotation;
  };
  const CASE aCases[] = {{"North-Up", 0, 0.0f, 0}, {"Head-Up at 90 degrees", 1, 90.0f, 90}};
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    T_CHART_vInvalidateChartImages();
    test_settings::Set(KEY_SCOR, c.u32Orientation);
    test_settings::PublishF(KEY_IHDG, c.fHeading);
    EXPECT_TRUE(T_CHART_bBackgroundRender(static_cast<U32>(m_s32Scale), CHART_TYPE_MAIN, TRUE));
    const CHART_IMAGE* p = Image(c.s32Rotation);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->nChartRotation, c.s32Rotation);
    const double dNominal = std::ldexp(1.0, 32 - m_s32Scale);
    EXPECT_GE(p->nPixelsPerMMM, dNominal / 2) << "the scale asked for, within one level";
    EXPECT_LE(p->nPixelsPerMMM, dNominal * 2);
    ExpectNear(LandBox(p->pBitmap->pBuffer, IMAGE_W, IMAGE_H),
               Expected(BOAT, POINT{IMAGE_W / 2, IMAGE_H / 2}, p->nPixelsPerMMM, c.fHeading), 1, c.pcName);
    EXPECT_TRUE(s_stateMain.bBitmapUpdateAvailable.exchange(FALSE)) << "the pane hears of the new image";
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0), lsSUCCESS) << "and is redrawn";
  }
  // An image that serves is not rendered again.
  T_CHART_vInvalidateChartImages();
  test_settings::Set(KEY_SCOR, 0);
  test_settings::PublishF(KEY_IHDG, 0.0f);
  ASSERT_TRUE(T_CHART_bBackgroundRender(static_cast<U32>(m_s32Scale), CHART_TYPE_MAIN, TRUE));
  (void)s_stateMain.bBitmapUpdateAvailable.exchange(FALSE);
  EXPECT_TRUE(T_CHART_bBackgroundRender(static_cast<U32>(m_s32Scale), CHART_TYPE_MAIN, TRUE));
  EXPECT_FALSE(s_stateMain.bBitmapUpdateAvailable.load()) << "the cached image served";
}

TEST_F(ChartRender, ThePaneImageFollowsTheVesselOffsetTheViewWrote) {
  // The view writes the offset as float metres; a hundred pixels east and
  // sixty south of the boat at the nominal zoom.
  const double dMetresPerPixel = std::ldexp(1.0, m_s32Scale - 12);
  const POINT centre{BOAT.x + static_cast<S32>(100 * dMetresPerPixel), BOAT.y - static_cast<S32>(60 * dMetresPerPixel)};
  test_settings::SetF(KEY_OSXS, static_cast<float>(centre.x - BOAT.x));
  test_settings::SetF(KEY_OSYS, static_cast<float>(centre.y - BOAT.y));
  ASSERT_TRUE(T_CHART_bBackgroundRender(static_cast<U32>(m_s32Scale), CHART_TYPE_MAIN, TRUE));
  POINT rel{};
  BOOLEAN bCovered = FALSE;
  const CHART_IMAGE* p =
      T_CHART_pGetChartImage(&centre, 0, m_s32Scale, &rel, &bCovered, TRUE, FALSE, "", 0, CHART_TYPE_MAIN);
  ASSERT_NE(p, nullptr);
  ExpectNear(LandBox(p->pBitmap->pBuffer, IMAGE_W, IMAGE_H),
             Expected(centre, POINT{IMAGE_W / 2, IMAGE_H / 2}, p->nPixelsPerMMM, 0.0), 1, "offset image");
}

TEST_F(ChartRender, NothingForHiddenPanesCoarseScalesOrWithoutPosition) {
  struct CASE {
    const char* pcName;
    S32 s32View;
    U32 u32Scale;
    bool bPosition;
  };
  const CASE aCases[] = {
      {"no chart pane in the view", SONAR_VIEW_PRIORITY, 17, true},
      {"scale 7", CHART_VIEW_PRIORITY, 7, true},
      {"no position", CHART_VIEW_PRIORITY, 17, false},
  };
  for (const CASE& c : aCases) {
    test_settings::PublishS(KEY_CVEW, c.s32View);
    if (!c.bPosition) H_DATABASE_vInit();
    EXPECT_FALSE(T_CHART_bBackgroundRender(c.u32Scale, CHART_TYPE_MAIN, TRUE)) << c.pcName;
    EXPECT_EQ(Image(0), nullptr) << c.pcName;
  }
}

TEST_F(ChartRender, FastMapOutlinesTheLandInThePane) {
  std::vector<U32> buffer;
  NAV_VIEW_INFO nvi{};
  MAPCONTEXT2 map{};
  FastMapView(&buffer, &nvi, &map);
  ERRORCODE e = T_CHART_eRenderFastMap(&map, nullptr, &nvi, FALSE);
  for (int n = 0; n < 100 && e == T_CHART_RENDER_STOPPED; ++n) e = T_CHART_eRenderFastMap(&map, nullptr, &nvi, TRUE);
  ASSERT_EQ(e, T_CHART_RENDER_DONE);
  ExpectNear(LandBox(buffer.data(), 800, 480), Expected(BOAT, nvi.CenterOffset, nvi.nPixelsPerMMM, 0.0), 1, "outline");
}

// The chart task's side of the handshake tests: a detailed render of the
// card into an image of its own, again and again until told to stop.
struct RENDERER {
  std::atomic<bool> bStop{false};
  std::atomic<int> nRenders{0};
  std::atomic<int> nStopped{0};
  S32 s32Scale = 0;
};
RENDERER g_renderer;

void vRenderLoop(void*) {
  while (!g_renderer.bStop.load()) {
    T_CHART_vInvalidateChartImages();
    test_settings::PublishF(KEY_IHDG, static_cast<float>(g_renderer.nRenders.load() % 360));
    test_settings::Set(KEY_SCOR, 1);
    if (!T_CHART_bBackgroundRender(static_cast<U32>(g_renderer.s32Scale), CHART_TYPE_MAIN, TRUE)) {
      ++g_renderer.nStopped;
    }
    ++g_renderer.nRenders;
  }
}

// The view task's side: pause request, fast map to its end, release.
struct VIEWER {
  std::atomic<bool> bDone{false};
  std::atomic<int> nRounds{0};
  std::atomic<int> nDuringRender{0};
  std::atomic<int> nFailed{0};
  int nWanted = 0;
  std::vector<U32> buffer;
  NAV_VIEW_INFO nvi{};
  MAPCONTEXT2 map{};
};
VIEWER g_viewer;

void vFastMapRound() {
  (void)L_SEMA_SetPending(SEMA_CHART_AWAKE);
  (void)L_SEMA_Signal(SEMA_CHART_SLEEP);
  ERRORCODE e = T_CHART_eRenderFastMap(&g_viewer.map, nullptr, &g_viewer.nvi, FALSE);
  while (e == T_CHART_RENDER_STOPPED) e = T_CHART_eRenderFastMap(&g_viewer.map, nullptr, &g_viewer.nvi, TRUE);
  if (T_CHART_bRendering()) ++g_viewer.nDuringRender;
  if (e != T_CHART_RENDER_DONE) ++g_viewer.nFailed;
  (void)L_SEMA_Signal(SEMA_CHART_AWAKE);
}

void vViewLoop(void*) {
  for (int n = 0; n < g_viewer.nWanted; ++n) {
    vFastMapRound();
    ++g_viewer.nRounds;
  }
  g_viewer.bDone = true;
}

TEST_F(ChartRender, FastMapIsServedWhileTheRenderIsParked) {
  FastMapView(&g_viewer.buffer, &g_viewer.nvi, &g_viewer.map);
  // The pause request is there before the render starts: the render parks at
  // its first checkpoint, with its image not complete.
  (void)L_SEMA_SetPending(SEMA_CHART_AWAKE);
  (void)L_SEMA_Signal(SEMA_CHART_SLEEP);
  g_renderer.bStop = true;  // one render only
  g_renderer.nRenders = 0;
  g_renderer.s32Scale = m_s32Scale;
  // One render, started by hand so that the loop does not begin a second.
  std::atomic<bool> bRendered{false};
  static std::atomic<bool>* s_pbRendered;
  s_pbRendered = &bRendered;
  static S32 s_s32Scale;
  s_s32Scale = m_s32Scale;
  ASSERT_EQ(L_TASK_StartEntry(
                CHARTTASK,
                [](void*) {
                  (void)T_CHART_bBackgroundRender(static_cast<U32>(s_s32Scale), CHART_TYPE_MAIN, TRUE);
                  *s_pbRendered = true;
                },
                nullptr),
            lsSUCCESS);
  ASSERT_TRUE(test_wait::WaitFor([] { return T_CHART_bRendering() != FALSE; }));
  // The fast map gets the library while the render is parked.
  ERRORCODE e = T_CHART_eRenderFastMap(&g_viewer.map, nullptr, &g_viewer.nvi, FALSE);
  while (e == T_CHART_RENDER_STOPPED) e = T_CHART_eRenderFastMap(&g_viewer.map, nullptr, &g_viewer.nvi, TRUE);
  EXPECT_EQ(e, T_CHART_RENDER_DONE);
  EXPECT_TRUE(T_CHART_bRendering()) << "the fast map came first";
  EXPECT_FALSE(bRendered.load());
  EXPECT_EQ(Image(0), nullptr) << "no complete image yet";
  (void)L_SEMA_Signal(SEMA_CHART_AWAKE);
  ASSERT_TRUE(test_wait::WaitFor([&] { return bRendered.load(); }));
  EXPECT_NE(Image(0), nullptr) << "the released render finished its image";
  EXPECT_EQ(T_CHART_u32LibraryPeakOccupancy(), 1u);
  EXPECT_FALSE(LandBox(g_viewer.buffer.data(), 800, 480).bEmpty());
}

TEST_F(ChartRender, TimeOutNeverResumesWhileTheViewTaskIsInside) {
  (void)L_SEMA_SetPending(SEMA_CHART_AWAKE);
  (void)L_SEMA_Signal(SEMA_CHART_SLEEP);
  static std::atomic<int> s_nResult;
  s_nResult = -1;
  static S32 s_s32Scale;
  s_s32Scale = m_s32Scale;
  ASSERT_EQ(L_TASK_StartEntry(
                CHARTTASK,
                [](void*) {
                  s_nResult = T_CHART_bBackgroundRender(static_cast<U32>(s_s32Scale), CHART_TYPE_MAIN, TRUE) ? 1 : 0;
                },
                nullptr),
            lsSUCCESS);
  ASSERT_TRUE(test_wait::WaitFor([] { return T_CHART_bRendering() != FALSE; }));
  // The view task enters and stays past the 5 s time-out without releasing.
  T_CHART_vEnterLibrary();
  const bool bStillParked =
      !test_wait::bUntil([] { return s_nResult.load() >= 0; }, static_cast<int>(T_CHART_PAUSE_TIMEOUT_MS) + 700);
  EXPECT_TRUE(bStillParked) << "the render waits for the view task to leave";
  EXPECT_TRUE(T_CHART_bRendering());
  T_CHART_vLeaveLibrary();
  ASSERT_TRUE(test_wait::WaitFor([] { return s_nResult.load() >= 0; }));
  EXPECT_EQ(s_nResult.load(), 0) << "the timed-out render is abandoned";
  EXPECT_EQ(Image(0), nullptr);
  EXPECT_EQ(T_CHART_u32LibraryPeakOccupancy(), 1u);
}

TEST_F(ChartRender, FastMapsDuringRendersNeverShareTheLibrary) {
  FastMapView(&g_viewer.buffer, &g_viewer.nvi, &g_viewer.map);
  g_renderer.bStop = false;
  g_renderer.nRenders = 0;
  g_renderer.nStopped = 0;
  g_renderer.s32Scale = m_s32Scale;
  g_viewer.bDone = false;
  g_viewer.nRounds = 0;
  g_viewer.nDuringRender = 0;
  g_viewer.nFailed = 0;
  g_viewer.nWanted = 1000;
  ASSERT_EQ(L_TASK_StartEntry(CHARTTASK, vRenderLoop, nullptr), lsSUCCESS);
  ASSERT_EQ(L_TASK_StartEntry(VIEWTASK, vViewLoop, nullptr), lsSUCCESS);
  const bool bDone = test_wait::WaitFor([] { return g_viewer.bDone.load(); }, 240000);
  g_renderer.bStop = true;
  (void)L_SEMA_Signal(SEMA_CHART_AWAKE);
  ASSERT_TRUE(test_wait::WaitFor([] { return !L_TASK_bIsRunning(CHARTTASK) && !L_TASK_bIsRunning(VIEWTASK); }));
  ASSERT_TRUE(bDone);
  EXPECT_EQ(g_viewer.nRounds.load(), 1000);
  EXPECT_EQ(g_viewer.nFailed.load(), 0);
  EXPECT_GT(g_renderer.nRenders.load(), 0);
  EXPECT_GT(g_viewer.nDuringRender.load(), 0) << "fast maps were served inside renders";
  EXPECT_EQ(T_CHART_u32LibraryPeakOccupancy(), 1u) << "never both tasks in the chart library";
}

// A render stand-in for the paste hand-over: holds the library like a render
// and, when asked, passes checkpoints between its "layers".
struct HOLDER {
  std::atomic<bool> bHold{false}, bHolding{false}, bCheckpoints{false};
  std::atomic<int> nCheckpoints{0};
} g_holder;

void vHoldLibrary(void*) {
  T_CHART_vEnterLibrary();
  g_holder.bHolding = true;
  while (g_holder.bHold) {
    if (g_holder.bCheckpoints) {
      (void)T_CHART_bCheckpointDetailed();
      ++g_holder.nCheckpoints;
    }
    std::this_thread::yield();
  }
  T_CHART_vLeaveLibrary();
  g_holder.bHolding = false;
}

void StartHolder(bool bCheckpoints) {
  g_holder.bCheckpoints = bCheckpoints;
  g_holder.nCheckpoints = 0;
  g_holder.bHold = true;
  ASSERT_EQ(L_TASK_StartEntry(CHARTTASK, vHoldLibrary, nullptr), lsSUCCESS);
  ASSERT_TRUE(test_wait::WaitFor([] { return g_holder.bHolding.load(); }));
}

void StopHolder() {
  g_holder.bHold = false;
  ASSERT_TRUE(test_wait::WaitFor([] { return !L_TASK_bIsRunning(CHARTTASK); }));
}

TEST_F(ChartRender, PasteOfTheImageBeingDrawnWaitsForACheckpoint) {
  StartHolder(true);
  ASSERT_TRUE(T_CHART_bEnterLibraryFromRender(10000)) << "the render let the paste in at a checkpoint";
  // While the paste is inside, the render gets no further than re-entering.
  const int n = g_holder.nCheckpoints.load();
  EXPECT_FALSE(test_wait::bUntil([n] { return g_holder.nCheckpoints.load() > n + 1; }, 300));
  T_CHART_vLeaveLibrary();
  EXPECT_TRUE(test_wait::WaitFor([n] { return g_holder.nCheckpoints.load() > n + 1; })) << "the render goes on";
  StopHolder();
  EXPECT_EQ(T_CHART_u32LibraryPeakOccupancy(), 1u) << "never both inside";
}

TEST_F(ChartRender, PasteGivesUpWhileTheRenderReachesNoCheckpoint) {
  StartHolder(false);
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(T_CHART_bEnterLibraryFromRender(50));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5)) << "a bounded wait";
  // Once the render passes checkpoints again, a paste gets in.
  g_holder.bCheckpoints = true;
  ASSERT_TRUE(T_CHART_bEnterLibraryFromRender(10000));
  T_CHART_vLeaveLibrary();
  StopHolder();
  // Free: entered at once.
  ASSERT_TRUE(T_CHART_bEnterLibraryFromRender(0));
  T_CHART_vLeaveLibrary();
  EXPECT_EQ(T_CHART_u32LibraryPeakOccupancy(), 1u);
}

TEST_F(ChartRender, MapOffsetWrapsEastAndHoldsNorth) {
  struct CASE {
    POINT in;
    S32 east, north;
    POINT out;
  };
  const CASE aCases[] = {
      {{20038000, 0}, 500, 0, {20038500 - 40076600, 0}},
      {{-20038000, 0}, -500, 0, {-20038500 + 40076600, 0}},
      {{0, 15433000}, 0, 500, {0, 15433198}},
      {{0, -15433000}, 0, -500, {0, -15433198}},
      {{1000, 2000}, 30, -40, {1030, 1960}},
  };
  for (const CASE& c : aCases) {
    const POINT p = T_CHART_ptApplyMapOffset(c.in, c.east, c.north);
    EXPECT_EQ(p.x, c.out.x) << c.in.x << " + " << c.east;
    EXPECT_EQ(p.y, c.out.y) << c.in.y << " + " << c.north;
  }
}

TEST_F(ChartRender, OverlayBlendAndImagePath) {
  struct CASE {
    U16 base, overlay;
    U32 alpha;
    U16 out;
  };
  const CASE aCases[] = {
      {0x1234, 0xF81F, 128, 0x1234},  // the key colour shows the base
      {0x0000, 0xFFFF, 255, 0xF7DE},  // 255/256 of the overlay
      {0xFFFF, 0x0000, 0, 0xFFFF},
      {0x0000, 0xF800, 128, 0x7800},
  };
  for (const CASE& c : aCases) {
    EXPECT_EQ(T_CHART_u16BlendPixel(c.base, c.overlay, c.alpha), c.out) << std::hex << c.base << " " << c.overlay;
  }
  char ac[sizeof(CHART_IMAGE::PathID)];
  T_CHART_vImagePath("0ZP", "1FK", TRUE, ac, sizeof ac);
  EXPECT_STREQ(ac, "0ZP1FKO");
  T_CHART_vImagePath("1SAT", "0IMG3", TRUE, ac, sizeof ac);
  EXPECT_STREQ(ac, "1SAT0IMG3O") << "the whole key, past 8 characters";
  T_CHART_vImagePath("1SAT", "0IMG3", FALSE, ac, sizeof ac);
  EXPECT_STREQ(ac, "1SAT");
  // Two keys that share their first 8 characters find different images.
  CHART_IMAGE* a = T_CHART_pTakeChartImage();
  ASSERT_NE(a, nullptr);
  // A map of one pixel per metre from (0, 0); the image centred at 100 km.
  a->MapContext = MAPCONTEXT2{};
  a->MapContext.sMapHeader.slRightInMercatorMeters = 1 << 20;
  a->MapContext.sMapHeader.slTopInMercatorMeters = 1 << 20;
  a->MapContext.sMapHeader.slResolutionX = a->MapContext.sMapHeader.slResolutionY = 1 << 20;
  const POINT c{100000, 100000};
  CHART_IMAGE_VIEW v{};
  v.nPixelsPerMMM = 1 << 20;
  v.ptCenterRel = c;
  (void)gr_ResetRotationContext(&v.RotContext);
  v.bChartView = FALSE;
  v.nChartScale = 17;
  v.pcPath = "1SAT0IMG3O";
  T_CHART_vDescribeChartImage(a, &v);
  T_CHART_vSetChartImageComplete(a, TRUE);
  POINT rel{};
  BOOLEAN bCovered = FALSE;
  EXPECT_EQ(T_CHART_pGetChartImage(&c, 0, 17, &rel, &bCovered, FALSE, FALSE, "1SAT0IMG3O", 0, 0), a);
  EXPECT_EQ(T_CHART_pGetChartImage(&c, 0, 17, &rel, &bCovered, FALSE, FALSE, "1SAT0IMG2O", 0, 0), nullptr);
}

TEST_F(ChartRender, ImageKeyedByTheLakeChartPathThePaneLooksUp) {
  // A lake card that was open leaves its path ("0") as the one in use; the
  // vendor chart's image must be found under it, as the pane looks.
  m_slots.Open();
  U_CHART_GENERIC_vChartCardClose();
  char acPath[U_CHART_GENERIC_PATH_SIZE + 1] = {};
  U_CHART_GENERIC_vGetCurrentPathName(acPath);
  ASSERT_STREQ(acPath, "0");
  T_CHART_vInvalidateChartImages();
  ASSERT_TRUE(T_CHART_bBackgroundRender(static_cast<U32>(m_s32Scale), CHART_TYPE_MAIN, TRUE));
  POINT rel{};
  BOOLEAN bCovered = FALSE;
  const CHART_IMAGE* p =
      T_CHART_pGetChartImage(&BOAT, 0, m_s32Scale, &rel, &bCovered, TRUE, FALSE, acPath, 0, CHART_TYPE_MAIN);
  ASSERT_NE(p, nullptr) << "no image under the path in use";
  EXPECT_TRUE(p->bRenderComplete);
}

TEST_F(ChartRender, CustomMapRenderTellsTheEngineItsLayerTypeAndNoOverlay) {
  // Custom-map folders on the card; the base layer a satellite kind with the
  // overlay's alpha 0, so the render runs in one pass.
  struct CASE {
    U32 u32Base;
    S32 s32LayerType;
  };
  const CASE aCases[] = {{PLOTSMITH_SAT_LAND, 1}, {PLOTSMITH_SAT_CONTOUR, 2}};
  T_CHART_vSetPlotsmithFolders(0, 2);
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.u32Base);
    ASSERT_TRUE(T_CHART_bHandleCustomMapKey(KEY_CCAB, c.u32Base));
    ASSERT_TRUE(T_CHART_bHandleCustomMapKey(KEY_CALT, 0));
    ASSERT_EQ(T_CHART_sCustomMap(FALSE).u8Alpha, 0);
    g_eLayerType = -1;
    g_bRenderingOverlay = TRUE;
    T_CHART_vInvalidateChartImages();
    (void)T_CHART_bBackgroundRender(static_cast<U32>(m_s32Scale), CHART_TYPE_MAIN, TRUE);
    EXPECT_EQ(g_eLayerType, c.s32LayerType);
    EXPECT_FALSE(g_bRenderingOverlay);
  }
  T_CHART_vSetPlotsmithFolders(0, 0);
  g_eLayerType = 0;
  g_bRenderingOverlay = FALSE;
}

}  // namespace
