// The layer-code callbacks of a detailed render. Aerial photos: a card in
// slot 0 with land, a depth area inside it and a shore line, its photo index
// and one JPEG photo of four solid quadrants (written with libjpeg) in the
// card's TOPDOWN folder; sampled pixels equal the test's own blend of the
// photo's colour and the chart drawn without photos, for SPOT 0, 60 and
// 100, North-Up and turned by 30 degrees; land style puts the photos in
// before the depth area is drawn, land-and-water style after it. The chain:
// publication of the partial image at the first non-area layer, the pane
// flags it raises, and photos whose names or sizes are unusable.
#include "chart/t_chart_layercb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/t_chart_image.h"
#include "chart/t_chart_render.h"
#include "chart/t_chart_setup.h"
#include "chart/t_chart_task.h"
#include "chart/u_chart_cache.h"
#include "chartcard/cc_writer.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/gr_context.h"
#include "generated/g_language.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "lake_slots.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "test_jpeg.h"
#include "test_mail.h"
#include "test_settings.h"

namespace {

constexpr S32 MAP_LEFT = 1000000, MAP_BOTTOM = 6000000, MAP_SIZE = 40000;
constexpr POINT BOAT{1020000, 6020000};
constexpr S32 IMAGE_W = T_CHART_IMAGE_WIDTH, IMAGE_H = T_CHART_IMAGE_HEIGHT;
// Boxes relative to the boat, metres: land, the depth area drawn after it,
// and the photo (256 x 256 pixels).
constexpr S32 LAND_HALF = 3000;
constexpr S32 DEPTH_X0 = 400, DEPTH_Y0 = -1600, DEPTH_X1 = 1600, DEPTH_Y1 = -400;
constexpr S32 PHOTO_HALF = 2000, PHOTO_PIXELS = 256;
constexpr UCHAR LAYER_LAND_AREA = 62, LAYER_DEPTH_AREA = 38, LAYER_SHORE_LINE = 137;

CC_COORDS Ring(const CC_MAP& m, S32 x0, S32 y0, S32 x1, S32 y1) {
  CC_COORDS c;
  c.points = {CC_xyToFile(m, x0, y0), CC_xyToFile(m, x1, y0), CC_xyToFile(m, x1, y1), CC_xyToFile(m, x0, y1),
              CC_xyToFile(m, x0, y0)};
  return c;
}

CC_LAYER Area(const CC_MAP& m, U8 u8Code, const char* pcS57, S32 x0, S32 y0, S32 x1, S32 y1) {
  CC_FEATURE f;
  f.u8Type = 24;
  f.u8S57Type = static_cast<U8>(ch2_GetS57TypeFromAcronym(pcS57));
  f.boundary = {Ring(m, BOAT.x + x0, BOAT.y + y0, BOAT.x + x1, BOAT.y + y1)};
  CC_LAYER l;
  l.u8Code = u8Code;
  l.s32Lower = -20;  // a drying area: its own colour
  l.s32Upper = 0;
  l.features.push_back(f);
  return l;
}

std::vector<U8> Card() {
  CC_MAP m;
  m.left = MAP_LEFT;
  m.bottom = MAP_BOTTOM;
  m.right = MAP_LEFT + MAP_SIZE;
  m.top = MAP_BOTTOM + MAP_SIZE;
  m.s32ResolutionX = m.s32ResolutionY = 4096;
  m.layers.push_back(Area(m, LAYER_LAND_AREA, "LNDARE", -LAND_HALF, -LAND_HALF, LAND_HALF, LAND_HALF));
  m.layers.push_back(Area(m, LAYER_DEPTH_AREA, "DEPARE", DEPTH_X0, DEPTH_Y0, DEPTH_X1, DEPTH_Y1));
  CC_FEATURE line;
  line.u8Type = 32;
  line.u8S57Type = static_cast<U8>(ch2_GetS57TypeFromAcronym("COALNE"));
  CC_COORDS far;  // far off the samples
  far.points = {CC_xyToFile(m, BOAT.x - 2800, BOAT.y + 2800), CC_xyToFile(m, BOAT.x - 2700, BOAT.y + 2800)};
  line.boundary = {far};
  CC_LAYER shore;
  shore.u8Code = LAYER_SHORE_LINE;
  shore.features.push_back(line);
  m.layers.push_back(shore);
  CC_CHART chart;
  chart.maps = {m};
  CC_LANGUAGE en;
  en.texts = {{9, "EN"}};
  chart.languages = {en};
  std::vector<U8> v;
  EXPECT_TRUE(CC_bWriteChart(chart, &v, nullptr));
  return v;
}

CC_PHOTO_ITEM Photo(const std::string& sPath, S32 x0, S32 y0, S32 x1, S32 y1, U32 u32Res = PHOTO_PIXELS) {
  CC_PHOTO_ITEM it;
  it.photo.left = BOAT.x + x0;
  it.photo.bottom = BOAT.y + y0;
  it.photo.right = BOAT.x + x1;
  it.photo.top = BOAT.y + y1;
  it.photo.u32ResolutionX = it.photo.u32ResolutionY = u32Res;
  it.photo.s32LowerRange = 0;
  it.photo.s32UpperRange = 31;
  it.photo.sPath = sPath;
  return it;
}

std::vector<U8> Index(const std::vector<CC_PHOTO_ITEM>& photos) {
  CC_AERIAL_INDEX index;
  index.chartInfo.assign(126, 0);
  index.items = photos;
  std::vector<U8> v;
  EXPECT_TRUE(CC_bWriteAerialIndex(index, &v));
  return v;
}

// One channel of the test's own blend: the photo alone at weight 0.
U16 Blend(U16 chart, U16 photo, U32 spot) {
  const U32 a = (spot * 255 / 100) & 0xFF;
  if (a == 0) return photo;
  auto mix = [a](U32 p, U32 c) { return ((256 - a) * p + a * c) >> 8; };
  return static_cast<U16>((mix(photo >> 11, chart >> 11) << 11) |
                          (mix((photo >> 5) & 0x3F, (chart >> 5) & 0x3F) << 5) | mix(photo & 0x1F, chart & 0x1F));
}

// The image pixel (x, row from the top) of a point metres from the boat.
struct PIXEL_AT {
  S32 x, row;
};
PIXEL_AT At(S32 dx, S32 dy, S32 nPixelsPerMMM, double dRotation) {
  const double k = nPixelsPerMMM / 1048576.0, a = dRotation * M_PI / 180.0;
  const double x = IMAGE_W / 2 + k * (dx * std::cos(a) - dy * std::sin(a));
  const double y = IMAGE_H / 2 + k * (dx * std::sin(a) + dy * std::cos(a));
  return {static_cast<S32>(std::lround(x)), IMAGE_H - 1 - static_cast<S32>(std::lround(y))};
}

// The photo's colour at a point metres from the boat.
U16 PhotoColour(S32 dx, S32 dy) {
  const S32 px = (dx + PHOTO_HALF) * PHOTO_PIXELS / (2 * PHOTO_HALF);
  const S32 py = (PHOTO_HALF - dy) * PHOTO_PIXELS / (2 * PHOTO_HALF);
  return TEST_u16Rgb565(TEST_sQuadrantColour(px, py, PHOTO_PIXELS, PHOTO_PIXELS));
}

struct SAMPLE {
  S32 dx, dy;
  bool bDepthArea;
};
// Quadrant centres (the lower right one inside the depth area), a point of
// the lower right quadrant on land alone, and points near the quadrants'
// borders, which a turn the wrong way would carry across them.
constexpr SAMPLE SAMPLES[] = {{-1000, 1000, false}, {1000, 1000, false}, {-1000, -1000, false},
                              {1000, -1000, true},  {1000, -200, false}, {300, 1500, false},
                              {-1500, -300, false}};

class AerialPhotos : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_CHART_vInitChartImages();
    T_CHART_vSetBorderPixels(400, 400, 240, 240);
    m_pSavedPalette = gl_pucPalette;
    T_CHART_vApplyPalette();
    (void)gr_SetColorPalette(gCOLOR_pcolColorTable + 148);
    test_mail::Drain(M_CHART);
    m_slots.ChartFile(0, "LAND.NV2", Card());
    m_slots.ChartFile(0, "LAND.AP", Index({Photo("P0.JPG", -PHOTO_HALF, -PHOTO_HALF, PHOTO_HALF, PHOTO_HALF)}));
    ASSERT_TRUE(WritePhoto("P0.JPG", PHOTO_PIXELS));
    test_settings::Set(KEY_CSD0, TRUE);
    test_settings::Set(KEY_CSD1, FALSE);
    T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
    ASSERT_GE(T_CHART_SETUP_sTables().nNumCharts, 1);
    // The vector chart's best scale (the photo index has none).
    for (S32 i = 0; i < T_CHART_SETUP_sTables().nNumCharts && m_s32Scale == 0; ++i) {
      if (const S32* p = T_CHART_SETUP_sTables().apnBestChartScale[i]; p != nullptr) m_s32Scale = p[0];
    }
    ASSERT_GT(m_s32Scale, 7);
    test_settings::PublishS(KEY_CVEW, CHART_VIEW_PRIORITY);
    test_settings::PublishS(KEY_ILAT, BOAT.y);
    test_settings::PublishS(KEY_ILON, BOAT.x);
    test_settings::Set(KEY_IPEN, TRUE);
    (void)H_DATABASE_bRegisterForDataWithConditions(KEY_SPCO, M_CHART, TRUE, FALSE, FALSE);
  }
  void TearDown() override {
    (void)gr_SetColorPalette(m_pSavedPalette);
    U_CHART_CACHE_vCloseAllChartFiles();
    test_mail::Drain(M_CHART);
  }

  [[nodiscard]] bool WritePhoto(const std::string& sName, S32 s32Pixels) const {
    const std::string sDir = m_slots.Slot(0) + "VUVEDADI/CHARTS/TOPDOWN/";
    std::filesystem::create_directories(sDir);
    return TEST_bWriteQuadrantJpeg(sDir + sName, s32Pixels, s32Pixels);
  }

  void Style(U32 u32Style) {
    test_settings::Set(KEY_SPCO, u32Style);
    T_CHART_vHandleMail(FALSE);
    ASSERT_EQ(T_CHART_u32OverlayStyle(), u32Style);
  }

  // A fresh render's pixels; empty when it failed.
  std::vector<U16> Render(U32 u32Spot, S32 s32Rotation, S32* pnPixelsPerMMM) {
    T_CHART_vInvalidateChartImages();
    test_settings::Set(KEY_SPOT, u32Spot);
    test_settings::Set(KEY_SCOR, s32Rotation == 0 ? 0 : 1);
    test_settings::PublishF(KEY_IHDG, static_cast<float>(s32Rotation));
    if (!T_CHART_bBackgroundRender(static_cast<U32>(m_s32Scale), CHART_TYPE_MAIN, TRUE)) return {};
    POINT rel{};
    BOOLEAN bCovered = FALSE;
    const CHART_IMAGE* p =
        T_CHART_pGetChartImage(&BOAT, s32Rotation, m_s32Scale, &rel, &bCovered, TRUE, FALSE, "", 0, CHART_TYPE_MAIN);
    if (p == nullptr || !p->bRenderComplete) return {};
    *pnPixelsPerMMM = p->nPixelsPerMMM;
    const U16* pu = reinterpret_cast<const U16*>(p->pBitmap->pBuffer);
    return std::vector<U16>(pu, pu + static_cast<size_t>(IMAGE_W) * IMAGE_H);
  }

  TEST_LAKE_SLOTS m_slots;
  S32 m_s32Scale = 0;
  const COLOR* m_pSavedPalette = nullptr;
};

TEST_F(AerialPhotos, SampledPixelsAreTheBlendOfPhotoAndChart) {
  ASSERT_GE(U_CHART_CACHE_s32GetAPChartId(0), 0) << "the photo index belongs to the chart";
  Style(RODUVADE_OVERLAY_LAND_AND_WATER);
  for (S32 s32Rotation : {0, 30}) {
    S32 nPpm = 0;
    const std::vector<U16> chart = Render(100, s32Rotation, &nPpm);
    ASSERT_FALSE(chart.empty());
    EXPECT_EQ(T_CHART_u32AerialPhotosDrawn(), 0u) << "no photos at 100 per cent";
    for (U32 u32Spot : {0u, 60u, 100u}) {
      SCOPED_TRACE(testing::Message() << "rotation " << s32Rotation << ", SPOT " << u32Spot);
      S32 nPpmPhoto = 0;
      const std::vector<U16> image = Render(u32Spot, s32Rotation, &nPpmPhoto);
      ASSERT_FALSE(image.empty());
      ASSERT_EQ(nPpmPhoto, nPpm);
      if (u32Spot < 100) {
        EXPECT_EQ(T_CHART_u32AerialPhotosDrawn(), 1u);
      }
      for (const SAMPLE& s : SAMPLES) {
        const PIXEL_AT p = At(s.dx, s.dy, nPpm, s32Rotation);
        ASSERT_TRUE(p.x >= 0 && p.x < IMAGE_W && p.row >= 0 && p.row < IMAGE_H);
        const size_t i = static_cast<size_t>(p.row) * IMAGE_W + p.x;
        const U16 want = u32Spot >= 100 ? chart[i] : Blend(chart[i], PhotoColour(s.dx, s.dy), u32Spot);
        EXPECT_TRUE(TEST_bNear565(image[i], want, 1))
            << "at " << s.dx << "," << s.dy << ": " << std::hex << image[i] << " want " << want;
      }
    }
  }
}

TEST_F(AerialPhotos, LandStyleBeforeTheNextAreaLandAndWaterAfterTheLastArea) {
  S32 nPpm = 0;
  const std::vector<U16> chart = Render(100, 0, &nPpm);
  ASSERT_FALSE(chart.empty());
  {
    const PIXEL_AT d = At(1000, -1000, nPpm, 0), l = At(1000, -200, nPpm, 0);
    ASSERT_NE(chart[static_cast<size_t>(d.row) * IMAGE_W + d.x], chart[static_cast<size_t>(l.row) * IMAGE_W + l.x])
        << "the depth area shows apart from the land";
  }
  struct Case {
    U32 u32Style;
    bool bDepthAreaOverPhoto;  // the depth area drawn after the photos
  };
  for (const Case& c : {Case{RODUVADE_OVERLAY_LAND, true}, Case{RODUVADE_OVERLAY_LAND_AND_WATER, false}}) {
    SCOPED_TRACE(testing::Message() << "style " << c.u32Style);
    Style(c.u32Style);
    const std::vector<U16> image = Render(60, 0, &nPpm);
    ASSERT_FALSE(image.empty());
    for (const SAMPLE& s : SAMPLES) {
      const PIXEL_AT p = At(s.dx, s.dy, nPpm, 0);
      const size_t i = static_cast<size_t>(p.row) * IMAGE_W + p.x;
      const bool bChartOnly = s.bDepthArea && c.bDepthAreaOverPhoto;
      const U16 want = bChartOnly ? chart[i] : Blend(chart[i], PhotoColour(s.dx, s.dy), 60);
      EXPECT_TRUE(TEST_bNear565(image[i], want, 1))
          << "at " << s.dx << "," << s.dy << ": " << std::hex << image[i] << " want " << want;
    }
  }
}

TEST_F(AerialPhotos, UnusablePhotosAreSkipped) {
  Style(RODUVADE_OVERLAY_LAND_AND_WATER);
  // A name that overflows the 127-byte name block, and photos without size
  // or resolution, beside one good photo in the upper left quarter.
  const std::string sLong(120, 'N');
  m_slots.ChartFile(0, "LAND.AP",
                    Index({Photo(sLong + ".JPG", -PHOTO_HALF, -PHOTO_HALF, PHOTO_HALF, PHOTO_HALF),
                           Photo("ZEROW.JPG", 0, -PHOTO_HALF, 0, PHOTO_HALF),
                           Photo("ZERORES.JPG", -PHOTO_HALF, -PHOTO_HALF, PHOTO_HALF, PHOTO_HALF, 0),
                           Photo("P0.JPG", -PHOTO_HALF, 0, 0, PHOTO_HALF)}));
  for (const char* pc : {"ZEROW.JPG", "ZERORES.JPG"}) ASSERT_TRUE(WritePhoto(pc, 64));
  T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
  S32 nPpm = 0;
  const std::vector<U16> chart = Render(100, 0, &nPpm);
  const std::vector<U16> image = Render(0, 0, &nPpm);
  ASSERT_FALSE(image.empty());
  EXPECT_EQ(T_CHART_u32AerialPhotosDrawn(), 1u) << "only the good photo";
  // The good photo (its own four quadrants over the upper left quarter).
  const PIXEL_AT good = At(-1500, 1500, nPpm, 0);
  const size_t i = static_cast<size_t>(good.row) * IMAGE_W + good.x;
  EXPECT_TRUE(TEST_bNear565(image[i], TEST_u16Rgb565(TEST_JPEG_QUADRANTS[0]), 1)) << std::hex << image[i];
  // Elsewhere the chart alone.
  const PIXEL_AT other = At(1000, -200, nPpm, 0);
  const size_t j = static_cast<size_t>(other.row) * IMAGE_W + other.x;
  EXPECT_EQ(image[j], chart[j]);
}

// ---- the chain on its own ----

// An image described as a render describes it: not findable yet.
CHART_IMAGE* RenderingImage(BOOLEAN bChartView) {
  CHART_IMAGE* p = T_CHART_pTakeChartImage();
  if (p == nullptr) return nullptr;
  p->MapContext = MAPCONTEXT2{};
  p->MapContext.sMapHeader.iChartDeviceId = 63;  // no photo index
  p->MapContext.sMapHeader.slRightInMercatorMeters = 1 << 20;
  p->MapContext.sMapHeader.slTopInMercatorMeters = 1 << 20;
  p->MapContext.sMapHeader.slResolutionX = p->MapContext.sMapHeader.slResolutionY = 1 << 20;
  CHART_IMAGE_VIEW v{};
  v.nPixelsPerMMM = 1 << 20;
  v.ptCenterRel = POINT{100000, 100000};
  (void)gr_ResetRotationContext(&v.RotContext);
  v.bChartView = bChartView;
  v.nChartScale = T_CHART_IMAGE_UNPUBLISHED_SCALE;
  v.pcPath = "";
  T_CHART_vDescribeChartImage(p, &v);
  return p;
}

bool bFound(BOOLEAN bChartView) {
  POINT rel{};
  BOOLEAN bCovered = FALSE;
  const POINT c{100000, 100000};
  return T_CHART_pGetChartImage(&c, 0, 17, &rel, &bCovered, bChartView, FALSE, "", 0, CHART_TYPE_MAIN) != nullptr;
}

TEST(LayerCallbacks, PartialImageIsPublishedAtTheFirstNonAreaLayer) {
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  T_CHART_vInitChartImages();
  T_CHART_vSetBorderPixels(400, 400, 240, 240);
  struct Case {
    const char* pcWhat;
    U32 u32Style, u32Spot;
    BOOLEAN bChartView;
    std::vector<UCHAR> waiting;  // layer codes met before publication
    UCHAR ucPublishing;
  };
  const Case cases[] = {
      {"grid first, land line waits", 0, 100, TRUE, {62, 38, 61}, 137},
      {"photos without an index, land and water", 2, 60, TRUE, {62, 38}, 37},
      {"photos on land without an index", 1, 60, TRUE, {62, 38, 61}, 137},
      {"weather view", 0, 100, FALSE, {62}, 137},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pcWhat);
    T_CHART_vInvalidateChartImages();
    CHART_IMAGE* p = RenderingImage(c.bChartView);
    ASSERT_NE(p, nullptr);
    NAV_VIEW_INFO nvi{};
    nvi.nChartScale = 17;
    nvi.pBitmap = p->pBitmap;
    s_pChartImage = p;
    s_pNVI = &nvi;
    for (CHART_BITMAP_STATE* ps : {&s_stateMain, &s_stateLeft, &s_stateXMWeather}) ps->bBitmapUpdateAvailable = FALSE;
    while (L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0) == lsSUCCESS) {
    }
    PLTK_WINDOWINFO wi{};
    T_CHART_vInstallLayerCallbacks(&wi, c.u32Style, c.u32Spot);
    for (UCHAR code : c.waiting) {
      ASSERT_NE(wi.LayerCodeCallback, nullptr);
      wi.LayerCodeCallback(&wi, code);
      EXPECT_FALSE(bFound(c.bChartView)) << "not before layer " << int(code);
    }
    ASSERT_NE(wi.LayerCodeCallback, nullptr);
    wi.LayerCodeCallback(&wi, c.ucPublishing);
    EXPECT_EQ(wi.LayerCodeCallback, nullptr) << "the chain ends";
    EXPECT_TRUE(bFound(c.bChartView));
    EXPECT_EQ(s_stateMain.bBitmapUpdateAvailable.load() != FALSE, c.bChartView != FALSE);
    EXPECT_EQ(s_stateLeft.bBitmapUpdateAvailable.load() != FALSE, c.bChartView != FALSE);
    EXPECT_EQ(s_stateXMWeather.bBitmapUpdateAvailable.load() != FALSE, c.bChartView == FALSE);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0), lsSUCCESS);
    s_pChartImage = nullptr;
    s_pNVI = nullptr;
  }
}

TEST(LayerCallbacks, PhotoBlendPerChannel) {
  struct Case {
    U16 chart, photo;
    U32 spot;
    U16 want;
  };
  const Case cases[] = {
      {0xFFFF, 0x0000, 0, 0x0000},    // the photo alone
      {0xFFFF, 0x0000, 100, 0xF7DE},  // weight 255: (255 x 31) >> 8 = 30, (255 x 63) >> 8 = 62
      {0xF800, 0x001F, 60, 0x900C},   // weight 153: red 153 x 31 >> 8 = 18, blue 103 x 31 >> 8 = 12
  };
  for (const Case& c : cases) {
    EXPECT_EQ(T_CHART_u16PhotoBlend(c.chart, c.photo, T_CHART_u32PhotoWeight(c.spot)), c.want) << c.spot;
  }
}

}  // namespace
